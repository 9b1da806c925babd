// Placeholder bodies: each is replaced by the real routine.
#include "entities/projectile.h"
#include "app/not_built.h"

// Takes no status, unlike the baddie, feature and goodie constructors, and has no clone
// counterpart.
projectile *construct_projectile(uint32_t kind, uint8_t row, uint8_t col, int8_t dx, int8_t dy, map *m) {
    NOT_BUILT();
}

void destruct_projectile(projectile *p) {
    NOT_BUILT();
}

// The player's row and column are signed 16-bit here, as in do_baddie_logic, so a value below zero
// or above 255 fits.
void do_projectile_logic(projectile *p, map *m, int16_t player_row, int16_t player_col) {
    NOT_BUILT();
}

void do_projectile_square_logic(projectile *p, map *m, int16_t player_row, int16_t player_col) {
    NOT_BUILT();
}

void find_projectile_to_tile(projectile *p, map *m) {
    NOT_BUILT();
}

void find_projectile_to_feature(projectile *p, map *m) {
    NOT_BUILT();
}

void find_projectile_to_baddie(projectile *p, map *m) {
    NOT_BUILT();
}

// Tiles are given as a cell here, while the feature and baddie cases take the object met.
void do_projectile_to_tile(projectile *p, map *m, uint8_t row, uint8_t col) {
    NOT_BUILT();
}

void do_projectile_to_feature(projectile *p, map *m, feature *f) {
    NOT_BUILT();
}

void do_projectile_to_baddie(projectile *p, map *m, baddie *b) {
    NOT_BUILT();
}

// Takes the projectile's kind and status with a signed 32-bit tile type, whereas baddie_tile_coll
// takes a map and cell.
bool projectile_tile_coll(uint32_t kind, uint32_t status, int32_t tile_type) {
    NOT_BUILT();
}

bool projectile_feature_coll(uint32_t kind, uint32_t status, uint32_t feature_kind, uint32_t feature_status) {
    NOT_BUILT();
}

// Both sides come as a kind and a status, the same four-code form as baddie_baddie_coll.
bool projectile_baddie_coll(uint32_t kind, uint32_t status, uint32_t baddie_kind, uint32_t baddie_status) {
    NOT_BUILT();
}

// Takes only the projectile, with no map.
void projectile_anim_done(projectile *p) {
    NOT_BUILT();
}
