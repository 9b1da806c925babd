// The folders of the game's files.
#include "base/game_paths.h"

std::string game_path(game_file_kind kind, const char *name) {
    (void)kind;
    return name;
}
