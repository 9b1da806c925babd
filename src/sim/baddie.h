// Baddies: construction, statuses, the tick, the freeze timer and the
// animation. Movement lives in baddie_move and each kind's rule in
// src/sim/kinds/, kicked cubes in baddie_slide, the kinds' table in
// baddie_kinds, whom a baddie may meet in meetings.
#pragma once
#include <cstdint>

#include "sim/actor_records.h"

struct map;
struct entity;
struct feature;
struct goodie;
struct player;


baddie *construct_baddie(uint32_t kind, uint8_t row, uint8_t col, int8_t dx, int8_t dy,
                         uint32_t status, feature *hive, map *m);
baddie *clone_baddie(baddie *b, map *m, uint8_t row, uint8_t col, feature *hive);
void destruct_baddie(baddie *b);
void set_baddie_status(baddie *b, uint32_t status, map *m);
void do_baddie_logic(baddie *b, map *m, int16_t player_row, int16_t player_col);
void do_baddie_square(baddie *b, map *m, int16_t player_row, int16_t player_col);
void baddie_anim_done(baddie *b, map *m);
// One tick of its animation; the done handler runs when it has played out.
void animate_baddie(baddie *b, map *m);

// Movement and targeting (baddie_move).
void do_baddie_square_stopped(baddie *b, map *m, int16_t player_row, int16_t player_col);
void do_baddie_square_moving(baddie *b, map *m, int16_t player_row, int16_t player_col);
void set_random_heading(baddie *b, uint8_t percent);
void turn_back_baddie(baddie *b, map *m);
void find_baddie_to_tile(baddie *b, map *m);
void find_baddie_to_feature(baddie *b, map *m);
void find_baddie_to_goodie(baddie *b, map *m);
void find_baddie_to_baddie(baddie *b, map *m);
void find_baddie_to_player(baddie *b, map *m);
void do_baddie_to_tile(baddie *b, map *m, uint8_t row, uint8_t col);
void do_baddie_to_player(baddie *b, map *m, player *p);

// For the kinds' movement rules (src/sim/kinds/): the shared steps.
struct player_seen;
bool rand_even();                                // a fresh draw is even
bool near_within(const player_seen &p, int n);   // within n rows and n columns
void pause_then_walk(baddie *b, map *m);          // 21 ticks of counting, then walk

// Contacts of walking, sliding and knocked baddies (baddie_slide).
void do_baddie_to_baddie(baddie *b, map *m, baddie *other);
void do_baddie_to_feature(baddie *b, map *m, feature *f);
void do_baddie_to_goodie(baddie *b, map *m, goodie *g);
