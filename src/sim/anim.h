// Animation driven by the sprite datafile: which frame every actor and tile
// shows, for how long, and when an animation has played out. The stepping
// here knows no kind of actor: each actor's module animates itself with it
// (animate_baddie in baddie.cpp, and so on) and runs its own handler when
// the animation has played out; map_anim animates a whole map.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct tile;
struct entity;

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

// The families of actors. Each has its own top object of the sprite
// datafile, under which its animations are found by kind (the hero has
// none), status and heading.
enum actor_family : int {
    FAMILY_BADDIES,
    FAMILY_FEATURES,
    FAMILY_GOODIES,
    FAMILY_PLAYER,
    FAMILY_PROJECTILES,
};

// One tick of an actor's animation that plays a number of times (baddies,
// features, goodies, the hero): shows the current frame and advances the
// entity's counters. `kind` is null for the hero. Returns true when the
// animation has played out: the caller then runs its done handler and
// clears the entity's `plays`, in its family's order. With
// `restart_past_end` a frame index beyond the animation's frames (left over
// from a status change that kept the counters) restarts the animation.
bool play_actor_anim(entity *e, actor_family family, const uint32_t *kind, uint32_t status,
                     bool restart_past_end);

// One tick of an animation that cycles (breath shots): the place in the
// whole cycle alone decides the frame. When a cycle ends, `done(arg)` runs
// after the frame is chosen and before it is shown.
void cycle_actor_anim(entity *e, actor_family family, const uint32_t *kind, uint32_t status,
                      void (*done)(void *), void *arg);

void animate_tile(tile *t);

// Each animation is looked up in the installed tables once and remembered.
// Call this when their sprite datafile is freed or changed in place: the
// tables and all found in them are dropped, until tables are installed
// again (from the changed datafile, or another one).
void forget_sprite_lookups();
