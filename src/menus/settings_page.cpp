// The option pages' builder and the prompts for keys and pad buttons.
#include "menus/settings_page.h"

#include <allegro.h>

#include <cstdio>
#include <cstring>

#include "base/log.h"
#include "base/manager.h"
#include "base/tundel.h"
#include "input/controls.h"
#include "input/gamepad.h"
#include "input/window.h"
#include "menus/menu.h"
#include "video/draw.h"
#include "video/video.h"

namespace {

const char *on_off(int flag) {
    return flag ? "on" : "off";
}

// ---- the screen modes -------------------------------------------------------

struct resolution {
    uint16_t width;
    uint16_t height;
};
// The game's seven modes, then the whole-number scales of the picture
// they lack (three and four times 320 by 240), after them so the first
// seven keep their places.
constexpr resolution RESOLUTIONS[] = {{320, 200},  {320, 240},  {640, 480},   {1024, 768},
                                      {1152, 864}, {1280, 1024}, {1600, 1200}, {960, 720},
                                      {1280, 960}};
constexpr int RESOLUTION_COUNT = sizeof RESOLUTIONS / sizeof RESOLUTIONS[0];
constexpr int FIRST_ADDED_RESOLUTION = 7;

// Where a mode stands in the list: 320 by 240 has its own entry, and so
// does each added scale; any other mode stands at the first of the seven
// at least as wide, and a mode wider than all of them at the widest. A
// listed mode thus stands at its own place, and a step from anywhere
// lands on a listed one.
int resolution_position(int width, int height) {
    if (width == 320 && height == 240) return 1;
    for (int i = FIRST_ADDED_RESOLUTION; i < RESOLUTION_COUNT; i++)
        if (RESOLUTIONS[i].width == width && RESOLUTIONS[i].height == height) return i;
    for (int i = 0; i < FIRST_ADDED_RESOLUTION; i++)
        if (RESOLUTIONS[i].width >= width) return i;
    return FIRST_ADDED_RESOLUTION - 1;
}

// ---- the page ---------------------------------------------------------------

// The working copy: each item's value (and a mode's height).
struct page_context {
    const settings_page *page;
    char save_line[SETTING_LABEL_SIZE];
    int value[PAGE_MAX_ITEMS];
    int second[PAGE_MAX_ITEMS];
    uint16_t back;   // the "no save & back" item
};

void relabel(menu *mn, const page_context &c, uint16_t item) {
    char label[SETTING_LABEL_SIZE];
    setting_item_label(c.page->items[item], c.value[item], c.second[item], label);
    set_item_label(mn, item, label);
}

// What a key does to a setting's working value; true when its label is to
// show the change.
bool edit_setting(const page_item &item, int scancode, int *value, int *second) {
    const setting_row &row = *item.row;
    bool enter = scancode == SCAN_ENTER;
    bool left = scancode == SCAN_LEFT;
    bool right = scancode == SCAN_RIGHT;
    switch (row.edit) {
        case EDIT_NONE:
            return false;
        case EDIT_FLIP:
            if (!enter && !left && !right) return false;
            *value = !*value;
            return true;
        case EDIT_STEP:
            if (left)
                *value = *value > row.lo ? *value - 1 : row.lo;
            else if (right)
                *value = *value < row.hi ? *value + 1 : row.hi;
            else if (enter)
                *value = *value < row.hi ? *value + 1 : row.lo;
            else
                return false;
            return true;
        case EDIT_MODE: {
            if (!enter && !left && !right) return false;
            int at = resolution_position(*value, *second);
            at = (at + (left ? RESOLUTION_COUNT - 1 : 1)) % RESOLUTION_COUNT;
            *value = RESOLUTIONS[at].width;
            *second = RESOLUTIONS[at].height;
            return true;
        }
        case EDIT_KEY:
            if (!enter) return false;
            show_options_prompt("Press the key you'd", row.prompt);
            hold_back_screenshot_key(true);   // F12 can be given to an action too
            *value = get_scancode();
            hold_back_screenshot_key(false);
            return false;   // the label never shows the key
        case EDIT_BUTTON: {
            if (!enter) return false;
            if (!gamepad_present()) {
                show_options_prompt("No gamepad found.", "Press a key.");
                menu_read_key();
                return false;
            }
            show_options_prompt("Press the button you'd", row.prompt);
            uint8_t button = get_pad_button();
            if (button == 0) return false;   // Escape keeps the button
            *value = button;
            return true;
        }
    }
    return false;
}

uint8_t page_key(menu *mn, int scancode, void *context) {
    page_context *c = static_cast<page_context *>(context);
    const settings_page &page = *c->page;
    uint16_t at = mn->hilite_index;
    if (scancode == SCAN_ESC) {
        if (at == c->back) return ANSWER_BACK;
        mn->hilite_index = c->back;
        return ANSWER_NONE;
    }
    const page_item &item = page.items[at];
    switch (item.kind) {
        case ITEM_SETTING:
            if (edit_setting(item, scancode, &c->value[at], &c->second[at])) relabel(mn, *c, at);
            return ANSWER_NONE;
        case ITEM_SAVE:
            if (scancode != SCAN_ENTER) return ANSWER_NONE;
            write_to_log(manager.log, 0, "%s", c->save_line);
            if (page.before_save) page.before_save();
            for (uint16_t i = 0; i < page.count; i++) {
                if (page.items[i].kind != ITEM_SETTING) continue;
                set_setting_value(*page.items[i].row, c->value[i]);
                if (page.items[i].second) set_setting_value(*page.items[i].second, c->second[i]);
            }
            return page.saved_answer;
        case ITEM_BACK:
            if (scancode != SCAN_ENTER) return ANSWER_NONE;
            write_to_log(manager.log, 0, "Back selected.\n");
            return ANSWER_BACK;
    }
    return ANSWER_NONE;
}

}  // namespace

void setting_item_label(const page_item &item, int value, int second,
                        char (&out)[SETTING_LABEL_SIZE]) {
    if (item.kind == ITEM_SAVE) {
        std::snprintf(out, sizeof out, "save & return to main");
        return;
    }
    if (item.kind == ITEM_BACK) {
        std::snprintf(out, sizeof out, "no save & back");
        return;
    }
    const setting_row &row = *item.row;
    switch (row.edit) {
        case EDIT_FLIP:
            std::snprintf(out, sizeof out, row.label, on_off(value));
            break;
        case EDIT_STEP:
            std::snprintf(out, sizeof out, row.label, static_cast<unsigned>(value));
            break;
        case EDIT_MODE:
            std::snprintf(out, sizeof out, row.label, value, second);
            break;
        case EDIT_BUTTON:
            if (value == 0)
                std::snprintf(out, sizeof out, "%s: none", row.label);
            else
                std::snprintf(out, sizeof out, "%s: button %u", row.label,
                              static_cast<unsigned>(value));
            break;
        case EDIT_NONE:
        case EDIT_KEY:
            std::snprintf(out, sizeof out, "%s", row.label ? row.label : row.key);
            break;
    }
}

uint8_t run_settings_page(const settings_page &page, map *level) {
    char title[SETTING_LABEL_SIZE], running[SETTING_LABEL_SIZE], failed[SETTING_LABEL_SIZE];
    std::snprintf(title, sizeof title, "%s %s > options > %s", TUNDEL_NAME, TUNDEL_VERSION,
                  page.name);
    std::snprintf(running, sizeof running, "\nRunning %s options menu.\n", page.name);
    std::snprintf(failed, sizeof failed, "\nCould not construct %s options menu.\n", page.name);

    // The working copy starts as the settings in force, and so do the labels.
    page_context c{};
    c.page = &page;
    c.back = 0;
    std::snprintf(c.save_line, sizeof c.save_line, "Save %s options selected.\n", page.name);
    char labels[PAGE_MAX_ITEMS][SETTING_LABEL_SIZE];
    const char *label_of[PAGE_MAX_ITEMS];
    const uint16_t count = page.count;
    if (count > PAGE_MAX_ITEMS) {   // a page the working copy has no room for
        write_to_log(manager.log, 1, "%s", failed);
        return ANSWER_NONE;
    }
    for (uint16_t i = 0; i < count; i++) {
        const page_item &item = page.items[i];
        if (item.kind == ITEM_SETTING) {
            c.value[i] = setting_value(*item.row);
            c.second[i] = item.second ? setting_value(*item.second) : 0;
        }
        if (item.kind == ITEM_BACK) c.back = i;
        setting_item_label(item, c.value[i], c.second[i], labels[i]);
        label_of[i] = labels[i];
    }

    const menu_def def = {title, count, label_of, running, failed, ANSWER_NONE};
    return run_menu(def, level, page_key, &c);
}

bool answer_saves_settings(uint8_t answer) {
    return answer == ANSWER_VIDEO_SAVED || answer == ANSWER_GAMEPLAY_SAVED ||
           answer == ANSWER_KEYBOARD_SAVED || answer == ANSWER_SETTINGS_SAVED;
}

// ---- prompts ------------------------------------------------------------------

namespace {

// Palette indices and places of the prompt.
constexpr int PROMPT_BACKGROUND = 22;
constexpr int PROMPT_TEXT = 32;
constexpr int PROMPT_X = 160;
constexpr int PROMPT_Y1 = 200;
constexpr int PROMPT_Y2 = 220;

// The game keeps keys in Allegro 4.0's numbering. Later Allegro versions put
// four new keys and eight spare codes in front of the modifiers, so the
// modifiers sit 12 codes higher in the library's own key table.
constexpr int MODIFIER_SHIFT = KEY_LSHIFT - SCAN_LSHIFT;

// The modifiers in the order the prompt checks them, in the game's numbering.
constexpr uint8_t PROMPT_MODIFIERS[] = {SCAN_LSHIFT,    SCAN_RSHIFT, SCAN_LCONTROL,
                                        SCAN_RCONTROL, SCAN_ALT,    SCAN_ALTGR};

// The game's scancode for a key the library reports, or -1 for a key that
// has no code in the game's numbering.
int game_scancode(int library_code) {
    if (library_code < SCAN_LSHIFT) return library_code;   // the same in every version
    if (library_code < KEY_LSHIFT) return -1;              // keys the game cannot name
    if (library_code >= KEY_MAX) return -1;
    return library_code - MODIFIER_SHIFT;
}

}  // namespace

void show_options_prompt(const char *line1, const char *line2) {
    _textmode = PROMPT_BACKGROUND;
    draw_text(PROMPT_X, PROMPT_Y1, PROMPT_TEXT, 1, line1);
    draw_text(PROMPT_X, PROMPT_Y2, PROMPT_TEXT, 1, line2);
    _textmode = -1;
    draw_to_screen();
}

uint8_t get_scancode() {
    clear_keybuf();
    // Every look that finds nothing sleeps a moment before the next.
    for (;; idle_wait()) {
        if (keypressed()) {
            int code = game_scancode((readkey() >> 8) & 0xff);
            if (code >= 0) return static_cast<uint8_t>(code);
            continue;
        }
        // Modifiers put nothing into the key buffer: look them up in the key
        // table. Lock keys alone (Caps Lock and the like) set a shift flag
        // but are no key to assign, so the prompt goes on waiting.
        poll_keyboard();
        if (key_shifts == 0) continue;
        for (uint8_t code : PROMPT_MODIFIERS)
            if (key[code + MODIFIER_SHIFT]) return code;
    }
}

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
