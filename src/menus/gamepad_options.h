// The gamepad page of the options menu: which pad button does the breath,
// the pillar, the spin and the pause.
#pragma once
#include <cstdint>

struct game_manager;
struct map;

// "gamepad" chosen in the options menu: logs it and runs the page.
uint8_t gamepad_options_chosen(game_manager *m, map *level);
// The page. Saving answers ANSWER_GAMEPLAY_SAVED, so the caller writes the
// settings file as for the gameplay page; "no save & back" answers back.
uint8_t do_gamepad_options(game_manager *m, map *level);
// Waits for a pad button and returns its number, or 0 when Escape is
// pressed first.
uint8_t get_pad_button();
