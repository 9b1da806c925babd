// Ice-breath shots.
#pragma once
#include <cstdint>

#include "sim/actor_records.h"

// Only pointers to these cross this header, so their names alone are enough.
struct map;
struct entity;
struct baddie;
struct feature;


// Row and column are unsigned like the map's tile indices, while dx and dy are signed, so a shot
// may travel either way along each axis.
projectile *construct_projectile(uint32_t kind, uint8_t row, uint8_t col, int8_t dx, int8_t dy, map *m);
void destruct_projectile(projectile *p);
void do_projectile_logic(projectile *p, map *m, int16_t player_row, int16_t player_col);
void do_projectile_square_logic(projectile *p, map *m, int16_t player_row, int16_t player_col);
// These take only the shot and the map; the do_ calls below are handed the tile, feature or baddie
// itself.
void find_projectile_to_tile(projectile *p, map *m);
void find_projectile_to_feature(projectile *p, map *m);
void find_projectile_to_baddie(projectile *p, map *m);
void do_projectile_to_tile(projectile *p, map *m, uint8_t row, uint8_t col);
void do_projectile_to_feature(projectile *p, map *m, feature *f);
void do_projectile_to_baddie(projectile *p, map *m, baddie *b);
void projectile_anim_done(projectile *p);
// Defined with the other animate_ routines in video/anim.cpp.
void animate_projectile(projectile *p);
