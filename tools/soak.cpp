// soak: plays levels for a long time with random held keys, to shake out
// crashes, hangs and broken states. Best built with the sanitizers on.
//
//   soak [options]
//     --maps FILE      level datafile (default maps.dat)
//     --sprites FILE   sprite datafile (default sprites7.dat)
//     --levels A-B     levels to play (default 0-16)
//     --seeds N        seeds per level (default 10), from --first-seed (default 1)
//     --ticks N        ticks per level and seed (default 5000)
//     --cheats MODE    off, on (no time limit, invincible hero) or both (default both)
//     --dump FILE      write the key script of the last run to FILE, for playlevel
//     --break N        damage the sprite datafile in N random places for every
//                      run (hidden objects, lost or absurd NTIC, NFRA and NPLA,
//                      frames cut off), as a broken or outdated datafile would be
//     --config FILE    settings file (default: the built-in settings)
//     --log FILE       the game's log lines (default: none)
//
// Every run starts from a fresh copy of the level, like an attempt of the
// campaign, and a new copy is made whenever an attempt ends. Each tick the
// world is checked (see check_world) and drawn. A problem is printed with
// the level, seed and tick, and the exit status is 1. The cube chain traces
// of the game go to standard output; the soak's own lines go to standard
// error.
#include <allegro.h>

#include <csignal>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "base/config.h"
#include "base/list.h"
#include "base/manager.h"
#include "sim/baddie.h"
#include "sim/entity.h"
#include "sim/feature.h"
#include "sim/goodie.h"
#include "sim/player.h"
#include "sim/projectile.h"
#include "play/play.h"
#include "play/play_script.h"
#include "video/draw.h"
#include "video/video.h"
#include "sim/anim.h"
#include "sim/map.h"
#include "world/map_file.h"
#include "world/sprite_tables.h"

namespace {

// Where the soak is, for the hang report from the alarm.
volatile int current_level = -1;
volatile unsigned current_seed = 0;
volatile uint32_t current_tick = 0;
// Seconds one tick may take before the soak calls it a hang.
constexpr unsigned TICK_LIMIT_SECONDS = 20;
// Ticks the hero's dying or map-cleared animation may take at most.
constexpr uint32_t ENDING_LIMIT = 2000;

void on_alarm(int) {
    char line[128];
    int n = std::snprintf(line, sizeof line, "HANG level %d seed %u tick %u\n", current_level,
                          current_seed, static_cast<unsigned>(current_tick));
    if (n > 0) (void)!write(2, line, static_cast<size_t>(n));
    _exit(2);
}

// A random key script: short taps mixed with long holds, arrows mostly
// one at a time, the powers often.
std::vector<script_step> random_script(std::mt19937 &rng, uint32_t ticks) {
    std::vector<script_step> steps;
    std::uniform_int_distribution<int> percent(0, 99);
    uint32_t total = 0;
    while (total < ticks) {
        int kind = percent(rng);
        uint32_t length = kind < 60 ? 1 + rng() % 8 : kind < 92 ? 9 + rng() % 52 : 61 + rng() % 400;
        script_step step{length, {}};
        int arrows = percent(rng);
        int count = arrows < 20 ? 0 : arrows < 85 ? 1 : 2;
        for (int i = 0; i < count; ++i)
            step.keys.push_back(static_cast<uint8_t>(SCRIPT_LEFT + rng() % 4));
        if (percent(rng) < 20) step.keys.push_back(SCRIPT_SPIN);
        if (percent(rng) < 35) step.keys.push_back(SCRIPT_BREATH);
        if (percent(rng) < 15) step.keys.push_back(SCRIPT_PILLAR);
        if (percent(rng) < 1) step.keys.push_back(SCRIPT_ESC);
        // Shuffle so that the powers are not always pressed last.
        for (size_t i = step.keys.size(); i > 1; --i) std::swap(step.keys[i - 1], step.keys[rng() % i]);
        steps.push_back(step);
        total += length;
    }
    return steps;
}

struct soak_state {
    int level;
    unsigned seed;
    uint32_t ticks_before;   // ticks of the earlier attempts of this run
    int problems;
    uint32_t ending_ticks;   // ticks the hero has spent dying or clearing

};

int count(list *l) {
    int n = 0;
    for (list_node *i = get_iterator(l); i != nullptr; i = next_iterator(i)) ++n;
    return n;
}

// One entity's sanity: a heading of single steps along one axis, and a
// grid position that agrees with its pixel position.
const char *entity_problem(const entity *e, const map *m) {
    if (e->dx < -1 || e->dx > 1 || e->dy < -1 || e->dy > 1 || (e->dx != 0 && e->dy != 0))
        return "heading";
    if (e->x_offset >= m->tile_width || e->y_offset >= m->tile_height) return "offset";
    int col = e->x >= 0 ? e->x / m->tile_width : -1;
    int row = e->y >= 0 ? e->y / m->tile_height - 1 : -2;
    // Just off the left or top edge the grid position can still read 0.
    if (e->x >= 0 && static_cast<uint8_t>(col) != e->col) return "column";
    if (e->y >= m->tile_height && static_cast<uint8_t>(row) != e->row) return "row";
    return nullptr;
}

void report(soak_state *s, uint32_t tick, const char *what, const char *detail) {
    std::fprintf(stderr, "PROBLEM level %d seed %u tick %u: %s %s\n", s->level, s->seed,
                 s->ticks_before + tick, what, detail);
    ++s->problems;
}

// Checked after every tick: what a sound world looks like.
void check_world(map *m, uint32_t tick, void *context) {
    soak_state *s = static_cast<soak_state *>(context);
    current_tick = s->ticks_before + tick;
    alarm(TICK_LIMIT_SECONDS);
    if (s->problems > 20) return;   // one fault is enough to look at

    char detail[96];
    if (m->player != nullptr) {
        if (const char *p = entity_problem(m->player->entity, m)) report(s, tick, "hero", p);
        // The hero's end must come: a dying or clearing animation that never
        // finishes holds the game where even Escape is ignored.
        uint32_t status = m->player->status;
        if (status == PLAYER_DYING || status == PLAYER_CLEARED) {
            if (++s->ending_ticks == ENDING_LIMIT) report(s, tick, "hero", "never reaches his end");
        } else {
            s->ending_ticks = 0;
        }
        if (m->player->breaths > m->player->max_breaths) {
            std::snprintf(detail, sizeof detail, "%u of %u", m->player->breaths,
                          m->player->max_breaths);
            report(s, tick, "hero breaths in flight", detail);
        }
    }
    for (list_node *i = get_iterator(m->baddies); i != nullptr; i = next_iterator(i)) {
        baddie *b = static_cast<baddie *>(i->data);
        if (const char *p = entity_problem(b->entity, m)) {
            std::snprintf(detail, sizeof detail, "%s (kind %u status %u at %u,%u +%u,%u)", p,
                          b->kind, b->status, b->entity->row, b->entity->col,
                          b->entity->x_offset, b->entity->y_offset);
            report(s, tick, "baddie", detail);
        }
        if (b->status > BADDIE_GONE) report(s, tick, "baddie", "unknown status");
        if (b->hive != nullptr) {
            bool found = false;
            for (list_node *f = get_iterator(m->features); f != nullptr; f = next_iterator(f))
                found = found || f->data == b->hive;
            if (!found) report(s, tick, "baddie", "linked to a hive that is not on the map");
        }
    }
    for (list_node *i = get_iterator(m->features); i != nullptr; i = next_iterator(i)) {
        feature *f = static_cast<feature *>(i->data);
        if (const char *p = entity_problem(f->entity, m)) report(s, tick, "feature", p);
        if (f->baddie_types != nullptr && count(f->baddie_types) > 100)
            report(s, tick, "hive", "queue grows without end");
    }
    for (list_node *i = get_iterator(m->goodies); i != nullptr; i = next_iterator(i)) {
        goodie *g = static_cast<goodie *>(i->data);
        if (const char *p = entity_problem(g->entity, m)) report(s, tick, "goodie", p);
    }
    for (list_node *i = get_iterator(m->projectiles); i != nullptr; i = next_iterator(i)) {
        projectile *p = static_cast<projectile *>(i->data);
        if (const char *q = entity_problem(p->entity, m)) report(s, tick, "projectile", q);
    }
    if (count(m->baddies) > 500 || count(m->points) > 500 || count(m->projectiles) > 500)
        report(s, tick, "actors", "more than 500 of one sort");

    // Drawing must cope with wherever the actors are.
    draw_map(m);
}

// Steps from tick `from` on: what is left of the script after an attempt
// that ended early.
std::vector<script_step> rest_of(const std::vector<script_step> &steps, uint32_t from) {
    std::vector<script_step> rest;
    uint32_t at = 0;
    for (const script_step &s : steps) {
        if (at + s.ticks > from) {
            script_step part = s;
            if (at < from) part.ticks -= from - at;
            rest.push_back(part);
        }
        at += s.ticks;
    }
    return rest;
}

void write_script(const char *path, const std::vector<script_step> &steps) {
    static const char *const names[] = {"left", "right", "up", "down", "spin", "breath", "pillar", "esc"};
    FILE *f = std::fopen(path, "w");
    if (f == nullptr) return;
    for (const script_step &s : steps) {
        std::fprintf(f, "%u", s.ticks);
        if (s.keys.empty()) std::fprintf(f, " none");
        for (uint8_t k : s.keys) std::fprintf(f, " %s", names[k]);
        std::fprintf(f, "\n");
    }
    std::fclose(f);
}


// ---- a damaged sprite datafile ----

// Every object of the datafile tree, for picking damage sites.
void collect_objects(DATAFILE *dat, std::vector<DATAFILE *> *out) {
    for (DATAFILE *o = dat; o->type != DAT_END; ++o) {
        out->push_back(o);
        if (o->type == DAT_FILE) collect_objects(static_cast<DATAFILE *>(o->dat), out);
    }
}

DATAFILE_PROPERTY *find_prop(DATAFILE *o, int id) {
    for (DATAFILE_PROPERTY *p = o->prop; p != nullptr && p->type != DAT_END; ++p)
        if (p->type == id) return p;
    return nullptr;
}

// Objects whose list end was moved forward; put back before unloading, so
// that every object is freed.
std::vector<std::pair<DATAFILE *, int>> cut_ends;

// One random damage. Properties are changed in place or hidden under
// another id; names are hidden the same way; a list of frames (or the top
// level) is cut short.
void damage_once(std::mt19937 &rng) {
    std::vector<DATAFILE *> objects;
    collect_objects(manager.sprites, &objects);
    if (objects.empty()) return;
    DATAFILE *o = objects[rng() % objects.size()];
    static const int ids[] = {DAT_ID('N', 'T', 'I', 'C'), DAT_ID('N', 'F', 'R', 'A'),
                              DAT_ID('N', 'P', 'L', 'A'), DAT_NAME};
    switch (rng() % 5) {
    case 0:
    case 1: {
        DATAFILE_PROPERTY *p = find_prop(o, ids[rng() % 4]);
        if (p == nullptr) return;
        p->type = DAT_ID('g', 'o', 'n', 'e');   // the property is missing
        break;
    }
    case 2: {
        DATAFILE_PROPERTY *p = find_prop(o, ids[rng() % 3]);
        if (p == nullptr || p->dat == nullptr || p->dat[0] == 0) return;
        // Zero, a large number of the same length, or text without digits.
        size_t len = std::strlen(p->dat);
        char fill = "09x"[rng() % 3];
        if (fill == '0') p->dat[1 < len ? 1 : 0] = 0, p->dat[0] = '0';
        else std::memset(p->dat, fill, len);
        break;
    }
    default: {
        if (o->type != DAT_FILE) return;
        DATAFILE *inside = static_cast<DATAFILE *>(o->dat);
        int n = 0;
        while (inside[n].type != DAT_END) ++n;
        if (n == 0) return;
        int at = static_cast<int>(rng() % static_cast<unsigned>(n));
        cut_ends.push_back({&inside[at], inside[at].type});
        inside[at].type = DAT_END;
        break;
    }
    }
}

void restore_cut_ends() {
    for (auto i = cut_ends.rbegin(); i != cut_ends.rend(); ++i) i->first->type = i->second;
    cut_ends.clear();
}

bool load_sprites(const char *path, unsigned damages, unsigned seed) {
    manager.sprites = load_datafile(path);
    if (manager.sprites == nullptr) return false;
    std::mt19937 rng(seed);
    for (unsigned i = 0; i < damages; ++i) damage_once(rng);
    use_sprites(manager.sprites);   // read as damaged
    return true;
}

void unload_sprites() {
    forget_sprite_lookups();
    restore_cut_ends();
    unload_datafile(manager.sprites);
    manager.sprites = nullptr;
}

struct run_totals {
    unsigned long ticks = 0;
    unsigned long attempts = 0;
    unsigned long results[5] = {0, 0, 0, 0, 0};
};

// Plays one level with one seed for `ticks` ticks; returns the problems found.
int soak_level(map *level, int number, unsigned seed, uint32_t ticks, const char *dump,
               run_totals *totals) {
    std::mt19937 rng(seed * 7919u + static_cast<unsigned>(number));
    std::vector<script_step> script = random_script(rng, ticks);
    if (dump != nullptr) write_script(dump, script);
    srand(seed);
    current_level = number;
    current_seed = seed;

    soak_state s{number, seed, 0, 0, 0};
    map *m = nullptr;
    while (s.ticks_before < ticks && s.problems == 0) {
        if (m == nullptr) {
            m = clone_map(level);
            if (m == nullptr) {
                report(&s, 0, "level", "could not be copied");
                break;
            }
            ++totals->attempts;
        }
        script_run run = run_play_script(m, rest_of(script, s.ticks_before), check_world, &s);
        s.ticks_before += run.ticks;
        totals->ticks += run.ticks;
        totals->results[run.result < 5 ? run.result : 0]++;
        if (run.ticks == 0) break;
        // A pause goes on with the same map, as after the pause menu; any
        // other end starts a fresh attempt.
        if (run.result != PLAY_PAUSED) {
            destruct_map(m);
            m = nullptr;
            s.ending_ticks = 0;
        }
    }
    destruct_map(m);
    return s.problems;
}

bool parse_range(const char *text, int *first, int *last) {
    char *end = nullptr;
    *first = static_cast<int>(std::strtol(text, &end, 10));
    if (end == text) return false;
    *last = *first;
    if (*end == '-') *last = static_cast<int>(std::strtol(end + 1, &end, 10));
    return *end == '\0' && *first >= 0 && *last >= *first;
}

}  // namespace

int main(int argc, char **argv) {
    const char *maps_path = "maps.dat";
    const char *sprites_path = "sprites7.dat";
    const char *dump = nullptr;
    int first_level = 0, last_level = 16;
    unsigned seeds = 10, first_seed = 1;
    uint32_t ticks = 5000;
    const char *cheats = "both";
    const char *config_path = nullptr;
    unsigned damages = 0;
    const char *log_path = nullptr;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool has_value = i + 1 < argc;
        if (a == "--maps" && has_value) maps_path = argv[++i];
        else if (a == "--sprites" && has_value) sprites_path = argv[++i];
        else if (a == "--dump" && has_value) dump = argv[++i];
        else if (a == "--levels" && has_value) {
            if (!parse_range(argv[++i], &first_level, &last_level)) {
                std::fprintf(stderr, "soak: bad level range %s\n", argv[i]);
                return 1;
            }
        } else if (a == "--seeds" && has_value) seeds = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        else if (a == "--first-seed" && has_value) first_seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        else if (a == "--ticks" && has_value) ticks = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        else if (a == "--cheats" && has_value) cheats = argv[++i];
        else if (a == "--config" && has_value) config_path = argv[++i];
        else if (a == "--log" && has_value) log_path = argv[++i];
        else if (a == "--break" && has_value) damages = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        else {
            std::fprintf(stderr, "usage: soak [--maps FILE] [--sprites FILE] [--levels A-B] [--seeds N] "
                                 "[--first-seed S] [--ticks N] [--cheats off|on|both] [--dump FILE] "
                                 "[--break N] [--config FILE] [--log FILE]\n");
            return 1;
        }
    }

    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        std::fprintf(stderr, "soak: cannot start Allegro\n");
        return 1;
    }
    set_color_depth(8);
    std::signal(SIGALRM, on_alarm);
    manager.log = log_path != nullptr ? std::fopen(log_path, "w") : nullptr;
    // Without a settings file every setting takes its default.
    load_config(config_path != nullptr ? config_path : "", &manager);
    offscreen = create_bitmap(OFFSCREEN_W, OFFSCREEN_H);
    font_ingame = font;

    std::vector<int> modes;
    if (std::strcmp(cheats, "off") == 0 || std::strcmp(cheats, "both") == 0) modes.push_back(0);
    if (std::strcmp(cheats, "on") == 0 || std::strcmp(cheats, "both") == 0) modes.push_back(1);

    run_totals totals;
    int problems = 0;
    for (int level = first_level; level <= last_level; ++level) {
        char name[512];
        std::snprintf(name, sizeof name, "%s#%d", maps_path, level);
        for (int mode : modes) {
            manager.ignore_time = static_cast<uint8_t>(mode);
            manager.invincibility = static_cast<uint8_t>(mode);
            for (unsigned seed = first_seed; seed < first_seed + seeds; ++seed) {
                // As in the game, the level is read with the sprites in place.
                if (!load_sprites(sprites_path, damages, seed * 31u + static_cast<unsigned>(level))) {
                    std::fprintf(stderr, "soak: cannot load sprites %s\n", sprites_path);
                    return 1;
                }
                map *template_map = construct_map_from_file(name, 0);
                if (template_map == nullptr) {
                    std::fprintf(stderr, "soak: cannot read level %s\n", name);
                    unload_sprites();
                    return 1;
                }
                problems += soak_level(template_map, level, seed, ticks, dump, &totals);
                destruct_map(template_map);
                unload_sprites();
            }
        }
        std::fprintf(stderr, "level %d done\n", level);
    }
    alarm(0);

    std::fprintf(stderr,
                 "soak: %lu ticks in %lu attempts; ended paused %lu, cleared %lu, out of time %lu, "
                 "killed %lu, script out %lu; %d problems\n",
                 totals.ticks, totals.attempts, totals.results[1], totals.results[2],
                 totals.results[3], totals.results[4], totals.results[0], problems);
    destroy_bitmap(offscreen);
    offscreen = nullptr;
    if (manager.log != nullptr) std::fclose(manager.log);
    return problems == 0 ? 0 : 1;
}
