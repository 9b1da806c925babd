// The sound page of the options menu: effects and music volume, on/off.
#pragma once
#include <cstdint>

struct game_manager;
struct map;

// Edits a working copy of the sound settings. Saving stores them and
// answers ANSWER_SETTINGS_SAVED, on which every caller applies and writes
// the settings as for the other pages; "no save & back" and Escape answer
// ANSWER_BACK; a menu that cannot be built, ANSWER_NONE.
uint8_t do_sound_options(game_manager *m, map *level);
