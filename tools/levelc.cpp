// The level compiler: turns a level source into a map file with the game's
// own writer, and turns any map file or level datafile object back into
// level source.
//
//   levelc compile SOURCE OUTPUT [--packed]   source to map file
//   levelc dump MAP [--packed]                map file (or "maps.dat#3") to text
//   levelc format SOURCE [-i]                 source in its canonical form
//                                             (redraws the view; -i in place)
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/log.h"
#include "base/manager.h"
#include "base/safe_file.h"
#include "world/level_file.h"
#include "world/level_text.h"
#include "sim/map.h"
#include "world/map_file.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: levelc compile SOURCE OUTPUT [--packed]\n"
                 "       levelc dump MAP [--packed]\n"
                 "       levelc format SOURCE [-i]\n");
    return 2;
}

// A level source as the game reads it: a regular file of at most 1 MB.
bool read_file(const char *path, std::string &out) {
    return read_small_file(path, LEVEL_SOURCE_MAX, &out);
}

// The game's log lines, kept aside and shown only when something failed
// (the actors are built without pictures, and would fill it with notes
// about missing sprites).
FILE *game_log = nullptr;

void show_game_log() {
    if (game_log == nullptr) return;
    std::fflush(game_log);
    std::rewind(game_log);
    char buf[512];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, game_log)) > 0;) std::fwrite(buf, 1, n, stderr);
    std::fputc('\n', stderr);
}

map *parse_file(const char *path) {
    std::string text, error;
    if (!read_file(path, text)) {
        std::fprintf(stderr, "levelc: cannot read %s: %s\n", path, file_error_text(errno));
        return nullptr;
    }
    map *m = parse_level_text(text, error);
    if (m == nullptr) std::fprintf(stderr, "%s: %s\n", path, error.c_str());
    return m;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 3) return usage();
    std::string cmd = argv[1];
    bool packed = argc > 3 && std::strcmp(argv[argc - 1], "--packed") == 0;

    // No window and no pictures: the actors are built without sprites, which
    // changes nothing in what is written.
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        std::fprintf(stderr, "levelc: cannot start Allegro\n");
        return 1;
    }
    set_color_depth(8);
    manager.sprites = nullptr;
    game_log = std::tmpfile();
    manager.log = game_log;

    if (cmd == "compile" && (argc == 4 || (argc == 5 && packed))) {
        map *m = parse_file(argv[2]);
        if (m == nullptr) return 1;
        uint8_t failed = write_map_to_file(m, argv[3], packed ? 1 : 0);
        destruct_map(m);
        if (failed) {
            show_game_log();
            std::fprintf(stderr, "levelc: could not write %s: %s (the old file is unchanged)\n", argv[3],
                         map_file_error().c_str());
            return 1;
        }
        return 0;
    }
    if (cmd == "dump" && (argc == 3 || (argc == 4 && packed))) {
        map *m = construct_map_from_file(argv[2], packed ? 1 : 0);
        if (m == nullptr) {
            show_game_log();
            return 1;
        }
        std::fputs(level_text(m).c_str(), stdout);
        destruct_map(m);
        return 0;
    }
    if (cmd == "format" && (argc == 3 || (argc == 4 && std::strcmp(argv[3], "-i") == 0))) {
        map *m = parse_file(argv[2]);
        if (m == nullptr) return 1;
        std::string text = level_text(m);
        destruct_map(m);
        if (argc == 3) {
            std::fputs(text.c_str(), stdout);
            return 0;
        }
        if (write_file_atomically(argv[2], text.data(), text.size()) != 0) {
            std::fprintf(stderr, "levelc: could not write %s: %s (the old file is unchanged)\n", argv[2],
                         file_error_text(errno));
            return 1;
        }
        return 0;
    }
    return usage();
}
