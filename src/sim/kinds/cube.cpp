// The cube baddie: walks one tile at a time and pauses on each; a player
// within three squares draws it round, otherwise it turns now and then.
#include "sim/baddie.h"
#include "sim/baddie_kinds.h"
#include "sim/entity.h"

namespace {

void cube_moving(baddie *b, map *m, const player_seen &p) {
    entity *e = b->entity;
    if (p.none)
        set_random_heading(b, 20);
    else if (!near_within(p, 3))
        set_random_heading(b, 5);
    else if (has_back_to(e, p.row, p.col))
        face_target(e, p.row, p.col);
    set_baddie_status(b, BADDIE_STANDING, m);
}

} // namespace

extern const baddie_moves cube_moves; // named in the kinds' table
const baddie_moves cube_moves = {pause_then_walk, cube_moving};
