// Tiles and places on a map: tiles made and set up, actors put on the map
// and found on a tile, and floating texts shown.
#include "sim/map_tiles.h"

#include "base/list.h"
#include "base/log.h"
#include "base/world_alloc.h"
#include "sim/actor_index.h"
#include "sim/actor_records.h"
#include "sim/anim.h"
#include "sim/entity.h"
#include "sim/floating_text.h"

namespace {

// Appends an actor to one of the map's lists and squares it on its tile.
uint8_t add_actor(list *l, void *actor, entity *e, map *m, uint8_t row, uint8_t col,
                  const char *what) {
    // On failure the actor is neither squared nor indexed and 1 is returned; on success 0.
    if (append_to_list(l, actor, 0) == nullptr) {
        write_to_log(rules_log(), 1, "Could not add %s to map.\n", what);
        return 1;
    }
    // Squared before indexing so the index records the actor on its final tile.
    square_entity(e, row, col, m);
    index_actor_added(m, l, actor, e);
    return 0;
}

}  // namespace

// Resetting the tick count before animate_tile makes the tile start its animation from the
// beginning.
void setup_tile(tile *t, int32_t type, uint8_t graphic) {
    t->type = type;
    t->graphic = graphic;
    t->anim_ticks = 0;
    animate_tile(t);
}

// The tile is in world_alloc memory and goes back through destruct_tile.
tile *construct_tile(int32_t type, uint8_t graphic) {
    tile *t = static_cast<tile *>(world_alloc(sizeof(tile)));
    if (t == nullptr) {
        write_to_log(rules_log(), 1, "Could not allocate tile memory.\n");
        return nullptr;
    }
    setup_tile(t, type, graphic);
    return t;
}

tile *clone_tile(tile *t) {
    // Only type and graphic are copied; the sprite and tick count start again.
    tile *c = construct_tile(t->type, t->graphic);
    if (c == nullptr) write_to_log(rules_log(), 1, "Could not construct tile clone.\n");
    return c;
}

void destruct_tile(tile *t) { world_free(t); }

uint8_t add_baddie_to_map(baddie *b, map *m, uint8_t row, uint8_t col) {
    return add_actor(m->baddies, b, b->entity, m, row, col, "baddie");
}

uint8_t add_feature_to_map(feature *f, map *m, uint8_t row, uint8_t col) {
    return add_actor(m->features, f, f->entity, m, row, col, "feature");
}

uint8_t add_goodie_to_map(goodie *g, map *m, uint8_t row, uint8_t col) {
    return add_actor(m->goodies, g, g->entity, m, row, col, "goodie");
}

uint8_t add_projectile_to_map(projectile *p, map *m, uint8_t row, uint8_t col) {
    return add_actor(m->projectiles, p, p->entity, m, row, col, "projectile");
}

void add_player_to_map(struct player *p, map *m, uint8_t row, uint8_t col) {
    // The player joins no list and is not indexed; a previous player pointer is overwritten
    // without being freed.
    m->player = p;
    square_entity(p->entity, row, col, m);
}

// Returns the first baddie in list order that is on the tile with at least min_w by min_h of
// overlap, or null.
baddie *baddie_on_tile(map *m, uint8_t row, uint8_t col, uint16_t min_w, uint16_t min_h) {
    for (list_node *n = get_iterator(m->baddies); n != nullptr; n = next_iterator(n)) {
        baddie *b = static_cast<baddie *>(n->data);
        if (is_entity_on_tile(b->entity, m, row, col, min_w, min_h)) return b;
    }
    return nullptr;
}

struct player *player_on_tile(map *m, uint8_t row, uint8_t col, uint16_t min_w, uint16_t min_h) {
    if (m->player != nullptr && is_entity_on_tile(m->player->entity, m, row, col, min_w, min_h))
        return m->player;
    return nullptr;
}

projectile *projectile_on_tile(map *m, uint8_t row, uint8_t col, uint16_t min_w, uint16_t min_h) {
    for (list_node *n = get_iterator(m->projectiles); n != nullptr; n = next_iterator(n)) {
        projectile *p = static_cast<projectile *>(n->data);
        if (is_entity_on_tile(p->entity, m, row, col, min_w, min_h)) return p;
    }
    return nullptr;
}

feature *feature_on_tile(map *m, uint8_t row, uint8_t col) {
    for (list_node *n = get_iterator(m->features); n != nullptr; n = next_iterator(n)) {
        feature *f = static_cast<feature *>(n->data);
        // Features and goodies count as on the tile with any overlap of 1 by 1.
        if (is_entity_on_tile(f->entity, m, row, col, 1, 1)) return f;
    }
    return nullptr;
}

goodie *goodie_on_tile(map *m, uint8_t row, uint8_t col) {
    for (list_node *n = get_iterator(m->goodies); n != nullptr; n = next_iterator(n)) {
        goodie *g = static_cast<goodie *>(n->data);
        if (is_entity_on_tile(g->entity, m, row, col, 1, 1)) return g;
    }
    return nullptr;
}

void show_floating_text(map *m, entity *e, const char *text) {
    if (m == nullptr || e == nullptr || text == nullptr || m->points == nullptr) return;
    // Centres the text on the actor's tile: with the default eight-pixel widths, "OK!" is 24 wide,
    // so on tiles 16 wide x is draw_x + 8 - 12, 4 pixels left of the actor.
    int16_t half_text = static_cast<int16_t>(text_width(text) / 2);
    int16_t x = static_cast<int16_t>(e->draw_x + m->tile_width / 2 - half_text);
    // The text rises one pixel per tick from the actor's drawn y, with no sideways drift.
    floating_text *t = construct_floating_text(text, x, e->draw_y, 0, -1, FLOATING_TEXT_LIFE);
    if (t == nullptr) return;
    // A text that cannot be listed is freed at once, so nothing leaks and nothing is shown.
    if (append_to_list(m->points, t, 0) == nullptr) destruct_floating_text(t);
}
