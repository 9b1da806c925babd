// Placeholder bodies: each is replaced by the real routine.
#include "world/map_file.h"
#include "app/not_built.h"

map *construct_map_from_file(const char *path, uint8_t packed) {
    NOT_BUILT();
}

uint8_t write_map_to_file(map *m, const char *path, uint8_t packed) {
    NOT_BUILT();
}
