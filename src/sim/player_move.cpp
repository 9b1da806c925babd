// The hero's moves on a held direction key. On a square he turns and walks
// at once. Between squares a turn is forgiven: asked for just after leaving
// a square (within the balk distance) it is made from that square; asked
// for three quarters of the way to the next square it is made from that
// one; in between the key is ignored. A reversal, or the current direction
// again, only takes effect on the next square.
#include "sim/player.h"

#include "sim/rules_settings.h"
#include "sim/entity.h"
#include "sim/map_tiles.h"
#include "sim/tile_rules.h"

static void turn_and_walk(player *p, map *m, int8_t dx, int8_t dy) {
    set_heading(p->entity, dx, dy);
    set_player_status(p, PLAYER_WALKING, m);
}

// Turn up or down (dy = -1 or 1). Acts only while between columns.
static void turn_vertical(player *p, map *m, int8_t dy) {
    entity *e = p->entity;
    if (e->x_offset == 0 && e->y_offset == 0) {
        turn_and_walk(p, m, 0, dy);
        return;
    }
    if (e->x_offset == 0 || e->dx == 0) return;
    uint8_t left, entered, moved;
    if (e->dx > 0) {
        left = e->col;
        entered = static_cast<uint8_t>(e->col + 1);
        moved = e->x_offset;
    } else {
        left = static_cast<uint8_t>(e->col + 1);
        entered = e->col;
        moved = static_cast<uint8_t>(m->tile_width - e->x_offset);
    }
    uint8_t beside = static_cast<uint8_t>(e->row + dy);
    if (rules.balk && moved <= rules.balk_x &&
        is_tile_empty_player(p->status, m, beside, left)) {
        square_entity(e, e->row, left, m);
        turn_and_walk(p, m, 0, dy);
    } else if (moved >= m->snap_ahead_x && is_tile_empty_player(p->status, m, beside, entered)) {
        square_entity(e, e->row, entered, m);
        turn_and_walk(p, m, 0, dy);
    }
}

// Turn left or right (dx = -1 or 1). Acts only while between rows.
static void turn_horizontal(player *p, map *m, int8_t dx) {
    entity *e = p->entity;
    if (e->x_offset == 0 && e->y_offset == 0) {
        turn_and_walk(p, m, dx, 0);
        return;
    }
    if (e->y_offset == 0 || e->dy == 0) return;
    uint8_t left, entered, moved;
    if (e->dy > 0) {
        left = e->row;
        entered = static_cast<uint8_t>(e->row + 1);
        moved = e->y_offset;
    } else {
        left = static_cast<uint8_t>(e->row + 1);
        entered = e->row;
        moved = static_cast<uint8_t>(m->tile_height - e->y_offset);
    }
    uint8_t beside = static_cast<uint8_t>(e->col + dx);
    if (rules.balk && moved <= rules.balk_y &&
        is_tile_empty_player(p->status, m, left, beside)) {
        square_entity(e, left, e->col, m);
        turn_and_walk(p, m, dx, 0);
    } else if (moved >= m->snap_ahead_y && is_tile_empty_player(p->status, m, entered, beside)) {
        square_entity(e, entered, e->col, m);
        turn_and_walk(p, m, dx, 0);
    }
}

void move_player_up(player *p, map *m) { turn_vertical(p, m, -1); }
void move_player_down(player *p, map *m) { turn_vertical(p, m, 1); }
void move_player_left(player *p, map *m) { turn_horizontal(p, m, -1); }
void move_player_right(player *p, map *m) { turn_horizontal(p, m, 1); }
