// Placeholder bodies: each is replaced by the real routine.
#include "app/manager.h"
#include "app/not_built.h"

game_manager manager;

void load_config(const char *path, game_manager *m) {
    NOT_BUILT();
}

uint8_t apply_configs(const char *path, game_manager *m) {
    NOT_BUILT();
}
