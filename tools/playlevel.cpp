// playlevel: plays a level without a screen from a script of held keys and
// prints how it ended.
//
//   playlevel [options] LEVEL SCRIPT
//
// LEVEL is a map file, an object of the level datafile ("maps.dat#3"), or a
// level source as levelc reads it (data/levels/level_03.txt).
// SCRIPT is a file of lines "<ticks> <keys held>" (see play_script.h), or
// "-" for standard input. Options:
//   --sprites FILE   sprite datafile (default sprites7.dat)
//   --config FILE    settings file (default: the built-in settings)
//   --seed N         seed of the random generator (default 1)
//   --trace          one line per tick: the hero, bags left, time
// Prints "result R ticks T score S lives L time M"; R is the play result
// code (0 when the script ran out before the attempt ended). Exit status
// 0 when the level was played, 1 on a usage or loading error.
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "headless_game.h"
#include "base/config.h"
#include "base/safe_file.h"
#include "world/level_file.h"
#include "base/list.h"
#include "base/manager.h"
#include "sim/entity.h"
#include "sim/goodie.h"
#include "sim/player.h"
#include "play/play_script.h"
#include "sim/anim.h"
#include "world/level_text.h"
#include "sim/map.h"
#include "world/map_file.h"

static void usage() {
    std::fprintf(stderr,
                 "usage: playlevel [--sprites FILE] [--config FILE] [--seed N] [--trace] "
                 "LEVEL SCRIPT\n");
}

static int bags_left(map *m) {
    int n = 0;
    for (list_node *i = get_iterator(m->goodies); i != nullptr; i = next_iterator(i)) {
        goodie *g = static_cast<goodie *>(i->data);
        if (g->kind == GOODIE_BAG && g->status != GOODIE_COLLECTED) ++n;
    }
    return n;
}

static void trace_tick(map *m, uint32_t tick, void *) {
    player *p = m->player;
    if (p == nullptr) {
        std::printf("tick %u no hero bags %d time %u\n", tick, bags_left(m), m->time);
        return;
    }
    const entity *e = p->entity;
    std::printf("tick %u hero %u,%u +%u,%u heading %d,%d status %u score %u bags %d time %u\n",
                tick, e->row, e->col, e->x_offset, e->y_offset, e->dx, e->dy, p->status, p->score,
                bags_left(m), m->time);
}

// A map file or datafile object is read by the game's own reader; any other
// file is taken for a level source.
static map *load_level(const char *path) {
    // The game's own loader: regular files only, sources up to 1 MB.
    std::string error;
    map *m = load_level_file(path, error);
    if (m == nullptr) std::fprintf(stderr, "playlevel: %s\n", error.c_str());
    return m;
}

static bool read_text(const char *path, std::string *text) {
    std::stringstream buffer;
    if (std::strcmp(path, "-") == 0) {
        buffer << std::cin.rdbuf();
    } else {
        std::string file;
        if (!read_small_file(path, LEVEL_SOURCE_MAX, &file)) return false;
        buffer << file;
    }
    *text = buffer.str();
    return true;
}

int main(int argc, char **argv) {
    const char *sprites_path = "sprites7.dat";
    const char *config_path = nullptr;
    unsigned seed = 1;
    bool trace = false;
    std::vector<const char *> args;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--sprites" && i + 1 < argc) sprites_path = argv[++i];
        else if (a == "--config" && i + 1 < argc) config_path = argv[++i];
        else if (a == "--seed" && i + 1 < argc) seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        else if (a == "--trace") trace = true;
        else if (a.size() > 1 && a[0] == '-' && a != "-") { usage(); return 1; }
        else args.push_back(argv[i]);
    }
    if (args.size() != 2) {
        usage();
        return 1;
    }

    std::string script_text;
    if (!read_text(args[1], &script_text)) {
        std::fprintf(stderr, "playlevel: cannot read script %s\n", args[1]);
        return 1;
    }
    std::vector<script_step> steps;
    std::string error;
    if (!parse_play_script(script_text, &steps, &error)) {
        std::fprintf(stderr, "playlevel: %s: %s\n", args[1], error.c_str());
        return 1;
    }

    // Without a settings file every setting takes its default.
    if (!start_headless_game("playlevel", config_path, sprites_path)) return 1;
    map *m = load_level(args[0]);
    if (m == nullptr) {
        std::fprintf(stderr, "playlevel: cannot read level %s\n", args[0]);
        forget_sprite_lookups();
        unload_datafile(manager.sprites);
        return 1;
    }

    srand(seed);
    script_run run = run_play_script(m, steps, trace ? trace_tick : nullptr, nullptr);
    uint32_t score = m->player ? m->player->score : 0;
    unsigned lives = m->player ? m->player->lives : 0;
    std::printf("result %u ticks %u score %u lives %u time %u\n", run.result, run.ticks, score,
                lives, m->time);

    destruct_map(m);
    forget_sprite_lookups();
    unload_datafile(manager.sprites);
    manager.sprites = nullptr;
    return 0;
}
