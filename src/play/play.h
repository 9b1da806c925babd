// The fixed-rate play loop and one tick of the world.
#pragma once
#include <cstdint>

#include "sim/map_logic.h"

struct map;

uint8_t play_map(map *m);
// One logic tick of play_map without the timer: keys, map logic,
// animation and the Escape test. Returns the tick's result code.
uint8_t play_tick(map *m);
