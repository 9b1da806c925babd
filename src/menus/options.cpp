// The options menu and its three pages (video, gameplay, keyboard), each a
// list of rows of the settings table. A page edits a working copy of its
// settings and stores it only when the player saves; the caller then
// applies and writes them.
#include "menus/options.h"

#include <cstdio>

#include "base/log.h"
#include "base/manager.h"
#include "base/tundel.h"
#include "menus/gamepad_options.h"
#include "menus/menu.h"
#include "menus/settings_page.h"
#include "menus/sound_options.h"

namespace {

// ---- options menu ---------------------------------------------------------

// The pages added later come after "back", so the first four keep their
// places and keys.
struct options_entry {
    const char *label;
    const char *chosen_line;                 // logged when Enter chooses it
    uint8_t (*page)(game_manager *, map *);  // none: "back"
};
constexpr options_entry OPTIONS[] = {
    {"video", "Video options selected.\n", do_video_options},
    {"gameplay", "Gameplay options selected.\n", do_gameplay_options},
    {"keyboard", "Keyboard options selected.\n", do_keyboard_options},
    {"back", "Back selected.\n", nullptr},
    {"sound", "Sound options selected.\n", do_sound_options},
    {"gamepad", "Gamepad options selected.\n", do_gamepad_options},
};
constexpr uint16_t OPTIONS_COUNT = sizeof OPTIONS / sizeof OPTIONS[0];
constexpr uint16_t OPTIONS_BACK = 3;

struct options_context {
    game_manager *m;
    map *level;
};

uint8_t options_key(menu *mn, int scancode, void *context) {
    options_context *c = static_cast<options_context *>(context);
    if (scancode == SCAN_ESC) {
        if (mn->hilite_index == OPTIONS_BACK) return ANSWER_BACK;
        mn->hilite_index = OPTIONS_BACK;
        return ANSWER_NONE;
    }
    if (scancode != SCAN_ENTER) return ANSWER_NONE;

    const options_entry &entry = OPTIONS[mn->hilite_index];
    write_to_log(manager.log, 0, "%s", entry.chosen_line);
    if (!entry.page) return ANSWER_BACK;
    // Backing out of a page returns here; a save ends the options menu too.
    uint8_t answer = entry.page(c->m, c->level);
    return answer == ANSWER_BACK ? uint8_t{ANSWER_NONE} : answer;
}

// ---- the pages ------------------------------------------------------------

constexpr page_item VIDEO_ITEMS[] = {
    setting_item("Video", "fullscreen"),
    setting_item(setting("Video", "screen_width"), setting("Video", "screen_height")),
    setting_item("Video", "vsync"),
    setting_item("Video", "draw_always"),
    SAVE_ITEM,
    BACK_ITEM,
};

// The mode in force until now is what a failed change falls back to.
void record_mode_in_force() {
    manager.cur_width = manager.screen_width;
    manager.cur_height = manager.screen_height;
    manager.cur_fullscreen = manager.fullscreen;
}

constexpr settings_page VIDEO_PAGE =
    page_of("video", ANSWER_VIDEO_SAVED, VIDEO_ITEMS, record_mode_in_force);

// The comforts that change how a game goes come after the page's own three
// items.
constexpr page_item GAMEPLAY_ITEMS[] = {
    setting_item("Gameplay", "balk"),
    SAVE_ITEM,
    BACK_ITEM,
    setting_item("Comforts", "level_card"),
    setting_item("Comforts", "confirm_exit"),
    setting_item("Comforts", "name_entry"),
};

constexpr settings_page GAMEPLAY_PAGE =
    page_of("gameplay", ANSWER_GAMEPLAY_SAVED, GAMEPLAY_ITEMS);

// The seven actions, then the page's two items, then the letters' roll-over.
constexpr page_item KEYBOARD_ITEMS[] = {
    setting_item("Keyboard", "up"),
    setting_item("Keyboard", "down"),
    setting_item("Keyboard", "left"),
    setting_item("Keyboard", "right"),
    setting_item("Keyboard", "breath"),
    setting_item("Keyboard", "pillar"),
    setting_item("Keyboard", "spin"),
    SAVE_ITEM,
    BACK_ITEM,
    setting_item("Comforts", "letter_rollover"),
};

constexpr settings_page KEYBOARD_PAGE =
    page_of("keyboard", ANSWER_KEYBOARD_SAVED, KEYBOARD_ITEMS);

}  // namespace

uint8_t do_options(game_manager *m, map *level) {
    char title[SETTING_LABEL_SIZE];
    std::snprintf(title, sizeof title, "%s %s > options", TUNDEL_NAME, TUNDEL_VERSION);
    const char *labels[OPTIONS_COUNT];
    for (uint16_t i = 0; i < OPTIONS_COUNT; i++) labels[i] = OPTIONS[i].label;
    const menu_def def = {title,
                          OPTIONS_COUNT,
                          labels,
                          "\nRunning options menu.\n",
                          "\nCould not construct options menu.\n",
                          ANSWER_NONE};
    options_context context = {m, level};
    return run_menu(def, level, options_key, &context);
}

// The pages edit the settings in the table's fields, which are the
// manager record's own.
uint8_t do_video_options(game_manager *, map *level) {
    return run_settings_page(VIDEO_PAGE, level);
}

uint8_t do_gameplay_options(game_manager *, map *level) {
    return run_settings_page(GAMEPLAY_PAGE, level);
}

uint8_t do_keyboard_options(game_manager *, map *level) {
    return run_settings_page(KEYBOARD_PAGE, level);
}
