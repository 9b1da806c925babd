// The game's log: one plain-text file, every message flushed at once.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

// Creates or truncates the log file; none (nullptr) when it cannot be created.
// While another running copy of the game holds `path`, its own log is
// "NAME-2.EXT" (up to -9) instead, so neither empties the other's.
FILE *open_log(const char *path);

// Writes a printf-style message. With `error` non-zero the prefix
// "\nERROR:  " comes first. A null log drops the message.
void write_to_log(FILE *log, uint8_t error, const char *format, ...)
    __attribute__((format(printf, 3, 4)));

void close_log(FILE *log);

// The log the rules write to: whatever `slot` holds when they write (the
// game points it at manager.log), none until it is set. The rules do not
// know where the game keeps its log, only this.
void set_rules_log_slot(FILE *const *slot);
FILE *rules_log();

// The first error message written since clear_first_error (with or without
// a log), as formatted, without the prefix; "" when there was none. Start-up
// names it as the cause when it fails.
void clear_first_error();
const std::string &first_error();
