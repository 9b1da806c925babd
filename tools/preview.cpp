// Level preview: draws a level the way the game shows it at the start of
// play (status bar, tiles, actors) and saves the picture as a BMP file.
//
//   preview [--sprites FILE] [--packed] LEVEL OUTPUT.bmp
//   preview [--sprites FILE] [--packed] [--seed N] --script KEYS --every T
//           LEVEL OUTPUT.bmp
//
// LEVEL is a level source (.txt), a map file or a level datafile object
// ("maps.dat#3"). The sprites default to sprites7.dat in the working folder.
// With a key script (as playlevel plays them) the level is played and a
// picture saved at the start, every T ticks and after the last tick, as
// OUTPUT with the tick number before ".bmp" (level_0000.bmp, ...), so a
// recorded solution can be looked at as a player sees it.
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/config.h"
#include "base/manager.h"
#include "play/play_script.h"
#include "video/draw.h"
#include "video/video.h"
#include "sim/anim.h"
#include "world/level_text.h"
#include "sim/map.h"
#include "world/map_file.h"
#include "world/sprite_tables.h"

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

bool read_text(const char *path, std::string *out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    *out = text.str();
    return true;
}

struct film {
    std::string stem;   // OUTPUT without ".bmp"
    uint32_t every;
    RGB *palette;
    bool failed;
};

void save_frame(map *m, uint32_t tick, film *f) {
    char number[16];
    std::snprintf(number, sizeof number, "_%04u.bmp", static_cast<unsigned>(tick));
    std::string path = f->stem + number;
    clear_to_color(offscreen, 0);
    draw_map(m);
    if (save_bitmap(path.c_str(), offscreen, f->palette) != 0) {
        std::fprintf(stderr, "preview: cannot write %s\n", path.c_str());
        f->failed = true;
    }
}

void each_tick(map *m, uint32_t tick, void *context) {
    film *f = static_cast<film *>(context);
    if (tick % f->every == 0) save_frame(m, tick, f);
}

}  // namespace

int main(int argc, char **argv) {
    const char *sprites_path = "sprites7.dat";
    const char *script_path = nullptr;
    unsigned seed = 1;
    long every = 0;
    bool packed = false;
    const char *args[2] = {nullptr, nullptr};
    int nargs = 0;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--sprites") == 0 && i + 1 < argc) sprites_path = argv[++i];
        else if (std::strcmp(argv[i], "--packed") == 0) packed = true;
        else if (std::strcmp(argv[i], "--script") == 0 && i + 1 < argc) script_path = argv[++i];
        else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc)
            seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        else if (std::strcmp(argv[i], "--every") == 0 && i + 1 < argc)
            every = std::strtol(argv[++i], nullptr, 10);
        else if (nargs < 2) args[nargs++] = argv[i];
        else nargs = 3;
    }
    if (nargs != 2 || (script_path != nullptr && every <= 0) || (script_path == nullptr && every != 0)) {
        std::fprintf(stderr,
                     "usage: preview [--sprites FILE] [--packed] LEVEL OUTPUT.bmp\n"
                     "       preview [--sprites FILE] [--packed] [--seed N] --script KEYS --every T "
                     "LEVEL OUTPUT.bmp\n");
        return 2;
    }
    std::vector<script_step> steps;
    if (script_path != nullptr) {
        std::string text, error;
        if (!read_text(script_path, &text)) {
            std::fprintf(stderr, "preview: cannot read script %s\n", script_path);
            return 1;
        }
        if (!parse_play_script(text, &steps, &error)) {
            std::fprintf(stderr, "preview: %s: %s\n", script_path, error.c_str());
            return 1;
        }
    }
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        std::fprintf(stderr, "preview: cannot start Allegro\n");
        return 1;
    }
    set_color_depth(8);
    manager.log = stderr;
    use_sprites(load_datafile(sprites_path));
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
    RGB *palette = static_cast<RGB *>(manager.sprites[SPR_PALETTE].dat);
    int failed = 0;
    if (script_path == nullptr) {
        clear_to_color(offscreen, 0);
        draw_map(m);
        failed = save_bitmap(args[1], offscreen, palette);
        if (failed) std::fprintf(stderr, "preview: cannot write %s\n", args[1]);
    } else {
        std::string stem = args[1];
        if (ends_with(stem, ".bmp")) stem.resize(stem.size() - 4);
        film f{stem, static_cast<uint32_t>(every), palette, false};
        save_frame(m, 0, &f);
        // The settings a fresh game has (not listed in the log), and the
        // seed the run is played with.
        manager.log = nullptr;
        load_config("", &manager);
        manager.log = stderr;
        srand(seed);
        script_run run = run_play_script(m, steps, each_tick, &f);
        if (run.ticks % f.every != 0) save_frame(m, run.ticks, &f);
        std::printf("result %u ticks %u\n", run.result, run.ticks);
        failed = f.failed;
    }

    destroy_bitmap(offscreen);
    offscreen = nullptr;
    destruct_map(m);
    forget_sprite_lookups();
    unload_datafile(manager.sprites);
    manager.sprites = nullptr;
    return failed ? 1 : 0;
}
