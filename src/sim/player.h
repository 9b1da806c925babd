// The hero: his record, movement with balk forgiveness, statuses and contacts.
#pragma once
#include <cstdint>

#include "sim/actor_records.h"

struct map;
struct entity;
struct baddie;
struct feature;
struct goodie;


// Returns null, after logging, when the player or his entity cannot be made; with a null map he is
// neither sized nor placed.
player *construct_player(uint8_t row, uint8_t col, int8_t dx, int8_t dy, uint32_t status, map *m);
// Only heading, status and lives carry over; score and breaths start from construct_player's
// values.
player *clone_player(player *p, map *m, uint8_t row, uint8_t col);
void destruct_player(player *p);
// Once a player is finished, no later status is taken.
void set_player_status(player *p, uint32_t status, map *m);
// Called once a tick; he is moved only while his speed is nonzero.
void do_player_logic(player *p, map *m);
void move_player_up(player *p, map *m);
void move_player_down(player *p, map *m);
void move_player_left(player *p, map *m);
void move_player_right(player *p, map *m);
void find_player_to_tile(player *p, map *m);
void find_player_to_feature(player *p, map *m);
void find_player_to_baddie(player *p, map *m);
void find_player_to_goodie(player *p, map *m);
void do_player_to_tile(player *p, map *m, uint8_t row, uint8_t col);
void do_player_to_feature(player *p, map *m, feature *f);
void do_player_to_baddie(player *p, map *m, baddie *b);
void do_player_to_goodie(player *p, map *m, goodie *g);
void player_anim_done(player *p);
void animate_player(player *p);
