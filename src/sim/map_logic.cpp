// The map logic of one tick: every actor in its fixed order, the removal of
// finished actors, the level's time, and how the attempt stands.
#include "sim/map_logic.h"

#include "base/list.h"
#include "sim/rules_settings.h"
#include "base/sound_events.h"
#include "sim/baddie.h"
#include "sim/entity.h"
#include "sim/feature.h"
#include "sim/floating_text.h"
#include "sim/goodie.h"
#include "sim/player.h"
#include "sim/projectile.h"
#include "sim/map.h"

bool hero_can_act(const player *p) {
    // False in exactly these three statuses; every other status lets the hero act.
    return p->status != PLAYER_DYING && p->status != PLAYER_CLEARED &&
           p->status != PLAYER_FINISHED;
}

static bool outside(const entity *e, const map *m) {
    // Row and column are only tested against the upper bounds; anything at or past the last row or
    // column counts as outside.
    return e->row >= m->rows || e->col >= m->cols;
}

uint8_t do_map_logic(map *m) {
    player *p = m->player;
    int16_t player_row = -1, player_col = -1;
    if (p != nullptr) {
        // With time left the hero runs normally; at time 0 he is put to dying just once, since
        // dying makes hero_can_act false on later ticks.
        if (m->time != 0)
            do_player_logic(p, m);
        else if (hero_can_act(p))
            set_player_status(p, PLAYER_DYING, m);   // out of time
        // The hero's tile is read after his own logic and passed to baddies and shots; it stays
        // -1, -1 when there is no hero.
        player_row = p->entity->row;
        player_col = p->entity->col;
    }

    // Each pass takes the next node first, so removing the current actor
    // is safe; actors that have left the grid are removed without effect.
    for (list_node *n = get_iterator(m->baddies), *next; n != nullptr; n = next) {
        next = next_iterator(n);
        baddie *b = static_cast<baddie *>(n->data);
        // Removal happens here rather than in the actor's own logic, so the list is only changed
        // through the saved next node.
        if (b->status == BADDIE_GONE || outside(b->entity, m))
            remove_baddie_from_map(b, m);
        else
            do_baddie_logic(b, m, player_row, player_col);
    }

    for (list_node *n = get_iterator(m->features), *next; n != nullptr; n = next) {
        next = next_iterator(n);
        feature *f = static_cast<feature *>(n->data);
        if (f->status == FEATURE_REMOVED || outside(f->entity, m))
            remove_feature_from_map(f, m);
        else
            do_feature_logic(f);
    }

    bool bag_left = false;
    for (list_node *n = get_iterator(m->goodies), *next; n != nullptr; n = next) {
        next = next_iterator(n);
        goodie *g = static_cast<goodie *>(n->data);
        // A bag counts as left even when it is already collected, so the clearing is seen on the
        // tick after the last bag is removed.
        if (g->kind == GOODIE_BAG) bag_left = true;
        if (g->status == GOODIE_COLLECTED || outside(g->entity, m))
            remove_goodie_from_map(g, m);
        else
            do_goodie_logic(g, m);
    }

    for (list_node *n = get_iterator(m->projectiles), *next; n != nullptr; n = next) {
        next = next_iterator(n);
        projectile *pr = static_cast<projectile *>(n->data);
        if (pr->status == PROJECTILE_SPENT || outside(pr->entity, m))
            remove_projectile_from_map(pr, m);
        else
            do_projectile_logic(pr, m, player_row, player_col);
    }

    for (list_node *n = get_iterator(m->points), *next; n != nullptr; n = next) {
        next = next_iterator(n);
        floating_text *t = static_cast<floating_text *>(n->data);
        // Texts are freed after life + 1 updates, 31 ticks for FLOATING_TEXT_LIFE.
        if (update_floating_text(t)) {
            remove_from_list(m->points, t, 0);
            destruct_floating_text(t);
        }
    }

    if (p != nullptr && p->status != PLAYER_FINISHED && p->status != PLAYER_DYING &&
        m->time != 0 && !rules.ignore_time) {
        --m->time;
        // When the speed setting is 0, 40 ticks per second is used for the low-time warning.
        if (is_time_low_tick(m->time, rules.fps ? rules.fps : 40)) push_sound_event(SND_TIME_LOW);
    }

    if (p == nullptr) return PLAY_ON;
    if (p->status == PLAYER_FINISHED) {
        // A finished hero with no bag left has cleared; otherwise time 0 means out of time and any
        // other time means killed.
        if (!bag_left) return PLAY_CLEARED;
        return m->time == 0 ? PLAY_OUT_OF_TIME : PLAY_KILLED;
    }
    // Set only once, and not while finished, since a finished hero has already returned above.
    if (!bag_left && p->status != PLAYER_CLEARED) set_player_status(p, PLAYER_CLEARED, m);
    return PLAY_ON;
}
