// fuzz: feeds damaged levels to the map file reader and to the level source
// parser, and plays whatever they accept for a while. Best built with the
// sanitizers on.
//
//   fuzz map  [options] MAPFILE...     mutated and cut copies of map files
//   fuzz text [options] SOURCE...      mutated copies of level sources
//   fuzz gen  [options]                well-formed map files with random sizes,
//                                      tiles and actors of every kind and status
//   fuzz arena [options]               crowded levels of the usual size: lines of
//                                      ice cubes, pushers that kick them, hives,
//                                      bouncers, pows and bags, for chain reactions
//     --sprites FILE   sprite datafile (default sprites7.dat)
//     --count N        mutations per input file (default 1000)
//     --seed N         first seed (default 1)
//     --ticks N        ticks to play each accepted level (default 200)
//     --keep DIR       where the current case is written (default /tmp)
//
// A case the reader accepts is played with random keys and drawn, written
// back and read again; a case it refuses must leave nothing behind. A crash
// leaves the case in DIR/fuzz_case for a second look. The exit status is 1
// when an accepted level source does not read back from its own writing, or
// a played level is not read back after it has been written.
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/config.h"
#include "base/manager.h"
#include "play/play.h"
#include "play/play_script.h"
#include "video/draw.h"
#include "video/video.h"
#include "sim/anim.h"
#include "sim/baddie_kinds.h"
#include "world/level_text.h"
#include "sim/map.h"
#include "world/map_file.h"
#include "world/sprite_tables.h"

namespace {

std::string read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

void write_file(const std::string &path, const std::string &data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << data;
}

uint8_t interesting_byte(std::mt19937 &rng) {
    static const uint8_t values[] = {0, 1, 2, 3, 7, 8, 12, 13, 16, 127, 128, 200, 254, 255};
    return rng() % 3 == 0 ? static_cast<uint8_t>(rng()) : values[rng() % sizeof values];
}

// A few byte-level changes: flips, interesting values, cuts, inserts,
// deletions and a copied run.
std::string mutate_bytes(std::string data, std::mt19937 &rng) {
    int changes = 1 + static_cast<int>(rng() % 6);
    for (int i = 0; i < changes && !data.empty(); ++i) {
        size_t at = rng() % data.size();
        switch (rng() % 7) {
        case 0: data[at] = static_cast<char>(data[at] ^ (1 << (rng() % 8))); break;
        case 1: data[at] = static_cast<char>(interesting_byte(rng)); break;
        case 2: data.resize(at); break;
        case 3: data.insert(at, 1, static_cast<char>(interesting_byte(rng))); break;
        case 4: data.erase(at, 1 + rng() % 4); break;
        case 5: {
            size_t from = rng() % data.size();
            size_t len = 1 + rng() % 16;
            data.insert(at, data.substr(from, len));
            break;
        }
        default:
            // Mostly leave the magic alone so the rest of the reader is reached.
            if (at < static_cast<size_t>(MAP_MAGIC_LEN)) at = MAP_MAGIC_LEN;
            if (at < data.size()) data[at] = static_cast<char>(interesting_byte(rng));
            break;
        }
    }
    return data;
}

// Line and word level changes to a level source, plus a few byte changes.
std::string mutate_text(const std::string &text, std::mt19937 &rng) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    static const char *const words[] = {"0",   "1",     "254",  "255",  "256",  "-1",   "99999",
                                        "up",  "none",  "hive", "frozen", "7",  "\"",   "\"\\x",
                                        "~",   "?",     ".",    "grid", "view", "type", "graphic",
                                        "1 1", "0 0 0", "12",   "pow",  "emerging", "gone", "shore-walker"};
    int changes = 1 + static_cast<int>(rng() % 4);
    for (int i = 0; i < changes && !lines.empty(); ++i) {
        size_t at = rng() % lines.size();
        std::string &line = lines[at];
        switch (rng() % 6) {
        case 0: lines.erase(lines.begin() + static_cast<long>(at)); break;
        case 1: lines.insert(lines.begin() + static_cast<long>(at), lines[rng() % lines.size()]); break;
        case 2: {
            // Replace one word of the line.
            std::vector<size_t> starts;
            for (size_t c = 0; c < line.size(); ++c)
                if (line[c] != ' ' && (c == 0 || line[c - 1] == ' ')) starts.push_back(c);
            if (starts.empty()) break;
            size_t s = starts[rng() % starts.size()];
            size_t e = line.find(' ', s);
            line.replace(s, e == std::string::npos ? std::string::npos : e - s,
                         words[rng() % (sizeof words / sizeof words[0])]);
            break;
        }
        case 3:
            line += " ";
            line += words[rng() % (sizeof words / sizeof words[0])];
            break;
        case 4:
            if (!line.empty()) line.resize(rng() % line.size());
            break;
        default:
            if (!line.empty()) line[rng() % line.size()] = "~.?@x \"\\"[rng() % 8];
            break;
        }
    }
    std::string out;
    for (const std::string &l : lines) out += l + "\n";
    return rng() % 4 == 0 ? mutate_bytes(out, rng) : out;
}


// A well-formed map file with random content: sizes from tiny to the
// largest, any tile type and graphic, and actors of every kind, status and
// heading, linked to hives or to anything else.
std::string generate_map(std::mt19937 &rng) {
    static const uint8_t sizes[] = {1, 1, 2, 3, 5, 8, 13, 20, 20, 40, 255};
    static const uint8_t tiles[] = {1, 2, 3, 4, 6, 7, 8, 15, 16, 16, 16, 17, 32, 255};
    std::string d(MAP_MAGIC, MAP_MAGIC_LEN);
    uint8_t cols = sizes[rng() % sizeof sizes], rows = sizes[rng() % sizeof sizes];
    if (cols == 255 && rows == 255 && rng() % 4 != 0) rows = 5;   // keep most cases quick
    d += static_cast<char>(cols);
    d += static_cast<char>(rows);
    // Half of the levels have the game's own tile size.
    bool usual_tiles = rng() % 2 == 0;
    d += static_cast<char>(usual_tiles ? 16 : tiles[rng() % sizeof tiles]);
    d += static_cast<char>(usual_tiles ? 16 : tiles[rng() % sizeof tiles]);
    for (int t = 0; t < 2; ++t) {
        uint8_t len = static_cast<uint8_t>(rng() % 3 == 0 ? rng() % 256 : 0);
        d += static_cast<char>(len);
        for (int i = 0; i < len; ++i) d += static_cast<char>(rng());
    }
    uint16_t time = static_cast<uint16_t>(rng() % 4 == 0 ? rng() % 3 : rng() % 3000);
    d += static_cast<char>(time & 0xff);
    d += static_cast<char>(time >> 8);
    bool ice_only = rng() % 3 == 0;
    for (int i = 0; i < rows * cols; ++i) {
        unsigned pick = rng() % 20;
        uint8_t type = ice_only || pick < 12 ? 1 : pick < 18 ? 0 : static_cast<uint8_t>(rng());
        uint8_t graphic = rng() % 10 == 0 ? static_cast<uint8_t>(rng()) : static_cast<uint8_t>(rng() % 9);
        d += static_cast<char>(type);
        d += static_cast<char>(graphic);
    }
    auto place = [&](uint8_t max_status) {
        static const int8_t headings[][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {0, 0}};
        const int8_t *h = headings[rng() % 5];
        d += static_cast<char>(rng() % rows);
        d += static_cast<char>(rng() % cols);
        d += static_cast<char>(h[0]);
        d += static_cast<char>(h[1]);
        d += static_cast<char>(rng() % 4 == 0 ? rng() % (max_status + 1u) : 0);
    };
    if (rng() % 8 == 0) {
        d += static_cast<char>(255);
    } else {
        place(8);
    }
    std::vector<std::pair<uint8_t, uint8_t>> spots;
    int features = static_cast<int>(rng() % 12);
    for (int i = 0; i < features; ++i) {
        d += static_cast<char>(rng() % 7);
        size_t at = d.size();
        place(3);
        spots.push_back({static_cast<uint8_t>(d[at]), static_cast<uint8_t>(d[at + 1])});
    }
    d += static_cast<char>(255);
    int baddies = static_cast<int>(rng() % 25);
    for (int i = 0; i < baddies; ++i) {
        d += static_cast<char>(rng() % baddie_kind_count());
        place(12);
        if (!spots.empty() && rng() % 2 == 0) {
            auto s = spots[rng() % spots.size()];
            d += static_cast<char>(s.first);
            d += static_cast<char>(s.second);
        } else {
            d += static_cast<char>(255);
            d += static_cast<char>(255);
        }
    }
    d += static_cast<char>(255);
    int goodies = static_cast<int>(rng() % 10);
    for (int i = 0; i < goodies; ++i) {
        d += static_cast<char>(rng() % 3);
        place(2);
    }
    d += static_cast<char>(255);
    return d;
}


// A crowded level of the game's own size and tile: water pools, lines of
// resting cubes (chains), pushers and other baddies, hives with their
// baddies, bouncers, pows, pillars and bags, all close together.
std::string generate_arena(std::mt19937 &rng) {
    const uint8_t cols = 20, rows = 14;
    std::vector<std::vector<uint8_t>> type(rows, std::vector<uint8_t>(cols, 1));
    for (int pools = static_cast<int>(rng() % 6); pools > 0; --pools) {
        int r0 = static_cast<int>(rng() % rows), c0 = static_cast<int>(rng() % cols);
        int h = 1 + static_cast<int>(rng() % 4), w = 1 + static_cast<int>(rng() % 6);
        for (int r = r0; r < r0 + h && r < rows; ++r)
            for (int c = c0; c < c0 + w && c < cols; ++c) type[r][c] = 0;
    }
    std::vector<std::vector<bool>> taken(rows, std::vector<bool>(cols, false));
    auto free_ice = [&](int r, int c) {
        return r >= 0 && c >= 0 && r < rows && c < cols && type[r][c] == 1 && !taken[r][c];
    };
    auto random_spot = [&](int *r, int *c) {
        for (int tries = 0; tries < 50; ++tries) {
            *r = static_cast<int>(rng() % rows);
            *c = static_cast<int>(rng() % cols);
            if (free_ice(*r, *c)) {
                taken[*r][*c] = true;
                return true;
            }
        }
        return false;
    };
    static const int8_t headings[][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};

    std::string d(MAP_MAGIC, MAP_MAGIC_LEN);
    d += static_cast<char>(cols);
    d += static_cast<char>(rows);
    d += static_cast<char>(16);
    d += static_cast<char>(16);
    d += '\0';
    d += '\0';
    d += static_cast<char>(0x40);   // time 8000
    d += static_cast<char>(0x1f);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            d += static_cast<char>(type[r][c]);
            d += static_cast<char>(type[r][c] == 1 ? 0 : 8);
        }
    auto put = [&](int kind, int r, int c, const int8_t *h, int status) {
        if (kind >= 0) d += static_cast<char>(kind);
        d += static_cast<char>(r);
        d += static_cast<char>(c);
        d += static_cast<char>(h[0]);
        d += static_cast<char>(h[1]);
        d += static_cast<char>(status);
    };
    int pr, pc;
    if (random_spot(&pr, &pc)) put(-1, pr, pc, headings[rng() % 4], 0);
    else d += static_cast<char>(255);

    // Features: hives, bouncers, pows, pillars, low walls and fences.
    std::vector<std::pair<int, int>> hives;
    for (int n = 2 + static_cast<int>(rng() % 8); n > 0; --n) {
        int r, c;
        if (!random_spot(&r, &c)) continue;
        static const int kinds[] = {2, 2, 4, 4, 4, 3, 0, 1, 5, 6};
        int kind = kinds[rng() % 10];
        put(kind, r, c, headings[rng() % 4], 0);
        if (kind == 2) hives.push_back({r, c});
    }
    d += static_cast<char>(255);

    // Baddies: lines of frozen cubes, then walkers of every kind, some
    // linked to hives.
    for (int lines = 2 + static_cast<int>(rng() % 6); lines > 0; --lines) {
        int r = static_cast<int>(rng() % rows), c = static_cast<int>(rng() % cols);
        const int8_t *h = headings[rng() % 4];
        for (int len = 1 + static_cast<int>(rng() % 5); len > 0 && free_ice(r, c); --len) {
            taken[r][c] = true;
            put(0, r, c, headings[1], rng() % 4 == 0 ? 2 : 1);   // frozen, some thawing
            d += static_cast<char>(255);
            d += static_cast<char>(255);
            r += h[1];
            c += h[0];
        }
    }
    for (int n = 2 + static_cast<int>(rng() % 8); n > 0; --n) {
        int r, c;
        if (!random_spot(&r, &c)) continue;
        static const int kinds[] = {1, 1, 1, 0, 2, 3, 4};
        put(kinds[rng() % 7], r, c, headings[rng() % 4], 0);
        if (!hives.empty() && rng() % 2 == 0) {
            auto h = hives[rng() % hives.size()];
            d += static_cast<char>(h.first);
            d += static_cast<char>(h.second);
        } else {
            d += static_cast<char>(255);
            d += static_cast<char>(255);
        }
    }
    d += static_cast<char>(255);

    for (int n = 1 + static_cast<int>(rng() % 8); n > 0; --n) {
        int r, c;
        if (random_spot(&r, &c)) put(static_cast<int>(rng() % 3 == 0 ? rng() % 3 : 0), r, c, headings[1], 0);
    }
    d += static_cast<char>(255);
    return d;
}

std::vector<script_step> random_script(std::mt19937 &rng, uint32_t ticks) {
    std::vector<script_step> steps;
    uint32_t total = 0;
    while (total < ticks) {
        script_step s{1 + static_cast<uint32_t>(rng() % 20), {}};
        if (rng() % 5 != 0) s.keys.push_back(static_cast<uint8_t>(SCRIPT_LEFT + rng() % 4));
        if (rng() % 3 == 0) s.keys.push_back(SCRIPT_BREATH);
        if (rng() % 6 == 0) s.keys.push_back(SCRIPT_PILLAR);
        if (rng() % 6 == 0) s.keys.push_back(SCRIPT_SPIN);
        steps.push_back(s);
        total += s.ticks;
    }
    return steps;
}

void draw_each_tick(map *m, uint32_t, void *) { draw_map(m); }

// Played maps that the reader would not take back.
unsigned played_refused = 0;

// Plays an accepted level for a while, as the campaign would: on a copy.
void exercise(map *m, std::mt19937 &rng, uint32_t ticks, const std::string &dir) {
    draw_map(m);
    map *copy = clone_map(m);
    if (copy != nullptr) {
        srand(static_cast<unsigned>(rng()));
        manager.invincibility = static_cast<uint8_t>(rng() % 2);
        manager.ignore_time = manager.invincibility;
        run_play_script(copy, random_script(rng, ticks), draw_each_tick, nullptr);
        // A played map is written in its current state and must read back.
        std::string path = dir + "/fuzz_played";
        if (write_map_to_file(copy, path.c_str(), 0) == 0) {
            map *back = construct_map_from_file(path.c_str(), 0);
            if (back == nullptr) {
                ++played_refused;
                std::fprintf(stderr, "PLAYED MAP REFUSED (case kept as %s/refused_%u)\n", dir.c_str(),
                             played_refused);
                write_file(dir + "/refused_" + std::to_string(played_refused), read_file(dir + "/fuzz_case"));
            }
            destruct_map(back);
        }
        destruct_map(copy);
    }
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 2 || (std::strcmp(argv[1], "map") != 0 && std::strcmp(argv[1], "text") != 0 &&
                      std::strcmp(argv[1], "gen") != 0 && std::strcmp(argv[1], "arena") != 0)) {
        std::fprintf(stderr, "usage: fuzz map|text|gen|arena [--sprites FILE] [--count N] [--seed N] "
                             "[--ticks N] [--keep DIR] FILE...\n");
        return 1;
    }
    bool text_mode = std::strcmp(argv[1], "text") == 0;
    bool arena_mode = std::strcmp(argv[1], "arena") == 0;
    bool gen_mode = std::strcmp(argv[1], "gen") == 0 || arena_mode;
    const char *sprites_path = "sprites7.dat";
    unsigned count = 1000, seed = 1;
    uint32_t ticks = 200;
    std::string dir = "/tmp";
    std::vector<std::string> inputs;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        bool has_value = i + 1 < argc;
        if (a == "--sprites" && has_value) sprites_path = argv[++i];
        else if (a == "--count" && has_value) count = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        else if (a == "--seed" && has_value) seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        else if (a == "--ticks" && has_value) ticks = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        else if (a == "--keep" && has_value) dir = argv[++i];
        else inputs.push_back(a);
    }

    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 1;
    set_color_depth(8);
    manager.log = std::fopen((dir + "/fuzz_log.txt").c_str(), "w");
    load_config("", &manager);
    use_sprites(load_datafile(sprites_path));
    if (manager.sprites == nullptr) {
        std::fprintf(stderr, "fuzz: cannot load sprites %s\n", sprites_path);
        return 1;
    }
    offscreen = create_bitmap(OFFSCREEN_W, OFFSCREEN_H);
    font_ingame = font;

    unsigned accepted = 0, refused = 0, round_trips = 0;
    std::string case_path = dir + "/fuzz_case";
    if (gen_mode) inputs.assign(1, arena_mode ? "arena" : "generated");
    for (const std::string &input : inputs) {
        std::string original = gen_mode ? std::string() : read_file(input);
        for (unsigned n = 0; n < count; ++n) {
            std::mt19937 rng(seed + n * 1000003u + static_cast<unsigned>(std::hash<std::string>()(input)));
            std::string data = arena_mode  ? generate_arena(rng)
                               : gen_mode  ? generate_map(rng)
                               : text_mode ? mutate_text(original, rng)
                                           : mutate_bytes(original, rng);
            write_file(case_path, data);
            map *m = nullptr;
            if (text_mode) {
                std::string error;
                m = parse_level_text(data, error);
                if (m != nullptr) {
                    // What the writer makes of an accepted level reads back.
                    std::string again = level_text(m);
                    map *back = parse_level_text(again, error);
                    if (back == nullptr || level_text(back) != again) {
                        std::fprintf(stderr, "ROUND TRIP %s case %u: %s\n", input.c_str(), n, error.c_str());
                        ++round_trips;
                    }
                    destruct_map(back);
                }
            } else {
                m = construct_map_from_file(case_path.c_str(), 0);
            }
            if (m == nullptr) {
                ++refused;
                continue;
            }
            ++accepted;
            exercise(m, rng, ticks, dir);
            destruct_map(m);
        }
        std::fprintf(stderr, "%s: done\n", input.c_str());
    }
    std::fprintf(stderr, "fuzz: %u accepted, %u refused\n", accepted, refused);
    destroy_bitmap(offscreen);
    forget_sprite_lookups();
    unload_datafile(manager.sprites);
    if (manager.log != nullptr) std::fclose(manager.log);
    return round_trips == 0 && played_refused == 0 ? 0 : 1;
}
