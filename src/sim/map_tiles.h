// Tiles and places on a map: tiles made and set up, actors put on the map,
// the actor found on a tile, and texts shown rising from an actor. Below
// every actor's rules: the map's own making, copying and freeing, which
// need every actor's, are in map.h.
#pragma once
#include <cstdint>

#include "sim/map_record.h"

struct player;
struct baddie;
struct feature;
struct goodie;
struct projectile;
struct entity;

void setup_tile(tile *t, int32_t type, uint8_t graphic);
tile *construct_tile(int32_t type, uint8_t graphic);
tile *clone_tile(tile *t);
void destruct_tile(tile *t);

// Each add returns 0 on success, 1 when the list node could not be made.
uint8_t add_baddie_to_map(baddie *b, map *m, uint8_t row, uint8_t col);
uint8_t add_feature_to_map(feature *f, map *m, uint8_t row, uint8_t col);
uint8_t add_goodie_to_map(goodie *g, map *m, uint8_t row, uint8_t col);
uint8_t add_projectile_to_map(projectile *p, map *m, uint8_t row, uint8_t col);
void add_player_to_map(struct player *p, map *m, uint8_t row, uint8_t col);

baddie *baddie_on_tile(map *m, uint8_t row, uint8_t col, uint16_t min_w, uint16_t min_h);
struct player *player_on_tile(map *m, uint8_t row, uint8_t col, uint16_t min_w, uint16_t min_h);
projectile *projectile_on_tile(map *m, uint8_t row, uint8_t col, uint16_t min_w, uint16_t min_h);
feature *feature_on_tile(map *m, uint8_t row, uint8_t col);
goodie *goodie_on_tile(map *m, uint8_t row, uint8_t col);

// The one way points and goodie texts are shown: centred half a tile right
// of the entity's drawn left edge, rising one pixel a tick for 30 ticks,
// appended to the map's points list. A text that cannot be made is skipped.
void show_floating_text(map *m, entity *e, const char *text);
