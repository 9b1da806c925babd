// Keyboard controls. The direction keys follow a last-pressed-wins rule kept
// by a low-level keyboard callback; breath and pillar fire once per press.
// The gamepad, when there is one, counts beside the keys.
#include "input/controls.h"

#include <allegro.h>

#include <cstdlib>

#include "base/comforts.h"
#include "base/log.h"
#include "base/manager.h"
#include "input/gamepad.h"

std::atomic<int> last_dir_key{0};

namespace {

// When each key was last pressed and last released, as numbers from one
// running count of key events (0: not since the controls were reset). The
// direction tests read them with the keymap of the moment, so whatever keys
// are bound to the directions roll over as the arrows do.
std::atomic<uint32_t> key_events{0};
std::atomic<uint32_t> pressed_at[KEY_SLOTS];
std::atomic<uint32_t> released_at[KEY_SLOTS];

}  // namespace

void dir_key_handler(int scancode) {
    int k = scancode & 0x7f;
    bool released = (scancode & 0x80) != 0;
    uint32_t now = key_events.fetch_add(1) + 1;
    (released ? released_at : pressed_at)[k].store(now);
    if (k == SCAN_LEFT || k == SCAN_RIGHT || k == SCAN_UP || k == SCAN_DOWN)
        last_dir_key.store(released ? 0 : k);
}
END_OF_FUNCTION(dir_key_handler)

void forget_direction_keys() {
    last_dir_key.store(0);
    for (int k = 0; k < KEY_SLOTS; ++k) {
        pressed_at[k].store(0);
        released_at[k].store(0);
    }
}

void init_controls() {
    write_to_log(manager.log, 0, "Initializing controls.\n");
    LOCK_VARIABLE(last_dir_key);
    LOCK_VARIABLE(key_events);
    LOCK_VARIABLE(pressed_at);
    LOCK_VARIABLE(released_at);
    LOCK_FUNCTION(dir_key_handler);
    forget_direction_keys();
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

namespace {

// The keyboard the controls read: the real one (the key table and the
// callback's record of events) or a script's model of one.
struct live_keys {
    bool held(int k) const { return key[k] != 0; }
    uint32_t pressed(int k) const { return pressed_at[k].load(); }
    uint32_t released(int k) const { return released_at[k].load(); }
    int last_arrow() const { return last_dir_key.load(); }
    bool with_pad() const { return true; }
};

struct model_keys {
    const keyboard_model *m;
    bool held(int k) const { return k > 0 && k < KEY_SLOTS && m->held[k] != 0; }
    uint32_t pressed(int k) const { return m->pressed_at[k]; }
    uint32_t released(int k) const { return m->released_at[k]; }
    int last_arrow() const { return m->last_arrow; }
    bool with_pad() const { return false; }
};

template <class Keys>
int last_direction_key_of(const controls *c, const Keys &keys) {
    // The keys the rule watches: the four arrows, whatever the keymap says,
    // and the keys bound to the directions.
    const int watched[] = {KEY_LEFT,           KEY_RIGHT,           KEY_UP,
                           KEY_DOWN,           library_key(c->up),  library_key(c->right),
                           library_key(c->down), library_key(c->left)};
    int last = 0;
    uint32_t last_press = 0, last_release = 0;
    for (int k : watched) {
        if (k <= 0 || k >= KEY_SLOTS) continue;
        uint32_t pressed = keys.pressed(k), released = keys.released(k);
        if (pressed > last_press) {
            last_press = pressed;
            last = k;
        }
        if (released > last_release) last_release = released;
    }
    // A release since the last press lets every held direction count.
    return last_press > last_release ? last : 0;
}

// A direction counts while its key is held and no other arrow is the last
// one pressed: two held arrows count only the one pressed last, two held
// letter directions both count, and a letter does not count while an arrow
// is the last pressed. With the letters' roll-over on, every key bound to
// a direction takes part in the last-pressed rule as the arrows do. The
// pad's direction counts beside the keys.
template <class Keys>
uint8_t direction_held(const controls *c, const Keys &keys, uint8_t game_code, pad_direction pad) {
    int index = library_key(game_code);
    int last = comforts.letter_rollover ? last_direction_key_of(c, keys) : keys.last_arrow();
    if (keys.held(index) && (last == 0 || last == index)) return 1;
    return keys.with_pad() && gamepad_direction() == pad ? 1 : 0;
}

template <class Keys>
uint8_t spin_held(const controls *c, const Keys &keys) {
    if (keys.held(library_key(c->spin))) return 1;
    return keys.with_pad() && gamepad_button_held(comforts.pad_spin) ? 1 : 0;
}

// True on the first poll that sees the key held; it must be seen released
// before it fires again.
template <class Keys>
uint8_t fire_once(const Keys &keys, uint8_t game_code, uint8_t pad_button, uint8_t *latch) {
    if (*latch == LATCH_FIRED) *latch = LATCH_HELD;
    if (keys.held(library_key(game_code)) || (keys.with_pad() && gamepad_button_held(pad_button))) {
        if (*latch == LATCH_IDLE) {
            *latch = LATCH_FIRED;
            return 1;
        }
        return 0;
    }
    if (*latch == LATCH_HELD) *latch = LATCH_IDLE;
    return 0;
}

template <class Keys>
control_answers answers_of(controls *c, const Keys &keys) {
    control_answers a;
    a.left = direction_held(c, keys, c->left, PAD_LEFT);
    a.right = direction_held(c, keys, c->right, PAD_RIGHT);
    a.down = direction_held(c, keys, c->down, PAD_DOWN);
    a.up = direction_held(c, keys, c->up, PAD_UP);
    a.spin = spin_held(c, keys);
    a.breath = fire_once(keys, c->breath, comforts.pad_breath, &c->breath_latch);
    a.pillar = fire_once(keys, c->pillar, comforts.pad_pillar, &c->pillar_latch);
    return a;
}

}  // namespace

int last_direction_key(const controls *c) { return last_direction_key_of(c, live_keys{}); }

uint8_t controls_up(controls *c) { return direction_held(c, live_keys{}, c->up, PAD_UP); }
uint8_t controls_right(controls *c) { return direction_held(c, live_keys{}, c->right, PAD_RIGHT); }
uint8_t controls_down(controls *c) { return direction_held(c, live_keys{}, c->down, PAD_DOWN); }
uint8_t controls_left(controls *c) { return direction_held(c, live_keys{}, c->left, PAD_LEFT); }
uint8_t controls_spin(controls *c) { return spin_held(c, live_keys{}); }

uint8_t controls_breath(controls *c) {
    return fire_once(live_keys{}, c->breath, comforts.pad_breath, &c->breath_latch);
}
uint8_t controls_pillar(controls *c) {
    return fire_once(live_keys{}, c->pillar, comforts.pad_pillar, &c->pillar_latch);
}

control_answers read_controls(controls *c) { return answers_of(c, live_keys{}); }

void reset_keyboard_model(keyboard_model *k) { *k = keyboard_model{}; }

void keyboard_model_event(keyboard_model *k, int index, bool released) {
    if (index <= 0 || index >= KEY_SLOTS) return;
    k->held[index] = released ? 0 : 1;
    uint32_t now = ++k->events;
    (released ? k->released_at : k->pressed_at)[index] = now;
    if (index == KEY_LEFT || index == KEY_RIGHT || index == KEY_UP || index == KEY_DOWN)
        k->last_arrow = released ? 0 : index;
}

bool keyboard_model_held(const keyboard_model *k, int index) {
    return model_keys{k}.held(index);
}

control_answers read_model_controls(controls *c, const keyboard_model *k) {
    return answers_of(c, model_keys{k});
}

void poll_controls() {
    // Without a keyboard driver (tools, tests) the key table is written
    // directly and there is nothing to poll.
    if (keyboard_driver != nullptr) poll_keyboard();
    poll_gamepad();
}
