// The fixed-rate play loop and one tick of the world.
#include "world/play.h"

#include <allegro.h>

#include "app/log.h"
#include "app/manager.h"
#include "entities/baddie.h"
#include "entities/entity.h"
#include "entities/feature.h"
#include "entities/floating_text.h"
#include "entities/goodie.h"
#include "entities/player.h"
#include "entities/powers.h"
#include "entities/projectile.h"
#include "input/controls.h"
#include "video/anim.h"
#include "video/draw.h"
#include "video/video.h"
#include "world/list.h"
#include "world/map.h"

// Dying, clearing the map and finished: the hero's keys are ignored then.
static bool hero_can_act(const player *p) {
    return p->status != PLAYER_DYING && p->status != PLAYER_CLEARED &&
           p->status != PLAYER_FINISHED;
}

static bool outside(const entity *e, const map *m) {
    return e->row >= m->rows || e->col >= m->cols;
}

// Turns the held keys into moves, turns on the spot and powers.
static void steer_player(player *p, map *m) {
    controls *c = &manager.keymap;
    entity *e = p->entity;
    bool left = controls_left(c), right = controls_right(c);
    bool down = controls_down(c), up = controls_up(c);
    bool spin = controls_spin(c);

    // Each test reads the current speed: an earlier key may have set him
    // walking already, and then spin no longer turns on the spot.
    if (left) {
        if (spin && e->speed == 0) set_heading(e, -1, 0);
        else move_player_left(p, m);
    }
    if (right) {
        if (spin && e->speed == 0) set_heading(e, 1, 0);
        else move_player_right(p, m);
    }
    if (up) {
        if (spin && e->speed == 0) set_heading(e, 0, -1);
        else move_player_up(p, m);
    }
    if (down) {
        if (spin && e->speed == 0) set_heading(e, 0, 1);
        else move_player_down(p, m);
    }
    if (e->speed != 0 && !left && !right && !up && !down)
        set_player_status(p, PLAYER_STANDING, m);

    if (controls_breath(c)) do_breath(p, m);
    if (controls_pillar(c)) do_pillar(p, m);
}

uint8_t play_tick(map *m) {
    poll_controls();
    if (m->player != nullptr && hero_can_act(m->player)) steer_player(m->player, m);
    uint8_t result = do_map_logic(m);
    animate_map(m);
    if (key[KEY_ESC] && result == PLAY_ON && (m->player == nullptr || hero_can_act(m->player)))
        result = PLAY_PAUSED;
    return result;
}

uint8_t play_map(map *m) {
    write_to_log(manager.log, 0, "Playing map.\n");
    manager.fps_now = 0;
    manager.frames = 0;
    manager.fps_average = 0.0f;
    manager.tick_count = 0;
    manager.ticks = 1;   // one tick runs at once
    bool redraw = true;
    uint8_t result = PLAY_ON;
    while (result == PLAY_ON) {
        // Every due tick runs before the next frame: a slow machine draws
        // fewer frames without slowing the game.
        while (manager.ticks.load() > 0 && result == PLAY_ON) {
            redraw = true;
            result = play_tick(m);
            manager.ticks.fetch_sub(1);
        }
        rest(0);   // gives up the rest of the time slice (yield_timeslice in 4.4)
        if (redraw) draw_map(m);
        if (redraw || manager.draw_always) {
            draw_to_screen();
            redraw = false;
        }
    }
    write_to_log(manager.log, 0, "Playing map paused or completed.  Average FPS:  %f.\n",
                 static_cast<double>(manager.fps_average.load()));
    return result;
}

uint8_t do_map_logic(map *m) {
    player *p = m->player;
    int16_t player_row = -1, player_col = -1;
    if (p != nullptr) {
        if (m->time != 0)
            do_player_logic(p, m);
        else if (hero_can_act(p))
            set_player_status(p, PLAYER_DYING, m);   // out of time
        player_row = p->entity->row;
        player_col = p->entity->col;
    }

    // Each pass takes the next node first, so removing the current actor
    // is safe; actors that have left the grid are removed without effect.
    for (list_node *n = get_iterator(m->baddies), *next; n != nullptr; n = next) {
        next = next_iterator(n);
        baddie *b = static_cast<baddie *>(n->data);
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
        if (update_floating_text(t)) {
            remove_from_list(m->points, t, 0);
            destruct_floating_text(t);
        }
    }

    if (p != nullptr && p->status != PLAYER_FINISHED && p->status != PLAYER_DYING &&
        m->time != 0 && !manager.ignore_time)
        --m->time;

    if (p == nullptr) return PLAY_ON;
    if (p->status == PLAYER_FINISHED) {
        if (!bag_left) return PLAY_CLEARED;
        return m->time == 0 ? PLAY_OUT_OF_TIME : PLAY_KILLED;
    }
    if (!bag_left && p->status != PLAYER_CLEARED) set_player_status(p, PLAYER_CLEARED, m);
    return PLAY_ON;
}
