// Whether a tile may be taken, per asking kind, and the making of new ice.
// Each test runs its checks in order and the first blocker answers no. Only
// the first actor of each list that overlaps the tile is looked at, and the
// asking actor itself is not left out: it may find itself.
#include "sim/tile_rules.h"

#include "base/sound_events.h"
#include "sim/actor_records.h"
#include "sim/map_tiles.h"
#include "sim/meetings.h"

static bool inside(const map *m, uint8_t row, uint8_t col) {
    return row < m->rows && col < m->cols;
}

uint8_t is_tile_empty_player(uint32_t status, map *m, uint8_t row, uint8_t col) {
    if (!inside(m, row, col)) return 0;
    if (player_tile_coll(status, m->tiles[row][col].type)) return 0;
    baddie *b = baddie_on_tile(m, row, col, 8, 8);
    if (b != nullptr && player_baddie_coll(status, b->kind, b->status)) return 0;
    feature *f = feature_on_tile(m, row, col);
    if (f != nullptr && player_feature_coll(status, f->kind, f->status)) return 0;
    return 1;
}

uint8_t is_tile_empty_baddie(uint32_t kind, uint32_t status, map *m, uint8_t row, uint8_t col) {
    if (!inside(m, row, col)) return 0;
    if (baddie_tile_coll(kind, status, m, row, col)) return 0;
    baddie *b = baddie_on_tile(m, row, col, 1, 1);
    if (b != nullptr && baddie_baddie_coll(kind, status, b->kind, b->status)) return 0;
    feature *f = feature_on_tile(m, row, col);
    if (f != nullptr && baddie_feature_coll(kind, status, f->kind, f->status)) return 0;
    goodie *g = goodie_on_tile(m, row, col);
    if (g != nullptr && baddie_goodie_coll(kind, status, g->kind, g->status)) return 0;
    return 1;
}

uint8_t is_tile_empty_feature(uint32_t kind, map *m, uint8_t row, uint8_t col) {
    if (!inside(m, row, col)) return 0;
    if (feature_tile_coll(kind, m->tiles[row][col].type)) return 0;
    player *p = player_on_tile(m, row, col, 1, 1);
    if (p != nullptr && feature_player_coll(kind, p->status)) return 0;
    baddie *b = baddie_on_tile(m, row, col, 1, 1);
    if (b != nullptr && feature_baddie_coll(kind, b->kind, b->status)) return 0;
    feature *f = feature_on_tile(m, row, col);
    if (f != nullptr && feature_feature_coll(kind, f->kind)) return 0;
    goodie *g = goodie_on_tile(m, row, col);
    if (g != nullptr && feature_goodie_coll(kind, g->kind, g->status)) return 0;
    return 1;
}

uint8_t is_tile_empty_goodie(uint32_t kind, map *m, uint8_t row, uint8_t col) {
    if (!inside(m, row, col)) return 0;
    if (goodie_tile_coll(kind, m->tiles[row][col].type)) return 0;
    player *p = player_on_tile(m, row, col, 1, 1);
    if (p != nullptr && goodie_player_coll(kind, p->status)) return 0;
    // Only a baddie covering the whole tile keeps a goodie off it.
    baddie *b = baddie_on_tile(m, row, col, m->tile_width, m->tile_height);
    if (b != nullptr && goodie_baddie_coll(kind, b->kind, b->status)) return 0;
    feature *f = feature_on_tile(m, row, col);
    if (f != nullptr && goodie_feature_coll(kind, f->kind, f->status)) return 0;
    goodie *g = goodie_on_tile(m, row, col);
    if (g != nullptr && goodie_goodie_coll(kind, g->kind, g->status)) return 0;
    return 1;
}

static bool is_ice(const map *m, int row, int col) {
    return m->tiles[row][col].type == TILE_ICE;
}

static bool is_water(const map *m, int row, int col) {
    return m->tiles[row][col].type == TILE_WATER;
}

// A water tile's look depends on which of its left, upper and upper-left
// neighbours are ice; only those to the right of and below new ice change.
static void set_water_graphic(map *m, int row, int col, uint8_t graphic) {
    tile *t = &m->tiles[row][col];
    setup_tile(t, t->type, graphic);
}

void make_new_ice(map *m, uint8_t row, uint8_t col) {
    if (!inside(m, row, col)) return;
    const int r = row;
    const int c = col;
    setup_tile(&m->tiles[r][c], TILE_ICE, NEW_ICE_GRAPHIC);
    push_sound_event(SND_NEW_ICE);

    const bool has_right = c + 1 < m->cols;
    const bool has_below = r + 1 < m->rows;

    if (has_right && is_water(m, r, c + 1)) {
        uint8_t g = 1;
        if (r > 0 && is_ice(m, r - 1, c + 1))
            g = 2;
        else if (r > 0 && is_ice(m, r - 1, c))
            g = 3;
        set_water_graphic(m, r, c + 1, g);
    }
    if (has_below && is_water(m, r + 1, c)) {
        uint8_t g = 4;
        if (c > 0 && is_ice(m, r + 1, c - 1))
            g = 2;
        else if (c > 0 && is_ice(m, r, c - 1))
            g = 5;
        set_water_graphic(m, r + 1, c, g);
    }
    if (has_right && has_below && is_water(m, r + 1, c + 1)) {
        const bool upper = is_ice(m, r, c + 1);
        const bool left = is_ice(m, r + 1, c);
        if (!(upper && left)) set_water_graphic(m, r + 1, c + 1, upper ? 5 : left ? 3 : 6);
    }
}
