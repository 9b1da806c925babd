// Pictures from the sprite datafile for the screens outside play (the title,
// the illustrated help): an actor's animation in a given status and heading,
// a tile, or a named picture, each shown at a frame picked from a running
// tick count. Nothing here touches an actor's counters. A lookup that finds
// nothing (a shorter or stand-in datafile) gives none, and the screens leave
// that picture out.
#pragma once
#include <allegro.h>
#include <cstdint>

#include "sim/anim.h"

// The nested datafile of named pictures, after the nine objects found by
// position.
constexpr int SPR_PICTURES = SPR_PROJECTILES + 1;

// The frame of an actor's animation `tick` ticks after it started, looping.
// `top` is SPR_BADDIES, SPR_FEATURES, SPR_GOODIES, SPR_PLAYER or
// SPR_PROJECTILES; `kind` is ignored for the player. Heading (dx, dy) chooses the picture as in play
// (dx non-zero: the picture facing right).
BITMAP *actor_picture(int top, uint32_t kind, uint32_t status, int dx, int dy, uint32_t tick);
// A tile graphic's frame `tick` ticks into its cycle.
BITMAP *tile_picture(uint32_t graphic, uint32_t tick);
// A named picture's frame `tick` ticks into its cycle.
BITMAP *named_picture(const char *name, uint32_t tick);

// Draws a picture masked (index 0 see-through) into the off-screen bitmap,
// mirrored when `facing_left`; a missing picture draws nothing.
void draw_picture(BITMAP *pic, int x, int y, bool facing_left = false);
