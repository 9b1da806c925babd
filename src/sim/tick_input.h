// What the hero is asked to do in one tick: the seven questions the rules
// put to the player's controls. The keyboard, the gamepad, a key script and
// a recorded replay each answer them; the rules read nothing else of keys.
#pragma once
#include <cstdint>

struct tick_input {
    bool left;
    bool right;
    bool up;
    bool down;
    bool spin;     // held: a direction turns him on the spot when he stands
    bool breath;   // fires this tick (once per press)
    bool pillar;   // fires this tick (once per press)
};

// The answers as seven bits, left in bit 0 up to pillar in bit 6, for the
// files that keep them.
constexpr uint8_t TICK_INPUT_BITS = 7;

inline uint8_t tick_input_bits(const tick_input &in) {
    return static_cast<uint8_t>((in.left ? 1 : 0) | (in.right ? 2 : 0) | (in.up ? 4 : 0) |
                                (in.down ? 8 : 0) | (in.spin ? 16 : 0) | (in.breath ? 32 : 0) |
                                (in.pillar ? 64 : 0));
}

inline tick_input tick_input_from_bits(uint8_t b) {
    return tick_input{(b & 1) != 0,  (b & 2) != 0,  (b & 4) != 0, (b & 8) != 0,
                      (b & 16) != 0, (b & 32) != 0, (b & 64) != 0};
}
