// Placeholder bodies: each is replaced by the real routine.
#include "entities/baddie.h"
#include "app/not_built.h"

// Takes the same kind, cell, heading, status and map parameters as construct_feature and
// construct_goodie, plus one more, a feature pointer named hive. The cell is 8-bit, 0 to 255 each
// way, and dx and dy are signed 8-bit, -128 to 127.
baddie *construct_baddie(uint32_t kind, uint8_t row, uint8_t col, int8_t dx, int8_t dy, uint32_t status, feature *hive, map *m) {
    NOT_BUILT();
}

// Unlike clone_entity, which takes only the entity, this takes the map, a target cell and a hive
// pointer beside the baddie being cloned.
baddie *clone_baddie(baddie *b, map *m, uint8_t row, uint8_t col, feature *hive) {
    NOT_BUILT();
}

void destruct_baddie(baddie *b) {
    NOT_BUILT();
}

void set_baddie_status(baddie *b, uint32_t status, map *m) {
    NOT_BUILT();
}

// The player's row and column come in as signed 16-bit values, wider than the 8-bit cells used
// elsewhere, so a value below zero or above 255 fits the parameter.
void do_baddie_logic(baddie *b, map *m, int16_t player_row, int16_t player_col) {
    NOT_BUILT();
}

void do_baddie_square(baddie *b, map *m, int16_t player_row, int16_t player_col) {
    NOT_BUILT();
}

void baddie_anim_done(baddie *b, map *m) {
    NOT_BUILT();
}

void do_baddie_square_stopped(baddie *b, map *m, int16_t player_row, int16_t player_col) {
    NOT_BUILT();
}

void do_baddie_square_moving(baddie *b, map *m, int16_t player_row, int16_t player_col) {
    NOT_BUILT();
}

// percent is unsigned 8-bit, so it carries 0 to 255; the signature itself does not hold it to 100.
void set_random_heading(baddie *b, uint8_t percent) {
    NOT_BUILT();
}

void turn_back_baddie(baddie *b, map *m) {
    NOT_BUILT();
}

void find_baddie_to_tile(baddie *b, map *m) {
    NOT_BUILT();
}

void find_baddie_to_feature(baddie *b, map *m) {
    NOT_BUILT();
}

void find_baddie_to_goodie(baddie *b, map *m) {
    NOT_BUILT();
}

void find_baddie_to_baddie(baddie *b, map *m) {
    NOT_BUILT();
}

void find_baddie_to_player(baddie *b, map *m) {
    NOT_BUILT();
}

void do_baddie_to_tile(baddie *b, map *m, uint8_t row, uint8_t col) {
    NOT_BUILT();
}

void do_baddie_to_player(baddie *b, map *m, player *p) {
    NOT_BUILT();
}

// Each pairwise baddie test takes only kind and status codes, not the objects, so its inputs are
// just those four numbers.
bool baddie_baddie_coll(uint32_t kind, uint32_t status, uint32_t other_kind, uint32_t other_status) {
    NOT_BUILT();
}

bool baddie_feature_coll(uint32_t kind, uint32_t status, uint32_t feature_kind, uint32_t feature_status) {
    NOT_BUILT();
}

bool baddie_goodie_coll(uint32_t kind, uint32_t status, uint32_t goodie_kind, uint32_t goodie_status) {
    NOT_BUILT();
}

bool baddie_player_coll(uint32_t kind, uint32_t status, uint32_t player_status) {
    NOT_BUILT();
}

// This is the only tile test that takes a map and a cell; the feature, goodie, player and
// projectile tile tests take a signed 32-bit tile type instead.
bool baddie_tile_coll(uint32_t kind, uint32_t status, map *m, uint8_t row, uint8_t col) {
    NOT_BUILT();
}

void do_baddie_to_baddie(baddie *b, map *m, baddie *other) {
    NOT_BUILT();
}

void do_baddie_to_feature(baddie *b, map *m, feature *f) {
    NOT_BUILT();
}

void do_baddie_to_goodie(baddie *b, map *m, goodie *g) {
    NOT_BUILT();
}
