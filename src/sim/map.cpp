// One level: the map built empty, copied and freed with all its actors, and
// actors taken off it.
#include "sim/map.h"

#include <cstdio>
#include <cstring>

#include "base/log.h"
#include "base/world_alloc.h"
#include "sim/baddie.h"
#include "sim/entity.h"
#include "sim/feature.h"
#include "sim/floating_text.h"
#include "sim/goodie.h"
#include "sim/player.h"
#include "sim/projectile.h"
#include "sim/actor_index.h"
#include "sim/map_tiles.h"

namespace {

// A null text stays null; the copy is in world_alloc memory, which destruct_map hands back with
// world_free.
char *copy_text(const char *text) {
    if (text == nullptr) return nullptr;
    size_t len = std::strlen(text);
    char *copy = static_cast<char *>(world_alloc(len + 1));
    if (copy != nullptr) std::memcpy(copy, text, len + 1);
    return copy;
}

// The copy of `hive` among the features already copied into `copy`: the
// first hive on the tile the source hive stands on.
feature *copied_hive(map *copy, feature *hive) {
    // Hives are matched by tile, so of two hives on one tile every baddie gets the first copy.
    entity *h = hive->entity;
    for (list_node *n = get_iterator(copy->features); n != nullptr; n = next_iterator(n)) {
        feature *f = static_cast<feature *>(n->data);
        if (f->kind == FEATURE_HIVE && is_entity_on_tile(f->entity, copy, h->row, h->col, 1, 1))
            return f;
    }
    return nullptr;
}

}  // namespace

// Any failure after the map record exists logs, hands the partial map to destruct_map and returns
// null.
map *construct_empty_map(const char *text_1, const char *text_2, uint8_t cols, uint8_t rows,
                         uint8_t tile_width, uint8_t tile_height) {
    map *m = static_cast<map *>(world_alloc(sizeof(map)));
    if (m == nullptr) {
        write_to_log(rules_log(), 1, "Could not allocate empty map memory.\n");
        return nullptr;
    }
    m->text_1 = copy_text(text_1);
    m->text_2 = copy_text(text_2);
    m->cols = cols;
    m->rows = rows;
    m->tile_width = tile_width;
    m->tile_height = tile_height;

    // From here on a failure frees what was built; destruct_map skips the
    // parts that are still none.
    m->tiles = static_cast<tile **>(world_alloc(rows * sizeof(tile *)));
    if (m->tiles == nullptr) {
        write_to_log(rules_log(), 1, "Could not allocate empty map's row memory.\n");
        destruct_map(m);
        return nullptr;
    }
    for (int r = 0; r < rows; r++) {
        m->tiles[r] = static_cast<tile *>(world_alloc(cols * sizeof(tile)));
        if (m->tiles[r] == nullptr) {
            write_to_log(rules_log(), 1, "Could not allocate empty map's column memory.\n");
            destruct_map(m);
            return nullptr;
        }
        for (int c = 0; c < cols; c++) {
            m->tiles[r][c].x = static_cast<int16_t>(tile_width * c);
            // Each tile's y is one tile lower than its row start: for tiles 16 high, row 0 gets y
            // 16 and row 2 gets y 48; x is simply column times width, so column 3 of 16-wide tiles
            // gets x 48.
            m->tiles[r][c].y = static_cast<int16_t>((r + 1) * tile_height);
        }
    }

    m->player = nullptr;
    // One table builds every actor list, so each failure is logged by its name, for example "Could
    // not construct empty map's goodie list."
    struct {
        list **slot;
        const char *name;
    } lists[] = {{&m->baddies, "baddie"},
                 {&m->features, "feature"},
                 {&m->goodies, "goodie"},
                 {&m->projectiles, "projectile"},
                 {&m->points, "point"}};
    for (auto &l : lists) {
        *l.slot = construct_list();
        if (*l.slot == nullptr) {
            write_to_log(rules_log(), 1, "Could not construct empty map's %s list.\n", l.name);
            destruct_map(m);
            return nullptr;
        }
    }

    // A fresh map gets 2000 ticks of time; clone_map overwrites it with the source's time.
    m->time = EMPTY_MAP_TIME;
    // Three quarters of a tile: 12 pixels for tiles 16 wide or high.
    m->snap_ahead_x = static_cast<uint8_t>(tile_width - tile_width / 4);
    m->snap_ahead_y = static_cast<uint8_t>(tile_height - tile_height / 4);
    return m;
}

// Copies the texts, tiles, time, player, features, baddies and goodies; the lists of projectiles
// and floating texts start empty in the copy.
map *clone_map(map *source) {
    map *copy = construct_empty_map(source->text_1, source->text_2, source->cols, source->rows,
                                    source->tile_width, source->tile_height);
    if (copy == nullptr) {
        write_to_log(rules_log(), 1, "Could not construct empty map for clone map.\n");
        return nullptr;
    }
    copy->time = source->time;
    // setup_tile takes only type and graphic, so each copied tile's animation starts again from 0.
    for (int r = 0; r < source->rows; r++)
        for (int c = 0; c < source->cols; c++)
            setup_tile(&copy->tiles[r][c], source->tiles[r][c].type, source->tiles[r][c].graphic);

    if (source->player != nullptr) {
        entity *e = source->player->entity;
        // The player is cloned onto its tile; any failure here or below frees the whole partial
        // copy.
        if (clone_player(source->player, copy, e->row, e->col) == nullptr) {
            write_to_log(rules_log(), 1, "Could not clone player.\n");
            destruct_map(copy);
            return nullptr;
        }
    }
    for (list_node *n = get_iterator(source->features); n != nullptr; n = next_iterator(n)) {
        feature *f = static_cast<feature *>(n->data);
        if (clone_feature(f, copy, f->entity->row, f->entity->col) == nullptr) {
            write_to_log(rules_log(), 1, "Could not clone feature.\n");
            destruct_map(copy);
            return nullptr;
        }
    }
    // Features are copied first so that each baddie finds its copied hive.
    for (list_node *n = get_iterator(source->baddies); n != nullptr; n = next_iterator(n)) {
        baddie *b = static_cast<baddie *>(n->data);
        // A baddie's hive is swapped for the hive now in the copy, or kept null when it had none.
        feature *hive = b->hive != nullptr ? copied_hive(copy, b->hive) : nullptr;
        if (clone_baddie(b, copy, b->entity->row, b->entity->col, hive) == nullptr) {
            write_to_log(rules_log(), 1, "Could not clone baddie.\n");
            destruct_map(copy);
            return nullptr;
        }
    }
    for (list_node *n = get_iterator(source->goodies); n != nullptr; n = next_iterator(n)) {
        goodie *g = static_cast<goodie *>(n->data);
        if (clone_goodie(g, copy, g->entity->row, g->entity->col) == nullptr) {
            write_to_log(rules_log(), 1, "Could not clone goodie.\n");
            destruct_map(copy);
            return nullptr;
        }
    }
    return copy;
}

// Accepts null; the actor index is forgotten before any actor it refers to is freed.
void destruct_map(map *m) {
    if (m == nullptr) return;
    forget_actor_index(m);
    if (m->tiles != nullptr) {
        // Every row up to rows is handed to world_free.
        for (int r = 0; r < m->rows; r++) world_free(m->tiles[r]);
        world_free(m->tiles);
    }
    // Projectiles go before the player: a breath gives its shot back to
    // the player's count when it is destroyed.
    if (m->projectiles != nullptr) {
        for (list_node *n = get_iterator(m->projectiles); n != nullptr; n = next_iterator(n))
            destruct_projectile(static_cast<projectile *>(n->data));
        destruct_list(m->projectiles);
    }
    if (m->player != nullptr) destruct_player(m->player);
    if (m->baddies != nullptr) {
        for (list_node *n = get_iterator(m->baddies); n != nullptr; n = next_iterator(n))
            destruct_baddie(static_cast<baddie *>(n->data));
        destruct_list(m->baddies);
    }
    if (m->features != nullptr) {
        for (list_node *n = get_iterator(m->features); n != nullptr; n = next_iterator(n))
            destruct_feature(static_cast<feature *>(n->data));
        destruct_list(m->features);
    }
    if (m->goodies != nullptr) {
        for (list_node *n = get_iterator(m->goodies); n != nullptr; n = next_iterator(n))
            destruct_goodie(static_cast<goodie *>(n->data));
        destruct_list(m->goodies);
    }
    if (m->points != nullptr) {
        for (list_node *n = get_iterator(m->points); n != nullptr; n = next_iterator(n))
            destruct_floating_text(static_cast<floating_text *>(n->data));
        destruct_list(m->points);
    }
    world_free(m->text_1);
    world_free(m->text_2);
    world_free(m);
}

void remove_baddie_from_map(baddie *b, map *m) {
    // The hive is told of the loss before the baddie is freed, while b->kind can still be read.
    if (b->hive != nullptr) notify_hive(b->hive, static_cast<uint8_t>(b->kind));
    // The index drops the entity before the list node and the memory go.
    index_actor_removed(m, b->entity);
    remove_from_list(m->baddies, b, 0);
    destruct_baddie(b);
}

void remove_feature_from_map(feature *f, map *m) {
    // No baddie may keep pointing at a destroyed hive.
    for (list_node *n = get_iterator(m->baddies); n != nullptr; n = next_iterator(n)) {
        baddie *b = static_cast<baddie *>(n->data);
        // Cleared before the feature is freed, so no baddie is left holding its address.
        if (b->hive == f) b->hive = nullptr;
    }
    index_actor_removed(m, f->entity);
    remove_from_list(m->features, f, 0);
    destruct_feature(f);
}

void remove_goodie_from_map(goodie *g, map *m) {
    // Same order as for baddies: index first, then the list, then the memory.
    index_actor_removed(m, g->entity);
    remove_from_list(m->goodies, g, 0);
    destruct_goodie(g);
}

void remove_projectile_from_map(projectile *p, map *m) {
    // Unlike the other removals this one makes no call to the actor index.
    remove_from_list(m->projectiles, p, 0);
    destruct_projectile(p);
}

void remove_player_from_map(map *m) {
    // Does nothing when there is no player; otherwise m->player is null afterwards.
    if (m->player == nullptr) return;
    // Shots in flight must not give their count back to a destroyed player.
    for (list_node *n = get_iterator(m->projectiles); n != nullptr; n = next_iterator(n)) {
        projectile *p = static_cast<projectile *>(n->data);
        // Only shots whose count points at this player's breaths are cut loose.
        if (p->owner_breaths == &m->player->breaths) p->owner_breaths = nullptr;
    }
    destruct_player(m->player);
    m->player = nullptr;
}
