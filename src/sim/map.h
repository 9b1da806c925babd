// One level while it is loaded or played: the map built empty, copied and
// freed with all its actors, and actors taken off it. The map owns its
// actors, so this sits above every actor's rules; the tiles and the places
// of actors on the map, which the rules use, are in map_tiles.h.
#pragma once
#include <cstdint>

#include "base/list.h"
#include "sim/map_record.h"

struct baddie;
struct feature;
struct goodie;
struct projectile;

map *construct_empty_map(const char *text_1, const char *text_2, uint8_t cols,
                         uint8_t rows, uint8_t tile_width, uint8_t tile_height);
map *clone_map(map *source);
void destruct_map(map *m);

void remove_baddie_from_map(baddie *b, map *m);
void remove_feature_from_map(feature *f, map *m);
void remove_goodie_from_map(goodie *g, map *m);
void remove_projectile_from_map(projectile *p, map *m);
void remove_player_from_map(map *m);
