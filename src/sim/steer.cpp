// The hero's steering by one tick's input.
#include "sim/steer.h"

#include "sim/entity.h"
#include "sim/map_tiles.h"
#include "sim/map_logic.h"
#include "sim/player.h"
#include "sim/powers.h"

bool hero_steers(const map *m) {
    return m->player != nullptr && hero_can_act(m->player);
}

void steer_hero(map *m, const tick_input &in) {
    if (!hero_steers(m)) return;
    player *p = m->player;
    entity *e = p->entity;

    // Each test reads the current speed: an earlier direction may have set
    // him walking already, and then spin no longer turns on the spot.
    if (in.left) {
        if (in.spin && e->speed == 0) set_heading(e, -1, 0);
        else move_player_left(p, m);
    }
    if (in.right) {
        if (in.spin && e->speed == 0) set_heading(e, 1, 0);
        else move_player_right(p, m);
    }
    if (in.up) {
        if (in.spin && e->speed == 0) set_heading(e, 0, -1);
        else move_player_up(p, m);
    }
    if (in.down) {
        if (in.spin && e->speed == 0) set_heading(e, 0, 1);
        else move_player_down(p, m);
    }
    if (e->speed != 0 && !in.left && !in.right && !in.up && !in.down)
        set_player_status(p, PLAYER_STANDING, m);

    if (in.breath) do_breath(p, m);
    if (in.pillar) do_pillar(p, m);
}
