// One level while it is loaded or played: the tile grid, the actors, the
// time, and the operations that build, copy, free and query it.
#pragma once
#include <cstdint>

#include "base/list.h"
#include "sim/map_record.h"

struct player;
struct baddie;
struct feature;
struct goodie;
struct projectile;
struct entity;

map *construct_empty_map(const char *text_1, const char *text_2, uint8_t cols,
                         uint8_t rows, uint8_t tile_width, uint8_t tile_height);
map *clone_map(map *source);
void destruct_map(map *m);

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

void remove_baddie_from_map(baddie *b, map *m);
void remove_feature_from_map(feature *f, map *m);
void remove_goodie_from_map(goodie *g, map *m);
void remove_projectile_from_map(projectile *p, map *m);
void remove_player_from_map(map *m);

baddie *baddie_on_tile(map *m, uint8_t row, uint8_t col, uint16_t min_w, uint16_t min_h);
struct player *player_on_tile(map *m, uint8_t row, uint8_t col, uint16_t min_w, uint16_t min_h);
projectile *projectile_on_tile(map *m, uint8_t row, uint8_t col, uint16_t min_w, uint16_t min_h);
feature *feature_on_tile(map *m, uint8_t row, uint8_t col);
goodie *goodie_on_tile(map *m, uint8_t row, uint8_t col);

// The one way points and goodie texts are shown: centred half a tile right
// of the entity's drawn left edge, rising one pixel a tick for 30 ticks,
// appended to the map's points list. A text that cannot be made is skipped.
void show_floating_text(map *m, entity *e, const char *text);
