// Animation driven by the sprite datafile. Every call finds the actor's
// animation object (kind, status, two heading levels), shows the current
// frame and advances the counters kept in the entity or tile. The program
// holds no frame counts or durations: they all come from the datafile's
// NTIC, NFRA and NPLA properties, copied into the animation tables when the
// datafile is loaded (anim_tables, filled by world/sprite_tables).
//
// Finding an object by name is slow next to the rest of a tick, so each
// animation is looked up once per set of tables, on its first use, and kept
// with its timing: a table from (actor family, kind, status, heading) and
// from tile graphic to what was found. A missing object is remembered as
// missing, so it is reported once as before and behaves the same on every
// call. The lookups belong to the tables they were made in: installing
// other tables or forget_sprite_lookups() drops them.
#include "sim/anim.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "base/log.h"
#include "sim/actor_records.h"
#include "sim/map_record.h"

namespace {

// The installed tables (none: as a datafile without objects).
std::unique_ptr<anim_tables> installed;

// A broken datafile is reported once per problem and path, not once per
// tick; the set only grows on the error path.
std::set<std::string> reported;

void report_once(const char *problem, const char *path, const char *format, ...)
    __attribute__((format(printf, 3, 4)));
void report_once(const char *problem, const char *path, const char *format, ...) {
    if (!reported.insert(std::string(problem) + ' ' + path).second) return;
    char line[160];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    write_to_log(rules_log(), 1, "%s", line);
}

// The path of the object being looked up, as "top/kind/status/..." for the
// log. Built on the stack as the lookup descends; allocates nothing.
struct sprite_path {
    char text[64];
    int len;
};

void path_start(sprite_path *p, int top) {
    p->len = std::snprintf(p->text, sizeof p->text, "%i", top);
}

void path_add(sprite_path *p, const char *name) {
    if (p->len < 0 || p->len >= static_cast<int>(sizeof p->text)) return;
    p->len += std::snprintf(p->text + p->len, sizeof p->text - p->len, "/%s", name);
}

// Top-level object by position, or null when the datafile is shorter.
const anim_object *top_object(int position) {
    if (!installed || position < 0 || position >= static_cast<int>(installed->top.size())) return nullptr;
    return &installed->top[position];
}

const std::vector<anim_object> *contents(const anim_object *obj) {
    if (!obj || !obj->nested) return nullptr;
    return &obj->children;
}

// Names compared as the datafile library's object search compares them:
// without regard to the case of letters.
bool same_name(const std::string &a, const char *b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; i++) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return i == a.size() && b[i] == 0;
}

// The object named `name` inside a nested datafile object: the first one
// of that name.
const anim_object *child(const anim_object *obj, const char *name, sprite_path *path) {
    path_add(path, name);
    const anim_object *found = nullptr;
    if (const std::vector<anim_object> *inside = contents(obj))
        for (const anim_object &o : *inside)
            if (same_name(o.name, name)) {
                found = &o;
                break;
            }
    if (!found) report_once("missing", path->text, "Could not find sprite object \"%s\".\n", path->text);
    return found;
}

const anim_object *numbered_child(const anim_object *obj, uint32_t number, sprite_path *path) {
    char name[12];
    std::snprintf(name, sizeof name, "%u", static_cast<unsigned>(number));
    return child(obj, name, path);
}

// One heading level: a first object whose name begins with a lower-case d
// serves every heading; otherwise the object named for the heading is
// taken (names matched without regard to case, like the library's search).
const anim_object *heading_child(const anim_object *obj, const char *name, sprite_path *path) {
    const std::vector<anim_object> *inside = contents(obj);
    if (inside && !inside->empty()) {
        const anim_object &first = inside->front();
        if (first.name[0] == 'd') {
            path_add(path, first.name.c_str());
            return &first;
        }
    }
    return child(obj, name, path);
}

// The animation object of an actor: top object, kind (unless null), status,
// then the horizontal and the vertical heading level.
const anim_object *find_actor_anim(int top, const uint32_t *kind, uint32_t status, bool across,
                                   bool down, bool projectile, sprite_path *path) {
    path_start(path, top);
    const anim_object *obj = top_object(top);
    if (!obj) {
        report_once("missing", path->text, "Could not find sprite object \"%s\".\n", path->text);
        return nullptr;
    }
    if (kind && !(obj = numbered_child(obj, *kind, path))) return nullptr;
    if (!(obj = numbered_child(obj, status, path))) return nullptr;
    const char *level1 = across ? (projectile ? "!=" : "!") : (projectile ? "==" : "=");
    if (!(obj = heading_child(obj, level1, path))) return nullptr;
    return heading_child(obj, down ? "+" : "-", path);
}

// The tile animation of a graphic number: object 4, then the graphic.
const anim_object *find_tile_anim(uint8_t graphic, sprite_path *path) {
    path_start(path, SPR_TILES);
    const anim_object *top = top_object(SPR_TILES);
    if (!top) {
        report_once("missing", path->text, "Could not find sprite object \"%s\".\n", path->text);
        return nullptr;
    }
    return numbered_child(top, graphic, path);
}

// One frame of an animation as the per-tick code needs it.
struct anim_frame {
    const anim_object *picture;   // null when the object is not a bitmap: nothing to show
    uint32_t ntic;    // the frame's own NTIC as a number (0: the animation's applies)
    bool hold;        // the frame's NTIC begins with i: held for ever
};

// Problems already logged for an animation, so the error path does not
// format its line again on every tick.
enum reported_problem : uint8_t {
    REPORTED_FRAME = 1,
    REPORTED_NFRA = 2,
    REPORTED_NTIC = 4,
};

// What an animation lookup found, read once. `anim` is null when the path
// leads nowhere (reported when it was looked up).
struct found_anim {
    const anim_object *anim;
    sprite_path path;
    std::vector<anim_frame> frames;   // every object of the animation, in order
    uint32_t ntic;                    // NTIC as a number
    bool ntic_d;                      // NTIC begins with d
    uint32_t nfra;
    bool has_nfra;
    uint32_t npla;
    bool npla_i;                      // NPLA begins with i: loops for ever
    uint8_t reported;
};

std::unique_ptr<found_anim> read_anim(const anim_object *anim, const sprite_path &path) {
    std::unique_ptr<found_anim> a(new found_anim{});
    a->anim = anim;
    a->path = path;
    if (!anim) return a;
    if (const std::vector<anim_object> *frames = contents(anim))
        for (const anim_object &o : *frames) {
            anim_frame f{nullptr, 0, false};
            if (o.is_picture) {
                f.picture = &o;
                f.ntic = o.ntic;
                f.hold = o.ntic_i;
            }
            a->frames.push_back(f);
        }
    a->ntic = anim->ntic;
    a->ntic_d = anim->ntic_d;
    a->nfra = anim->nfra;
    a->has_nfra = anim->has_nfra;
    a->npla = anim->npla;
    a->npla_i = anim->npla_i;
    return a;
}

// The table of looked-up animations. Actors of the usual kinds and
// statuses have a slot each; anything beyond (a damaged level) goes through
// the map beside it.
constexpr uint32_t TABLE_KINDS = 8;
constexpr uint32_t TABLE_STATUSES = 16;
constexpr int ACTOR_FAMILIES = 5;   // baddies, features, goodies, player, projectiles

// The top object of each family, in actor_family order.
constexpr int family_top[ACTOR_FAMILIES] = {SPR_BADDIES, SPR_FEATURES, SPR_GOODIES, SPR_PLAYER,
                                            SPR_PROJECTILES};

struct anim_table {
    std::vector<std::unique_ptr<found_anim>> owned;
    found_anim *actors[ACTOR_FAMILIES][TABLE_KINDS][TABLE_STATUSES][4] = {};
    std::map<std::tuple<int, uint32_t, uint32_t, int>, found_anim *> other_actors;
    found_anim *tiles[256] = {};
};

anim_table table;

void clear_table() {
    table.owned.clear();
    std::memset(table.actors, 0, sizeof table.actors);
    table.other_actors.clear();
    std::memset(table.tiles, 0, sizeof table.tiles);
}

found_anim *keep(std::unique_ptr<found_anim> a) {
    table.owned.push_back(std::move(a));
    return table.owned.back().get();
}

// Looks an actor's animation up in the datafile and keeps it in `slot`.
// Out of line: it runs once per animation.
__attribute__((noinline)) found_anim *look_up_actor(found_anim **slot, int family, int top,
                                                    const uint32_t *kind, uint32_t status,
                                                    const entity *e) {
    bool across = e->dx != 0, down = e->dy > 0;
    if (!slot) {
        int heading = (across ? 2 : 0) | (down ? 1 : 0);
        slot = &table.other_actors[std::make_tuple(family, kind ? *kind : 0, status, heading)];
        if (*slot) return *slot;
    }
    sprite_path path;
    const anim_object *anim = find_actor_anim(top, kind, status, across, down, top == SPR_PROJECTILES, &path);
    *slot = keep(read_anim(anim, path));
    return *slot;
}

// The animation of an actor. Only dx != 0 and dy > 0 choose between
// headings, so four slots cover every heading. The table must belong to
// the installed tables.
inline found_anim *actor_anim(int family, int top, const uint32_t *kind, uint32_t status,
                              const entity *e) {
    uint32_t k = kind ? *kind : 0;
    if (k >= TABLE_KINDS || status >= TABLE_STATUSES)
        return look_up_actor(nullptr, family, top, kind, status, e);
    int heading = (e->dx != 0 ? 2 : 0) | (e->dy > 0 ? 1 : 0);
    found_anim **slot = &table.actors[family][k][status][heading];
    return *slot ? *slot : look_up_actor(slot, family, top, kind, status, e);
}

__attribute__((noinline)) found_anim *look_up_tile(uint8_t graphic) {
    sprite_path path;
    const anim_object *anim = find_tile_anim(graphic, &path);
    return table.tiles[graphic] = keep(read_anim(anim, path));
}

inline found_anim *tile_anim(uint8_t graphic) {
    found_anim *a = table.tiles[graphic];
    return a ? a : look_up_tile(graphic);
}

void report_missing_frame(found_anim *a, int f) {
    if (a->reported & REPORTED_FRAME) return;
    a->reported |= REPORTED_FRAME;
    report_once("frame", a->path.text, "Sprite animation \"%s\" has no frame %i.\n", a->path.text, f);
}

void report_no_nfra(found_anim *a) {
    if (a->reported & REPORTED_NFRA) return;
    a->reported |= REPORTED_NFRA;
    report_once("NFRA", a->path.text, "Sprite animation \"%s\" has no NFRA.\n", a->path.text);
}

void report_no_ntic(found_anim *a) {
    if (a->reported & REPORTED_NTIC) return;
    a->reported |= REPORTED_NTIC;
    report_once("NTIC", a->path.text, "Sprite animation \"%s\" has no positive NTIC.\n", a->path.text);
}

// Frame `f` of an animation when it exists and is a bitmap, else null after
// reporting it.
inline const anim_frame *frame_of(found_anim *a, int f) {
    if (f < static_cast<int>(a->frames.size()) && a->frames[f].picture) return &a->frames[f];
    report_missing_frame(a, f);
    return nullptr;
}

void show_frame(entity *e, const anim_object *picture) {
    e->sprite = picture->picture;
    e->width = picture->w;
    e->height = picture->h;
}

// An animation the datafile lacks could never play out, and the statuses
// that wait for their animation (a dying hero, a sinking cube, a releasing
// hive) would wait for ever; Escape is refused while the hero dies, so the
// game would hang. Such an animation is taken as one picture of two ticks
// instead: it ends on the second call, never on a constructor's first one,
// which comes before the actor is placed.
constexpr uint16_t MISSING_ANIM_TICKS = 2;

}  // namespace

bool play_actor_anim(entity *e, actor_family family, const uint32_t *kind, uint32_t status,
                     bool restart_past_end) {
    found_anim *a = actor_anim(family, family_top[family], kind, status, e);
    if (!a->anim) {
        if (++e->frame_ticks < MISSING_ANIM_TICKS) return false;
        e->frame_ticks = 0;
        e->frame = 0;
        return true;
    }

    int frame_count = static_cast<int>(a->frames.size());
    if (restart_past_end && e->frame >= frame_count) {
        e->frame_ticks = 0;
        e->frame = 0;
        e->plays = 0;
    }

    // The frame before advancing is the one shown. A missing frame keeps
    // the last picture but the counters still run, so the animation can end.
    uint32_t frame_ntic = 0;
    if (const anim_frame *frame = frame_of(a, e->frame)) {
        show_frame(e, frame->picture);
        if (frame->hold) return false;   // held for ever
        frame_ntic = frame->ntic;
    }

    uint16_t d = static_cast<uint16_t>(frame_ntic);
    if (d == 0) d = static_cast<uint16_t>(a->ntic);
    if (d == 0) return false;   // a still picture

    e->frame_ticks++;
    if (e->frame_ticks < d) return false;
    e->frame++;
    e->frame_ticks = 0;

    // Without NFRA the frames that are there make one play, so the
    // animation still comes to its end.
    uint8_t frames = static_cast<uint8_t>(a->nfra);
    if (!a->has_nfra) {
        report_no_nfra(a);
        frames = static_cast<uint8_t>(frame_count);
    }
    if (e->frame < frames) return false;
    e->frame = 0;
    if (a->npla_i) return false;   // loops for ever

    e->plays++;
    return e->plays >= static_cast<uint16_t>(a->npla);
}

namespace {

// Timing of a cycle (projectiles, tiles): t ticks per frame, n frames.
// False, after reporting, when the animation cannot cycle.
inline bool cycle_timing(found_anim *a, uint16_t *t, uint8_t *n) {
    *t = static_cast<uint16_t>(a->ntic);
    *n = static_cast<uint8_t>(a->nfra);
    if (*t == 0) {
        report_no_ntic(a);
        return false;
    }
    if (*n == 0) {
        report_no_nfra(a);
        return false;
    }
    return true;
}

// One call of the tile cycle.
inline void animate_tile_now(tile *t) {
    found_anim *a = tile_anim(t->graphic);
    if (!a->anim) return;

    uint8_t f = 0;
    if (!a->ntic_d) {
        uint16_t ticks;
        uint8_t n;
        if (!cycle_timing(a, &ticks, &n)) return;
        f = static_cast<uint8_t>(t->anim_ticks / ticks);
        t->anim_ticks++;
        if (t->anim_ticks >= static_cast<uint32_t>(n) * ticks) t->anim_ticks = 0;
    }
    if (const anim_frame *frame = frame_of(a, f)) t->sprite = frame->picture->picture;
}

}  // namespace

void install_anim_tables(anim_tables *t) {
    clear_table();
    installed.reset(t);
}

const void *anim_tables_source() { return installed ? installed->source : nullptr; }

void forget_sprite_lookups() { install_anim_tables(nullptr); }

void cycle_actor_anim(entity *e, actor_family family, const uint32_t *kind, uint32_t status,
                      void (*done_handler)(void *), void *arg) {
    found_anim *a = actor_anim(family, family_top[family], kind, status, e);
    if (!a->anim) return;

    // The position in the whole cycle alone decides the frame.
    uint8_t f = 0;
    bool done = false;
    if (a->ntic_d) {
        e->frame_ticks = 0;
    } else {
        uint16_t t;
        uint8_t n;
        if (!cycle_timing(a, &t, &n)) return;
        f = static_cast<uint8_t>(e->frame_ticks / t);
        if (f >= n) {
            f = 0;
            e->frame_ticks = 0;
        }
        e->frame_ticks++;
        if (e->frame_ticks >= static_cast<uint32_t>(n) * t) {
            e->frame_ticks = 0;
            done = true;
        }
    }
    if (done) done_handler(arg);
    // Lookups the handler makes only add to the table, so `a` still holds.
    if (const anim_frame *frame = frame_of(a, f)) show_frame(e, frame->picture);
}

void animate_tile(tile *t) {
    animate_tile_now(t);
}
