// The hero's actions besides walking. Both act on the square in front of
// him: the nearest square lying wholly beyond his box along his heading.
#include "sim/powers.h"

#include "sim/rules_settings.h"
#include "base/sound_events.h"
#include "sim/baddie.h"
#include "sim/baddie_kinds.h"
#include "sim/entity.h"
#include "sim/feature.h"
#include "sim/player.h"
#include "sim/projectile.h"
#include "sim/map_tiles.h"
#include "sim/tile_rules.h"

// Whether the hero counts as standing at the square he is entering, for a
// kick: squared, or within the balk distance of arriving on it.
static bool at_square_for_kick(const entity *e, const map *m) {
    if (e->x_offset == 0 && e->y_offset == 0) return true;
    if (e->dy < 0 && e->y_offset <= rules.balk_y) return true;
    if (e->dx < 0 && e->x_offset <= rules.balk_x) return true;
    if (e->dy > 0 && m->tile_height - e->y_offset <= rules.balk_y) return true;
    if (e->dx > 0 && m->tile_width - e->x_offset <= rules.balk_x) return true;
    return false;
}

static void kick_cube(player *p, map *m, baddie *b) {
    entity *pe = p->entity;
    set_player_status(p, PLAYER_KICKING, m);
    switch (baddie_kind_of(b->kind).kick) {
    case KICK_SLIDES:
        b->by_player = 1;
        set_baddie_status(b, b->status == BADDIE_FROZEN ? BADDIE_SLIDING : BADDIE_SLIDING_THAWING,
                          m);
        b->entity->move_speed = p->kick_speed;
        set_heading(b->entity, pe->dx, pe->dy);
        break;
    case KICK_WAKES:
        // The kick only frees the baddie.
        set_baddie_status(b, BADDIE_STANDING, m);
        break;
    case KICK_SHATTERS:
        b->by_player = 1;
        set_baddie_status(b, BADDIE_SHATTERING, m);
        break;
    }
}

void do_breath(player *p, map *m) {
    if (p->status != PLAYER_STANDING && p->status != PLAYER_WALKING &&
        p->status != PLAYER_BREATHING)
        return;
    entity *pe = p->entity;
    const uint8_t r = adj_row(pe);
    const uint8_t c = adj_col(pe);
    if (r >= m->rows || c >= m->cols) return;
    const bool at_square = at_square_for_kick(pe, m);

    baddie *b = baddie_on_tile(m, r, c, m->tile_width, m->tile_height);
    if (b != nullptr && (b->status == BADDIE_FROZEN || b->status == BADDIE_THAWING) && at_square) {
        kick_cube(p, m, b);
        return;
    }

    feature *f = feature_on_tile(m, r, c);
    if (f != nullptr && f->kind == FEATURE_POW && at_square) {
        set_player_status(p, PLAYER_KICKING, m);
        do_pow(f, m);
        return;
    }

    if (p->breaths >= p->max_breaths) {
        push_sound_event(SND_FAIL);
        return;
    }
    // The shot starts on the hero's own square (between squares, the one
    // he is entering) and flies towards the square in front.
    projectile *shot = construct_projectile(PROJECTILE_BREATH, static_cast<uint8_t>(r - pe->dy),
                                            static_cast<uint8_t>(c - pe->dx), pe->dx, pe->dy, m);
    if (shot == nullptr) return;
    p->breaths = static_cast<uint8_t>(p->breaths + 1);
    shot->owner_breaths = &p->breaths;
    shot->entity->move_speed = p->breath_speed;
    shot->entity->speed = p->breath_speed;
    shot->range = p->breath_range;
    set_player_status(p, PLAYER_BREATHING, m);
    push_sound_event(SND_BREATH);
}

void do_pillar(player *p, map *m) {
    if (p->status != PLAYER_STANDING && p->status != PLAYER_WALKING) return;
    entity *pe = p->entity;
    if (pe->x_offset != 0 || pe->y_offset != 0) {
        // Between squares the hero must be more than half-way onto the
        // square he is heading for; the square in front of that one is the
        // target, which adj_row/adj_col already give.
        bool past_half = false;
        if (pe->dy < 0)
            past_half = m->tile_height - pe->y_offset > m->tile_height / 2;
        else if (pe->dy > 0)
            past_half = pe->y_offset > m->tile_height / 2;
        else if (pe->dx < 0)
            past_half = m->tile_width - pe->x_offset > m->tile_width / 2;
        else if (pe->dx > 0)
            past_half = pe->x_offset > m->tile_width / 2;
        if (!past_half) return;
    }
    const uint8_t r = adj_row(pe);
    const uint8_t c = adj_col(pe);
    if (r >= m->rows || c >= m->cols) return;

    feature *f = feature_on_tile(m, r, c);
    if (f != nullptr && f->kind == FEATURE_PILLAR) {
        set_feature_status(f, FEATURE_REMOVED);
        push_sound_event(SND_PILLAR_DOWN);
    } else if (is_tile_empty_feature(FEATURE_PILLAR, m, r, c) &&
               construct_feature(FEATURE_PILLAR, r, c, 0, 1, FEATURE_IDLE, m) != nullptr) {
        push_sound_event(SND_PILLAR_UP);
    } else {
        push_sound_event(SND_FAIL);
    }
    // The hero goes through the motion whether or not anything changed.
    set_player_status(p, PLAYER_RAISING, m);
}
