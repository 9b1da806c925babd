// The shore walker: walks at once and keeps going; the tiles it may take
// (its ground rule) steer it along shores and edges.
#include "sim/baddie.h"
#include "sim/baddie_kinds.h"

namespace {

void shore_walker_stopped(baddie *b, map *m) { set_baddie_status(b, BADDIE_WALKING, m); }

void shore_walker_moving(baddie *, map *, const player_seen &) {}

} // namespace

extern const baddie_moves shore_walker_moves; // named in the kinds' table
const baddie_moves shore_walker_moves = {shore_walker_stopped, shore_walker_moving};
