// One tick of play without the timer, the player's input for it and the
// window's pause question. Nothing here draws.
#pragma once
#include <cstdint>

#include "input/controls.h"
#include "sim/map_logic.h"
#include "sim/tick_input.h"

struct map;

// One logic tick of play_map without the timer: the hero steered by `in`,
// the map logic and the animation. Returns the tick's result code.
uint8_t play_tick(map *m, const tick_input &in);

// The player's input for the next tick of `m`: the keyboard and the pad,
// polled. Empty while the hero cannot act (the controls are not asked then).
tick_input player_tick_input(const map *m);
tick_input input_of(const control_answers &a);

// PLAY_PAUSED in place of `result` when a pause is `asked` while the attempt
// goes on and the hero (if any) can act; otherwise `result`.
uint8_t pause_if_asked(map *m, uint8_t result, bool asked);
// pause_if_asked with the window's question: Escape held, the pad's pause
// button pressed or the close button clicked (that click is then taken).
uint8_t pause_from_window(map *m, uint8_t result);
