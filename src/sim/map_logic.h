// The map logic of one tick and the result codes of an attempt.
#pragma once
#include <cstdint>

struct map;
struct player;

enum play_result : uint8_t {
    PLAY_ON = 0,
    PLAY_PAUSED = 1,
    PLAY_CLEARED = 2,
    PLAY_OUT_OF_TIME = 3,
    PLAY_KILLED = 4,
    PLAY_RESTARTED = 5,   // given up from the pause menu: costs a life, as a death does
};

// Runs the hero, baddies, features, goodies, projectiles and floating texts
// in that order, removes finished actors and counts the level's time down.
uint8_t do_map_logic(map *m);

// Dying, clearing the map and finished: the hero's keys are ignored then.
bool hero_can_act(const player *p);
