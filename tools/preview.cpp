// Level preview: draws a level the way the game shows it at the start of
// play (status bar, tiles, actors) and saves the picture as a BMP file.
//
//   preview [--sprites FILE] [--packed] LEVEL OUTPUT.bmp
//
// LEVEL is a level source (.txt), a map file or a level datafile object
// ("maps.dat#3"). The sprites default to sprites7.dat in the working folder.
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "base/manager.h"
#include "video/draw.h"
#include "video/video.h"
#include "world/anim.h"
#include "world/level_text.h"
#include "world/map.h"
#include "world/map_file.h"

namespace {

bool ends_with(const std::string &s, const char *tail) {
    size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

map *load_level(const std::string &path, bool packed) {
    if (!ends_with(path, ".txt")) return construct_map_from_file(path.c_str(), packed ? 1 : 0);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "preview: cannot read %s\n", path.c_str());
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    map *m = parse_level_text(text.str(), error);
    if (m == nullptr) std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
    return m;
}

}  // namespace

int main(int argc, char **argv) {
    const char *sprites_path = "sprites7.dat";
    bool packed = false;
    const char *args[2] = {nullptr, nullptr};
    int nargs = 0;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--sprites") == 0 && i + 1 < argc) sprites_path = argv[++i];
        else if (std::strcmp(argv[i], "--packed") == 0) packed = true;
        else if (nargs < 2) args[nargs++] = argv[i];
        else nargs = 3;
    }
    if (nargs != 2) {
        std::fprintf(stderr, "usage: preview [--sprites FILE] [--packed] LEVEL OUTPUT.bmp\n");
        return 2;
    }
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        std::fprintf(stderr, "preview: cannot start Allegro\n");
        return 1;
    }
    set_color_depth(8);
    manager.log = stderr;
    manager.sprites = load_datafile(sprites_path);
    if (manager.sprites == nullptr) {
        std::fprintf(stderr, "preview: cannot load sprites %s\n", sprites_path);
        return 1;
    }
    map *m = load_level(args[0], packed);
    if (m == nullptr) {
        forget_sprite_lookups();
        unload_datafile(manager.sprites);
        return 1;
    }

    offscreen = create_bitmap(OFFSCREEN_W, OFFSCREEN_H);
    if (font_ingame == nullptr) font_ingame = font;
    clear_to_color(offscreen, 0);
    draw_map(m);
    RGB *palette = static_cast<RGB *>(manager.sprites[SPR_PALETTE].dat);
    int failed = save_bitmap(args[1], offscreen, palette);
    if (failed) std::fprintf(stderr, "preview: cannot write %s\n", args[1]);

    destroy_bitmap(offscreen);
    offscreen = nullptr;
    destruct_map(m);
    forget_sprite_lookups();
    unload_datafile(manager.sprites);
    manager.sprites = nullptr;
    return failed ? 1 : 0;
}
