// The table of baddie kinds. A kind's number is its place in the table; the
// numbers are stored in map files and name the kind's pictures in the
// sprite datafile, so rows are only ever added at the end.
#include "sim/baddie_kinds.h"

// Each kind's movement rule, in src/sim/kinds/<kind>.cpp.
extern const baddie_moves cube_moves, pusher_moves, wanderer_moves, chaser_moves, shore_walker_moves;

namespace {

constexpr baddie_kind_row kinds[] = {
    // name, label, letter, speed, freeze, knock, shatter, breath freezes, kick, thaw,
    // fence stops, ground, crowd, help line, movement
    {"cube", "cube baddie", 'c', 2, 1500, 1000, 0, true, KICK_SLIDES, THAW_MELTS, true, GROUND_ICE, 0,
     "Cube baddie: frozen, a cube to kick. It melts when it thaws.", &cube_moves},
    {"pusher", "pusher", 'p', 1, 250, 1500, 1000, true, KICK_SHATTERS, THAW_STANDS, false, GROUND_ICE, 0,
     "Pusher: kicks a cube standing just in front of it.", &pusher_moves},
    {"wanderer", "wanderer", 'w', 1, 250, 1500, 1000, true, KICK_SHATTERS, THAW_STANDS, false, GROUND_ICE, 0,
     "Wanderer: never stops walking.", &wanderer_moves},
    {"chaser", "chaser", 'h', 1, 400, 1500, 1000, true, KICK_WAKES, THAW_WAKES, false, GROUND_ICE, 0,
     "Chaser: comes for Tundel from five squares away.", &chaser_moves},
    // Breath never freezes the shore walker, only the pow does; it then
    // thaws and scores like a wanderer.
    {"shore-walker", "shore walker", 's', 2, 250, 1500, 1000, false, KICK_SHATTERS, THAW_STANDS, false,
     GROUND_SHORE, 1, "Shore walker: keeps to shores and edges. Breath can't freeze it.", &shore_walker_moves},
};
constexpr uint32_t count = sizeof kinds / sizeof kinds[0];

// A kind without a row stands still and does nothing of its own.
void no_stop(baddie *, map *) {}
void no_move(baddie *, map *, const player_seen &) {}
constexpr baddie_moves no_moves = {no_stop, no_move};
constexpr baddie_kind_row unknown = {"", "baddie", '?', 0, 0, 0, 0, true, KICK_SHATTERS, THAW_STANDS, false,
                                     GROUND_ICE, 0, "", &no_moves};

} // namespace

uint32_t baddie_kind_count() { return count; }

const baddie_kind_row &baddie_kind_of(uint32_t kind) { return kind < count ? kinds[kind] : unknown; }

bool baddie_kind_slides(uint32_t kind) { return baddie_kind_of(kind).kick == KICK_SLIDES; }
