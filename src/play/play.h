// The fixed-rate play loop and one tick of the world.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "play/play_tick.h"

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
