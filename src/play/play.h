// The fixed-rate play loop and one tick of the world.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "input/controls.h"
#include "sim/map_logic.h"
#include "sim/tick_input.h"

struct map;

uint8_t play_map(map *m);

// From now on play_map takes each tick's input from `inputs` (bits as
// tick_input_bits) in place of the keys, Escape and the close button still
// pausing; it ends paused once they are used up. None: the keys again.
void play_back(const std::vector<uint8_t> *inputs);
// True when play_map ended because the inputs given to play_back ran out.
bool playback_done();
// How many of those inputs have been played.
size_t played_back();

// One logic tick of play_map without the timer: the hero steered by `in`,
// the map logic and the animation. Returns the tick's result code.
uint8_t play_tick(map *m, const tick_input &in);

// The player's input for the next tick of `m`: the keyboard and the pad,
// polled. Empty while the hero cannot act (the controls are not asked then).
tick_input player_tick_input(const map *m);
tick_input input_of(const control_answers &a);

// PLAY_PAUSED in place of `result` when a pause is `asked` while the attempt
// goes on and the hero (if any) can act; otherwise `result`.
uint8_t pause_if_asked(map *m, uint8_t result, bool asked);
// pause_if_asked with the window's question: Escape held, the pad's pause
// button pressed or the close button clicked (that click is then taken).
uint8_t pause_from_window(map *m, uint8_t result);
