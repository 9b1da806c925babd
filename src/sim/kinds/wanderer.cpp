// The wanderer: never stops walking; a player within three squares draws
// it round one time in two.
#include "sim/baddie.h"
#include "sim/baddie_kinds.h"
#include "sim/entity.h"

namespace {

void walk_at_once(baddie *b, map *m) { set_baddie_status(b, BADDIE_WALKING, m); }

void wanderer_moving(baddie *b, map *, const player_seen &p) {
    entity *e = b->entity;
    if (p.none)
        set_random_heading(b, 40);
    else if (!near_within(p, 3))
        set_random_heading(b, 20);
    else if (has_back_to(e, p.row, p.col) && rand_even())
        face_target(e, p.row, p.col);
}

} // namespace

extern const baddie_moves wanderer_moves; // named in the kinds' table
const baddie_moves wanderer_moves = {walk_at_once, wanderer_moving};
