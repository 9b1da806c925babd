// Headless play from a script of held keys: one line per stretch of ticks,
// "<ticks> <key> <key> ...", keys among left, right, up, down, spin,
// breath, pillar, esc, or none. '#' starts a comment. The keys of a line
// are pressed in the order written, so with two arrows the last one wins.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct map;

enum script_key : uint8_t {
    SCRIPT_LEFT = 0,
    SCRIPT_RIGHT,
    SCRIPT_UP,
    SCRIPT_DOWN,
    SCRIPT_SPIN,
    SCRIPT_BREATH,
    SCRIPT_PILLAR,
    SCRIPT_ESC,
};

struct script_step {
    uint32_t ticks;
    std::vector<uint8_t> keys;   // script_key values, in pressing order
};

// Reads a script; on a bad line returns false and says why in `error`.
bool parse_play_script(const std::string &text, std::vector<script_step> *steps,
                       std::string *error);

struct script_run {
    uint8_t result;    // the last tick's result code; 0 when the script ran out first
    uint32_t ticks;    // ticks played
};

// Plays `m` tick by tick without the timer: holds each step's keys on a
// keyboard of the script's own (read by the keyboard's rules under the
// current keymap; esc pauses), runs play_tick on what they answer and stops
// at the first non-zero result or when the script ends. The real keyboard
// is never touched. An attempt being recorded (begin_attempt_record) gets
// the input of every tick.
// `each_tick`, when given, is called after every tick with the tick's number
// (from 1) and `context`.
script_run run_play_script(map *m, const std::vector<script_step> &steps,
                           void (*each_tick)(map *, uint32_t, void *) = nullptr,
                           void *context = nullptr);

// The key a script key stands for under the current keymap, in the game's
// numbering (see library_key).
uint8_t script_key_scancode(uint8_t k);
