// Placeholder bodies: each is replaced by the real routine.
#include "world/map.h"
#include "app/not_built.h"

// Routines that build, copy and free maps and tiles, place and remove actors, and find the actor
// on a given tile. The map-file reader calls construct_empty_map with null texts and the grid and
// tile sizes in the file's byte order (columns, rows, tile width, tile height), then sets text_1
// and text_2 itself. It then fills each tile through setup_tile with a type byte and a graphic
// byte. It finds a baddie's hive with feature_on_tile at the linked row and column, and it hands a
// partly read map to destruct_map when a later read fails. Each body here only calls NOT_BUILT().
map *construct_empty_map(const char *text_1, const char *text_2, uint8_t cols, uint8_t rows, uint8_t tile_width, uint8_t tile_height) {
    NOT_BUILT();
}

map *clone_map(map *source) {
    NOT_BUILT();
}

void destruct_map(map *m) {
    NOT_BUILT();
}

map *get_map(uint16_t level) {
    NOT_BUILT();
}

void setup_tile(tile *t, int32_t type, uint8_t graphic) {
    NOT_BUILT();
}

tile *construct_tile(int32_t type, uint8_t graphic) {
    NOT_BUILT();
}

tile *clone_tile(tile *t) {
    NOT_BUILT();
}

void destruct_tile(tile *t) {
    NOT_BUILT();
}

uint8_t add_baddie_to_map(baddie *b, map *m, uint8_t row, uint8_t col) {
    NOT_BUILT();
}

uint8_t add_feature_to_map(feature *f, map *m, uint8_t row, uint8_t col) {
    NOT_BUILT();
}

uint8_t add_goodie_to_map(goodie *g, map *m, uint8_t row, uint8_t col) {
    NOT_BUILT();
}

uint8_t add_projectile_to_map(projectile *p, map *m, uint8_t row, uint8_t col) {
    NOT_BUILT();
}

void add_player_to_map(struct player *p, map *m, uint8_t row, uint8_t col) {
    NOT_BUILT();
}

void remove_baddie_from_map(baddie *b, map *m) {
    NOT_BUILT();
}

void remove_feature_from_map(feature *f, map *m) {
    NOT_BUILT();
}

void remove_goodie_from_map(goodie *g, map *m) {
    NOT_BUILT();
}

void remove_projectile_from_map(projectile *p, map *m) {
    NOT_BUILT();
}

void remove_player_from_map(map *m) {
    NOT_BUILT();
}

baddie *baddie_on_tile(map *m, uint8_t row, uint8_t col, uint16_t min_w, uint16_t min_h) {
    NOT_BUILT();
}

projectile *projectile_on_tile(map *m, uint8_t row, uint8_t col, uint16_t min_w, uint16_t min_h) {
    NOT_BUILT();
}

feature *feature_on_tile(map *m, uint8_t row, uint8_t col) {
    NOT_BUILT();
}

goodie *goodie_on_tile(map *m, uint8_t row, uint8_t col) {
    NOT_BUILT();
}
