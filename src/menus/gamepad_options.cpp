// The gamepad page: each action's button is shown and, on Enter, taken
// from the next button pressed on the pad. Edits a working copy, saved
// only with "save & return to main".
#include "menus/gamepad_options.h"

#include <allegro.h>

#include <cstdio>

#include "base/comforts.h"
#include "base/log.h"
#include "base/manager.h"
#include "base/tundel.h"
#include "input/controls.h"
#include "input/gamepad.h"
#include "input/window.h"
#include "menus/menu.h"
#include "menus/options.h"

namespace {

constexpr size_t LABEL_SIZE = 64;

constexpr uint16_t PAD_ACTIONS = 4;
enum gamepad_item : uint16_t { PAD_SAVE = PAD_ACTIONS, PAD_BACK, PAD_ITEMS };

struct pad_action {
    const char *name;
    const char *prompt;
    uint8_t comfort_settings::*button;
};
constexpr pad_action PAD_ACTION_ITEMS[PAD_ACTIONS] = {
    {"ice breath", "like to use for ICE BREATH.", &comfort_settings::pad_breath},
    {"ice pillar", "like to use for ICE PILLAR.", &comfort_settings::pad_pillar},
    {"spin", "like to use for SPIN.", &comfort_settings::pad_spin},
    {"pause", "like to use for PAUSE.", &comfort_settings::pad_pause},
};

struct gamepad_context {
    comfort_settings copy;
};

void action_label(char (&out)[LABEL_SIZE], const comfort_settings &s, uint16_t item) {
    uint8_t button = s.*PAD_ACTION_ITEMS[item].button;
    if (button == 0)
        std::snprintf(out, sizeof out, "%s: none", PAD_ACTION_ITEMS[item].name);
    else
        std::snprintf(out, sizeof out, "%s: button %u", PAD_ACTION_ITEMS[item].name,
                      unsigned{button});
}

uint8_t gamepad_key(menu *mn, int scancode, void *context) {
    gamepad_context *c = static_cast<gamepad_context *>(context);
    if (scancode == SCAN_ESC) {
        if (mn->hilite_index == PAD_BACK) return ANSWER_BACK;
        mn->hilite_index = PAD_BACK;
        return ANSWER_NONE;
    }
    if (scancode != SCAN_ENTER) return ANSWER_NONE;

    uint16_t item = mn->hilite_index;
    if (item < PAD_ACTIONS) {
        if (!gamepad_present()) {
            show_options_prompt("No gamepad found.", "Press a key.");
            menu_read_key();
            return ANSWER_NONE;
        }
        show_options_prompt("Press the button you'd", PAD_ACTION_ITEMS[item].prompt);
        uint8_t button = get_pad_button();
        if (button != 0) {
            c->copy.*PAD_ACTION_ITEMS[item].button = button;
            char label[LABEL_SIZE];
            action_label(label, c->copy, item);
            set_item_label(mn, item, label);
        }
        return ANSWER_NONE;
    }
    if (item == PAD_SAVE) {
        write_to_log(manager.log, 0, "Save gamepad options selected.\n");
        for (const pad_action &a : PAD_ACTION_ITEMS) comforts.*a.button = c->copy.*a.button;
        return ANSWER_GAMEPLAY_SAVED;
    }
    write_to_log(manager.log, 0, "Back selected.\n");
    return ANSWER_BACK;
}

}  // namespace

uint8_t get_pad_button() {
    gamepad_wait_start();
    clear_keybuf();
    for (;;) {
        if (keypressed() && ((readkey() >> 8) & 0xff) == SCAN_ESC) return 0;
        if (close_requested()) return 0;   // the menu steps back on it
        uint8_t button = gamepad_new_button();
        if (button != 0) return button;
        idle_wait();
    }
}

uint8_t gamepad_options_chosen(game_manager *m, map *level) {
    write_to_log(manager.log, 0, "Gamepad options selected.\n");
    return do_gamepad_options(m, level);
}

uint8_t do_gamepad_options(game_manager *, map *level) {
    char title[LABEL_SIZE];
    std::snprintf(title, sizeof title, "%s %s > options > gamepad", TUNDEL_NAME, TUNDEL_VERSION);

    gamepad_context context = {comforts};
    char values[PAD_ACTIONS][LABEL_SIZE];
    for (uint16_t i = 0; i < PAD_ACTIONS; i++) action_label(values[i], comforts, i);
    const char *labels[PAD_ITEMS] = {values[0], values[1], values[2], values[3],
                                     "save & return to main", "no save & back"};
    const menu_def def = {title,
                          PAD_ITEMS,
                          labels,
                          "\nRunning gamepad options menu.\n",
                          "\nCould not construct gamepad options menu.\n",
                          ANSWER_NONE};
    return run_menu(def, level, gamepad_key, &context);
}
