// The screen asked for on the command line (--windowed, --fullscreen): it
// holds for this run only, and the settings file keeps the player's own.
#pragma once
#include <cstdint>

#include "base/manager.h"

enum command_fullscreen : int8_t {
    CMD_SCREEN_AS_SET = -1,   // the settings file decides
    CMD_SCREEN_WINDOWED = 0,
    CMD_SCREEN_FULLSCREEN = 1,
};

// Remembers the choice (a command_fullscreen value) for start-up.
void choose_screen_for_run(int8_t choice);

// After the settings are read and before the graphics mode is set: the
// choice, if any, replaces the configured mode.
void apply_screen_choice(game_manager *m);
// Logs the choice, if any (start-up does once its own lines are written).
void log_screen_choice(const game_manager *m);

// Puts saved settings into force and writes them, as apply_configs does,
// with its answer (APPLY_DONE, APPLY_NO_MODE, APPLY_NOT_SAVED).
// After the video page was saved the player's new mode counts, in the file
// and on the screen, and the choice is over; after any other page the file
// keeps the mode it had while the chosen one stays on the screen.
uint8_t apply_saved_settings(const char *path, game_manager *m, bool video_page);
