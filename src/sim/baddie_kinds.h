// The baddie kinds: one row each, in kind-number order. The row is all the
// game knows of a kind: its names and grid letter, its values, how breath,
// kicks, fences and tiles treat it, and its movement rule (src/sim/kinds/).
// The level formats, the editor, the help and the sprite checks read their
// names, letters and limits from here.
#pragma once
#include <cstdint>

struct baddie;
struct map;

// What a kick of the hero's does to a frozen baddie of the kind. Only a kind
// that slides is a cube: kicks, pushes, bounces and chains move it.
enum kick_effect : uint8_t {
    KICK_SLIDES = 0,   // it slides off as a cube
    KICK_SHATTERS = 1, // it breaks, and the kicker scores its shatter points
    KICK_WAKES = 2,    // it is freed where it stands, and nobody scores
};

// How a freeze ends.
enum thaw_rule : uint8_t {
    THAW_MELTS = 0,  // it thaws, then is gone
    THAW_STANDS = 1, // it thaws, then stands up again
    THAW_WAKES = 2,  // it stays frozen its full time and stands up without
                     // thawing; freezing it again while frozen does not
                     // restart its count
};

// Which tiles it may walk onto.
enum ground_rule : uint8_t {
    GROUND_ICE = 0,   // any ice tile
    GROUND_SHORE = 1, // ice on the map border or next to water, a feature
                      // that holds it, or a goodie
};

// Where the player is, as a baddie on a square sees him.
struct player_seen {
    bool none;       // no player on the map
    int dr, dc;      // rows and columns between them (0 when none)
    uint8_t row, col;
};

// A kind's movement rule: what it does standing on a square (status
// standing) and on reaching a square while walking.
struct baddie_moves {
    void (*stopped)(baddie *b, map *m);
    void (*moving)(baddie *b, map *m, const player_seen &p);
};

struct baddie_kind_row {
    const char *name;        // the level text's word for it
    const char *label;       // what people call it
    char letter;             // in the level text's view (capital: frozen)
    uint8_t move_speed;      // pixels per tick while walking
    uint16_t freeze_time;    // ticks of a full freeze
    uint16_t knock_points;   // credited when it is knocked away
    uint16_t shatter_points; // credited when it shatters
    bool breath_freezes;     // the ice breath freezes it (the pow freezes all)
    kick_effect kick;
    thaw_rule thaw;
    bool fence_stops;        // a fence holds it (others pass over)
    ground_rule ground;
    uint8_t crowd;           // baddies meet only baddies of their own crowd
    const char *help;        // its line on the help page of baddies
    const baddie_moves *moves;
};

// Number of kinds: kinds 0 to baddie_kind_count() - 1 exist.
uint32_t baddie_kind_count();

// The row of a kind. A number with no row gets a row of zeros that breath
// freezes and a kick shatters, which never walks and is in crowd 0: such a
// baddie can still be drawn and removed like the others.
const baddie_kind_row &baddie_kind_of(uint32_t kind);

// Whether a frozen baddie of the kind is a cube that kicks, pushes, bounces
// and chains move.
bool baddie_kind_slides(uint32_t kind);

