// The game's settings the rules follow while they play, owned by the rules:
// filled from the game's settings (world/rules_setup) before play, or set
// by a tool or test itself.
#pragma once
#include <cstdint>

struct rules_settings {
    uint8_t balk;            // the hero balks at a step he cannot finish
    uint16_t balk_x;         // how far short of a tile's edge, across
    uint16_t balk_y;         // and up or down
    uint8_t ignore_time;     // the level's time never runs out
    uint8_t invincibility;   // baddies never catch the hero
    uint16_t fps;            // ticks a second (0: 40), the time-low warning's second
};

extern rules_settings rules;
