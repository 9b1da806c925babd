// What every fuzz target needs: Allegro without a display, a private
// working folder, and the bytes of a case as a file in it.
#pragma once
#include <allegro.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/manager.h"

inline void fuzz_start(const char *name) {
    static bool ready = false;
    if (ready) return;
    install_allegro(SYSTEM_NONE, &errno, atexit);
    set_color_depth(8);
    manager.log = nullptr;
    manager.sprites = nullptr;
    std::string dir = std::string("/tmp/tundel-") + name + "-XXXXXX";
    if (!mkdtemp(&dir[0]) || chdir(dir.c_str()) != 0) abort();
    ready = true;
}

inline void fuzz_file(const char *path, const std::string &bytes) {
    FILE *f = std::fopen(path, "wb");
    if (!f) abort();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}
