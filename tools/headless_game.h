// Starting the game's logic without a display, for the level tools.
#pragma once

#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "base/config.h"
#include "base/manager.h"

// Brings Allegro up without a display, with the game's settings (the
// defaults when `config_path` is null or names no file) and the sprite
// datafile at `sprites_path`. False, with a line on stderr that names
// `tool`, when it cannot.
inline bool start_headless_game(const char *tool, const char *config_path, const char *sprites_path) {
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        std::fprintf(stderr, "%s: cannot start Allegro\n", tool);
        return false;
    }
    set_color_depth(8);
    manager.log = nullptr;
    load_config(config_path != nullptr ? config_path : "", &manager);
    manager.sprites = load_datafile(sprites_path);
    if (manager.sprites == nullptr) {
        std::fprintf(stderr, "%s: cannot load sprites %s\n", tool, sprites_path);
        return false;
    }
    return true;
}
