// The game's log: one plain-text file in the working directory, written
// afresh at every start. Every message is flushed at once so the file is
// complete up to the last line even if the process dies.
#include "base/log.h"

#include <cstdarg>

namespace {

std::string first_error_text;   // since the last clear_first_error

}  // namespace

FILE *open_log(const char *path) {
    return std::fopen(path, "w");
}

void write_to_log(FILE *log, uint8_t error, const char *format, ...) {
    va_list args;
    if (error && first_error_text.empty()) {
        // Kept even without a log: start-up tells it on standard error.
        char text[512];
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        first_error_text = text[0] ? text : "(no message)";
    }
    if (!log) return;
    if (error) std::fputs("\nERROR:  ", log);
    va_start(args, format);
    std::vfprintf(log, format, args);
    va_end(args);
    std::fflush(log);
}

void close_log(FILE *log) {
    if (log) std::fclose(log);
}

void clear_first_error() {
    first_error_text.clear();
}

const std::string &first_error() {
    return first_error_text;
}
