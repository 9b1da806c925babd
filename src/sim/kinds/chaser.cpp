// The chaser: pauses on a tile before it walks, then keeps walking; it
// comes for the player from five squares away, and always turns to him
// within two.
#include "sim/baddie.h"
#include "sim/baddie_kinds.h"
#include "sim/entity.h"

namespace {

void chaser_moving(baddie *b, map *, const player_seen &p) {
    entity *e = b->entity;
    if (p.none)
        set_random_heading(b, 40);
    else if (!near_within(p, 5))
        set_random_heading(b, 25);
    else if (has_back_to(e, p.row, p.col) && (near_within(p, 2) || rand_even()))
        face_target(e, p.row, p.col);
}

} // namespace

extern const baddie_moves chaser_moves; // named in the kinds' table
const baddie_moves chaser_moves = {pause_then_walk, chaser_moving};
