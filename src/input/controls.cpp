// Placeholder bodies: each is replaced by the real routine.
#include "input/controls.h"
#include "app/not_built.h"

std::atomic<int> last_dir_key{0};

void init_controls() {
    NOT_BUILT();
}

void dir_key_handler(int scancode) {
    NOT_BUILT();
}

controls *construct_controls() {
    NOT_BUILT();
}

uint8_t controls_up(controls *c) {
    NOT_BUILT();
}

uint8_t controls_right(controls *c) {
    NOT_BUILT();
}

uint8_t controls_down(controls *c) {
    NOT_BUILT();
}

uint8_t controls_left(controls *c) {
    NOT_BUILT();
}

uint8_t controls_spin(controls *c) {
    NOT_BUILT();
}

uint8_t controls_breath(controls *c) {
    NOT_BUILT();
}

uint8_t controls_pillar(controls *c) {
    NOT_BUILT();
}

void poll_controls() {
    NOT_BUILT();
}
