// Every tick of three recorded games, traced in full and compared with the
// traces recorded from the game: the position, status, counters and shown
// picture of every actor and tile after each tick (kept as one line a tick
// with a hash of the full state). Any change to the rules, the timings or
// the animation shows up here as the first tick that differs, with the
// full state at that tick. The levels and key scripts are this test's own copies (in
// tests/data/traces), so new or changed shipped levels leave it alone; the
// pictures and timings are the built sprites7.dat.
//
// After a deliberate change of behaviour (or of the sprite timings), record
// the traces again with
//     TUNDEL_RECORD_TRACES=1 ./tests/test_tick_trace
// from the build folder, and look at the difference before committing it.
#include <gtest/gtest.h>

#include <allegro.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/config.h"
#include "base/list.h"
#include "base/manager.h"
#include "sim/baddie.h"
#include "sim/entity.h"
#include "sim/feature.h"
#include "sim/floating_text.h"
#include "sim/goodie.h"
#include "sim/player.h"
#include "sim/projectile.h"
#include "play/play_script.h"
#include "sim/anim.h"
#include "world/level_text.h"
#include "sim/map.h"
#include "world/sprite_tables.h"

namespace {

std::string traces_dir() { return std::string(TUNDEL_SOURCE_DIR) + "/tests/data/traces"; }

std::string run_dir() {
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return "run";
    std::string path(exe, static_cast<size_t>(n));
    path = path.substr(0, path.rfind('/'));   // .../tests
    return path.substr(0, path.rfind('/')) + "/run";
}

bool read_file(const std::string &path, std::string *text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    *text = ss.str();
    return true;
}

// Every bitmap of the sprite datafile by its path of object names, so a
// trace names the picture shown rather than an address.
void name_bitmaps(DATAFILE *dat, const std::string &prefix,
                  std::unordered_map<const void *, std::string> *names) {
    for (int i = 0; dat[i].type != DAT_END; i++) {
        const char *name = get_datafile_property(&dat[i], DAT_NAME);
        std::string path = prefix + (name && name[0] ? name : "#" + std::to_string(i));
        if (dat[i].type == DAT_FILE) name_bitmaps(static_cast<DATAFILE *>(dat[i].dat), path + "/", names);
        else if (dat[i].type == DAT_BITMAP) (*names)[static_cast<const BITMAP *>(dat[i].dat)] = path;
    }
}

struct tracer {
    std::unordered_map<const void *, std::string> pictures;
    std::string out;                  // the trace: one line a tick
    std::vector<std::string> states;  // the full state after each tick

    std::string picture(const void *b) const {
        if (b == nullptr) return "none";
        auto found = pictures.find(b);
        return found == pictures.end() ? "?" : found->second;
    }

    std::string entity_text(const entity *e) const {
        char s[256];
        std::snprintf(s, sizeof s,
                      "at %u,%u xy %d,%d off %u,%u head %d,%d speed %u/%u sq %u size %ux%u "
                      "bb %dx%d %ux%u draw %d,%d anim %u/%u/%u ",
                      e->row, e->col, e->x, e->y, e->x_offset, e->y_offset, e->dx, e->dy, e->speed,
                      e->move_speed, e->square_count, e->width, e->height, e->bb_width, e->bb_height,
                      e->bb_cols, e->bb_rows, e->draw_x, e->draw_y, e->frame, e->frame_ticks,
                      e->plays);
        return s + picture(e->sprite);
    }

    // The full state after a tick, one line per item in map order.
    std::vector<std::pair<std::string, std::string>> state(map *m) const {
        std::vector<std::pair<std::string, std::string>> items;
        char s[256];
        for (uint8_t r = 0; r < m->rows; r++)
            for (uint8_t c = 0; c < m->cols; c++) {
                const tile &t = m->tiles[r][c];
                std::snprintf(s, sizeof s, "type %d graphic %u ticks %u at %d,%d ", t.type, t.graphic,
                              t.anim_ticks, t.x, t.y);
                items.push_back({"t" + std::to_string(r) + "," + std::to_string(c), s + picture(t.sprite)});
            }
        if (player *p = m->player) {
            std::snprintf(s, sizeof s, "status %u breaths %u/%u speeds %u/%u range %u lives %u score %u | ",
                          p->status, p->breaths, p->max_breaths, p->breath_speed, p->kick_speed,
                          p->breath_range, p->lives, p->score);
            items.push_back({"hero", s + entity_text(p->entity)});
        }
        std::vector<feature *> features;
        for (list_node *i = get_iterator(m->features); i; i = next_iterator(i))
            features.push_back(static_cast<feature *>(i->data));
        int n = 0;
        for (list_node *i = get_iterator(m->baddies); i; i = next_iterator(i), n++) {
            baddie *b = static_cast<baddie *>(i->data);
            int hive = -1;
            for (size_t h = 0; h < features.size(); h++)
                if (features[h] == b->hive) hive = static_cast<int>(h);
            std::snprintf(s, sizeof s, "kind %u status %u freeze %u/%u points %u/%u hive %d combo %u by %u | ",
                          b->kind, b->status, b->freeze_time, b->freeze_count, b->knock_points,
                          b->shatter_points, hive, b->combo, b->by_player);
            items.push_back({"baddie" + std::to_string(n), s + entity_text(b->entity)});
        }
        n = 0;
        for (feature *f : features) {
            std::string queue;
            if (f->baddie_types)
                for (list_node *q = get_iterator(f->baddie_types); q; q = next_iterator(q))
                    queue += std::to_string(q->value) + ",";
            std::snprintf(s, sizeof s, "kind %u status %u queue [%s] | ", f->kind, f->status, queue.c_str());
            items.push_back({"feature" + std::to_string(n++), s + entity_text(f->entity)});
        }
        n = 0;
        for (list_node *i = get_iterator(m->goodies); i; i = next_iterator(i)) {
            goodie *g = static_cast<goodie *>(i->data);
            std::snprintf(s, sizeof s, "kind %u status %u value %u | ", g->kind, g->status, g->point_value);
            items.push_back({"goodie" + std::to_string(n++), s + entity_text(g->entity)});
        }
        n = 0;
        for (list_node *i = get_iterator(m->projectiles); i; i = next_iterator(i)) {
            projectile *p = static_cast<projectile *>(i->data);
            std::snprintf(s, sizeof s, "kind %u status %u range %u | ", p->kind, p->status, p->range);
            items.push_back({"shot" + std::to_string(n++), s + entity_text(p->entity)});
        }
        n = 0;
        for (list_node *i = get_iterator(m->points); i; i = next_iterator(i)) {
            floating_text *t = static_cast<floating_text *>(i->data);
            std::snprintf(s, sizeof s, "\"%s\" at %d,%d v %d,%d life %u/%u", t->text ? t->text : "",
                          t->x, t->y, t->vx, t->vy, t->age, t->life);
            items.push_back({"text" + std::to_string(n++), s});
        }
        return items;
    }

    // Appends the tick to the trace: one line with the time, the hero and
    // a 64-bit FNV-1a hash of the full state, which is kept beside it for
    // the report when a tick differs. (The full text of a game is megabytes,
    // mostly water tiles counting their animation; the hash line keeps the
    // recorded traces small and still tells any change.)
    void add_tick(map *m, const std::string &header) {
        std::string full;
        for (auto &item : state(m)) full += "  " + item.first + " " + item.second + "\n";
        uint64_t hash = 14695981039346656037ull;
        for (unsigned char c : full) hash = (hash ^ c) * 1099511628211ull;
        char line[160];
        if (player *p = m->player)
            std::snprintf(line, sizeof line, " hero %u,%u status %u score %u", p->entity->row,
                          p->entity->col, p->status, p->score);
        else
            std::snprintf(line, sizeof line, " no hero");
        char hex[24];
        std::snprintf(hex, sizeof hex, " state %016llx", static_cast<unsigned long long>(hash));
        out += header + line + hex + "\n";
        states.push_back(header + "\n" + full);
    }
};

struct trace_context {
    tracer *t;
};

void after_tick(map *m, uint32_t tick, void *context) {
    char header[64];
    std::snprintf(header, sizeof header, "tick %u time %u", tick, m->time);
    static_cast<trace_context *>(context)->t->add_tick(m, header);
}

// Plays a level's key script from a fresh copy, seeded with 1, and fills
// `t` with the trace of every tick. False when the files do not read.
bool trace_level(const std::string &name, DATAFILE *sprites, tracer *t) {
    std::string level_text, keys_text, error;
    EXPECT_TRUE(read_file(traces_dir() + "/" + name + ".txt", &level_text)) << name;
    EXPECT_TRUE(read_file(traces_dir() + "/" + name + ".keys", &keys_text)) << name;
    std::vector<script_step> steps;
    EXPECT_TRUE(parse_play_script(keys_text, &steps, &error)) << error;
    map *level = parse_level_text(level_text, error);
    EXPECT_NE(level, nullptr) << name << ": " << error;
    if (level == nullptr) return false;

    name_bitmaps(sprites, "", &t->pictures);
    t->add_tick(level, "start time " + std::to_string(level->time));
    trace_context context{t};
    srand(1);
    script_run run = run_play_script(level, steps, after_tick, &context);
    char end[128];
    std::snprintf(end, sizeof end, "end result %u ticks %u\n", run.result, run.ticks);
    t->out += end;
    destruct_map(level);
    return true;
}

// Where two traces part: the recorded and the current line, the full state
// now at that tick and at the one before. The whole current state trace is
// written to `full_path`, to compare with one from an earlier build.
std::string difference(const std::string &want, const tracer &t, const std::string &full_path) {
    std::ofstream full(full_path, std::ios::binary);
    for (const std::string &s : t.states) full << s;
    std::istringstream a(want), b(t.out);
    std::string la, lb;
    for (size_t line = 0;; line++) {
        bool more_a = static_cast<bool>(std::getline(a, la));
        bool more_b = static_cast<bool>(std::getline(b, lb));
        if (!more_a && !more_b) return "traces equal";
        if (!more_a || !more_b || la != lb) {
            std::string text = "recorded: " + (more_a ? la : "(end)") + "\nnow:      " +
                               (more_b ? lb : "(end)") + "\n";
            if (line > 0 && line - 1 < t.states.size()) text += "state before:\n" + t.states[line - 1];
            if (line < t.states.size()) text += "state now:\n" + t.states[line];
            return text + "(every state now: " + full_path + ")";
        }
    }
}

}  // namespace

TEST(TickTrace, RecordedGamesPlayTickForTickAsRecorded) {
    load_config("", &manager);   // the default settings, as a fresh game has them
    DATAFILE *sprites = load_datafile((run_dir() + "/sprites7.dat").c_str());
    ASSERT_NE(sprites, nullptr) << "sprites7.dat not built in " << run_dir();
    DATAFILE *old = manager.sprites;
    use_sprites(sprites);
    const bool record = std::getenv("TUNDEL_RECORD_TRACES") != nullptr;
    // A crowded level of blocks and baddies; hives, a bouncer and a pow;
    // every baddie kind, fences and low walls.
    for (const char *name : {"level_14", "level_15", "level_16"}) {
        SCOPED_TRACE(name);
        tracer t;
        ASSERT_TRUE(trace_level(name, sprites, &t));
        ASSERT_NE(t.out.find("end result 2 "), std::string::npos) << "the script no longer clears its level";
        std::string path = traces_dir() + "/" + name + ".trace";
        if (record) {
            std::ofstream(path, std::ios::binary) << t.out;
            continue;
        }
        std::string want;
        ASSERT_TRUE(read_file(path, &want)) << path;
        EXPECT_TRUE(want == t.out) << difference(want, t, std::string("tick_trace_") + name + ".txt");
    }
    forget_sprites(sprites);
    use_sprites(old);
    unload_datafile(sprites);
}
