// The gamepad page of the options menu: which pad button does the breath,
// the pillar, the spin and the pause.
#pragma once
#include <cstdint>

// The prompt the page asks buttons with (get_pad_button).
#include "menus/settings_page.h"

struct game_manager;
struct map;

// The page. Saving answers ANSWER_SETTINGS_SAVED, on which the caller
// writes the settings file as for the other pages; "no save & back"
// answers back.
uint8_t do_gamepad_options(game_manager *m, map *level);
