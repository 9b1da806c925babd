// Placeholder bodies: each is replaced by the real routine.
#include "world/tile_rules.h"
#include "app/not_built.h"

// Row and column are uint8_t, so any square asked about lies within the 255-by-255 grid the map
// format allows; the player is judged by status alone.
uint8_t is_tile_empty_player(uint32_t status, map *m, uint8_t row, uint8_t col) {
    NOT_BUILT();
}

// Baddies are judged by both their kind and their status.
uint8_t is_tile_empty_baddie(uint32_t kind, uint32_t status, map *m, uint8_t row, uint8_t col) {
    NOT_BUILT();
}

// Features and goodies are judged by kind only.
uint8_t is_tile_empty_feature(uint32_t kind, map *m, uint8_t row, uint8_t col) {
    NOT_BUILT();
}

uint8_t is_tile_empty_goodie(uint32_t kind, map *m, uint8_t row, uint8_t col) {
    NOT_BUILT();
}

void make_new_ice(map *m, uint8_t row, uint8_t col) {
    NOT_BUILT();
}
