// The menu record, its drawing, and the answers menus end with.
#pragma once
#include <cstdint>

struct map;

enum menu_answer : uint8_t {
    ANSWER_PLAY = 0,          // play (title) or resume (pause)
    ANSWER_HELP = 1,
    ANSWER_VIDEO_SAVED = 2,
    ANSWER_GAMEPLAY_SAVED = 3,
    ANSWER_KEYBOARD_SAVED = 4,
    ANSWER_BACK = 5,          // back, or exit
    ANSWER_NONE = 6,          // no decision yet
    ANSWER_ERROR = 7,
    ANSWER_RESTART = 8,       // restart the level (pause)
    ANSWER_SETTINGS_SAVED = 9,   // a page added after the keyboard page saved
};

struct menu {
    uint16_t item_count;
    uint16_t hilite_index;
    char **items;
    char *title;
};

menu *construct_menu(const char *title, uint16_t count, const char *const *labels);
void destruct_menu(menu *m);
void inc_hilite_index(menu *m);
void dec_hilite_index(menu *m);
void set_item_label(menu *m, uint16_t index, const char *label);
void draw_menu(menu *m, bool over_map);
// The title and the items alone, over whatever the off-screen bitmap holds.
void draw_menu_texts(menu *m);

// Empties the key buffer, waits for a key press and returns its scancode.
int menu_read_key();

// What one menu does with a key other than Up and Down (those always move
// the highlight). Returns the answer the menu ends with, or ANSWER_NONE to
// keep the menu running.
typedef uint8_t (*menu_action)(menu *m, int scancode, void *context);

// Everything the menu loop needs to build a menu and report on it.
struct menu_def {
    const char *title;          // none for an untitled menu
    uint16_t count;
    const char *const *labels;
    const char *running_line;   // logged once the menu is built
    const char *failed_line;    // error line when it cannot be built
    uint8_t failed_answer;      // returned when it cannot be built
    uint16_t first_hilite = 0;  // the item highlighted at first
    // Drawn after the menu over the level, when there is one (none: nothing).
    void (*decorate)(const map *level) = nullptr;
};

// The loop every game menu runs: builds the menu, then draws it (over the
// level when one is given) and reads keys until `act` decides, and destroys
// the menu on the way out.
uint8_t run_menu(const menu_def &def, map *level, menu_action act, void *context);

// A moving picture behind a full-screen menu (the title's): the menu draws
// it instead of the plain background, and moves it on at the logic rate
// while it waits for a key.
struct menu_backdrop {
    void (*start)();     // once, as the menu opens
    void (*advance)();   // one logic tick
    void (*draw)();      // the whole picture behind the texts
};

// The menu loop over a backdrop. Without a running tick clock the picture
// stands still and the key is waited for as in every menu.
uint8_t run_menu_over(const menu_def &def, const menu_backdrop *backdrop, menu_action act, void *context);
