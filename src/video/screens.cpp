// Placeholder bodies: each is replaced by the real routine.
#include "video/screens.h"
#include "app/not_built.h"

void show_help1() {
    NOT_BUILT();
}

void show_help2() {
    NOT_BUILT();
}

void show_help3() {
    NOT_BUILT();
}

void show_help4() {
    NOT_BUILT();
}

void show_game_over(uint32_t score) {
    NOT_BUILT();
}

void show_won1() {
    NOT_BUILT();
}

void show_won2(uint32_t score) {
    NOT_BUILT();
}

void do_box_in(uint16_t step) {
    NOT_BUILT();
}
