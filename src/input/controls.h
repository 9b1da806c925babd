// Keyboard controls: the configurable keymap, the last-pressed rule for the
// direction keys and the fire-once action keys.
#pragma once
#include <atomic>
#include <cstdint>

#include "base/keymap.h"

// Scancode of the arrow key pressed last, 0 after any arrow release.
extern std::atomic<int> last_dir_key;

void init_controls();
void dir_key_handler(int scancode);
// Forgets every key event seen so far: no direction key counts as the last
// pressed until the next press.
void forget_direction_keys();
// The library's index of the direction key pressed last, among the arrows
// and the keys `c` binds to the directions; 0 when one of them has been
// released since (every held direction counts then). The direction tests
// use it in place of last_dir_key when the letters' roll-over is on.
int last_direction_key(const controls *c);
controls *construct_controls();

// The answers of all seven controls, asked in the order the hero's steering
// has always asked them (left, right, down, up, spin, breath, pillar), so a
// fire-once key is used up exactly as before. 1 for yes.
struct control_answers {
    uint8_t left, right, up, down, spin, breath, pillar;
};
control_answers read_controls(controls *c);

// A keyboard of its own, for a key script: which keys are held and the
// order of presses and releases, read by the same rules as the real one
// (without the pad). Keys are numbered as in the library's key table.
constexpr int KEY_SLOTS = 128;
struct keyboard_model {
    uint8_t held[KEY_SLOTS];
    uint32_t events;
    uint32_t pressed_at[KEY_SLOTS];
    uint32_t released_at[KEY_SLOTS];
    int last_arrow;   // the arrow pressed last, 0 after any arrow release
};
void reset_keyboard_model(keyboard_model *k);
// A press or release of `index`, as the keyboard callback would see it.
void keyboard_model_event(keyboard_model *k, int index, bool released);
bool keyboard_model_held(const keyboard_model *k, int index);
// As read_controls, with the latches of `c` and the keys of `k`.
control_answers read_model_controls(controls *c, const keyboard_model *k);

uint8_t controls_up(controls *c);
uint8_t controls_right(controls *c);
uint8_t controls_down(controls *c);
uint8_t controls_left(controls *c);
uint8_t controls_spin(controls *c);
uint8_t controls_breath(controls *c);
uint8_t controls_pillar(controls *c);
void poll_controls();

// The index in Allegro's key table of a key in the game's numbering (the
// Allegro 4.0 scancodes the keymap and the configuration file use); 0,
// which no key ever sets, for a code with no key.
int library_key(uint8_t game_code);
