// The hero: construction, statuses, the per-tick logic and his contacts.
// Turning and walking on key requests live in player_move.cpp.
#include "sim/player.h"

#include <cstdlib>

#include "base/list.h"
#include "base/log.h"
#include "sim/rules_settings.h"
#include "base/sound_events.h"
#include "sim/actor_records.h"
#include "sim/entity.h"
#include "sim/goodie.h"
#include "sim/anim.h"
#include "sim/map_tiles.h"
#include "sim/meetings.h"

player *construct_player(uint8_t row, uint8_t col, int8_t dx, int8_t dy, uint32_t status, map *m) {
    // malloc runs no constructor, so only the fields set below have known values; destruct_player
    // frees the record with free to match.
    player *p = static_cast<player *>(std::malloc(sizeof(player)));
    if (p == nullptr) {
        write_to_log(rules_log(), 1, "Could not allocate player memory.\n");
        return nullptr;
    }
    p->entity = construct_entity();
    if (p->entity == nullptr) {
        write_to_log(rules_log(), 1, "Could not construct player's entity.\n");
        // The half-built player is freed here, so a null return leaves nothing for the caller to
        // clean up.
        std::free(p);
        return nullptr;
    }
    p->entity->move_speed = 2;
    p->entity->dx = dx;
    p->entity->dy = dy;
    p->status = status;
    p->breaths = 0;
    // At most two breaths can be in flight at once. do_breath refuses a shot when breaths has
    // reached max_breaths, and each destroyed breath gives one back.
    p->max_breaths = 2;
    p->breath_speed = 8;
    p->breath_range = 5;
    p->kick_speed = 8;
    p->lives = 3;
    p->score = 0;
    // The animation is set up before placing, so it is ready even when m is null.
    animate_player(p);
    if (m != nullptr) {
        set_bb_size(p->entity, m);
        add_player_to_map(p, m, row, col);
    }
    return p;
}

player *clone_player(player *p, map *m, uint8_t row, uint8_t col) {
    player *c = construct_player(row, col, p->entity->dx, p->entity->dy, p->status, m);
    if (c == nullptr) {
        write_to_log(rules_log(), 1, "Could not construct player clone.\n");
        return nullptr;
    }
    c->lives = p->lives;
    return c;
}

void destruct_player(player *p) {
    if (p == nullptr) return;
    destruct_entity(p->entity);
    std::free(p);
}

// Square the player on (row, col) and make him stand there.
static void stop_player_on(player *p, map *m, uint8_t row, uint8_t col) {
    square_entity(p->entity, row, col, m);
    p->entity->speed = 0;
    p->status = PLAYER_STANDING;
    reset_anim(p->entity);
}

// A stop request between squares: with balk forgiveness on, a player who
// has only just left a square is set back onto it; otherwise he walks on
// and a later request stops him on the next square.
static void balk_stop(player *p, map *m) {
    entity *e = p->entity;
    // Only a walking hero is set back, and only with the balk rule on and a map to square him on;
    // otherwise nothing changes and he keeps his speed.
    if (m == nullptr || !rules.balk || p->status != PLAYER_WALKING) return;
    // Offsets count from (row, col) towards row + 1 and col + 1. Heading down or right, the square
    // just left is (row, col); heading up or left, it is row + 1 or col + 1. Example: tile_height
    // 16, balk_y 4, heading up with y_offset 13 gives 16 - 13 = 3, which is at most 4, so he is
    // set back onto row + 1.
    if (e->dy > 0 && e->y_offset <= rules.balk_y) {
        stop_player_on(p, m, e->row, e->col);
    } else if (e->dy < 0 && m->tile_height - e->y_offset <= rules.balk_y) {
        stop_player_on(p, m, static_cast<uint8_t>(e->row + 1), e->col);
    } else if (e->dx > 0 && e->x_offset <= rules.balk_x) {
        stop_player_on(p, m, e->row, e->col);
    } else if (e->dx < 0 && m->tile_width - e->x_offset <= rules.balk_x) {
        stop_player_on(p, m, e->row, static_cast<uint8_t>(e->col + 1));
    }
}

void set_player_status(player *p, uint32_t status, map *m) {
    entity *e = p->entity;
    // Finished is final: every later request, even to stand, is ignored.
    if (p->status == PLAYER_FINISHED) return;
    switch (status) {
    case PLAYER_STANDING:
        // On a square he stands at once. Between squares the request goes to balk_stop, which may
        // leave him walking on.
        if (e->x_offset == 0 && e->y_offset == 0) {
            e->speed = 0;
            p->status = PLAYER_STANDING;
            reset_anim(e);
        } else {
            balk_stop(p, m);
        }
        break;
    case PLAYER_WALKING:
        // The speed is set on every walk request, but the animation restarts only when he starts
        // walking, so a held key does not restart the walk cycle.
        e->speed = e->move_speed;
        if (p->status != PLAYER_WALKING) {
            reset_anim(e);
            p->status = PLAYER_WALKING;
        }
        break;
    case PLAYER_DYING:
    case PLAYER_CLEARED:
    case PLAYER_FINISHED:
        // A repeated request for the same end status does nothing, so its sound is pushed once;
        // finishing pushes no sound.
        if (p->status != status) {
            p->status = status;
            e->speed = 0;
            reset_anim(e);
            if (status != PLAYER_FINISHED) push_sound_event(status == PLAYER_DYING ? SND_DIE : SND_CLEARED);
        }
        break;
    default:
        // Breathing, kicking, raising a pillar: the speed is kept, so a
        // walking hero walks on while he acts.
        p->status = status;
        reset_anim(e);
        break;
    }
}

void do_player_logic(player *p, map *m) {
    entity *e = p->entity;
    // Each check runs only while he still moves, since any earlier one may have stopped him; the
    // step comes last.
    if (e->speed != 0) find_player_to_tile(p, m);
    if (e->speed != 0) find_player_to_feature(p, m);
    // With invincibility on, baddies are never met at all.
    if (e->speed != 0 && !rules.invincibility) find_player_to_baddie(p, m);
    if (e->speed != 0) find_player_to_goodie(p, m);
    // A step that would leave the map becomes a stand request.
    if (e->speed != 0 && will_step_oob(e, m)) set_player_status(p, PLAYER_STANDING, m);
    if (e->speed != 0) step_entity(e, e->speed, m);
}

void find_player_to_tile(player *p, map *m) {
    entity *e = p->entity;
    // Tiles are checked only on a square. The squares ahead are then the row ahead across all
    // bb_cols columns his box covers, or the column ahead across its bb_rows rows.
    if (e->x_offset != 0 || e->y_offset != 0) return;
    if (e->dy != 0) {
        uint8_t r = adj_row(e);
        for (uint16_t i = 0; i < e->bb_cols && e->speed != 0; ++i) {
            uint8_t c = static_cast<uint8_t>(e->col + i);
            // Squares ahead that lie off the map are skipped here; leaving the map is caught by
            // will_step_oob in do_player_logic.
            if (r < m->rows && c < m->cols && player_tile_coll(p->status, m->tiles[r][c].type))
                do_player_to_tile(p, m, r, c);
        }
    }
    if (e->dx != 0) {
        uint8_t c = adj_col(e);
        for (uint16_t i = 0; i < e->bb_rows && e->speed != 0; ++i) {
            uint8_t r = static_cast<uint8_t>(e->row + i);
            if (r < m->rows && c < m->cols && player_tile_coll(p->status, m->tiles[r][c].type))
                do_player_to_tile(p, m, r, c);
        }
    }
}

void find_player_to_feature(player *p, map *m) {
    for (list_node *n = get_iterator(m->features); n != nullptr && p->entity->speed != 0;) {
        // The next node is read before the contact is handled, so the walk goes on from it
        // whatever the handler does; the loop ends once he stops.
        list_node *next = next_iterator(n);
        feature *f = static_cast<feature *>(n->data);
        if (will_entities_collide(p->entity, f->entity, m, 1, 1) &&
            player_feature_coll(p->status, f->kind, f->status))
            do_player_to_feature(p, m, f);
        n = next;
    }
}

// The overlap needed before a live baddie counts as touching the hero: the
// balk distance, at least 8 pixels and never more than a tile.
static uint16_t live_baddie_overlap(uint16_t balk, uint8_t tile) {
    // The overlap is clamped between 8 and the tile size. For example, balk 4 gives 8; balk 10
    // gives 10; balk 20 with a 16-pixel tile gives 16.
    uint16_t v = balk < 8 ? 8 : balk;
    return v > tile ? tile : v;
}

void find_player_to_baddie(player *p, map *m) {
    for (list_node *n = get_iterator(m->baddies); n != nullptr && p->entity->speed != 0;) {
        list_node *next = next_iterator(n);
        baddie *b = static_cast<baddie *>(n->data);
        uint16_t min_w = 1, min_h = 1;
        // Standing or walking baddies must overlap him by live_baddie_overlap before they touch;
        // cubes and baddies in other statuses touch at 1 pixel.
        if (b->status == BADDIE_STANDING || b->status == BADDIE_WALKING) {
            min_w = live_baddie_overlap(rules.balk_x, m->tile_width);
            min_h = live_baddie_overlap(rules.balk_y, m->tile_height);
        }
        if (will_entities_collide(p->entity, b->entity, m, min_w, min_h) &&
            player_baddie_coll(p->status, b->kind, b->status))
            do_player_to_baddie(p, m, b);
        n = next;
    }
}

void find_player_to_goodie(player *p, map *m) {
    // Counted wide: the largest balk distance plus one must not wrap to 0.
    unsigned min_w = rules.balk_x + 1u, min_h = rules.balk_y + 1u;
    if (min_w > m->tile_width) min_w = m->tile_width;
    if (min_h > m->tile_height) min_h = m->tile_height;
    for (list_node *n = get_iterator(m->goodies); n != nullptr && p->entity->speed != 0;) {
        list_node *next = next_iterator(n);
        goodie *g = static_cast<goodie *>(n->data);
        if (will_entities_collide(p->entity, g->entity, m, static_cast<uint16_t>(min_w),
                                  static_cast<uint16_t>(min_h)) &&
            player_goodie_coll(p->status, g->kind, g->status))
            do_player_to_goodie(p, m, g);
        n = next;
    }
}

void do_player_to_tile(player *p, map *m, uint8_t, uint8_t) {
    // A tile in the way stops him. This runs only on a square, where the stand takes effect at
    // once.
    set_player_status(p, PLAYER_STANDING, m);
}

void do_player_to_feature(player *p, map *m, feature *) {
    // Between squares, a feature in the way stops him only within the balk distance; otherwise he
    // walks on into the next check.
    set_player_status(p, PLAYER_STANDING, m);
}

void do_player_to_baddie(player *p, map *m, baddie *b) {
    entity *e = p->entity;
    // A standing, walking, knocked or kicking baddie kills him. A frozen, thawing or sliding cube
    // stops him. A baddie in any other status has no effect.
    switch (b->status) {
    case BADDIE_STANDING:
    case BADDIE_WALKING:
    case BADDIE_KNOCKED:
    case BADDIE_KICKING:
        set_player_status(p, PLAYER_DYING, m);
        break;
    case BADDIE_FROZEN:
    case BADDIE_THAWING:
    case BADDIE_SLIDING:
    case BADDIE_SLIDING_THAWING:
        // An ice cube: back onto the square he came from, and stand.
        if (e->x_offset != 0 || e->y_offset != 0) {
            // Heading down or right, (row, col) is the square he came from; heading left or up, it
            // is col + 1 or row + 1.
            if (e->dx > 0 || e->dy > 0)
                square_entity(e, e->row, e->col, m);
            else if (e->dx < 0)
                square_entity(e, e->row, static_cast<uint8_t>(e->col + 1), m);
            else if (e->dy < 0)
                square_entity(e, static_cast<uint8_t>(e->row + 1), e->col, m);
        }
        set_player_status(p, PLAYER_STANDING, m);
        break;
    default:
        break;
    }
}

void do_player_to_goodie(player *p, map *m, goodie *g) {
    collect_goodie(g, p, m, 1);
}

void player_anim_done(player *p) {
    // After the dying or cleared animation he is finished. After breathing, kicking or raising he
    // goes back to walking or standing, according to the speed he kept through the action.
    if (p->status == PLAYER_DYING || p->status == PLAYER_CLEARED)
        set_player_status(p, PLAYER_FINISHED, nullptr);
    else if (p->entity->speed != 0)
        set_player_status(p, PLAYER_WALKING, nullptr);
    else
        set_player_status(p, PLAYER_STANDING, nullptr);
}

void animate_player(player *p) {
    // A finished hero is no longer animated.
    if (p->status == PLAYER_FINISHED) return;
    // A true result is taken to mean the play has ended.
    if (play_actor_anim(p->entity, FAMILY_PLAYER, nullptr, p->status, false)) {
        // The hero's handler may start a new play itself, so clear first.
        p->entity->plays = 0;
        player_anim_done(p);
    }
}
