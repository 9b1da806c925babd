// The gamepad: Allegro's joystick driver read as a fifth set of controls.
// Only the first pad counts. Its d-pad and sticks give one direction at a
// time (the one pushed furthest; between equals the one pressed last, as
// with the keys), and its
// buttons, numbered from 1 as the options page shows them, stand for the
// breath, pillar, spin and pause keys (see comfort_settings). Without a pad
// nothing here ever reports a press.
#pragma once
#include <cstdint>

enum pad_direction : uint8_t { PAD_NONE, PAD_UP, PAD_RIGHT, PAD_DOWN, PAD_LEFT };

// Installs the joystick driver and looks for a pad; logs what it found.
// A missing pad or driver is no error.
void init_gamepad();
// True when a pad is there to be read.
bool gamepad_present();
// Forgets every press seen so far and takes the axes that are off centre
// now (the triggers of many pads rest at one end) as no direction.
void reset_gamepad();

// Brings the pad's state up to date; poll_controls calls it once a tick.
void poll_gamepad();
// The direction the pad points, as of the last poll.
pad_direction gamepad_direction();
// The button numbered `button` (from 1) is held; button 0 never is.
bool gamepad_button_held(uint8_t button);
// True on the first poll that sees the pause button held; it must be seen
// released before it fires again.
bool gamepad_pause_pressed();

// For the menus and the screens that wait: presses count only when they
// are new since gamepad_wait_start.
void gamepad_wait_start();
// Polls the pad; the menu key (Allegro 4.0 scancode) of a new press, 0 for
// none: the directions give the arrows, the breath and pause buttons Enter,
// the pillar button Escape.
int gamepad_menu_key();
// Polls the pad; the number of a button newly pressed, 0 for none.
uint8_t gamepad_new_button();
