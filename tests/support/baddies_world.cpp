/*
 * Builds a small ice-and-water map for the baddie tests, lets a test place baddies and a player on
 * it, and runs the baddie part of a logic tick. The constructor sets the global
 * rules.invincibility to 0 and the destructor restores the saved value, so that change lasts
 * exactly as long as one object. Score, baddie count and floating texts are read straight from the
 * map.
 */
#include "baddies_world.h"

#include <gtest/gtest.h>

#include "base/list.h"
#include "sim/rules_settings.h"
#include "sim/baddie.h"
#include "sim/entity.h"
#include "sim/floating_text.h"
#include "sim/player.h"
#include "sim/map.h"
#include "sim/map_tiles.h"

baddies_world::baddies_world(std::vector<std::string> rows)
    : sprites(16, 16), m(nullptr), saved_invincibility(rules.invincibility) {
    rules.invincibility = 0;
    // Both sizes are cast to uint8_t, and the width comes from the first row alone. Any character
    // other than '~' becomes ice.
    const uint8_t n_rows = static_cast<uint8_t>(rows.size());
    const uint8_t n_cols = static_cast<uint8_t>(rows.empty() ? 0 : rows[0].size());
    m = construct_empty_map(nullptr, nullptr, n_cols, n_rows, 16, 16);
    // A failed map is recorded as a test failure rather than thrown; m stays null and the
    // destructor skips it.
    if (m == nullptr) {
        ADD_FAILURE() << "no map";
        return;
    }
    for (uint8_t r = 0; r < n_rows; ++r)
        for (uint8_t c = 0; c < n_cols; ++c)
            setup_tile(&m->tiles[r][c], rows[r][c] == '~' ? TILE_WATER : TILE_ICE, 0);
}

baddies_world::~baddies_world() {
    if (m != nullptr) destruct_map(m);
    rules.invincibility = saved_invincibility;
}

baddie *baddies_world::add(uint32_t kind, uint8_t row, uint8_t col, uint32_t status, int8_t dx,
                           int8_t dy) {
    baddie *b = construct_baddie(kind, row, col, dx, dy, status, nullptr, m);
    if (b == nullptr) ADD_FAILURE() << "baddie not built";
    return b;
}

player *baddies_world::add_player(uint8_t row, uint8_t col) {
    player *p = construct_player(row, col, 0, 1, PLAYER_STANDING, m);
    if (p == nullptr) ADD_FAILURE() << "player not built";
    return p;
}

void baddies_world::kick(baddie *b, int8_t dx, int8_t dy, uint8_t speed, uint8_t by_player) {
    b->by_player = by_player;
    // A thawing baddie slides as SLIDING_THAWING; a baddie in any other status slides as SLIDING.
    set_baddie_status(b, b->status == BADDIE_THAWING ? BADDIE_SLIDING_THAWING : BADDIE_SLIDING, m);
    b->entity->move_speed = speed;
    set_heading(b->entity, dx, dy);
}

void baddies_world::tick() {
    // Without a player, each baddie is given -1 for both the player's row and column.
    int16_t pr = -1, pc = -1;
    if (m->player != nullptr) {
        pr = m->player->entity->row;
        pc = m->player->entity->col;
    }
    for (list_node *n = get_iterator(m->baddies); n != nullptr;) {
        // The next node is taken first, so removing the current baddie does not end the walk.
        list_node *next = next_iterator(n);
        baddie *b = static_cast<baddie *>(n->data);
        // A baddie whose row or column is at or past the map's size is removed just like a gone
        // one.
        if (b->status == BADDIE_GONE || b->entity->row >= m->rows || b->entity->col >= m->cols)
            remove_baddie_from_map(b, m);
        else
            do_baddie_logic(b, m, pr, pc);
        n = next;
    }
}

void baddies_world::ticks(int n) {
    for (int i = 0; i < n; ++i) tick();
}

int baddies_world::baddie_count() const {
    int n = 0;
    for (list_node *i = get_iterator(m->baddies); i != nullptr; i = next_iterator(i)) ++n;
    return n;
}

// A map with no player scores 0.
uint32_t baddies_world::score() const { return m->player != nullptr ? m->player->score : 0; }

std::vector<std::string> baddies_world::texts() const {
    std::vector<std::string> out;
    for (list_node *i = get_iterator(m->points); i != nullptr; i = next_iterator(i))
        out.emplace_back(static_cast<floating_text *>(i->data)->text);
    return out;
}
