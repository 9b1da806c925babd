// The entity every actor owns: box, pixel position, heading, speed and
// animation counters, with the primitive moves and overlap tests.
#pragma once
#include <allegro.h>
#include <cstdint>

// Only declared, because this header uses map through pointers alone and so needs no definition of
// it.
struct map;

// Fields with signed types (position, draw position, bounding-box size, heading) can go below
// zero; those with unsigned types (size, cell, offsets, speeds, counters) cannot.
struct entity {
    uint16_t width;
    uint16_t height;
    int16_t x;
    int16_t y;
    int16_t bb_width;
    int16_t bb_height;
    uint16_t bb_cols;
    uint16_t bb_rows;
    // row and col are 8-bit, so a cell index runs from 0 to 255.
    uint8_t row;
    uint8_t col;
    int16_t draw_x;
    int16_t draw_y;
    uint8_t x_offset;
    uint8_t y_offset;
    // Signed 8-bit, -128 to 127, the same type every constructor and set_heading take for a
    // heading.
    int8_t dx;
    int8_t dy;
    uint8_t speed;
    uint8_t move_speed;
    uint16_t square_count;
    uint16_t frame_ticks;
    // frame is 8-bit and wraps after 255; plays and frame_ticks are 16-bit and wrap after 65535.
    uint8_t frame;
    uint16_t plays;
    // A raw Allegro bitmap pointer; the type marks no owner for it.
    BITMAP *sprite;
};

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
bool will_entities_collide(entity *a, entity *b, map *m, uint16_t min_w, uint16_t min_h);
bool will_step_oob(entity *e, map *m);
void set_flush(entity *a, entity *b, map *m);
