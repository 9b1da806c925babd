// Animation driven by the sprite datafile. Every call finds the actor's
// animation object (kind, status, two heading levels), shows the current
// frame and advances the counters kept in the entity or tile. The program
// holds no frame counts or durations: they all come from the datafile's
// NTIC, NFRA and NPLA properties.
//
// Finding an object by name and reading its properties as text is slow next
// to the rest of a tick, so each animation is looked up once per datafile,
// on its first use, and kept with its timing already read: a table from
// (actor family, kind, status, heading) and from tile graphic to what was
// found. A missing object is remembered as missing, so it is reported once
// as before and behaves the same on every call. The table belongs to the
// datafile it was built from: it is rebuilt when manager.sprites points
// elsewhere, and forget_sprite_lookups() drops it when a datafile is freed
// (another may be loaded at the same address).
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

#include "base/list.h"
#include "base/log.h"
#include "base/manager.h"
#include "sim/baddie.h"
#include "sim/entity.h"
#include "sim/feature.h"
#include "sim/goodie.h"
#include "sim/player.h"
#include "sim/projectile.h"
#include "sim/map.h"

namespace {

constexpr int PROP_NTIC = DAT_ID('N', 'T', 'I', 'C');
constexpr int PROP_NFRA = DAT_ID('N', 'F', 'R', 'A');
constexpr int PROP_NPLA = DAT_ID('N', 'P', 'L', 'A');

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
    write_to_log(manager.log, 1, "%s", line);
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

const char *prop_text(const DATAFILE *obj, int id) {
    const char *text = get_datafile_property(obj, id);
    return text ? text : "";
}

// The number in a property's leading decimal digits; 0 when there are none.
uint32_t leading_number(const char *text) {
    uint32_t n = 0;
    for (; *text >= '0' && *text <= '9'; text++) n = n * 10 + static_cast<uint32_t>(*text - '0');
    return n;
}

// Top-level object by position, or null when the datafile is shorter.
DATAFILE *top_object(int position) {
    DATAFILE *dat = manager.sprites;
    if (!dat) return nullptr;
    for (int i = 0; i < position; i++)
        if (dat[i].type == DAT_END) return nullptr;
    return dat[position].type == DAT_END ? nullptr : &dat[position];
}

DATAFILE *contents(DATAFILE *obj) {
    if (!obj || obj->type != DAT_FILE) return nullptr;
    return static_cast<DATAFILE *>(obj->dat);
}

// The object named `name` inside a nested datafile object, found the way the
// library's object search matches names.
DATAFILE *child(DATAFILE *obj, const char *name, sprite_path *path) {
    path_add(path, name);
    DATAFILE *inside = contents(obj);
    DATAFILE *found = inside ? find_datafile_object(inside, name) : nullptr;
    if (!found) report_once("missing", path->text, "Could not find sprite object \"%s\".\n", path->text);
    return found;
}

DATAFILE *numbered_child(DATAFILE *obj, uint32_t number, sprite_path *path) {
    char name[12];
    std::snprintf(name, sizeof name, "%u", static_cast<unsigned>(number));
    return child(obj, name, path);
}

// One heading level: a first object whose name begins with a lower-case d
// serves every heading; otherwise the object named for the heading is
// taken (names matched without regard to case, like the library's search).
DATAFILE *heading_child(DATAFILE *obj, const char *name, sprite_path *path) {
    DATAFILE *inside = contents(obj);
    if (inside && inside[0].type != DAT_END) {
        const char *first = prop_text(&inside[0], DAT_NAME);
        if (first[0] == 'd') {
            path_add(path, first);
            return &inside[0];
        }
    }
    return child(obj, name, path);
}

// The animation object of an actor: top object, kind (unless null), status,
// then the horizontal and the vertical heading level.
DATAFILE *find_actor_anim(int top, const uint32_t *kind, uint32_t status, bool across, bool down,
                          bool projectile, sprite_path *path) {
    path_start(path, top);
    DATAFILE *obj = top_object(top);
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
DATAFILE *find_tile_anim(uint8_t graphic, sprite_path *path) {
    path_start(path, SPR_TILES);
    DATAFILE *top = top_object(SPR_TILES);
    if (!top) {
        report_once("missing", path->text, "Could not find sprite object \"%s\".\n", path->text);
        return nullptr;
    }
    return numbered_child(top, graphic, path);
}

// One frame of an animation as the per-tick code needs it.
struct anim_frame {
    BITMAP *bitmap;   // null when the object is not a bitmap: nothing to show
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
    DATAFILE *anim;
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

std::unique_ptr<found_anim> read_anim(DATAFILE *anim, const sprite_path &path) {
    std::unique_ptr<found_anim> a(new found_anim{});
    a->anim = anim;
    a->path = path;
    if (!anim) return a;
    if (DATAFILE *frames = contents(anim))
        for (int n = 0; frames[n].type != DAT_END; n++) {
            anim_frame f{nullptr, 0, false};
            if (frames[n].type == DAT_BITMAP && frames[n].dat) {
                f.bitmap = static_cast<BITMAP *>(frames[n].dat);
                const char *ntic = prop_text(&frames[n], PROP_NTIC);
                f.ntic = leading_number(ntic);
                f.hold = ntic[0] == 'i';
            }
            a->frames.push_back(f);
        }
    const char *ntic = prop_text(anim, PROP_NTIC);
    const char *nfra = prop_text(anim, PROP_NFRA);
    const char *npla = prop_text(anim, PROP_NPLA);
    a->ntic = leading_number(ntic);
    a->ntic_d = ntic[0] == 'd';
    a->nfra = leading_number(nfra);
    a->has_nfra = nfra[0] != 0;
    a->npla = leading_number(npla);
    a->npla_i = npla[0] == 'i';
    return a;
}

// The table of looked-up animations and the datafile it belongs to.
// Actors of the usual kinds and statuses have a slot each; anything beyond
// (a damaged level) goes through the map beside it.
constexpr uint32_t TABLE_KINDS = 8;
constexpr uint32_t TABLE_STATUSES = 16;
constexpr int ACTOR_FAMILIES = 5;   // baddies, features, goodies, player, projectiles

enum actor_family : int {
    FAMILY_BADDIES,
    FAMILY_FEATURES,
    FAMILY_GOODIES,
    FAMILY_PLAYER,
    FAMILY_PROJECTILES,
};

struct anim_table {
    const DATAFILE *sprites = nullptr;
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
    table.sprites = nullptr;
}

// Makes sure the table belongs to the datafile in use.
inline void check_table() {
    if (table.sprites != manager.sprites) {
        clear_table();
        table.sprites = manager.sprites;
    }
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
    DATAFILE *anim = find_actor_anim(top, kind, status, across, down, top == SPR_PROJECTILES, &path);
    *slot = keep(read_anim(anim, path));
    return *slot;
}

// The animation of an actor. Only dx != 0 and dy > 0 choose between
// headings, so four slots cover every heading. The table must belong to
// manager.sprites (check_table).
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
    DATAFILE *anim = find_tile_anim(graphic, &path);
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
    if (f < static_cast<int>(a->frames.size()) && a->frames[f].bitmap) return &a->frames[f];
    report_missing_frame(a, f);
    return nullptr;
}

void show_frame(entity *e, BITMAP *bmp) {
    e->sprite = bmp;
    e->width = static_cast<uint16_t>(bmp->w);
    e->height = static_cast<uint16_t>(bmp->h);
}

// One call of the general rule (baddies, features, goodies, the player).
// Returns true when the animation has played out and the kind's done
// handler is due; the caller runs it and clears `plays` in its kind's order.
// With `restart_past_end` a frame index beyond the animation's frames (left
// over from a status change that kept the counters) restarts the animation.
// An animation the datafile lacks could never play out, and the statuses
// that wait for their animation (a dying hero, a sinking cube, a releasing
// hive) would wait for ever; Escape is refused while the hero dies, so the
// game would hang. Such an animation is taken as one picture of two ticks
// instead: it ends on the second call, never on a constructor's first one,
// which comes before the actor is placed.
constexpr uint16_t MISSING_ANIM_TICKS = 2;

bool advance_anim(entity *e, int family, int top, const uint32_t *kind, uint32_t status,
                  bool restart_past_end) {
    check_table();
    found_anim *a = actor_anim(family, top, kind, status, e);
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
        show_frame(e, frame->bitmap);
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

// One call of the tile cycle; the table must belong to manager.sprites.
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
    if (const anim_frame *frame = frame_of(a, f)) t->sprite = frame->bitmap;
}

}  // namespace

void forget_sprite_lookups() { clear_table(); }

void animate_baddie(baddie *b, map *m) {
    if (b->status == BADDIE_GONE) return;
    if (advance_anim(b->entity, FAMILY_BADDIES, SPR_BADDIES, &b->kind, b->status, false)) {
        baddie_anim_done(b, m);
        b->entity->plays = 0;
    }
}

void animate_feature(feature *f, map *m) {
    if (f->status == FEATURE_REMOVED) return;
    // A feature's status changes keep its counters, so the new status's
    // animation may have fewer frames than the index reached: restart it.
    if (advance_anim(f->entity, FAMILY_FEATURES, SPR_FEATURES, &f->kind, f->status, true)) {
        feature_anim_done(f, m);
        f->entity->plays = 0;
    }
}

void animate_goodie(goodie *g) {
    if (g->status == GOODIE_COLLECTED) return;
    if (advance_anim(g->entity, FAMILY_GOODIES, SPR_GOODIES, &g->kind, g->status, false)) {
        goodie_anim_done(g);
        g->entity->plays = 0;
    }
}

void animate_player(player *p) {
    if (p->status == PLAYER_FINISHED) return;
    if (advance_anim(p->entity, FAMILY_PLAYER, SPR_PLAYER, nullptr, p->status, false)) {
        // The hero's handler may start a new play itself, so clear first.
        p->entity->plays = 0;
        player_anim_done(p);
    }
}

void animate_projectile(projectile *p) {
    if (p->status == PROJECTILE_SPENT) return;
    entity *e = p->entity;
    check_table();
    found_anim *a = actor_anim(FAMILY_PROJECTILES, SPR_PROJECTILES, &p->kind, p->status, e);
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
    if (done) projectile_anim_done(p);
    // Lookups the handler makes only add to the table, so `a` still holds.
    if (const anim_frame *frame = frame_of(a, f)) show_frame(e, frame->bitmap);
}

void animate_tile(tile *t) {
    check_table();
    animate_tile_now(t);
}

void animate_map(map *m) {
    check_table();
    for (uint8_t row = 0; row < m->rows; row++)
        for (uint8_t col = 0; col < m->cols; col++) animate_tile_now(&m->tiles[row][col]);
    if (m->player) animate_player(m->player);
    // The next node is taken after each call, so an actor that a done
    // handler appends is animated in the same pass.
    for (list_node *it = get_iterator(m->baddies); it; it = next_iterator(it))
        animate_baddie(static_cast<baddie *>(it->data), m);
    for (list_node *it = get_iterator(m->features); it; it = next_iterator(it))
        animate_feature(static_cast<feature *>(it->data), m);
    for (list_node *it = get_iterator(m->projectiles); it; it = next_iterator(it))
        animate_projectile(static_cast<projectile *>(it->data));
}
