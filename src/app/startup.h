// Start-up and shutdown of the whole game.
#pragma once
#include <cstdint>
#include <string>

uint8_t init_tundel();   // 0 when every step succeeded, 1 when one failed
void cleanup();
// The tick interrupt start-up installs: one call a tick.
void update_counters();
const char *os_type_str();
const char *os_type_name(int os_type_value);   // the table behind os_type_str

// The command line's warning about arguments it ignored ("" for none),
// logged after the start-up block.
void set_ignored_arguments(const std::string &warning_line);

// After a failed start-up: the one line for standard error, naming the
// cause and the log, ending in a newline.
std::string startup_failure_line();
// "See the log, "<path>"." (or that none could be written), for messages.
std::string log_reference();
// The log's path, made absolute.
std::string log_path_for_messages();
// `text` on one line: each run of line breaks between words becomes two
// blanks, those at its ends go.
std::string one_line(const std::string &text);
