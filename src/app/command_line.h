// The game's command line: a few options for one run; with none the game
// starts exactly as it always has.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "video/screen_choice.h"

struct command_line {
    bool help;
    bool version;
    int8_t fullscreen;        // a command_fullscreen value
    const char *level_file;   // --level FILE, or none
    const char *replay_file;  // --replay FILE, or none
    std::vector<std::string> ignored;   // arguments the game does not know
};

// Reads argv into `cl`. An argument the game does not know (or --level or
// --replay without a file after it) is put in `cl->ignored` and changes nothing.
void parse_command_line(int argc, char **argv, command_line *cl);

// The one warning line about the ignored arguments, ending in a newline;
// "" when there are none.
std::string ignored_arguments_text(const command_line &cl);

// The usage text, for --help.
const char *command_line_usage();
