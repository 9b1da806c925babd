// The key map: the seven keys of play and the fire-once state of the two
// action keys, as the settings keep them, and the scancodes the game names.
// The keyboard code (input/controls) reads keys with it.
#pragma once
#include <cstdint>

struct controls {
    uint8_t up;
    uint8_t right;
    uint8_t down;
    uint8_t left;
    uint8_t spin;
    uint8_t breath;
    uint8_t pillar;
    uint8_t breath_latch;  // 0 idle, 1 fired on this poll, 2 held since it fired
    uint8_t pillar_latch;
};

enum key_latch : uint8_t { LATCH_IDLE = 0, LATCH_FIRED = 1, LATCH_HELD = 2 };

// Allegro 4.0 scancodes the game names.
enum scancode : uint8_t {
    SCAN_Z = 26,
    SCAN_ESC = 59,
    SCAN_ENTER = 67,
    SCAN_LEFT = 82,
    SCAN_RIGHT = 83,
    SCAN_UP = 84,
    SCAN_DOWN = 85,
    SCAN_LSHIFT = 103,
    SCAN_RSHIFT = 104,
    SCAN_LCONTROL = 105,
    SCAN_RCONTROL = 106,
    SCAN_ALT = 107,
    SCAN_ALTGR = 108,
};
