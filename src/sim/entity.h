// The entity every actor owns: box, pixel position, heading, speed and
// animation counters, with the primitive moves and overlap tests.
#pragma once
#include <cstdint>

#include "sim/actor_records.h"

struct map;

entity *construct_entity();
entity *clone_entity(entity *e);
void destruct_entity(entity *e);
void set_bb_size(entity *e, map *m);
void square_entity(entity *e, uint8_t row, uint8_t col, map *m);
void step_entity(entity *e, uint8_t pixels, map *m);
void adjust_pos(entity *e, map *m);
uint8_t adj_row(entity *e);
uint8_t adj_col(entity *e);
void set_heading(entity *e, int8_t dx, int8_t dy);
void reverse_heading(entity *e);
void reset_anim(entity *e);
void face_target(entity *e, uint8_t row, uint8_t col);
bool has_back_to(entity *e, uint8_t row, uint8_t col);
bool is_entity_on_tile(entity *e, map *m, uint8_t row, uint8_t col, uint16_t min_w, uint16_t min_h);
bool will_step_oob(entity *e, map *m);
void set_flush(entity *a, entity *b, map *m);

// Whether the moving `a`, one step ahead, overlaps `b` by at least min_w
// by min_h pixels, met across its heading. Inline: the collision scans call
// it for every pair of actors every tick.
inline bool will_entities_collide(entity *a, entity *b, map *m, uint16_t min_w, uint16_t min_h) {
    (void)m;
    if (a->speed == 0 || a == b) return false;
    // The mover's box one step ahead; only its corner changes.
    int ax = static_cast<int16_t>(a->x + a->speed * a->dx);
    int ay = static_cast<int16_t>(a->y + a->speed * a->dy);
    int ox = 0, oy = 0;
    if (ax == b->x) ox = a->bb_width;
    else if (ax < b->x && a->dx >= 0) ox = ax + a->bb_width - b->x;
    else if (ax > b->x && a->dx <= 0) ox = b->x + b->bb_width - ax;
    if (ay == b->y) oy = a->bb_height;
    else if (ay < b->y && a->dy >= 0) oy = ay + a->bb_height - b->y;
    else if (ay > b->y && a->dy <= 0) oy = b->y + b->bb_height - ay;
    if (ox <= 0 || oy <= 0 || ox < min_w || oy < min_h) return false;
    return (a->dy != 0 && ox >= oy) || (a->dx != 0 && oy >= ox);
}
