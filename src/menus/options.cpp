// Placeholder bodies: each is replaced by the real routine.
#include "menus/options.h"
#include "app/not_built.h"

uint8_t do_options(game_manager *m, map *level) {
    NOT_BUILT();
}

uint8_t do_video_options(game_manager *m, map *level) {
    NOT_BUILT();
}

uint8_t do_gameplay_options(game_manager *m, map *level) {
    NOT_BUILT();
}

uint8_t do_keyboard_options(game_manager *m, map *level) {
    NOT_BUILT();
}

uint8_t get_scancode() {
    NOT_BUILT();
}
