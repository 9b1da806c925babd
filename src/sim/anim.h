// Animation driven by the sprite datafile: which frame every actor and tile
// shows, for how long, and when an animation has played out.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct map;
struct tile;
struct baddie;
struct feature;
struct goodie;
struct player;
struct projectile;

// Top-level objects of the sprite datafile, by position.
enum sprite_object : int {
    SPR_BADDIES = 0,
    SPR_FEATURES = 1,
    SPR_UNUSED = 2,
    SPR_GOODIES = 3,
    SPR_TILES = 4,
    SPR_LIFE_ICON = 5,
    SPR_PALETTE = 6,
    SPR_PLAYER = 7,
    SPR_PROJECTILES = 8,
};

// One object of the sprite datafile as the animation reads it, copied out
// of the datafile once when it is loaded (world/sprite_tables): its name,
// its NTIC, NFRA and NPLA properties read as numbers, and for a picture its
// size. `picture` is for the drawing code alone; the rules only hand it on.
struct anim_object {
    std::string name;
    bool nested;            // a nested datafile: `children` are its objects
    bool is_picture;        // a bitmap with its data
    uint16_t w;
    uint16_t h;
    const void *picture;
    uint32_t ntic;          // NTIC's leading decimal digits (0: none)
    bool ntic_d;            // NTIC begins with d
    bool ntic_i;            // NTIC begins with i
    uint32_t nfra;
    bool has_nfra;          // NFRA is there and not empty
    uint32_t npla;
    bool npla_i;            // NPLA begins with i
    std::vector<anim_object> children;
};

// The top-level objects of one sprite datafile, in order.
struct anim_tables {
    const void *source;     // the datafile they were read from
    std::vector<anim_object> top;
};

// Makes `t` (allocated with new; null: none) the tables every animation
// reads, dropping the ones before and everything looked up in them.
void install_anim_tables(anim_tables *t);
// The datafile the installed tables were read from; null when none are.
const void *anim_tables_source();

void animate_baddie(baddie *b, map *m);
void animate_feature(feature *f, map *m);
void animate_goodie(goodie *g);
void animate_player(player *p);
void animate_projectile(projectile *p);
void animate_tile(tile *t);
void animate_map(map *m);

// Each animation is looked up in the installed tables once and remembered.
// Call this when their sprite datafile is freed or changed in place: the
// tables and all found in them are dropped, until tables are installed
// again (from the changed datafile, or another one).
void forget_sprite_lookups();
