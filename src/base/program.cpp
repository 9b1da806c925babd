// The running program's name, and the log file it gives.
#include "base/program.h"

#include <cstring>
#include <string>

#include "base/tundel.h"

namespace {

constexpr const char *GAME_PROGRAM = "tundel";
const char *name_in_use = GAME_PROGRAM;
std::string log_name = LOG_FILE;

}  // namespace

void set_program_name(const char *name) {
    name_in_use = name;
    log_name = std::strcmp(name, GAME_PROGRAM) == 0 ? std::string(LOG_FILE) : std::string(name) + ".log";
}

const char *program_name() {
    return name_in_use;
}

const char *program_log_file() {
    return log_name.c_str();
}
