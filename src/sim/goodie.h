// Goodies: red bags, bonus items and extra lives.
#pragma once
#include <cstdint>

#include "sim/actor_records.h"

struct map;
struct entity;
struct player;


// With m null the goodie is built but not placed.
goodie *construct_goodie(uint32_t kind, uint8_t row, uint8_t col, int8_t dx, int8_t dy,
                         uint32_t status, map *m);
goodie *clone_goodie(goodie *g, map *m, uint8_t row, uint8_t col);
void destruct_goodie(goodie *g);
void set_goodie_status(goodie *g, uint32_t status);
void do_goodie_logic(goodie *g, map *m);
// Scores point value times multiplier for p, which may be null; does nothing once collected.
void collect_goodie(goodie *g, player *p, map *m, uint8_t multiplier);
// Starts a one-tile hop of a resting goodie, turning aside or back when the tile ahead is taken.
void move_goodie(goodie *g, map *m, int8_t dx, int8_t dy);
void find_goodie_to_player(goodie *g, map *m);
void do_goodie_to_player(goodie *g, map *m, player *p);
void goodie_anim_done(goodie *g);
void animate_goodie(goodie *g);
