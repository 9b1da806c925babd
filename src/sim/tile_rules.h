// Whether a tile may be taken, per asking kind (its type and the first
// actors on it, each answered by meetings), and the making of new ice.
#pragma once
#include <cstdint>

struct map;

uint8_t is_tile_empty_player(uint32_t status, map *m, uint8_t row, uint8_t col);
uint8_t is_tile_empty_baddie(uint32_t kind, uint32_t status, map *m, uint8_t row, uint8_t col);
uint8_t is_tile_empty_feature(uint32_t kind, map *m, uint8_t row, uint8_t col);
uint8_t is_tile_empty_goodie(uint32_t kind, map *m, uint8_t row, uint8_t col);
void make_new_ice(map *m, uint8_t row, uint8_t col);
