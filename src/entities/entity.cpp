// Placeholder bodies: each is replaced by the real routine.
#include "entities/entity.h"
#include "app/not_built.h"

entity *construct_entity() {
    NOT_BUILT();
}

entity *clone_entity(entity *e) {
    NOT_BUILT();
}

void destruct_entity(entity *e) {
    NOT_BUILT();
}

// The map comes in as a parameter, here and in every other map-taking routine, since the entity
// struct holds no map pointer of its own.
void set_bb_size(entity *e, map *m) {
    NOT_BUILT();
}

void square_entity(entity *e, uint8_t row, uint8_t col, map *m) {
    NOT_BUILT();
}

// pixels is unsigned 8-bit, so one call is given at most 255.
void step_entity(entity *e, uint8_t pixels, map *m) {
    NOT_BUILT();
}

void adjust_pos(entity *e, map *m) {
    NOT_BUILT();
}

// adj_row and adj_col take only the entity, with no map, and return an 8-bit cell index, 0 to 255.
uint8_t adj_row(entity *e) {
    NOT_BUILT();
}

uint8_t adj_col(entity *e) {
    NOT_BUILT();
}

void set_heading(entity *e, int8_t dx, int8_t dy) {
    NOT_BUILT();
}

void reverse_heading(entity *e) {
    NOT_BUILT();
}

void reset_anim(entity *e) {
    NOT_BUILT();
}

void face_target(entity *e, uint8_t row, uint8_t col) {
    NOT_BUILT();
}

bool has_back_to(entity *e, uint8_t row, uint8_t col) {
    NOT_BUILT();
}

// min_w and min_h are unsigned 16-bit, the same type as the width and height fields of the struct.
bool is_entity_on_tile(entity *e, map *m, uint8_t row, uint8_t col, uint16_t min_w, uint16_t min_h) {
    NOT_BUILT();
}

bool will_entities_collide(entity *a, entity *b, map *m, uint16_t min_w, uint16_t min_h) {
    NOT_BUILT();
}

bool will_step_oob(entity *e, map *m) {
    NOT_BUILT();
}

void set_flush(entity *a, entity *b, map *m) {
    NOT_BUILT();
}
