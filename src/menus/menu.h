// The menu record, its drawing, and the answers menus end with.
#pragma once
#include <cstdint>

enum menu_answer : uint8_t {
    ANSWER_PLAY = 0,          // play (title) or resume (pause)
    ANSWER_HELP = 1,
    ANSWER_VIDEO_SAVED = 2,
    ANSWER_GAMEPLAY_SAVED = 3,
    ANSWER_KEYBOARD_SAVED = 4,
    ANSWER_BACK = 5,          // back, or exit
    ANSWER_NONE = 6,          // no decision yet
    ANSWER_ERROR = 7,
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

// Empties the key buffer, waits for a key press and returns its scancode.
int menu_read_key();
