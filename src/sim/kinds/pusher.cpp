// The pusher: stops on every tile and walks on at once, unless a resting
// cube lies right ahead: that it kicks away. Without a player it roams and
// never stops.
#include "sim/baddie.h"
#include "sim/baddie_kinds.h"
#include "sim/entity.h"
#include "sim/map_tiles.h"

namespace {

// Pixels per tick of a cube that a pusher kicks.
constexpr uint8_t pusher_kick_speed = 4;

// Kicks the resting cube right in front of the pusher, if there is one.
bool kick_cube_ahead(baddie *b, map *m) {
    entity *e = b->entity;
    const uint8_t r = adj_row(e);
    const uint8_t c = adj_col(e);
    if (r >= m->rows || c >= m->cols) return false;
    baddie *cube = baddie_on_tile(m, r, c, m->tile_width, m->tile_height);
    if (cube == nullptr || !baddie_kind_slides(cube->kind) ||
        (cube->status != BADDIE_FROZEN && cube->status != BADDIE_THAWING))
        return false;
    cube->by_player = 0;
    set_baddie_status(cube, cube->status == BADDIE_FROZEN ? BADDIE_SLIDING : BADDIE_SLIDING_THAWING, m);
    cube->entity->move_speed = pusher_kick_speed;
    set_heading(cube->entity, e->dx, e->dy);
    set_baddie_status(b, BADDIE_KICKING, m);
    return true;
}

void pusher_stopped(baddie *b, map *m) {
    if (!kick_cube_ahead(b, m)) set_baddie_status(b, BADDIE_WALKING, m);
}

void pusher_moving(baddie *b, map *m, const player_seen &p) {
    entity *e = b->entity;
    if (p.none) {
        set_random_heading(b, 40);
        return;
    }
    if (!near_within(p, 3))
        set_random_heading(b, 20);
    else if (has_back_to(e, p.row, p.col) && (near_within(p, 1) || rand_even()))
        face_target(e, p.row, p.col);
    set_baddie_status(b, BADDIE_STANDING, m);
}

} // namespace

extern const baddie_moves pusher_moves; // named in the kinds' table
const baddie_moves pusher_moves = {pusher_stopped, pusher_moving};
