// Keyboard controls. The arrow keys follow a last-pressed-wins rule kept by
// a low-level keyboard callback; breath and pillar fire once per press.
#include "input/controls.h"

#include <allegro.h>

#include <cstdlib>

#include "base/log.h"
#include "base/manager.h"

std::atomic<int> last_dir_key{0};

void dir_key_handler(int scancode) {
    int k = scancode & 0x7f;
    if (k == SCAN_LEFT || k == SCAN_RIGHT || k == SCAN_UP || k == SCAN_DOWN)
        last_dir_key.store((scancode & 0x80) ? 0 : k);
}
END_OF_FUNCTION(dir_key_handler)

void init_controls() {
    write_to_log(manager.log, 0, "Initializing controls.\n");
    LOCK_VARIABLE(last_dir_key);
    LOCK_FUNCTION(dir_key_handler);
    last_dir_key.store(0);
    keyboard_lowlevel_callback = dir_key_handler;
}

controls *construct_controls() {
    controls *c = static_cast<controls *>(std::malloc(sizeof(controls)));
    if (c == nullptr) {
        write_to_log(manager.log, 1, "Could not allocate controls memory.\n");
        return nullptr;
    }
    c->up = SCAN_UP;
    c->right = SCAN_RIGHT;
    c->down = SCAN_DOWN;
    c->left = SCAN_LEFT;
    c->spin = SCAN_Z;
    c->breath = SCAN_ALT;
    c->pillar = SCAN_LCONTROL;
    c->breath_latch = LATCH_IDLE;
    c->pillar_latch = LATCH_IDLE;
    return c;
}

int library_key(uint8_t game_code) {
    // Later versions of the library inserted keys before the modifiers,
    // which moved the modifiers and everything after them up.
    if (game_code < SCAN_LSHIFT) return game_code;
    int index = game_code + (KEY_LSHIFT - SCAN_LSHIFT);
    return index < KEY_MAX ? index : 0;
}

// A direction counts while its key is held, unless another arrow key has
// been pressed since the last arrow release.
static uint8_t direction_held(uint8_t game_code) {
    int index = library_key(game_code);
    int last = last_dir_key.load();
    return key[index] && (last == 0 || last == index);
}

uint8_t controls_up(controls *c) { return direction_held(c->up); }
uint8_t controls_right(controls *c) { return direction_held(c->right); }
uint8_t controls_down(controls *c) { return direction_held(c->down); }
uint8_t controls_left(controls *c) { return direction_held(c->left); }

uint8_t controls_spin(controls *c) { return key[library_key(c->spin)] ? 1 : 0; }

// True on the first poll that sees the key held; it must be seen released
// before it fires again.
static uint8_t fire_once(uint8_t game_code, uint8_t *latch) {
    if (*latch == LATCH_FIRED) *latch = LATCH_HELD;
    if (key[library_key(game_code)]) {
        if (*latch == LATCH_IDLE) {
            *latch = LATCH_FIRED;
            return 1;
        }
        return 0;
    }
    if (*latch == LATCH_HELD) *latch = LATCH_IDLE;
    return 0;
}

uint8_t controls_breath(controls *c) { return fire_once(c->breath, &c->breath_latch); }
uint8_t controls_pillar(controls *c) { return fire_once(c->pillar, &c->pillar_latch); }

void poll_controls() {
    // Without a keyboard driver (tools, tests) the key table is written
    // directly and there is nothing to poll.
    if (keyboard_driver != nullptr) poll_keyboard();
}
