// The game's command line: a few options for one run; with none the game
// starts exactly as it always has.
#pragma once
#include <cstdint>

#include "video/screen_choice.h"

struct command_line {
    bool help;
    bool version;
    int8_t fullscreen;        // a command_fullscreen value
    const char *level_file;   // --level FILE, or none
};

// Reads argv into `cl`. 0 when every option is known and complete; 2 (the
// exit code for a bad command line) otherwise, with `*bad` pointing at the
// argument at fault.
uint8_t parse_command_line(int argc, char **argv, command_line *cl, const char **bad);

// The usage text, for --help and after a bad option.
const char *command_line_usage();
