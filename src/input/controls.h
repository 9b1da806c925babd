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
