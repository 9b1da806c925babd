// Placeholder bodies: each is replaced by the real routine.
#include "entities/floating_text.h"
#include "app/not_built.h"

floating_text *construct_floating_text(const char *text, int16_t x, int16_t y, int16_t vx, int16_t vy, uint16_t life) {
    NOT_BUILT();
}

bool update_floating_text(floating_text *t) {
    NOT_BUILT();
}

void destruct_floating_text(floating_text *t) {
    NOT_BUILT();
}

void show_floating_text(map *m, entity *e, const char *text) {
    NOT_BUILT();
}
