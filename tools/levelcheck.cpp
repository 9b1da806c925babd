// levelcheck: looks at a level's design the way a reviewer would.
//
//   levelcheck [options] SOURCE...
//
// For each level source (data/levels/level_05.txt) it prints:
//   - which bags the hero reaches by walking alone, without breath, kick or
//     pillar (baddies are left out: the live ones move and the frozen ones
//     thaw or melt away, so none of them keeps a bag out for good);
//   - every ice cube at rest, and for each of the four kicks where it would
//     go on the level as it stands (sinks, stops, shatters, leaves the map,
//     bounces, pushes or passes the kick along a chain), and whether the
//     hero can walk to the square the kick is made from (here the cubes at
//     rest are in his way);
//   - the level time against its recorded solutions, played once for each
//     seed. The solutions lie in solutions/ beside the source: level_05.keys
//     serves every seed, level_05.seed3.keys replaces it for seed 3.
// Options:
//   --sprites FILE    sprite datafile the play needs (default sprites7.dat)
//   --seeds N         play the solutions with seeds 1 to N (default 8)
//   --puzzle          require that walking alone does not collect every bag
//   --clock MIN:MAX   require MIN <= time / solution ticks <= MAX for every seed
// Every check line starts with "ok " or "FAIL "; the exit status is 0 when
// nothing failed, 1 when something did, 2 on a usage or loading error.
#include <allegro.h>
#include <unistd.h>

#include <algorithm>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <queue>
#include <sstream>
#include <string>
#include <vector>

#include "headless_game.h"
#include "base/config.h"
#include "base/list.h"
#include "base/manager.h"
#include "entities/baddie.h"
#include "entities/entity.h"
#include "entities/feature.h"
#include "entities/goodie.h"
#include "entities/player.h"
#include "play/play_script.h"
#include "world/anim.h"
#include "world/level_text.h"
#include "world/map.h"

namespace {

constexpr uint32_t CUBE_GONE_AFTER = 1501;   // ticks a placed cube lasts at rest

bool read_file(const std::string &path, std::string *out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    *out = ss.str();
    return true;
}

bool inside(const map *m, int r, int c) { return r >= 0 && c >= 0 && r < m->rows && c < m->cols; }

std::string at(int r, int c) { return std::to_string(r) + "," + std::to_string(c); }

const char *feature_name(uint32_t kind) {
    static const char *const names[] = {"pillar", "block", "hive", "pow", "bouncer", "low wall", "fence"};
    return kind < 7 ? names[kind] : "feature";
}

const char *baddie_name(uint32_t kind) {
    static const char *const names[] = {"cube", "pusher", "wanderer", "chaser", "shore walker"};
    return kind < 5 ? names[kind] : "baddie";
}

// The first feature on a tile, or none.
feature *feature_at(map *m, int r, int c) {
    if (!inside(m, r, c)) return nullptr;
    return feature_on_tile(m, static_cast<uint8_t>(r), static_cast<uint8_t>(c));
}

// A frozen or thawing baddie covering the whole tile, or none.
baddie *frozen_at(map *m, int r, int c) {
    if (!inside(m, r, c)) return nullptr;
    baddie *b = baddie_on_tile(m, static_cast<uint8_t>(r), static_cast<uint8_t>(c), m->tile_width,
                               m->tile_height);
    if (b == nullptr || (b->status != BADDIE_FROZEN && b->status != BADDIE_THAWING)) return nullptr;
    return b;
}

bool is_cube(const baddie *b) { return b != nullptr && b->kind == BADDIE_CUBE; }

// The hero may stand on ice that holds no feature but a fence.
bool walkable(map *m, int r, int c) {
    if (!inside(m, r, c) || m->tiles[r][c].type != TILE_ICE) return false;
    feature *f = feature_at(m, r, c);
    return f == nullptr || f->kind == FEATURE_FENCE;
}

// Squares the hero reaches on foot from where he starts; with `cubes_block`
// frozen baddies stand in his way as they do until they thaw.
std::vector<std::vector<bool>> walk_area(map *m, bool cubes_block) {
    std::vector<std::vector<bool>> seen(m->rows, std::vector<bool>(m->cols, false));
    if (m->player == nullptr) return seen;
    std::queue<std::pair<int, int>> todo;
    todo.push({m->player->entity->row, m->player->entity->col});
    seen[todo.front().first][todo.front().second] = true;
    static const int dr[] = {-1, 1, 0, 0}, dc[] = {0, 0, -1, 1};
    while (!todo.empty()) {
        auto [r, c] = todo.front();
        todo.pop();
        for (int k = 0; k < 4; k++) {
            int nr = r + dr[k], nc = c + dc[k];
            if (walkable(m, nr, nc) && !seen[nr][nc] && !(cubes_block && frozen_at(m, nr, nc) != nullptr)) {
                seen[nr][nc] = true;
                todo.push({nr, nc});
            }
        }
    }
    return seen;
}

// Where the cube `self`, kicked from (r, c) in heading (dx, dy), goes on the
// level as it stands: nothing else moves meanwhile.
std::string slide(map *m, baddie *self, int r, int c, int dx, int dy) {
    auto frozen_other = [&](int fr, int fc) {
        baddie *b = frozen_at(m, fr, fc);
        return b == self ? nullptr : b;
    };
    std::string notes;
    std::vector<goodie *> met;   // goodies already taken or knocked on this slide
    int steps = 0, bounces = 0;
    for (int guard = 0; guard < 4 * (m->rows + m->cols); guard++) {
        int nr = r + dy, nc = c + dx;
        if (!inside(m, nr, nc)) return notes + "leaves the map";
        feature *f = feature_at(m, nr, nc);
        if (f != nullptr && f->kind != FEATURE_LOW_WALL && f->kind != FEATURE_FENCE) {
            bool along = (f->entity->dx == 0 && dx == 0) || (f->entity->dy == 0 && dy == 0);
            if (f->kind == FEATURE_BOUNCER && along) {
                if (++bounces > 2) return notes + "bounces to and fro";
                notes += "bounces back at " + at(r, c) + ", ";
                dx = -dx, dy = -dy;
                steps = 1;
                continue;
            }
            if (steps == 0) return notes + "shatters against the " + feature_name(f->kind) + " at " + at(nr, nc);
            return notes + "stops at " + at(r, c) + " before the " + feature_name(f->kind);
        }
        baddie *b = frozen_other(nr, nc);
        if (b != nullptr && b->kind != BADDIE_CUBE) {
            notes += "shatters the frozen " + std::string(baddie_name(b->kind)) + " at " + at(nr, nc) + ", ";
        } else if (b != nullptr) {
            int er = nr, ec = nc, length = 0;
            while (is_cube(frozen_other(er, ec))) er += dy, ec += dx, length++;
            std::string chain = "the chain of " + std::to_string(length) + " at " + at(nr, nc);
            bool off = !inside(m, er, ec);
            feature *g = feature_at(m, er, ec);
            bool room = off || ((g == nullptr || g->kind >= FEATURE_LOW_WALL) && goodie_on_tile(m, er, ec) == nullptr &&
                                frozen_other(er, ec) == nullptr);
            if (steps == 0) {
                if (!room) return notes + "shatters with " + chain;
                return notes + "pushes " + chain + (off ? " off the map" : " along");
            }
            if (off) return notes + "pushes " + chain + " off the map";
            if (!room) return notes + "stops at " + at(r, c) + " against " + chain;
            return notes + "stops at " + at(r, c) + " and passes the kick to the cube at " +
                   at(er - dy, ec - dx) + ", which " + slide(m, frozen_at(m, er - dy, ec - dx), er - dy, ec - dx, dx, dy);
        }
        goodie *g = goodie_on_tile(m, static_cast<uint8_t>(nr), static_cast<uint8_t>(nc));
        if (g != nullptr && std::find(met.begin(), met.end(), g) == met.end()) met.push_back(g), notes += (g->kind == GOODIE_BAG ? "knocks the bag at " : "collects the goodie at ") + at(nr, nc) + ", ";
        r = nr, c = nc, steps++;
        if (m->tiles[r][c].type != TILE_ICE) return notes + "sinks at " + at(r, c) + " and makes ice";
    }
    return notes + "slides on";
}

struct requirements {
    bool puzzle = false;
    double clock_min = 0, clock_max = 0;   // 0: not checked
    int seeds = 8;
};

std::string solution_path(const std::string &source, int seed) {
    std::string dir = ".", base = source;
    size_t slash = source.rfind('/');
    if (slash != std::string::npos) dir = source.substr(0, slash), base = source.substr(slash + 1);
    size_t dot = base.rfind('.');
    if (dot != std::string::npos) base = base.substr(0, dot);
    std::string own = dir + "/solutions/" + base + ".seed" + std::to_string(seed) + ".keys";
    if (access(own.c_str(), R_OK) == 0) return own;
    return dir + "/solutions/" + base + ".keys";
}

// The game writes a line to standard output for every chain it resolves;
// those are kept out of the report while the solutions play.
struct quiet_stdout {
    int saved;
    quiet_stdout() {
        std::fflush(stdout);
        saved = dup(1);
        FILE *null = std::fopen("/dev/null", "w");
        if (null != nullptr) {
            dup2(fileno(null), 1);
            std::fclose(null);
        }
    }
    ~quiet_stdout() {
        std::fflush(stdout);
        if (saved >= 0) {
            dup2(saved, 1);
            close(saved);
        }
    }
};

// Checks one level; returns the number of failed checks, or -1 when the
// level cannot be read.
int check_level(const std::string &path, const requirements &req) {
    std::string text, error;
    if (!read_file(path, &text)) {
        std::fprintf(stderr, "levelcheck: cannot read %s\n", path.c_str());
        return -1;
    }
    map *m = parse_level_text(text, error);
    if (m == nullptr) {
        std::fprintf(stderr, "levelcheck: %s: %s\n", path.c_str(), error.c_str());
        return -1;
    }
    int failed = 0;
    std::printf("level %s \"%s\": %ux%u, time %u\n", path.c_str(), m->text_1 ? m->text_1 : "", m->cols,
                m->rows, m->time);
    if (m->text_2 != nullptr) std::printf("  hint \"%s\"\n", m->text_2);

    // Walking alone.
    auto area = walk_area(m, false), now = walk_area(m, true);
    int bags = 0, reached = 0;
    std::string unreached;
    for (list_node *i = get_iterator(m->goodies); i; i = next_iterator(i)) {
        goodie *g = static_cast<goodie *>(i->data);
        if (g->kind != GOODIE_BAG) continue;
        bags++;
        int r = g->entity->row, c = g->entity->col;
        if (inside(m, r, c) && area[r][c]) reached++;
        else unreached += " " + at(r, c);
    }
    bool walk_clears = m->player != nullptr && reached == bags;
    std::printf("  walking alone reaches %d of %d bags%s%s\n", reached, bags,
                unreached.empty() ? "" : "; out of reach:", unreached.c_str());
    if (req.puzzle) {
        std::printf("%s walking alone %s\n", walk_clears ? "FAIL" : "ok",
                    walk_clears ? "clears the level" : "does not clear the level");
        failed += walk_clears;
    }

    // Cubes at rest and where each kick sends them.
    static const int hx[] = {0, 0, -1, 1}, hy[] = {-1, 1, 0, 0};
    static const char *const dir_names[] = {"up", "down", "left", "right"};
    int cubes = 0;
    for (list_node *i = get_iterator(m->baddies); i; i = next_iterator(i)) {
        baddie *b = static_cast<baddie *>(i->data);
        int r = b->entity->row, c = b->entity->col;
        if (!is_cube(b) || frozen_at(m, r, c) != b) continue;
        cubes++;
        std::printf("  cube at %s:\n", at(r, c).c_str());
        for (int k = 0; k < 4; k++) {
            int fr = r - hy[k], fc = c - hx[k];
            const char *footing = !walkable(m, fr, fc) ? "no footing"
                                  : now[fr][fc]       ? "footing on foot"
                                                      : "footing out of reach on foot";
            std::printf("    kick %-5s (%s at %s): %s\n", dir_names[k], footing, at(fr, fc).c_str(),
                        slide(m, b, r, c, hx[k], hy[k]).c_str());
        }
    }
    if (cubes > 0 && m->time > CUBE_GONE_AFTER)
        std::printf("  placed cubes crack at 750 ticks and melt away at %u; breath on one starts it afresh\n",
                    CUBE_GONE_AFTER);

    // The recorded solutions, one play per seed.
    uint16_t time = m->time;
    destruct_map(m);
    for (int seed = 1; seed <= req.seeds; seed++) {
        std::string script_path = solution_path(path, seed), script;
        std::vector<script_step> steps;
        if (!read_file(script_path, &script)) {
            std::printf("FAIL seed %d: no solution at %s\n", seed, script_path.c_str());
            failed++;
            continue;
        }
        if (!parse_play_script(script, &steps, &error)) {
            std::printf("FAIL seed %d: %s: %s\n", seed, script_path.c_str(), error.c_str());
            failed++;
            continue;
        }
        map *played = parse_level_text(text, error);
        script_run run;
        {
            quiet_stdout quiet;
            srand(static_cast<unsigned>(seed));
            run = run_play_script(played, steps);
        }
        destruct_map(played);
        const char *name = script_path.c_str() + script_path.rfind('/') + 1;
        if (run.result != 2) {
            std::printf("FAIL seed %d: %s ends with result %u after %u ticks\n", seed, name, run.result, run.ticks);
            failed++;
            continue;
        }
        double ratio = static_cast<double>(time) / run.ticks;
        bool in_range = req.clock_max == 0 || (ratio >= req.clock_min && ratio <= req.clock_max);
        std::printf("%s seed %d: %s clears it in %u ticks; time %.2f times that\n", in_range ? "ok" : "FAIL", seed,
                    name, run.ticks, ratio);
        failed += !in_range;
    }
    return failed;
}

int usage() {
    std::fprintf(stderr, "usage: levelcheck [--sprites FILE] [--seeds N] [--puzzle] [--clock MIN:MAX] SOURCE...\n");
    return 2;
}

}  // namespace

int main(int argc, char **argv) {
    const char *sprites_path = "sprites7.dat";
    requirements req;
    std::vector<std::string> sources;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        if (a == "--sprites" && i + 1 < argc) {
            sprites_path = argv[++i];
        } else if (a == "--seeds" && i + 1 < argc) {
            req.seeds = std::atoi(argv[++i]);
            if (req.seeds < 1) return usage();
        } else if (a == "--puzzle") {
            req.puzzle = true;
        } else if (a == "--clock" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%lf:%lf", &req.clock_min, &req.clock_max) != 2 ||
                req.clock_min <= 0 || req.clock_max < req.clock_min)
                return usage();
        } else if (a.size() > 1 && a[0] == '-') {
            return usage();
        } else {
            sources.push_back(a);
        }
    }
    if (sources.empty()) return usage();

    // The settings a fresh game has.
    if (!start_headless_game("levelcheck", nullptr, sprites_path)) return 2;
    int status = 0;
    for (const std::string &s : sources) {
        int failed = check_level(s, req);
        if (failed < 0) status = 2;
        else if (failed > 0 && status == 0) status = 1;
    }
    forget_sprite_lookups();
    unload_datafile(manager.sprites);
    manager.sprites = nullptr;
    return status;
}
