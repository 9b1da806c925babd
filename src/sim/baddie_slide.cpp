// What a baddie does when it is about to touch another baddie, a feature or
// a goodie: walkers turn back; sliding cubes knock, shatter, push chains of
// cubes, bounce and collect; knocked baddies carry others off or vanish.
#include <cstdio>

#include "sim/baddie.h"
#include "sim/baddie_kinds.h"
#include "sim/entity.h"
#include "sim/feature.h"
#include "sim/goodie.h"
#include "sim/map_tiles.h"
#include "sim/tile_rules.h"

namespace {

bool is_sliding(const baddie *b) {
    return b->status == BADDIE_SLIDING || b->status == BADDIE_SLIDING_THAWING;
}

bool is_resting_cube_status(uint32_t status) {
    return status == BADDIE_FROZEN || status == BADDIE_THAWING;
}

// A resting cube set sliding keeps its place in the freeze: frozen gives
// sliding, thawing gives sliding-thawing.
void kick(baddie *cube, map *m, int8_t dx, int8_t dy, uint8_t speed) {
    set_baddie_status(cube, cube->status == BADDIE_FROZEN ? BADDIE_SLIDING : BADDIE_SLIDING_THAWING, m);
    cube->entity->move_speed = speed;
    set_heading(cube->entity, dx, dy);
}

void come_to_rest(baddie *cube, map *m) {
    set_baddie_status(cube, cube->status == BADDIE_SLIDING ? BADDIE_FROZEN : BADDIE_THAWING, m);
}

// A walking or standing baddie hit by something moving is carried off in
// the hitter's direction at the hitter's speed.
void knock_away(baddie *hitter, baddie *victim, map *m) {
    if (victim->status == BADDIE_WALKING) set_flush(hitter->entity, victim->entity, m);
    set_baddie_status(victim, BADDIE_KNOCKED, m);
    victim->entity->speed = hitter->entity->speed;
    set_heading(victim->entity, hitter->entity->dx, hitter->entity->dy);
}

// The resting kind-0 cube that is first to cover the whole tile, if any: one
// link of a chain.
baddie *chain_cube_at(map *m, uint8_t row, uint8_t col) {
    baddie *x = baddie_on_tile(m, row, col, m->tile_width, m->tile_height);
    if (x == nullptr || !baddie_kind_slides(x->kind) || !is_resting_cube_status(x->status)) return nullptr;
    return x;
}

enum chain_action { CHAIN_SHATTER = 0, CHAIN_PUSH = 1, CHAIN_PASS_ON = 2, CHAIN_STOP = 3 };

// A sliding cube a runs into the resting cube b: follow the line of resting
// cubes behind b, then push it, pass the kick to its far end, stop, or
// shatter everything, depending on how far a has come and on the room past
// the line. Each resolution is traced on standard output.
void resolve_chain(baddie *a, map *m, baddie *b) {
    entity *ae = a->entity;
    const int8_t dx = ae->dx;
    const int8_t dy = ae->dy;

    uint8_t r = b->entity->row;
    uint8_t c = b->entity->col;
    uint16_t length = 0;
    bool link = true;
    while (link && r < m->rows && c < m->cols) {
        ++length;
        r = static_cast<uint8_t>(r + dy);
        c = static_cast<uint8_t>(c + dx);
        link = r < m->rows && c < m->cols && chain_cube_at(m, r, c) != nullptr;
    }
    std::printf("end of chain at row %i col %i\n", r, c);
    std::printf("active's logic counter == %i\n", ae->square_count);

    const bool left_first_tile = ae->square_count > 1;
    chain_action action;
    if (r >= m->rows || c >= m->cols)
        action = CHAIN_PUSH;
    else if (is_tile_empty_baddie(BADDIE_CUBE, BADDIE_SLIDING, m, r, c))
        action = left_first_tile ? CHAIN_PASS_ON : CHAIN_PUSH;
    else
        action = left_first_tile ? CHAIN_STOP : CHAIN_SHATTER;
    std::printf("action %i\n", static_cast<int>(action));

    if (action == CHAIN_SHATTER || action == CHAIN_PUSH) {
        std::printf("row2 %i col2 %i row %i col %i\n", b->entity->row, b->entity->col, r, c);
        uint8_t cr = b->entity->row;
        uint8_t cc = b->entity->col;
        for (uint16_t i = 0; i < length; ++i) {
            std::printf("iter\n");
            // The hit cube itself heads the line even if another baddie
            // happens to be listed first on its tile.
            baddie *x = i == 0 ? b : chain_cube_at(m, cr, cc);
            if (action == CHAIN_PUSH) {
                std::printf("kicking block in chain at row %i col %i\n", cr, cc);
                if (x != nullptr) kick(x, m, dx, dy, ae->speed);
            } else if (x != nullptr) {
                set_baddie_status(x, BADDIE_SHATTERING, m);
            }
            cr = static_cast<uint8_t>(cr + dy);
            cc = static_cast<uint8_t>(cc + dx);
        }
    }

    switch (action) {
    case CHAIN_SHATTER:
        set_baddie_status(a, BADDIE_SHATTERING, m);
        break;
    case CHAIN_PUSH:
        // It follows the chain from its next square.
        ae->speed = 0;
        break;
    case CHAIN_PASS_ON: {
        baddie *last = chain_cube_at(m, static_cast<uint8_t>(r - dy), static_cast<uint8_t>(c - dx));
        if (last != nullptr) kick(last, m, dx, dy, ae->move_speed);
        come_to_rest(a, m);
        break;
    }
    case CHAIN_STOP:
        come_to_rest(a, m);
        break;
    }
}

void slide_into_baddie(baddie *a, map *m, baddie *b) {
    entity *ae = a->entity;
    entity *be = b->entity;
    switch (b->status) {
    case BADDIE_STANDING:
    case BADDIE_WALKING:
        b->by_player = a->by_player;
        knock_away(a, b, m);
        break;
    case BADDIE_SLIDING:
    case BADDIE_SLIDING_THAWING:
        if (be->dx == ae->dx && be->dy == ae->dy) {
            // Caught up with a cube going the same way: wait behind it.
            ae->speed = 0;
        } else if (be->dx == -ae->dx && be->dy == -ae->dy) {
            set_baddie_status(a, BADDIE_SHATTERING, m);
            set_baddie_status(b, BADDIE_SHATTERING, m);
        } else {
            // Struck from the side: the other cube takes this one's course.
            set_flush(ae, be, m);
            set_heading(be, ae->dx, ae->dy);
            come_to_rest(a, m);
        }
        break;
    case BADDIE_FROZEN:
    case BADDIE_THAWING:
        if (baddie_kind_slides(b->kind))
            resolve_chain(a, m, b);
        else
            set_baddie_status(b, BADDIE_SHATTERING, m);
        break;
    default:
        break;
    }
}

void knocked_into_baddie(baddie *a, map *m, baddie *b) {
    switch (b->status) {
    case BADDIE_FROZEN:
    case BADDIE_THAWING:
        set_baddie_status(a, BADDIE_GONE, m);
        break;
    case BADDIE_STANDING:
    case BADDIE_WALKING:
        // The carried-off baddie scores by its own flag, not the hitter's.
        knock_away(a, b, m);
        b->entity->move_speed = a->entity->speed;
        break;
    default:
        break;
    }
}

} // namespace

void do_baddie_to_baddie(baddie *b, map *m, baddie *other) {
    if (b->status == BADDIE_WALKING)
        turn_back_baddie(b, m);
    else if (is_sliding(b))
        slide_into_baddie(b, m, other);
    else if (b->status == BADDIE_KNOCKED)
        knocked_into_baddie(b, m, other);
}

void do_baddie_to_feature(baddie *b, map *m, feature *f) {
    entity *e = b->entity;
    if (b->status == BADDIE_WALKING) {
        turn_back_baddie(b, m);
    } else if (is_sliding(b)) {
        const bool along_axis =
            (f->entity->dx == 0 && e->dx == 0) || (f->entity->dy == 0 && e->dy == 0);
        if (f->kind == FEATURE_BOUNCER && along_axis) {
            // The bouncer holds the cube and, when its animation is over,
            // sends it back the way it came.
            set_heading(f->entity, static_cast<int8_t>(-e->dx), static_cast<int8_t>(-e->dy));
            set_feature_status(f, FEATURE_BOUNCING);
            come_to_rest(b, m);
        } else if (e->square_count <= 1) {
            // Kicked straight against it.
            set_baddie_status(b, BADDIE_SHATTERING, m);
        } else {
            come_to_rest(b, m);
        }
    } else if (b->status == BADDIE_KNOCKED) {
        set_baddie_status(b, BADDIE_GONE, m);
    }
}

void do_baddie_to_goodie(baddie *b, map *m, goodie *g) {
    entity *e = b->entity;
    if (b->status == BADDIE_WALKING) {
        turn_back_baddie(b, m);
        return;
    }
    if (!is_sliding(b) && b->status != BADDIE_KNOCKED) return;
    if (g->kind == GOODIE_BAG) {
        move_goodie(g, m, static_cast<int8_t>(-e->dx), static_cast<int8_t>(-e->dy));
        return;
    }
    // Something already collected this tick raises no multiplier.
    if (g->status == GOODIE_COLLECTED) return;
    ++b->combo;
    collect_goodie(g, m->player, m, static_cast<uint8_t>(b->combo + 1));
}
