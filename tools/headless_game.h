// Starting the game's logic without a display, for the level tools.
#pragma once

#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "base/config.h"
#include "base/manager.h"
#include "base/safe_file.h"
#include "world/sprite_tables.h"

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
    // The tools read a copy of the settings: what the game does to a damaged
    // file of its own (moving it aside) must not happen to the user's FILE.
    std::string copy;
    if (config_path != nullptr && config_path[0] != 0) {
        std::string text;
        if (!read_small_file(config_path, 1 << 20, &text)) {
            std::fprintf(stderr, "%s: cannot read the settings %s: %s\n", tool, config_path,
                         file_error_text(errno));
            return false;
        }
        char name[] = "/tmp/tundel-tool-settings-XXXXXX";
        int fd = mkstemp(name);
        if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
            std::fprintf(stderr, "%s: cannot copy the settings %s\n", tool, config_path);
            if (fd >= 0) close(fd), unlink(name);
            return false;
        }
        close(fd);
        copy = name;
    }
    load_config(copy.c_str(), &manager);
    if (!copy.empty()) {
        unlink(copy.c_str());
        unlink((copy + ".bad").c_str());
    }
    use_sprites(load_datafile(sprites_path));
    if (manager.sprites == nullptr) {
        std::fprintf(stderr, "%s: cannot load sprites %s\n", tool, sprites_path);
        return false;
    }
    return true;
}
