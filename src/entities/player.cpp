// Placeholder bodies: each is replaced by the real routine.
#include "entities/player.h"
#include "app/not_built.h"

// The only constructor without a kind parameter; it takes a cell, heading, status and map.
player *construct_player(uint8_t row, uint8_t col, int8_t dx, int8_t dy, uint32_t status, map *m) {
    NOT_BUILT();
}

player *clone_player(player *p, map *m, uint8_t row, uint8_t col) {
    NOT_BUILT();
}

void destruct_player(player *p) {
    NOT_BUILT();
}

void set_player_status(player *p, uint32_t status, map *m) {
    NOT_BUILT();
}

void do_player_logic(player *p, map *m) {
    NOT_BUILT();
}

// One routine per direction, each taking just the player and the map.
void move_player_up(player *p, map *m) {
    NOT_BUILT();
}

void move_player_down(player *p, map *m) {
    NOT_BUILT();
}

void move_player_left(player *p, map *m) {
    NOT_BUILT();
}

void move_player_right(player *p, map *m) {
    NOT_BUILT();
}

void find_player_to_tile(player *p, map *m) {
    NOT_BUILT();
}

void find_player_to_feature(player *p, map *m) {
    NOT_BUILT();
}

void find_player_to_baddie(player *p, map *m) {
    NOT_BUILT();
}

void find_player_to_goodie(player *p, map *m) {
    NOT_BUILT();
}

// The tile case takes a cell, while the feature, baddie and goodie cases take the object met.
void do_player_to_tile(player *p, map *m, uint8_t row, uint8_t col) {
    NOT_BUILT();
}

void do_player_to_feature(player *p, map *m, feature *f) {
    NOT_BUILT();
}

void do_player_to_baddie(player *p, map *m, baddie *b) {
    NOT_BUILT();
}

void do_player_to_goodie(player *p, map *m, goodie *g) {
    NOT_BUILT();
}

// The player tests start from the player's status alone; the other side is a kind and status, or a
// signed 32-bit tile type for tiles.
bool player_tile_coll(uint32_t status, int32_t tile_type) {
    NOT_BUILT();
}

bool player_feature_coll(uint32_t status, uint32_t feature_kind, uint32_t feature_status) {
    NOT_BUILT();
}

bool player_baddie_coll(uint32_t status, uint32_t baddie_kind, uint32_t baddie_status) {
    NOT_BUILT();
}

bool player_goodie_coll(uint32_t status, uint32_t goodie_kind, uint32_t goodie_status) {
    NOT_BUILT();
}

// Takes only the player, with no map, as goodie_anim_done and projectile_anim_done do.
void player_anim_done(player *p) {
    NOT_BUILT();
}
