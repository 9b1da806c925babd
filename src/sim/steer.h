// The hero's steering: one tick's input turned into moves, turns on the
// spot and powers.
#pragma once

#include "sim/tick_input.h"

struct map;

// True when the hero is on the map and may act this tick; only then are his
// controls asked (the breath and pillar keys fire once per press, so asking
// them while he cannot act would use a press up).
bool hero_steers(const map *m);

// Steers the hero of `m` by `in` when hero_steers(m); otherwise nothing.
void steer_hero(map *m, const tick_input &in);
