// One tick of play without the timer: the keys, the map logic, the
// animation and the Escape test. Nothing here draws, so headless players
// link it without the drawing code.
#include "play/play.h"

#include <allegro.h>

#include "base/manager.h"
#include "sim/entity.h"
#include "sim/player.h"
#include "sim/powers.h"
#include "input/controls.h"
#include "input/gamepad.h"
#include "input/window.h"
#include "sim/anim.h"
#include "sim/map.h"
#include "sim/map_logic.h"
#include "world/rules_setup.h"

// Turns the held keys into moves, turns on the spot and powers.
static void steer_player(player *p, map *m) {
    controls *c = &manager.keymap;
    entity *e = p->entity;
    bool left = controls_left(c), right = controls_right(c);
    bool down = controls_down(c), up = controls_up(c);
    bool spin = controls_spin(c);

    // Each test reads the current speed: an earlier key may have set him
    // walking already, and then spin no longer turns on the spot.
    if (left) {
        if (spin && e->speed == 0) set_heading(e, -1, 0);
        else move_player_left(p, m);
    }
    if (right) {
        if (spin && e->speed == 0) set_heading(e, 1, 0);
        else move_player_right(p, m);
    }
    if (up) {
        if (spin && e->speed == 0) set_heading(e, 0, -1);
        else move_player_up(p, m);
    }
    if (down) {
        if (spin && e->speed == 0) set_heading(e, 0, 1);
        else move_player_down(p, m);
    }
    if (e->speed != 0 && !left && !right && !up && !down)
        set_player_status(p, PLAYER_STANDING, m);

    if (controls_breath(c)) do_breath(p, m);
    if (controls_pillar(c)) do_pillar(p, m);
}

uint8_t play_tick(map *m) {
    rules_from_manager();
    poll_controls();
    if (m->player != nullptr && hero_can_act(m->player)) steer_player(m->player, m);
    uint8_t result = do_map_logic(m);
    animate_map(m);
    // The pad's pause button fires once per press, so a button still held
    // after resuming does not pause again; the window's close button pauses
    // too, where Escape would.
    bool pad_pause = gamepad_pause_pressed();
    if ((key[KEY_ESC] || pad_pause || close_requested()) && result == PLAY_ON &&
        (m->player == nullptr || hero_can_act(m->player))) {
        take_close_request();
        result = PLAY_PAUSED;
    }
    return result;
}
