// The sound settings in their own section of the configuration file:
// [Sound] sound (on/off), effects and music (volumes 0 to 10).
#pragma once

struct game_manager;

// Reads the section from the current configuration file; what is missing
// or out of range reads as the default (on, 8, 8).
void read_sound_config(game_manager *m);
// Writes the section to the current configuration file.
void write_sound_config(const game_manager *m);
