// Ice-breath shots: fly straight for a number of squares, freeze the first
// live baddie they meet, and are spent on any baddie or solid feature.
#include "sim/projectile.h"

#include <new>

#include "base/list.h"
#include "base/log.h"
#include "sim/baddie.h"
#include "sim/baddie_kinds.h"
#include "sim/entity.h"
#include "sim/actor_records.h"
#include "sim/anim.h"
#include "sim/map_tiles.h"
#include "sim/meetings.h"

projectile *construct_projectile(uint32_t kind, uint8_t row, uint8_t col, int8_t dx, int8_t dy,
                                 map *m) {
    projectile *p = new (std::nothrow) projectile();
    if (p == nullptr) {
        write_to_log(rules_log(), 1, "Could not allocate projectile memory.\n");
        return nullptr;
    }
    p->owner_breaths = nullptr;
    p->entity = construct_entity();
    if (p->entity == nullptr) {
        write_to_log(rules_log(), 1, "Could not construct projectile's entity.\n");
        delete p;
        return nullptr;
    }
    p->entity->dx = dx;
    p->entity->dy = dy;
    p->kind = kind;
    p->status = PROJECTILE_FLYING;
    animate_projectile(p);
    if (m != nullptr) {
        set_bb_size(p->entity, m);
        if (add_projectile_to_map(p, m, row, col) != 0) {
            write_to_log(rules_log(), 1, "Could not add projectile to map.\n");
            destruct_entity(p->entity);
            delete p;
            return nullptr;
        }
    }
    return p;
}

void destruct_projectile(projectile *p) {
    if (p == nullptr) return;
    // A breath in flight counts against its owner's limit; give it back.
    // Never wrap the counter below zero.
    if (p->kind == PROJECTILE_BREATH && p->owner_breaths != nullptr && *p->owner_breaths > 0)
        --*p->owner_breaths;
    if (p->entity != nullptr) destruct_entity(p->entity);
    delete p;
}

void do_projectile_logic(projectile *p, map *m, int16_t player_row, int16_t player_col) {
    entity *e = p->entity;
    if (e->x_offset == 0 && e->y_offset == 0)
        do_projectile_square_logic(p, m, player_row, player_col);
    if (e->speed != 0) find_projectile_to_tile(p, m);
    if (e->speed != 0) find_projectile_to_feature(p, m);
    if (e->speed != 0) find_projectile_to_baddie(p, m);
    // A spent shot still makes this tick's step; the map logic drops it on
    // its next pass.
    if (e->speed != 0) step_entity(e, e->speed, m);
}

void do_projectile_square_logic(projectile *p, map *, int16_t, int16_t) {
    // The launching square counts as the first pass, so a range of n is
    // used up on arriving at the n-th square beyond it.
    entity *e = p->entity;
    if (e->square_count >= p->range) p->status = PROJECTILE_SPENT;
    e->square_count = static_cast<uint16_t>(e->square_count + 1);
}

void find_projectile_to_tile(projectile *p, map *m) {
    entity *e = p->entity;
    if (p->status == PROJECTILE_SPENT) return;
    if (e->x_offset != 0 || e->y_offset != 0) return;
    if (e->dy != 0) {
        uint8_t r = adj_row(e);
        for (unsigned i = 0; i < e->bb_cols && e->speed != 0; ++i) {
            uint8_t c = static_cast<uint8_t>(e->col + i);
            if (r < m->rows && c < m->cols &&
                projectile_tile_coll(p->kind, p->status, m->tiles[r][c].type))
                do_projectile_to_tile(p, m, r, c);
        }
    }
    if (e->dx != 0) {
        uint8_t c = adj_col(e);
        for (unsigned i = 0; i < e->bb_rows && e->speed != 0; ++i) {
            uint8_t r = static_cast<uint8_t>(e->row + i);
            if (r < m->rows && c < m->cols &&
                projectile_tile_coll(p->kind, p->status, m->tiles[r][c].type))
                do_projectile_to_tile(p, m, r, c);
        }
    }
}

void find_projectile_to_feature(projectile *p, map *m) {
    if (p->status == PROJECTILE_SPENT) return;
    for (list_node *n = get_iterator(m->features); n != nullptr && p->entity->speed != 0;
         n = next_iterator(n)) {
        feature *f = static_cast<feature *>(n->data);
        if (will_entities_collide(p->entity, f->entity, m, 1, 1) &&
            projectile_feature_coll(p->kind, p->status, f->kind, f->status))
            do_projectile_to_feature(p, m, f);
    }
}

void find_projectile_to_baddie(projectile *p, map *m) {
    if (p->status == PROJECTILE_SPENT) return;
    // Only the first baddie hit in list order is affected.
    for (list_node *n = get_iterator(m->baddies); n != nullptr && p->entity->speed != 0;
         n = next_iterator(n)) {
        baddie *b = static_cast<baddie *>(n->data);
        if (will_entities_collide(p->entity, b->entity, m, 8, 8) &&
            projectile_baddie_coll(p->kind, p->status, b->kind, b->status)) {
            do_projectile_to_baddie(p, m, b);
            return;
        }
    }
}

void do_projectile_to_tile(projectile *, map *, uint8_t, uint8_t) {
    // Breath flies over every tile.
}

void do_projectile_to_feature(projectile *p, map *, feature *f) {
    // Pillars, blocks, hives and the pow stop a breath; a bouncer lets it through.
    if (f->kind <= FEATURE_POW) p->status = PROJECTILE_SPENT;
}

void do_projectile_to_baddie(projectile *p, map *m, baddie *b) {
    if (p->kind == PROJECTILE_BREATH && baddie_kind_of(b->kind).breath_freezes &&
        (b->status == BADDIE_STANDING || b->status == BADDIE_FROZEN ||
         b->status == BADDIE_THAWING || b->status == BADDIE_WALKING)) {
        set_baddie_status(b, BADDIE_FROZEN, m);
        // Line the new cube up with the breath's lane.
        entity *pe = p->entity;
        entity *be = b->entity;
        if (pe->dy != 0 && be->col != pe->col)
            square_entity(be, be->row, pe->col, m);
        if (pe->dx != 0 && be->row != pe->row)
            square_entity(be, pe->row, be->col, m);
    }
    p->status = PROJECTILE_SPENT;
}

void projectile_anim_done(projectile *) {
}

static void shot_cycle_done(void *p) { projectile_anim_done(static_cast<projectile *>(p)); }

void animate_projectile(projectile *p) {
    if (p->status == PROJECTILE_SPENT) return;
    cycle_actor_anim(p->entity, FAMILY_PROJECTILES, &p->kind, p->status, shot_cycle_done, p);
}
