// How baddies stand, walk, turn and chase: the stopped and moving logic
// hand each kind to its own rule (src/sim/kinds/), which uses the shared
// steps here; the scans for what a moving baddie is about to touch, and the
// rules of who meets whom.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "base/list.h"
#include "sim/baddie.h"
#include "sim/baddie_kinds.h"
#include "sim/entity.h"
#include "sim/feature.h"
#include "sim/goodie.h"
#include "sim/player.h"
#include "sim/actor_index.h"
#include "sim/game_rand.h"
#include "sim/map_tiles.h"
#include "sim/meetings.h"

namespace {

// The four headings, numbered as every random draw numbers them.
struct heading {
    int8_t dx;
    int8_t dy;
};
constexpr heading headings[4] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};

// Ticks a pausing baddie counts on its tile before it walks on.
constexpr uint16_t pause_ticks = 20;

} // namespace

bool rand_even() { return game_rand() % 2 == 0; }

bool near_within(const player_seen &p, int n) { return p.dr <= n && p.dc <= n; }

void pause_then_walk(baddie *b, map *m) {
    entity *e = b->entity;
    if (e->square_count <= pause_ticks) {
        ++e->square_count;
    } else {
        e->square_count = 0;
        set_baddie_status(b, BADDIE_WALKING, m);
    }
}

void do_baddie_square_stopped(baddie *b, map *m, int16_t, int16_t) {
    baddie_kind_of(b->kind).moves->stopped(b, m);
}

void do_baddie_square_moving(baddie *b, map *m, int16_t player_row, int16_t player_col) {
    entity *e = b->entity;
    player_seen p;
    p.none = player_row < 0 || player_col < 0;
    p.dr = p.none ? 0 : std::abs(e->row - player_row);
    p.dc = p.none ? 0 : std::abs(e->col - player_col);
    p.row = static_cast<uint8_t>(player_row);
    p.col = static_cast<uint8_t>(player_col);
    baddie_kind_of(b->kind).moves->moving(b, m, p);
}

void set_random_heading(baddie *b, uint8_t percent) {
    if (game_rand() % 100 >= percent) return;
    const heading h = headings[game_rand() % 4];
    entity *e = b->entity;
    // Turning right round is made rarer than the other choices.
    if (h.dx == -e->dx && h.dy == -e->dy && game_rand() % 4 != 1) return;
    set_heading(e, h.dx, h.dy);
}

void turn_back_baddie(baddie *b, map *m) {
    entity *e = b->entity;
    if (e->x_offset != 0 || e->y_offset != 0) {
        reverse_heading(e);
        return;
    }
    const heading h = headings[game_rand() % 4];
    set_heading(e, h.dx, h.dy);
    set_baddie_status(b, BADDIE_STANDING, m);
}

void find_baddie_to_tile(baddie *b, map *m) {
    entity *e = b->entity;
    if (e->x_offset != 0 || e->y_offset != 0) return;
    if (e->dy != 0) {
        const uint8_t r = adj_row(e);
        for (uint16_t i = 0; i < e->bb_cols && e->speed != 0; ++i) {
            const uint8_t c = static_cast<uint8_t>(e->col + i);
            if (r < m->rows && c < m->cols && baddie_tile_coll(b->kind, b->status, m, r, c))
                do_baddie_to_tile(b, m, r, c);
        }
    }
    if (e->dx != 0) {
        const uint8_t c = adj_col(e);
        for (uint16_t i = 0; i < e->bb_rows && e->speed != 0; ++i) {
            const uint8_t r = static_cast<uint8_t>(e->row + i);
            if (r < m->rows && c < m->cols && baddie_tile_coll(b->kind, b->status, m, r, c))
                do_baddie_to_tile(b, m, r, c);
        }
    }
}

// The actors of `l` that the baddie's box one step ahead may meet, in list
// order, from `from` on: only they can pass will_entities_collide, so the
// rest of the list need not be asked.
void near_look_ahead(baddie *b, map *m, list *l, uint32_t from, std::vector<indexed_actor> *out) {
    const entity *e = b->entity;
    int ax = static_cast<int16_t>(e->x + e->speed * e->dx);
    int ay = static_cast<int16_t>(e->y + e->speed * e->dy);
    actors_near(m, l, ax, ay, ax + std::max<int>(e->bb_width, 1) - 1, ay + std::max<int>(e->bb_height, 1) - 1,
                from, out);
}

// Visits, in list order, each actor of `l` the baddie meets while it moves,
// as a walk over the whole list would: after every meeting the baddie may
// have turned, so the actors after that one are looked up again.
template <typename Actor, typename Meet>
void meet_in_order(baddie *b, map *m, list *l, Meet meet) {
    std::vector<indexed_actor> near;
    uint32_t from = 0;
    while (b->entity->speed != 0) {
        near_look_ahead(b, m, l, from, &near);
        bool met = false;
        for (const indexed_actor &a : near) {
            from = a.order + 1;
            if (meet(static_cast<Actor *>(a.actor))) {
                met = true;
                break;
            }
        }
        if (!met) return;
    }
}

void find_baddie_to_feature(baddie *b, map *m) {
    meet_in_order<feature>(b, m, m->features, [&](feature *f) {
        if (!will_entities_collide(b->entity, f->entity, m, 1, 1) ||
            !baddie_feature_coll(b->kind, b->status, f->kind, f->status))
            return false;
        do_baddie_to_feature(b, m, f);
        return true;
    });
}

void find_baddie_to_goodie(baddie *b, map *m) {
    meet_in_order<goodie>(b, m, m->goodies, [&](goodie *g) {
        if (!will_entities_collide(b->entity, g->entity, m, 1, 1) ||
            !baddie_goodie_coll(b->kind, b->status, g->kind, g->status))
            return false;
        do_baddie_to_goodie(b, m, g);
        return true;
    });
}

void find_baddie_to_baddie(baddie *b, map *m) {
    if (b->entity->speed == 0) return;
    std::vector<indexed_actor> near;
    near_look_ahead(b, m, m->baddies, 0, &near);
    for (const indexed_actor &a : near) {
        baddie *other = static_cast<baddie *>(a.actor);
        // A walker is met only once it is well inside the look-ahead.
        const uint16_t overlap = other->status == BADDIE_WALKING ? 8 : 1;
        if (will_entities_collide(b->entity, other->entity, m, overlap, overlap) &&
            baddie_baddie_coll(b->kind, b->status, other->kind, other->status)) {
            do_baddie_to_baddie(b, m, other);
            return;
        }
    }
}

void find_baddie_to_player(baddie *b, map *m) {
    player *p = m->player;
    if (b->entity->speed == 0 || p == nullptr) return;
    const uint16_t overlap = b->status == BADDIE_WALKING ? 8 : 1;
    if (will_entities_collide(b->entity, p->entity, m, overlap, overlap) &&
        baddie_player_coll(b->kind, b->status, p->status))
        do_baddie_to_player(b, m, p);
}

void do_baddie_to_tile(baddie *b, map *m, uint8_t, uint8_t) { turn_back_baddie(b, m); }

void do_baddie_to_player(baddie *, map *, player *p) { set_player_status(p, PLAYER_DYING, nullptr); }
