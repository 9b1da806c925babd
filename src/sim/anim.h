// Animation driven by the sprite datafile: which frame every actor and tile
// shows, for how long, and when an animation has played out.
#pragma once
#include <allegro.h>
#include <cstdint>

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

void animate_baddie(baddie *b, map *m);
void animate_feature(feature *f, map *m);
void animate_goodie(goodie *g);
void animate_player(player *p);
void animate_projectile(projectile *p);
void animate_tile(tile *t);
void animate_map(map *m);

// Each animation is looked up in manager.sprites once and remembered. Call
// this when a sprite datafile is freed or changed in place, so that nothing
// found in it is used again (a datafile loaded later may land at the same
// address). Changing manager.sprites to another datafile needs no call.
void forget_sprite_lookups();
