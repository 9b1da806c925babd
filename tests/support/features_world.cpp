/*
 * Builds a throwaway grid of ice tiles with test sprites of the same tile size installed. It sets
 * the rules' balk on at 6 pixels and invincibility off, after saving the old values so the
 * destructor can restore them. set_type changes one tile and graphics reads back every tile's
 * graphic. list_length and list_element walk any list from its iterator.
 */
#include "features_world.h"

#include "base/list.h"
#include "sim/rules_settings.h"
#include "sim/map.h"
#include "sim/map_tiles.h"

// Members initialise in declaration order, so the test sprites are installed before the map is
// built, and each saved value is read before the body overwrites it.
features_world::features_world(uint8_t cols, uint8_t rows, uint8_t tile)
    : sprites(tile, tile),
      m(construct_empty_map(nullptr, nullptr, cols, rows, tile, tile)),
      saved_balk(rules.balk),
      saved_balk_x(rules.balk_x),
      saved_balk_y(rules.balk_y),
      saved_invincibility(rules.invincibility) {
    rules.balk = 1;
    rules.balk_x = 6;
    rules.balk_y = 6;
    rules.invincibility = 0;
    for (int r = 0; r < rows; r++)
        for (int c = 0; c < cols; c++) setup_tile(&m->tiles[r][c], TILE_ICE, 0);
}

features_world::~features_world() {
    destruct_map(m);
    rules.balk = saved_balk;
    rules.balk_x = saved_balk_x;
    rules.balk_y = saved_balk_y;
    rules.invincibility = saved_invincibility;
}

void features_world::set_type(uint8_t row, uint8_t col, int32_t type, uint8_t graphic) {
    setup_tile(&m->tiles[row][col], type, graphic);
}

std::vector<std::vector<int>> features_world::graphics() const {
    std::vector<std::vector<int>> g(m->rows, std::vector<int>(m->cols));
    for (int r = 0; r < m->rows; r++)
        for (int c = 0; c < m->cols; c++) g[r][c] = m->tiles[r][c].graphic;
    return g;
}

int list_length(list *l) {
    int n = 0;
    for (list_node *i = get_iterator(l); i != nullptr; i = next_iterator(i)) n++;
    return n;
}

void *list_element(list *l, int n) {
    for (list_node *i = get_iterator(l); i != nullptr; i = next_iterator(i))
        if (n-- == 0) return i->data;
    return nullptr;
}
