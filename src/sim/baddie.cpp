// Baddies: the record and its kinds, construction, entering a status, the
// per-tick driver, the square logic with the freeze timer, and what follows
// the end of a status's animation.
#include "sim/baddie.h"

#include <cstdio>
#include <new>

#include "base/log.h"
#include "sim/baddie_kinds.h"
#include "sim/rules_settings.h"
#include "sim/entity.h"
#include "sim/floating_text.h"
#include "sim/actor_records.h"
#include "sim/sound_cues.h"
#include "sim/anim.h"
#include "sim/map_tiles.h"
#include "sim/tile_rules.h"

namespace {

bool is_squared(const entity *e) { return e->x_offset == 0 && e->y_offset == 0; }

bool on_map(const map *m, uint8_t row, uint8_t col) { return row < m->rows && col < m->cols; }

// Settles a freezing baddie on a whole tile. Half a tile or more into the
// next column (row) moves it there if it may stand there, judged with the
// status it had before freezing; otherwise it falls back onto its own tile.
void snap_to_tile(baddie *b, uint32_t old_status, map *m) {
    entity *e = b->entity;
    if (e->x_offset != 0 && e->x_offset >= m->tile_width / 2 &&
        is_tile_empty_baddie(b->kind, old_status, m, e->row, static_cast<uint8_t>(e->col + 1)))
        square_entity(e, e->row, static_cast<uint8_t>(e->col + 1), m);
    else if (e->x_offset != 0)
        square_entity(e, e->row, e->col, m);

    if (e->y_offset != 0 && e->y_offset >= m->tile_height / 2 &&
        is_tile_empty_baddie(b->kind, old_status, m, static_cast<uint8_t>(e->row + 1), e->col))
        square_entity(e, static_cast<uint8_t>(e->row + 1), e->col, m);
    else if (e->y_offset != 0)
        square_entity(e, e->row, e->col, m);
}

// Points go to the player only for what he caused, and a rising text shows
// them where the baddie is drawn.
void credit_points(baddie *b, uint16_t points, map *m) {
    if (m->player == nullptr || points == 0 || !b->by_player) return;
    m->player->score += points;
    char text[8];
    std::snprintf(text, sizeof text, "%i", static_cast<int>(points));
    show_floating_text(m, b->entity, text);
}

} // namespace

baddie *construct_baddie(uint32_t kind, uint8_t row, uint8_t col, int8_t dx, int8_t dy,
                         uint32_t status, feature *hive, map *m) {
    baddie *b = new (std::nothrow) baddie{};
    if (b == nullptr) {
        write_to_log(rules_log(), 1, "Could not allocate baddie memory.\n");
        return nullptr;
    }
    b->entity = construct_entity();
    if (b->entity == nullptr) {
        write_to_log(rules_log(), 1, "Could not construct baddie's entity.\n");
        delete b;
        return nullptr;
    }
    b->entity->dx = dx;
    b->entity->dy = dy;
    b->kind = kind;
    b->status = status;
    b->hive = hive;
    b->combo = 0;
    b->freeze_count = 0;
    b->by_player = 0;
    // A kind the game does not know gets zeros: it never walks and scores
    // nothing, but it can still be drawn and removed like the others.
    const baddie_kind_row &values = baddie_kind_of(kind);
    b->entity->move_speed = values.move_speed;
    b->freeze_time = values.freeze_time;
    b->knock_points = values.knock_points;
    b->shatter_points = values.shatter_points;

    animate_baddie(b, m);
    set_bb_size(b->entity, m);
    if (add_baddie_to_map(b, m, row, col) != 0) {
        write_to_log(rules_log(), 1, "Could not add baddie to map.\n");
        destruct_baddie(b);
        return nullptr;
    }
    return b;
}

baddie *clone_baddie(baddie *b, map *m, uint8_t row, uint8_t col, feature *hive) {
    baddie *copy = construct_baddie(b->kind, row, col, b->entity->dx, b->entity->dy, b->status,
                                    hive, m);
    if (copy == nullptr) write_to_log(rules_log(), 1, "Could not construct baddie clone.\n");
    return copy;
}

void destruct_baddie(baddie *b) {
    if (b == nullptr) return;
    if (b->entity != nullptr) destruct_entity(b->entity);
    delete b;
}

void set_baddie_status(baddie *b, uint32_t status, map *m) {
    entity *e = b->entity;
    const uint32_t old = b->status;
    switch (status) {
    case BADDIE_STANDING:
    case BADDIE_WALKING:
        b->status = status;
        e->speed = status == BADDIE_WALKING ? e->move_speed : 0;
        reset_anim(e);
        break;
    case BADDIE_FROZEN:
        // A cube coming to rest keeps its count, and so does a frozen
        // chaser frozen again; every other freeze starts from the beginning.
        if (old != BADDIE_SLIDING && old != BADDIE_SLIDING_THAWING &&
            !(baddie_kind_of(b->kind).thaw == THAW_WAKES && old == BADDIE_FROZEN))
            b->freeze_count = 0;
        snap_to_tile(b, old, m);
        e->speed = 0;
        reset_anim(e);
        b->status = status;
        break;
    case BADDIE_THAWING:
        snap_to_tile(b, old, m);
        e->speed = 0;
        reset_anim(e);
        b->status = status;
        break;
    case BADDIE_SLIDING:
    case BADDIE_SLIDING_THAWING:
        // Kicking a cube that already slides this way changes nothing: its
        // tile and goodie counts carry on.
        if (old == status) break;
        b->status = status;
        e->square_count = 0;
        b->combo = 0;
        reset_anim(e);
        break;
    case BADDIE_DROWNING:
    case BADDIE_SINKING:
    case BADDIE_GONE:
        b->status = status;
        e->speed = 0;
        reset_anim(e);
        break;
    case BADDIE_SHATTERING:
    case BADDIE_KNOCKED:
        b->status = status;
        e->speed = 0;
        reset_anim(e);
        credit_points(b, status == BADDIE_SHATTERING ? b->shatter_points : b->knock_points, m);
        break;
    default: // emerging, kicking and anything else keep their speed
        b->status = status;
        reset_anim(e);
        break;
    }
    baddie_status_sound(old, b->status);
}

void do_baddie_logic(baddie *b, map *m, int16_t player_row, int16_t player_col) {
    entity *e = b->entity;
    if (is_squared(e)) do_baddie_square(b, m, player_row, player_col);
    if (e->speed != 0) find_baddie_to_tile(b, m);
    if (e->speed != 0) find_baddie_to_feature(b, m);
    if (e->speed != 0) find_baddie_to_goodie(b, m);
    if (e->speed != 0) find_baddie_to_baddie(b, m);
    if (e->speed != 0 && rules.invincibility == 0) find_baddie_to_player(b, m);
    if (b->status == BADDIE_WALKING && will_step_oob(e, m)) {
        set_baddie_status(b, BADDIE_STANDING, m);
        turn_back_baddie(b, m);
    }
    if (e->speed != 0) {
        adjust_pos(e, m);
        step_entity(e, e->speed, m);
    }

    // A sliding cube's freeze runs on with every tick, not only on squares.
    if (b->status == BADDIE_SLIDING) {
        ++b->freeze_count;
        if (b->freeze_count >= b->freeze_time / 2) set_baddie_status(b, BADDIE_SLIDING_THAWING, m);
    } else if (b->status == BADDIE_SLIDING_THAWING) {
        ++b->freeze_count;
        if (b->freeze_count >= b->freeze_time) set_baddie_status(b, BADDIE_GONE, m);
    }
}

void do_baddie_square(baddie *b, map *m, int16_t player_row, int16_t player_col) {
    entity *e = b->entity;
    switch (b->status) {
    case BADDIE_STANDING:
        do_baddie_square_stopped(b, m, player_row, player_col);
        break;
    case BADDIE_FROZEN:
        if (baddie_kind_of(b->kind).thaw == THAW_WAKES) {
            if (b->freeze_count >= b->freeze_time)
                set_baddie_status(b, BADDIE_STANDING, m);
            else
                ++b->freeze_count;
        } else if (b->freeze_count >= b->freeze_time / 2) {
            set_baddie_status(b, BADDIE_THAWING, m);
        } else {
            ++b->freeze_count;
        }
        break;
    case BADDIE_THAWING:
        if (b->freeze_count > b->freeze_time)
            set_baddie_status(b, baddie_kind_of(b->kind).thaw == THAW_MELTS ? BADDIE_GONE : BADDIE_STANDING, m);
        else
            ++b->freeze_count;
        break;
    case BADDIE_SLIDING:
    case BADDIE_SLIDING_THAWING:
        ++e->square_count;
        e->speed = e->move_speed;
        // Off the grid there is no tile to sink into; the map logic drops it.
        if (on_map(m, e->row, e->col) && m->tiles[e->row][e->col].type == TILE_WATER)
            set_baddie_status(b, BADDIE_SINKING, m);
        break;
    case BADDIE_WALKING:
        do_baddie_square_moving(b, m, player_row, player_col);
        break;
    case BADDIE_KNOCKED:
        if (on_map(m, e->row, e->col) && m->tiles[e->row][e->col].type == TILE_WATER)
            set_baddie_status(b, BADDIE_DROWNING, m);
        break;
    default:
        break;
    }
}

void baddie_anim_done(baddie *b, map *m) {
    switch (b->status) {
    case BADDIE_DROWNING:
    case BADDIE_SHATTERING:
        set_baddie_status(b, BADDIE_GONE, m);
        break;
    case BADDIE_SINKING:
        if (on_map(m, b->entity->row, b->entity->col))
            make_new_ice(m, b->entity->row, b->entity->col);
        set_baddie_status(b, BADDIE_GONE, m);
        break;
    case BADDIE_EMERGING:
    case BADDIE_KICKING:
        set_baddie_status(b, BADDIE_STANDING, m);
        break;
    default:
        break;
    }
}

void animate_baddie(baddie *b, map *m) {
    if (b->status == BADDIE_GONE) return;
    if (play_actor_anim(b->entity, FAMILY_BADDIES, &b->kind, b->status, false)) {
        baddie_anim_done(b, m);
        b->entity->plays = 0;
    }
}
