// The entity every actor owns: grid and pixel position, box, heading, speed
// and animation counters, with the primitive moves and overlap tests.
#include "sim/entity.h"

#include <cstring>

#include "base/log.h"
#include "base/world_alloc.h"
#include "sim/actor_index.h"
#include "sim/map_record.h"

namespace {

// Remainder that is never negative, so offsets stay inside the tile even
// when a step backs over more than the offset left.
int wrap(int a, int m) {
    // C++ keeps the dividend's sign, so for a = -3 and m = 16 the remainder is -3 and adding m
    // gives 13.
    int r = a % m;
    return r < 0 ? r + m : r;
}

}  // namespace

// Only the offsets, heading, speed, animation counters and sprite are set here; position and box
// come later from square_entity and set_bb_size. On a failed allocation it logs and returns
// nullptr.
entity *construct_entity() {
    entity *e = static_cast<entity *>(world_alloc(sizeof(entity)));
    if (e == nullptr) {
        write_to_log(rules_log(), 1, "Could not allocate entity memory.\n");
        return nullptr;
    }
    e->x_offset = 0;
    e->y_offset = 0;
    e->dx = 0;
    e->dy = 1;
    e->speed = 0;
    e->square_count = 0;
    e->frame_ticks = 0;
    e->frame = 0;
    e->plays = 0;
    e->sprite = nullptr;
    return e;
}

entity *clone_entity(entity *e) {
    entity *c = static_cast<entity *>(world_alloc(sizeof(entity)));
    if (c == nullptr) {
        write_to_log(rules_log(), 1, "Could not allocate entity clone memory.\n");
        return nullptr;
    }
    // A bytewise copy, so the clone points at the same sprite and keeps frame_ticks; only frame
    // and plays restart.
    std::memcpy(c, e, sizeof(entity));
    c->frame = 0;
    c->plays = 0;
    return c;
}

void destruct_entity(entity *e) { world_free(e); }

// The box counts whole tiles, rounded down: width 40 on 16-pixel tiles gives 2 columns and
// bb_width 32. An actor narrower than a tile gets a box of 0.
void set_bb_size(entity *e, map *m) {
    e->bb_cols = static_cast<uint16_t>(e->width / m->tile_width);
    e->bb_rows = static_cast<uint16_t>(e->height / m->tile_height);
    e->bb_width = static_cast<int16_t>(e->bb_cols * m->tile_width);
    e->bb_height = static_cast<int16_t>(e->bb_rows * m->tile_height);
    index_entity_moved(m, e);
}

// y is the bottom edge of the tile: row 2 with 16-pixel tiles gives y 48. The sprite's size beyond
// whole tiles is centred across and raised above it: width 20 gives draw_x = x - 2.
void square_entity(entity *e, uint8_t row, uint8_t col, map *m) {
    e->row = row;
    e->col = col;
    e->x = static_cast<int16_t>(col * m->tile_width);
    e->y = static_cast<int16_t>((row + 1) * m->tile_height);
    e->draw_x = static_cast<int16_t>(e->x - (e->width % m->tile_width) / 2);
    e->draw_y = static_cast<int16_t>(e->y - e->height % m->tile_height);
    e->x_offset = 0;
    e->y_offset = 0;
    index_entity_moved(m, e);
}

// With no map only the drawn position moves; grid cell, pixel position, offsets and the actor
// index stay as they were.
void step_entity(entity *e, uint8_t pixels, map *m) {
    int16_t sx = static_cast<int16_t>(pixels * e->dx);
    int16_t sy = static_cast<int16_t>(pixels * e->dy);
    e->draw_x = static_cast<int16_t>(e->draw_x + sx);
    e->draw_y = static_cast<int16_t>(e->draw_y + sy);
    if (m == nullptr) return;
    e->x = static_cast<int16_t>(e->x + sx);
    e->y = static_cast<int16_t>(e->y + sy);
    // y being a bottom edge, row is one less than y / tile_height: y 48 gives row 2.
    e->row = static_cast<uint8_t>(e->y / m->tile_height - 1);
    e->col = static_cast<uint8_t>(e->x / m->tile_width);
    e->x_offset = static_cast<uint8_t>(wrap(e->x_offset + sx, m->tile_width));
    e->y_offset = static_cast<uint8_t>(wrap(e->y_offset + sy, m->tile_height));
    index_entity_moved(m, e);
}

// Steps the remainder first, so later steps of speed pixels end exactly on a tile edge. Moving
// down on 16-pixel tiles with y_offset 3 and speed 3 it steps (16 - 3) % 3 = 1 pixel; four steps
// of 3 then reach the edge.
void adjust_pos(entity *e, map *m) {
    if (e->speed == 0) return;
    int a = 0;
    if (e->dy < 0) a = e->y_offset % e->speed;
    else if (e->dy > 0) a = (m->tile_height - e->y_offset) % e->speed;
    else if (e->dx < 0) a = e->x_offset % e->speed;
    else if (e->dx > 0) a = (m->tile_width - e->x_offset) % e->speed;
    if (a != 0) step_entity(e, static_cast<uint8_t>(a), m);
}

uint8_t adj_row(entity *e) {
    // At row 0 this wraps to 255, so callers test the result against the map's rows.
    if (e->dy < 0) return static_cast<uint8_t>(e->row - 1);
    // A box partway into the next tile covers one more row, so the row ahead is one further.
    if (e->dy > 0)
        return static_cast<uint8_t>(e->row + e->bb_rows + (e->y_offset == 0 ? 0 : 1));
    return e->row;
}

uint8_t adj_col(entity *e) {
    if (e->dx < 0) return static_cast<uint8_t>(e->col - 1);
    if (e->dx > 0)
        return static_cast<uint8_t>(e->col + e->bb_cols + (e->x_offset == 0 ? 0 : 1));
    return e->col;
}

void set_heading(entity *e, int8_t dx, int8_t dy) {
    // Only a quarter turn changes both components; it restarts the animation.
    if (dx != e->dx && dy != e->dy) reset_anim(e);
    e->dx = dx;
    e->dy = dy;
}

// Unlike a quarter turn through set_heading, reversing keeps the animation running.
void reverse_heading(entity *e) {
    e->dx = static_cast<int8_t>(-e->dx);
    e->dy = static_cast<int8_t>(-e->dy);
}

void reset_anim(entity *e) {
    e->frame_ticks = 0;
    e->frame = 0;
    e->plays = 0;
}

// In line with the target it faces it; off both lines it only turns right round, and only when
// has_back_to says the target is behind.
void face_target(entity *e, uint8_t row, uint8_t col) {
    if (row == e->row) {
        if (e->col > col) set_heading(e, -1, 0);
        else set_heading(e, 1, 0);
    } else if (col == e->col) {
        if (e->row > row) set_heading(e, 0, -1);
        else set_heading(e, 0, 1);
    } else if (has_back_to(e, row, col)) {
        reverse_heading(e);
    }
}

// A target on the actor's own tile is never behind it. A target level with it counts as behind
// when the heading points away or across: left of an actor heading down is behind.
bool has_back_to(entity *e, uint8_t row, uint8_t col) {
    bool above = row < e->row, below = row > e->row;
    bool left = col < e->col, right = col > e->col;
    if (!above && !below) return (left && e->dx >= 0) || (right && e->dx <= 0);
    if (!left && !right) return (above && e->dy >= 0) || (below && e->dy <= 0);
    if (above && left) return e->dy > 0 || e->dx > 0;
    if (above && right) return e->dy > 0 || e->dx < 0;
    if (below && left) return e->dy < 0 || e->dx > 0;
    return e->dy < 0 || e->dx < 0;   // below and right
}

bool is_entity_on_tile(entity *e, map *m, uint8_t row, uint8_t col, uint16_t min_w,
                       uint16_t min_h) {
    // The tile's corner is computed, not looked up, so a cell outside the
    // grid is answered without touching the tile array. It wraps to 16 bits
    // as the tiles' and the actors' positions do, so that on maps more than
    // 32767 pixels across an actor is still on its own tile.
    int tx = static_cast<int16_t>(col * m->tile_width);
    int ty = static_cast<int16_t>((row + 1) * m->tile_height);
    // Overlap is measured from whichever box starts first: tile x 32, actor x 40, 16-pixel tiles
    // give 32 + 16 - 40 = 8.
    int ox = e->x < tx ? e->x + e->bb_width - tx : tx + m->tile_width - e->x;
    int oy = e->y < ty ? e->y + e->bb_height - ty : ty + m->tile_height - e->y;
    return ox > 0 && oy > 0 && ox >= min_w && oy >= min_h;
}

bool will_step_oob(entity *e, map *m) {
    // Only an actor squarely on its tile is tested; mid-tile steps finish the tile it already
    // entered.
    if (e->x_offset != 0 || e->y_offset != 0 || e->speed == 0) return false;
    return (e->dy < 0 && e->row == 0) || (e->dy > 0 && e->row + e->bb_rows >= m->rows) ||
           (e->dx < 0 && e->col == 0) || (e->dx > 0 && e->col + e->bb_cols >= m->cols);
}

// b is squared to the tile on a's side across a's heading. square_entity clears both offsets, so
// the second branch cannot follow the first.
void set_flush(entity *a, entity *b, map *m) {
    if (a->dy != 0 && b->x_offset != 0) {
        uint8_t col = a->draw_x > b->draw_x ? static_cast<uint8_t>(b->col + 1) : b->col;
        square_entity(b, b->row, col, m);
    }
    if (a->dx != 0 && b->y_offset != 0) {
        uint8_t row = a->draw_y > b->draw_y ? static_cast<uint8_t>(b->row + 1) : b->row;
        square_entity(b, row, b->col, m);
    }
}
