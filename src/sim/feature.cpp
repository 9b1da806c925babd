// Features: pillars, blocks, hives, the pow, bouncers and partial obstacles.
// A feature never moves on its own; it acts when its animation ends (hives
// releasing, bouncers kicking back) or when the hero breathes on it (pow).
#include "sim/feature.h"

#include <new>

#include "base/list.h"
#include "base/log.h"
#include "base/sound_events.h"
#include "sim/baddie.h"
#include "sim/baddie_kinds.h"
#include "sim/entity.h"
#include "sim/anim.h"
#include "sim/map_tiles.h"

// Frees whatever part of a feature has been built.
static void free_feature_parts(feature *f) {
    if (f->baddie_types != nullptr) destruct_list(f->baddie_types);
    if (f->entity != nullptr) destruct_entity(f->entity);
    delete f;
}

feature *construct_feature(uint32_t kind, uint8_t row, uint8_t col, int8_t dx, int8_t dy,
                           uint32_t status, map *m) {
    feature *f = new (std::nothrow) feature();
    if (f == nullptr) {
        write_to_log(rules_log(), 1, "Could not allocate feature memory.\n");
        return nullptr;
    }
    f->entity = construct_entity();
    if (f->entity == nullptr) {
        write_to_log(rules_log(), 1, "Could not construct feature's entity.\n");
        free_feature_parts(f);
        return nullptr;
    }
    f->entity->dx = dx;
    f->entity->dy = dy;
    f->kind = kind;
    f->status = status;
    f->baddie_types = nullptr;
    if (kind == FEATURE_HIVE) {
        f->baddie_types = construct_list();
        if (f->baddie_types == nullptr) {
            write_to_log(rules_log(), 1, "Could not construct hive's baddie types list.\n");
            free_feature_parts(f);
            return nullptr;
        }
    }
    animate_feature(f, m);
    if (m != nullptr) {
        set_bb_size(f->entity, m);
        if (add_feature_to_map(f, m, row, col) != 0) {
            write_to_log(rules_log(), 1, "Could not add feature to map.\n");
            free_feature_parts(f);
            return nullptr;
        }
    }
    return f;
}

feature *clone_feature(feature *f, map *m, uint8_t row, uint8_t col) {
    // A hive's waiting baddies belong to the attempt that queued them: the
    // copy starts with an empty queue.
    feature *copy = construct_feature(f->kind, row, col, f->entity->dx, f->entity->dy,
                                      f->status, m);
    if (copy == nullptr) {
        write_to_log(rules_log(), 1, "Could not construct feature clone.\n");
        return nullptr;
    }
    return copy;
}

void destruct_feature(feature *f) {
    if (f == nullptr) return;
    free_feature_parts(f);
}

void set_feature_status(feature *f, uint32_t status) {
    if (status == FEATURE_BOUNCING && f->status != status) push_sound_event(SND_BOUNCER);
    // Only the status: the animation counters carry on (the animation step
    // brings the frame index back into range for the new status).
    f->status = status;
}

void do_feature_logic(feature *) {
    // Features have no per-tick behaviour of their own.
}

void notify_hive(feature *hive, uint8_t kind) {
    // Only a hive has a queue; a link to anything else releases nothing.
    if (hive == nullptr || hive->baddie_types == nullptr) return;
    append_to_list(hive->baddie_types, nullptr, kind);
    set_feature_status(hive, FEATURE_RELEASING);
}

// A releasing hive at the end of its animation: let out the oldest waiting
// baddie if the hive's tile is free, and keep cycling while more wait.
static void release_from_hive(feature *f, map *m) {
    entity *e = f->entity;
    list_node *first = f->baddie_types != nullptr ? get_iterator(f->baddie_types) : nullptr;
    if (first == nullptr || baddie_on_tile(m, e->row, e->col, 1, 1) != nullptr) {
        reset_anim(e);
        return;
    }
    uint8_t kind = first->value;
    if (construct_baddie(kind, e->row, e->col, 0, 1, BADDIE_EMERGING, f, m) == nullptr)
        write_to_log(rules_log(), 1, "Could not spawn baddie.\n");
    else
        push_sound_event(SND_HIVE);
    if (next_iterator(first) != nullptr)
        reset_anim(e);
    else
        set_feature_status(f, FEATURE_IDLE);
    remove_from_list(f->baddie_types, nullptr, kind);
}

// A bouncer at the end of its animation: the cube resting on the tile ahead
// (where it stopped against the bouncer) is sent back along the bouncer's
// heading, at the speed it came with.
static void bounce_back(feature *f, map *m) {
    entity *e = f->entity;
    uint8_t r = adj_row(e);
    uint8_t c = adj_col(e);
    if (r < m->rows && c < m->cols) {
        baddie *b = baddie_on_tile(m, r, c, m->tile_width, m->tile_height);
        if (b != nullptr && baddie_kind_slides(b->kind) &&
            (b->status == BADDIE_FROZEN || b->status == BADDIE_THAWING)) {
            set_baddie_status(b, b->status == BADDIE_FROZEN ? BADDIE_SLIDING : BADDIE_SLIDING_THAWING,
                              m);
            set_heading(b->entity, e->dx, e->dy);
        }
    }
    set_feature_status(f, FEATURE_IDLE);
}

void feature_anim_done(feature *f, map *m) {
    switch (f->status) {
    case FEATURE_RELEASING:
        release_from_hive(f, m);
        break;
    case FEATURE_BOUNCING:
        bounce_back(f, m);
        break;
    default:
        break;
    }
}

void animate_feature(feature *f, map *m) {
    if (f->status == FEATURE_REMOVED) return;
    // A feature's status changes keep its counters, so the new status's
    // animation may have fewer frames than the index reached: restart it.
    if (play_actor_anim(f->entity, FAMILY_FEATURES, &f->kind, f->status, true)) {
        feature_anim_done(f, m);
        f->entity->plays = 0;
    }
}

void do_pow(feature *pow, map *m) {
    push_sound_event(SND_POW);
    set_feature_status(pow, FEATURE_REMOVED);
    for (list_node *n = get_iterator(m->baddies); n != nullptr; n = next_iterator(n)) {
        baddie *b = static_cast<baddie *>(n->data);
        switch (b->status) {
        case BADDIE_SLIDING:
        case BADDIE_SLIDING_THAWING:
        case BADDIE_DROWNING:
        case BADDIE_SHATTERING:
        case BADDIE_KNOCKED:
        case BADDIE_SINKING:
        case BADDIE_EMERGING:
        case BADDIE_GONE:
            break;
        default:
            set_baddie_status(b, BADDIE_FROZEN, m);
            break;
        }
    }
}
