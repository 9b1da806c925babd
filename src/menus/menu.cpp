// Placeholder bodies: each is replaced by the real routine.
#include "menus/menu.h"
#include "app/not_built.h"

menu *construct_menu(const char *title, uint16_t count, const char *const *labels) {
    NOT_BUILT();
}

void destruct_menu(menu *m) {
    NOT_BUILT();
}

void inc_hilite_index(menu *m) {
    NOT_BUILT();
}

void dec_hilite_index(menu *m) {
    NOT_BUILT();
}

void set_item_label(menu *m, uint16_t index, const char *label) {
    NOT_BUILT();
}

void draw_menu(menu *m, bool over_map) {
    NOT_BUILT();
}

int menu_read_key() {
    NOT_BUILT();
}
