// Placeholder bodies: each is replaced by the real routine.
#include "world/play.h"
#include "app/not_built.h"

uint8_t play_map(map *m) {
    NOT_BUILT();
}

uint8_t do_map_logic(map *m) {
    NOT_BUILT();
}

uint8_t play_tick(map *m) {
    NOT_BUILT();
}
