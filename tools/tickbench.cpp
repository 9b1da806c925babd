// tickbench: what a logic tick costs. Replays every level's recorded
// solution in-process, without drawing, several times each, and prints the
// best time per tick of every level, then the worst level, all levels
// together, how many times faster than real time the replays run, and the
// peak memory of the process.
//
//   tickbench [--sprites FILE] [--runs N] [--config FILE] LEVELS_DIR
//   tickbench [--sprites FILE] --crowd ACTORS [--grid SIDE] [--ticks N]
//
// LEVELS_DIR holds the level sources level_NN.txt and their key scripts in
// solutions/level_NN.keys (data/levels of the repository). Every replay is
// seeded with 1, as playlevel does, and each level line also gives the
// result, ticks, score and lives, so two builds can be compared for
// identical outcomes. Run it from build/run (beside sprites7.dat); on a
// shared machine, raise --runs: the best run of each level is the one
// least disturbed by other work.
#include <allegro.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "headless_game.h"
#include "base/config.h"
#include "base/manager.h"
#include "sim/baddie.h"
#include "sim/baddie_kinds.h"
#include "sim/feature.h"
#include "sim/goodie.h"
#include "sim/player.h"
#include "play/play_script.h"
#include "sim/anim.h"
#include "sim/map_anim.h"
#include "world/level_text.h"
#include "world/rules_setup.h"
#include "sim/map.h"
#include "sim/map_tiles.h"
#include "sim/map_logic.h"

namespace {

struct level_case {
    std::string name;
    map *level = nullptr;               // the untouched template
    std::vector<script_step> steps;
};

bool read_text(const std::string &path, std::string *text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream buffer;
    buffer << in.rdbuf();
    *text = buffer.str();
    return true;
}

void usage() {
    std::fprintf(stderr,
                 "usage: tickbench [--sprites FILE] [--runs N] [--config FILE] LEVELS_DIR\n"
                 "       tickbench [--sprites FILE] --crowd ACTORS [--grid SIDE] [--ticks N]\n");
}

// The crowded level: a SIDE by SIDE floe with water round the edge, the
// hero in a corner, and ACTORS actors spread over it, most of them walking
// baddies of every kind, with hives, pillars, bags and bonuses between. It
// runs the map logic and the animations for N ticks, as play does, and
// prints the mean and the slowest tick; exit status 3 when the mean is over
// a frame's time.
int run_crowd(int actors, int side, int ticks, int report_fd) {
    map *m = construct_empty_map("crowd", nullptr, static_cast<uint8_t>(side), static_cast<uint8_t>(side), 16, 16);
    if (m == nullptr) return 1;
    for (int r = 0; r < side; r++)
        for (int c = 0; c < side; c++)
            setup_tile(&m->tiles[r][c], r == 0 || c == 0 || r == side - 1 || c == side - 1 ? 0 : 1, 0);
    construct_player(1, 1, 1, 0, 0, m);
    int placed = 1;
    for (int i = 0; placed < actors && i < (side - 2) * (side - 2); i++) {
        uint8_t r = static_cast<uint8_t>(1 + i / (side - 2)), c = static_cast<uint8_t>(1 + i % (side - 2));
        if (r <= 2 && c <= 2) continue;
        int8_t dx = i % 2 ? 1 : 0, dy = i % 2 ? 0 : 1;
        switch (i % 16) {
        case 3: construct_feature(FEATURE_PILLAR, r, c, 0, 1, FEATURE_IDLE, m); break;
        case 7: construct_goodie(GOODIE_BAG, r, c, 0, 1, GOODIE_RESTING, m); break;
        case 11: construct_goodie(GOODIE_BONUS, r, c, 0, 1, GOODIE_RESTING, m); break;
        case 15: construct_feature(FEATURE_HIVE, r, c, 0, 1, FEATURE_IDLE, m); break;
        default:
            // Every kind but the cube baddie, in turn.
            construct_baddie(1 + static_cast<uint32_t>(i) % (baddie_kind_count() - 1), r, c, dx, dy,
                             BADDIE_WALKING, nullptr, m);
            break;
        }
        placed++;
    }
    manager.ignore_time = 1;
    rules_from_manager();
    srand(1);
    using clock = std::chrono::steady_clock;
    double total = 0, slowest = 0;
    for (int t = 0; t < ticks; t++) {
        clock::time_point start = clock::now();
        do_map_logic(m);
        animate_map(m);
        double us = std::chrono::duration<double>(clock::now() - start).count() * 1e6;
        total += us;
        slowest = std::max(slowest, us);
    }
    double budget = 1e6 / (manager.fps > 0 ? manager.fps : 40);
    std::fflush(stdout);
    dprintf(report_fd, "crowd %d actors on %d x %d: mean %.0f us/tick, slowest %.0f us/tick, frame budget %.0f us\n",
            placed, side, side, total / ticks, slowest, budget);
    destruct_map(m);
    // The mean decides: on a shared machine a single tick can be held up by
    // other work.
    return total / ticks <= budget ? 0 : 3;
}

}  // namespace

int main(int argc, char **argv) {
    const char *sprites_path = "sprites7.dat";
    const char *config_path = nullptr;
    long runs = 20;
    const char *levels_dir = nullptr;
    long crowd = 0, side = 255, ticks = 400;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--sprites" && i + 1 < argc) sprites_path = argv[++i];
        else if (a == "--crowd" && i + 1 < argc) crowd = std::strtol(argv[++i], nullptr, 10);
        else if (a == "--grid" && i + 1 < argc) side = std::strtol(argv[++i], nullptr, 10);
        else if (a == "--ticks" && i + 1 < argc) ticks = std::strtol(argv[++i], nullptr, 10);
        else if (a == "--config" && i + 1 < argc) config_path = argv[++i];
        else if (a == "--runs" && i + 1 < argc) runs = std::strtol(argv[++i], nullptr, 10);
        else if (a[0] != '-' && levels_dir == nullptr) levels_dir = argv[i];
        else { usage(); return 1; }
    }
    if (crowd > 0) {
        if (side < 4 || side > 255 || ticks < 1) {
            usage();
            return 1;
        }
        if (!start_headless_game("tickbench", config_path, sprites_path)) return 1;
        // The chain lines a tick prints are not what is measured.
        int real_stdout = dup(STDOUT_FILENO), null_out = open("/dev/null", O_WRONLY);
        if (real_stdout < 0 || null_out < 0) return 1;
        std::fflush(stdout);
        dup2(null_out, STDOUT_FILENO);
        int out = run_crowd(static_cast<int>(crowd), static_cast<int>(side), static_cast<int>(ticks), real_stdout);
        return out;
    }
    if (levels_dir == nullptr || runs < 1) {
        usage();
        return 1;
    }

    if (!start_headless_game("tickbench", config_path, sprites_path)) return 1;

    // Every level source that has a solution beside it, in name order.
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto &entry : std::filesystem::directory_iterator(levels_dir, ec)) {
        std::string file = entry.path().filename().string();
        if (file.rfind("level_", 0) == 0 && entry.path().extension() == ".txt")
            names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    std::vector<level_case> cases;
    for (const std::string &name : names) {
        std::string keys_path = std::string(levels_dir) + "/solutions/" + name + ".keys";
        std::string level_text, keys_text, error;
        if (!read_text(keys_path, &keys_text)) continue;
        level_case c;
        c.name = name;
        if (!read_text(std::string(levels_dir) + "/" + name + ".txt", &level_text) ||
            (c.level = parse_level_text(level_text, error)) == nullptr) {
            std::fprintf(stderr, "tickbench: %s: %s\n", name.c_str(), error.c_str());
            return 1;
        }
        if (!parse_play_script(keys_text, &c.steps, &error)) {
            std::fprintf(stderr, "tickbench: %s: %s\n", keys_path.c_str(), error.c_str());
            return 1;
        }
        cases.push_back(std::move(c));
    }
    if (cases.empty()) {
        std::fprintf(stderr, "tickbench: no level with a solution in %s\n", levels_dir);
        return 1;
    }

    // The chain-resolution lines a tick prints go to /dev/null while the
    // replays run (they are still formatted and written, as in the game);
    // the figures go to the real standard output between levels.
    int real_stdout = dup(STDOUT_FILENO);
    int null_out = open("/dev/null", O_WRONLY);
    if (real_stdout < 0 || null_out < 0) {
        std::fprintf(stderr, "tickbench: cannot redirect standard output\n");
        return 1;
    }

    using clock = std::chrono::steady_clock;
    double worst = 0, all_seconds = 0;
    unsigned long all_ticks = 0;
    for (level_case &c : cases) {
        double best = 0;
        script_run run{};
        uint32_t score = 0;
        unsigned lives = 0;
        std::fflush(stdout);
        dup2(null_out, STDOUT_FILENO);
        for (long r = 0; r < runs; ++r) {
            map *m = clone_map(c.level);
            if (m == nullptr) {
                dup2(real_stdout, STDOUT_FILENO);
                std::fprintf(stderr, "tickbench: %s: cannot copy the level\n", c.name.c_str());
                return 1;
            }
            srand(1);
            clock::time_point start = clock::now();
            run = run_play_script(m, c.steps);
            double seconds = std::chrono::duration<double>(clock::now() - start).count();
            if (r == 0 || seconds < best) best = seconds;
            score = m->player ? m->player->score : 0;
            lives = m->player ? m->player->lives : 0;
            destruct_map(m);
        }
        std::fflush(stdout);
        dup2(real_stdout, STDOUT_FILENO);
        double per_tick = run.ticks ? best * 1e6 / run.ticks : 0;
        worst = std::max(worst, per_tick);
        all_seconds += best;
        all_ticks += run.ticks;
        std::printf("%s: result %u ticks %u score %u lives %u: %.2f us/tick\n", c.name.c_str(),
                    run.result, run.ticks, score, lives, per_tick);
    }

    double all = all_ticks ? all_seconds * 1e6 / static_cast<double>(all_ticks) : 0;
    double fps = manager.fps > 0 ? manager.fps : 40;
    double speed = all_seconds > 0 ? (static_cast<double>(all_ticks) / fps) / all_seconds : 0;
    std::printf("worst %.2f us/tick\n", worst);
    std::printf("all %.2f us/tick\n", all);
    std::printf("replay %.0fx real time\n", speed);
    struct rusage usage_now {};
    getrusage(RUSAGE_SELF, &usage_now);
    std::printf("peak memory %ld kB (best of %ld runs per level)\n", usage_now.ru_maxrss, runs);

    for (level_case &c : cases) destruct_map(c.level);
    forget_sprite_lookups();
    unload_datafile(manager.sprites);
    manager.sprites = nullptr;
    return 0;
}
