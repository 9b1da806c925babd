// One tick of play without the timer: the hero steered by the tick's input,
// the map logic and the animation; and the pause test of the window, which
// stays outside the rules. Nothing here draws, so headless players link it
// without the drawing code.
#include "play/play_tick.h"

#include <allegro.h>

#include "base/manager.h"
#include "input/controls.h"
#include "input/gamepad.h"
#include "input/window.h"
#include "sim/map_anim.h"
#include "sim/map.h"
#include "sim/map_logic.h"
#include "sim/steer.h"
#include "world/rules_setup.h"

tick_input input_of(const control_answers &a) {
    return tick_input{a.left != 0, a.right != 0, a.up != 0,    a.down != 0,
                      a.spin != 0, a.breath != 0, a.pillar != 0};
}

tick_input player_tick_input(const map *m) {
    poll_controls();
    // The controls are asked only when the hero can act, as they always
    // were: a press of breath or pillar is not used up while he cannot.
    if (!hero_steers(m)) return tick_input{};
    return input_of(read_controls(&manager.keymap));
}

uint8_t play_tick(map *m, const tick_input &in) {
    rules_from_manager();
    steer_hero(m, in);
    uint8_t result = do_map_logic(m);
    animate_map(m);
    return result;
}

uint8_t pause_if_asked(map *m, uint8_t result, bool asked) {
    if (asked && result == PLAY_ON && (m->player == nullptr || hero_can_act(m->player)))
        return PLAY_PAUSED;
    return result;
}

uint8_t pause_from_window(map *m, uint8_t result) {
    // The pad's pause button fires once per press, so a button still held
    // after resuming does not pause again; the window's close button pauses
    // too, where Escape would.
    bool pad_pause = gamepad_pause_pressed();
    uint8_t paused = pause_if_asked(m, result, key[KEY_ESC] || pad_pause || close_requested());
    if (paused != result) take_close_request();
    return paused;
}
