// Placeholder bodies: each is replaced by the real routine.
#include "entities/feature.h"
#include "app/not_built.h"

// Takes the same parameters as construct_goodie, which are those of construct_baddie without the
// hive.
feature *construct_feature(uint32_t kind, uint8_t row, uint8_t col, int8_t dx, int8_t dy, uint32_t status, map *m) {
    NOT_BUILT();
}

feature *clone_feature(feature *f, map *m, uint8_t row, uint8_t col) {
    NOT_BUILT();
}

void destruct_feature(feature *f) {
    NOT_BUILT();
}

void set_feature_status(feature *f, uint32_t status) {
    NOT_BUILT();
}

void do_feature_logic(feature *f) {
    NOT_BUILT();
}

// kind is 8-bit here while kind parameters elsewhere are 32-bit, so only values up to 255 pass
// without narrowing.
void notify_hive(feature *hive, uint8_t kind) {
    NOT_BUILT();
}

void do_pow(feature *pow, map *m) {
    NOT_BUILT();
}

void feature_anim_done(feature *f, map *m) {
    NOT_BUILT();
}

// Each feature test gets its own kind but not its own status; the other side comes as a kind and,
// except for features, a status.
bool feature_baddie_coll(uint32_t kind, uint32_t baddie_kind, uint32_t baddie_status) {
    NOT_BUILT();
}

bool feature_feature_coll(uint32_t kind, uint32_t other_kind) {
    NOT_BUILT();
}

bool feature_goodie_coll(uint32_t kind, uint32_t goodie_kind, uint32_t goodie_status) {
    NOT_BUILT();
}

bool feature_player_coll(uint32_t kind, uint32_t player_status) {
    NOT_BUILT();
}

// The tile is given as a signed 32-bit type, not as a map and cell.
bool feature_tile_coll(uint32_t kind, int32_t tile_type) {
    NOT_BUILT();
}
