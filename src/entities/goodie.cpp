// Placeholder bodies: each is replaced by the real routine.
#include "entities/goodie.h"
#include "app/not_built.h"

// Same parameter list as construct_feature: kind, cell, heading, status and map.
goodie *construct_goodie(uint32_t kind, uint8_t row, uint8_t col, int8_t dx, int8_t dy, uint32_t status, map *m) {
    NOT_BUILT();
}

goodie *clone_goodie(goodie *g, map *m, uint8_t row, uint8_t col) {
    NOT_BUILT();
}

void destruct_goodie(goodie *g) {
    NOT_BUILT();
}

void set_goodie_status(goodie *g, uint32_t status) {
    NOT_BUILT();
}

void do_goodie_logic(goodie *g, map *m) {
    NOT_BUILT();
}

// multiplier is unsigned 8-bit, so it ranges from 0 to 255.
void collect_goodie(goodie *g, player *p, map *m, uint8_t multiplier) {
    NOT_BUILT();
}

// The heading comes in as signed dx and dy, each from -128 to 127.
void move_goodie(goodie *g, map *m, int8_t dx, int8_t dy) {
    NOT_BUILT();
}

void find_goodie_to_player(goodie *g, map *m) {
    NOT_BUILT();
}

void do_goodie_to_player(goodie *g, map *m, player *p) {
    NOT_BUILT();
}

// Takes only the goodie, with no map, unlike baddie_anim_done and feature_anim_done.
void goodie_anim_done(goodie *g) {
    NOT_BUILT();
}

// The goodie tests get the goodie's kind but not its status, while the baddie tests get both.
bool goodie_baddie_coll(uint32_t kind, uint32_t baddie_kind, uint32_t baddie_status) {
    NOT_BUILT();
}

bool goodie_feature_coll(uint32_t kind, uint32_t feature_kind, uint32_t feature_status) {
    NOT_BUILT();
}

bool goodie_goodie_coll(uint32_t kind, uint32_t other_kind, uint32_t other_status) {
    NOT_BUILT();
}

bool goodie_player_coll(uint32_t kind, uint32_t player_status) {
    NOT_BUILT();
}

bool goodie_tile_coll(uint32_t kind, int32_t tile_type) {
    NOT_BUILT();
}
