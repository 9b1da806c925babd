// The game's log: one plain-text file in the working directory, written
// afresh at every start. Every message is flushed at once so the file is
// complete up to the last line even if the process dies.
#include "base/log.h"

#include <cstdarg>

FILE *open_log(const char *path) {
    return std::fopen(path, "w");
}

void write_to_log(FILE *log, uint8_t error, const char *format, ...) {
    if (!log) return;
    if (error) std::fputs("\nERROR:  ", log);
    va_list args;
    va_start(args, format);
    std::vfprintf(log, format, args);
    va_end(args);
    std::fflush(log);
}

void close_log(FILE *log) {
    if (log) std::fclose(log);
}
