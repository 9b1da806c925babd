// Goodies: red bags, bonus items and extra lives; their collection, the
// one-tile hop of a pushed bag, and what they may share a tile with.
#include "sim/goodie.h"

#include <cstdio>
#include <cstdlib>

#include "base/log.h"
#include "base/sound_events.h"
#include "sim/actor_records.h"
#include "sim/entity.h"
#include "sim/floating_text.h"
#include "sim/anim.h"
#include "sim/map_tiles.h"
#include "sim/tile_rules.h"

// Each kind's score before the multiplier; an extra life and any other kind are worth 0, so
// collecting them adds nothing to the score.
static uint16_t goodie_points(uint32_t kind) {
    switch (kind) {
    case GOODIE_BAG: return 1000;
    case GOODIE_BONUS: return 3200;
    default: return 0;
    }
}

// The smallest step from 4 up that divides both tile sides, so a hop lands
// exactly on the next tile; 1 when there is none.
static uint8_t goodie_step(uint8_t tile_w, uint8_t tile_h) {
    // Trace for 18 by 12 tiles: 4 and 5 fail on 18, 6 divides both, so 6. For 9 by 15 the loop
    // stops at 9 (not below 9), 15 % 9 is not 0, so the step is 1. For 3 by 3 the loop never runs
    // and 4 does not divide 3, so 1.
    unsigned n = 4;
    while ((tile_w == 0 || tile_h == 0 || tile_w % n != 0 || tile_h % n != 0) && n < tile_w &&
           n < tile_h)
        ++n;
    // The loop can also end because n reached a tile side without dividing both, so the test is
    // repeated rather than trusting the last n.
    if (tile_w == 0 || tile_h == 0 || tile_w % n != 0 || tile_h % n != 0) return 1;
    return static_cast<uint8_t>(n);
}

// With m null the goodie is left off any map, with no step size or bounding box set; with a map, a
// failed placement frees the goodie and its entity.
goodie *construct_goodie(uint32_t kind, uint8_t row, uint8_t col, int8_t dx, int8_t dy,
                         uint32_t status, map *m) {
    goodie *g = static_cast<goodie *>(std::malloc(sizeof(goodie)));
    if (g == nullptr) {
        write_to_log(rules_log(), 1, "Could not allocate goodie memory.\n");
        return nullptr;
    }
    g->entity = construct_entity();
    if (g->entity == nullptr) {
        write_to_log(rules_log(), 1, "Could not construct goodie's entity.\n");
        std::free(g);
        return nullptr;
    }
    g->entity->dx = dx;
    g->entity->dy = dy;
    g->kind = kind;
    g->status = status;
    // The points come from the kind alone, so a clone gets them again from its kind.
    g->point_value = goodie_points(kind);
    // The first frame is chosen before the goodie is placed, from kind and status only.
    animate_goodie(g);
    if (m != nullptr) {
        g->entity->move_speed = goodie_step(m->tile_width, m->tile_height);
        set_bb_size(g->entity, m);
        if (add_goodie_to_map(g, m, row, col) != 0) {
            write_to_log(rules_log(), 1, "Could not add goodie to map.\n");
            destruct_goodie(g);
            return nullptr;
        }
    }
    return g;
}

// Copies kind, heading and status; position comes from the arguments, so the copy is squared on
// that tile with no offset.
goodie *clone_goodie(goodie *g, map *m, uint8_t row, uint8_t col) {
    goodie *c = construct_goodie(g->kind, row, col, g->entity->dx, g->entity->dy, g->status, m);
    if (c == nullptr) write_to_log(rules_log(), 1, "Could not construct goodie clone.\n");
    return c;
}

void destruct_goodie(goodie *g) {
    if (g == nullptr) return;
    destruct_entity(g->entity);
    std::free(g);
}

void set_goodie_status(goodie *g, uint32_t status) {
    g->status = status;
    // Only resting and moving change speed: resting halts, moving restores the step size from
    // goodie_step; other statuses leave speed as it was.
    if (status == GOODIE_RESTING)
        g->entity->speed = 0;
    else if (status == GOODIE_MOVING)
        g->entity->speed = g->entity->move_speed;
}

void do_goodie_logic(goodie *g, map *m) {
    entity *e = g->entity;
    // A nonzero offset means a hop is under way; the player is checked before the step so a hop
    // into him collects the goodie.
    if (e->x_offset != 0 || e->y_offset != 0) {
        find_goodie_to_player(g, m);
        step_entity(e, e->speed, m);
    } else if (g->status == GOODIE_MOVING) {
        // Once back on a tile a hopping goodie rests again, which lets move_goodie push it once
        // more.
        set_goodie_status(g, GOODIE_RESTING);
    }
}

void collect_goodie(goodie *g, player *p, map *m, uint8_t multiplier) {
    // A goodie already collected stays in the list until map logic removes it, so this guard stops
    // it scoring twice.
    if (g->status == GOODIE_COLLECTED) return;
    char text[32];
    bool has_text = true;
    // A bag shows "OK!" yet still scores its 1000 times the multiplier below.
    if (g->kind == GOODIE_BAG) {
        std::snprintf(text, sizeof text, "OK!");
    } else if (g->kind == GOODIE_EXTRA_LIFE) {
        if (p != nullptr) p->lives = static_cast<uint8_t>(p->lives + 1);
        std::snprintf(text, sizeof text, "1UP");
    } else if (g->point_value != 0 && multiplier != 0) {
        if (multiplier == 1)
            std::snprintf(text, sizeof text, "%i", g->point_value);
        else
            std::snprintf(text, sizeof text, "%ix%i", g->point_value, multiplier);
    } else {
        has_text = false;
    }
    if (has_text) show_floating_text(m, g->entity, text);
    // The sound variant is the multiplier less one, held at 0 for multipliers 0 and 1.
    push_sound_event(g->kind == GOODIE_BAG ? SND_BAG : g->kind == GOODIE_EXTRA_LIFE ? SND_EXTRA_LIFE : SND_BONUS,
                     static_cast<uint8_t>(multiplier > 1 ? multiplier - 1 : 0));
    if (p != nullptr) p->score += static_cast<uint32_t>(g->point_value) * multiplier;
    set_goodie_status(g, GOODIE_COLLECTED);
}

void move_goodie(goodie *g, map *m, int8_t dx, int8_t dy) {
    // Only a resting goodie hops, so a push during a hop or after collection is ignored.
    if (g->status != GOODIE_RESTING) return;
    entity *e = g->entity;
    uint8_t r = e->row, c = e->col;
    // hx moves the column and hy the row, both relative to the goodie's tile.
    auto free_at = [&](int8_t hx, int8_t hy) {
        return is_tile_empty_goodie(g->kind, m, static_cast<uint8_t>(r + hy),
                                    static_cast<uint8_t>(c + hx)) != 0;
    };
    // Tries the push heading, then with dy flipped, then with dx flipped; if all are blocked it
    // heads straight back without checking. A push of (1, 0) tries (1, 0) twice, then (-1, 0).
    int8_t hx = static_cast<int8_t>(-dx), hy = static_cast<int8_t>(-dy);
    if (free_at(dx, dy)) {
        hx = dx;
        hy = dy;
    } else if (free_at(dx, static_cast<int8_t>(-dy))) {
        hx = dx;
        hy = static_cast<int8_t>(-dy);
    } else if (free_at(static_cast<int8_t>(-dx), dy)) {
        hx = static_cast<int8_t>(-dx);
        hy = dy;
    }
    set_heading(e, hx, hy);
    set_goodie_status(g, GOODIE_MOVING);
    // The first step is taken at once so the offset is nonzero and do_goodie_logic carries the hop
    // on.
    step_entity(e, e->speed, m);
}

void find_goodie_to_player(goodie *g, map *m) {
    // Only the hero can collect; 1 by 1 is the smallest overlap that counts.
    if (m->player != nullptr && will_entities_collide(g->entity, m->player->entity, m, 1, 1))
        do_goodie_to_player(g, m, m->player);
}

void do_goodie_to_player(goodie *g, map *m, player *p) {
    // A goodie reached this way always scores with multiplier 1.
    collect_goodie(g, p, m, 1);
}

void goodie_anim_done(goodie *) {}

void animate_goodie(goodie *g) {
    if (g->status == GOODIE_COLLECTED) return;
    // When the play ends, the count of plays is reset to 0 so the animation can run again.
    if (play_actor_anim(g->entity, FAMILY_GOODIES, &g->kind, g->status, false)) {
        goodie_anim_done(g);
        g->entity->plays = 0;
    }
}
