// The gamepad: the first joystick Allegro finds, turned into one direction
// and a set of held buttons per poll, and into menu keys.
#include "input/gamepad.h"

#include <allegro.h>

#include <cstdlib>

#include "base/comforts.h"
#include "base/log.h"
#include "base/manager.h"

namespace {

bool driver_installed = false;

// A signed axis counts as pushed from this far off centre (of 128).
constexpr int PUSHED = 64;
// An axis resting further off centre than this is a trigger, not a stick.
constexpr int RESTING = 32;

// Axes found off centre at the last reset, by stick and axis.
bool ignored[MAX_JOYSTICK_STICKS][MAX_JOYSTICK_AXIS];

struct pad_state {
    bool held[5];     // by pad_direction; PAD_NONE unused
    int strength[5];  // how far the stick is pushed that way
    uint32_t buttons; // bit b - 1 for button b
};

pad_state now_state{};
pad_direction current = PAD_NONE;
bool pause_latched = false;

// What was held when a wait began; presses count against it.
pad_direction wait_direction = PAD_NONE;
uint32_t wait_buttons = 0;

pad_state read_pad() {
    pad_state s{};
    if (num_joysticks <= 0) return s;
    const JOYSTICK_INFO &j = joy[0];
    for (int st = 0; st < j.num_sticks && st < MAX_JOYSTICK_STICKS; ++st) {
        const JOYSTICK_STICK_INFO &stick = j.stick[st];
        if (stick.num_axis < 2 || (stick.flags & JOYFLAG_UNSIGNED)) continue;
        for (int a = 0; a < 2; ++a) {
            if (ignored[st][a]) continue;
            const JOYSTICK_AXIS_INFO &axis = stick.axis[a];
            pad_direction negative = a == 0 ? PAD_LEFT : PAD_UP;
            pad_direction positive = a == 0 ? PAD_RIGHT : PAD_DOWN;
            int strength = std::abs(axis.pos);
            if (axis.d1 || axis.pos <= -PUSHED) {
                s.held[negative] = true;
                if (strength > s.strength[negative]) s.strength[negative] = strength;
            }
            if (axis.d2 || axis.pos >= PUSHED) {
                s.held[positive] = true;
                if (strength > s.strength[positive]) s.strength[positive] = strength;
            }
        }
    }
    for (int b = 0; b < j.num_buttons && b < MAX_JOYSTICK_BUTTONS; ++b)
        if (j.button[b].b) s.buttons |= 1u << b;
    return s;
}

// The direction pushed furthest wins (an analogue stick drifting off its
// line keeps its way); between equals, as on a d-pad, the one newly pressed
// wins, then the one already chosen, so the last pressed counts.
void update_direction(const pad_state &before, const pad_state &after) {
    pad_direction best = PAD_NONE;
    int best_score = -1;
    for (int d = PAD_UP; d <= PAD_LEFT; ++d) {
        if (!after.held[d]) continue;
        bool fresh = !before.held[d];
        int score = after.strength[d] * 4 + (fresh ? 2 : 0) + (d == current ? 1 : 0);
        if (score > best_score) {
            best = static_cast<pad_direction>(d);
            best_score = score;
        }
    }
    current = best;
}

void read_and_update() {
    if (driver_installed) poll_joystick();
    pad_state before = now_state;
    now_state = read_pad();
    update_direction(before, now_state);
}

uint32_t bit(uint8_t button) {
    return button >= 1 && button <= MAX_JOYSTICK_BUTTONS ? 1u << (button - 1) : 0;
}

}  // namespace

void init_gamepad() {
    write_to_log(manager.log, 0, "Installing gamepad.\n");
    if (install_joystick(JOY_TYPE_AUTODETECT) != 0) {
        write_to_log(manager.log, 0, "No gamepad driver.  Playing with the keyboard.\n");
        driver_installed = false;
    } else {
        driver_installed = true;
        if (num_joysticks > 0)
            write_to_log(manager.log, 0,
                         "Gamepad found:  %i sticks, %i buttons.  Breath = button %u, pillar = "
                         "button %u, spin = button %u, pause = button %u.\n",
                         joy[0].num_sticks, joy[0].num_buttons, unsigned{comforts.pad_breath},
                         unsigned{comforts.pad_pillar}, unsigned{comforts.pad_spin},
                         unsigned{comforts.pad_pause});
        else
            write_to_log(manager.log, 0, "No gamepad found.  Playing with the keyboard.\n");
    }
    reset_gamepad();
}

bool gamepad_present() {
    return num_joysticks > 0;
}

void reset_gamepad() {
    if (driver_installed) poll_joystick();
    for (auto &stick : ignored)
        for (bool &axis : stick) axis = false;
    if (num_joysticks > 0) {
        const JOYSTICK_INFO &j = joy[0];
        for (int st = 0; st < j.num_sticks && st < MAX_JOYSTICK_STICKS; ++st)
            for (int a = 0; a < j.stick[st].num_axis && a < MAX_JOYSTICK_AXIS; ++a)
                ignored[st][a] = std::abs(j.stick[st].axis[a].pos) > RESTING;
    }
    now_state = pad_state{};
    current = PAD_NONE;
    pause_latched = false;
    wait_direction = PAD_NONE;
    wait_buttons = 0;
}

void poll_gamepad() {
    read_and_update();
}

pad_direction gamepad_direction() {
    return current;
}

bool gamepad_button_held(uint8_t button) {
    return (now_state.buttons & bit(button)) != 0;
}

bool gamepad_pause_pressed() {
    bool held = gamepad_button_held(comforts.pad_pause);
    if (!held) {
        pause_latched = false;
        return false;
    }
    if (pause_latched) return false;
    pause_latched = true;
    return true;
}

void gamepad_wait_start() {
    read_and_update();
    wait_direction = current;
    wait_buttons = now_state.buttons;
}

int gamepad_menu_key() {
    read_and_update();
    int answer = 0;
    if (current != wait_direction && current != PAD_NONE) {
        constexpr int arrows[5] = {0, SCAN_UP, SCAN_RIGHT, SCAN_DOWN, SCAN_LEFT};
        answer = arrows[current];
    }
    uint32_t fresh = now_state.buttons & ~wait_buttons;
    if (answer == 0 && fresh != 0) {
        if (fresh & (bit(comforts.pad_breath) | bit(comforts.pad_pause)))
            answer = SCAN_ENTER;
        else if (fresh & bit(comforts.pad_pillar))
            answer = SCAN_ESC;
    }
    // Whatever is held now must be let go before it counts again.
    wait_direction = current;
    wait_buttons = now_state.buttons;
    return answer;
}

uint8_t gamepad_new_button() {
    read_and_update();
    uint32_t fresh = now_state.buttons & ~wait_buttons;
    wait_buttons = now_state.buttons;
    for (uint8_t b = 1; b <= MAX_JOYSTICK_BUTTONS; ++b)
        if (fresh & bit(b)) return b;
    return 0;
}
