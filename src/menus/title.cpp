// Placeholder bodies: each is replaced by the real routine.
#include "menus/title.h"
#include "app/not_built.h"

uint8_t do_title(game_manager *m) {
    NOT_BUILT();
}

uint8_t do_pause_menu(game_manager *m, map *level) {
    NOT_BUILT();
}

void copy_manager(game_manager *dest, const game_manager *src) {
    NOT_BUILT();
}
