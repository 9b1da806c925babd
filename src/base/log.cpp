// The game's log: one plain-text file in the working directory, written
// afresh at every start. Every message is flushed at once so the file is
// complete up to the last line even if the process dies.
#include "base/log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <string>

namespace {

// "log.txt" for the first copy, "log-2.txt" to "log-9.txt" for others.
std::string copy_log_name(const char *path, int copy) {
    std::string name = path;
    if (copy == 1) return name;
    size_t slash = name.find_last_of('/');
    size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = name.size();
    return name.insert(dot, "-" + std::to_string(copy));
}

}  // namespace

namespace {

std::string first_error_text;   // since the last clear_first_error

}  // namespace

FILE *open_log(const char *path) {
    // Each running copy of the game holds a lock on its log for as long as
    // it runs, so a second copy never empties the first one's log: it
    // writes its own, "log-2.txt" (and so on), afresh in the same way.
    for (int copy = 1; copy <= 9; copy++) {
        std::string name = copy_log_name(path, copy);
        // Without blocking, and only over a regular file (a FIFO or a
        // device named like the log is no log).
        int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
        if (fd < 0) return nullptr;
        struct stat st;
        if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            close(fd);
            return nullptr;
        }
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {   // another copy writes this one
            close(fd);
            continue;
        }
        FILE *log = ftruncate(fd, 0) == 0 ? fdopen(fd, "w") : nullptr;
        if (log == nullptr) close(fd);
        return log;
    }
    return nullptr;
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

namespace {

FILE *const *rules_log_slot = nullptr;

}  // namespace

void set_rules_log_slot(FILE *const *slot) { rules_log_slot = slot; }

FILE *rules_log() { return rules_log_slot ? *rules_log_slot : nullptr; }

void clear_first_error() {
    first_error_text.clear();
}

const std::string &first_error() {
    return first_error_text;
}
