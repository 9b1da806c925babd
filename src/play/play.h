// The fixed-rate play loop and one tick of the world.
#pragma once
#include <cstdint>

struct map;

enum play_result : uint8_t {
    PLAY_ON = 0,
    PLAY_PAUSED = 1,
    PLAY_CLEARED = 2,
    PLAY_OUT_OF_TIME = 3,
    PLAY_KILLED = 4,
};

uint8_t play_map(map *m);
uint8_t do_map_logic(map *m);
// One logic tick of play_map without the timer: keys, map logic,
// animation and the Escape test. Returns the tick's result code.
uint8_t play_tick(map *m);
