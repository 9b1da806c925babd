// Animation driven by the sprite datafile. Every call looks the actor's
// animation object up afresh (kind, status, two heading levels), shows the
// current frame and advances the counters kept in the entity or tile. The
// program holds no frame counts or durations: they all come from the
// datafile's NTIC, NFRA and NPLA properties.
#include "world/anim.h"

#include <cstdarg>
#include <cstdio>
#include <set>
#include <string>

#include "base/list.h"
#include "base/log.h"
#include "base/manager.h"
#include "entities/baddie.h"
#include "entities/entity.h"
#include "entities/feature.h"
#include "entities/goodie.h"
#include "entities/player.h"
#include "entities/projectile.h"
#include "world/map.h"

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

bool has_prop(const DATAFILE *obj, int id) { return prop_text(obj, id)[0] != 0; }

// The number in a property's leading decimal digits; 0 when there are none.
uint32_t leading_number(const char *text) {
    uint32_t n = 0;
    for (; *text >= '0' && *text <= '9'; text++) n = n * 10 + static_cast<uint32_t>(*text - '0');
    return n;
}

uint32_t prop_number(const DATAFILE *obj, int id) { return leading_number(prop_text(obj, id)); }

bool prop_begins_with(const DATAFILE *obj, int id, char c) { return prop_text(obj, id)[0] == c; }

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

// One heading level: a first object whose name begins with d serves every
// heading; otherwise the object named for the heading is taken. Names are
// matched without regard to case, like the library's search.
DATAFILE *heading_child(DATAFILE *obj, const char *name, sprite_path *path) {
    DATAFILE *inside = contents(obj);
    if (inside && inside[0].type != DAT_END) {
        const char *first = prop_text(&inside[0], DAT_NAME);
        if (first[0] == 'd' || first[0] == 'D') {
            path_add(path, first);
            return &inside[0];
        }
    }
    return child(obj, name, path);
}

// The animation object of an actor: top object, kind (unless null), status,
// then the horizontal and the vertical heading level.
DATAFILE *find_actor_anim(int top, const uint32_t *kind, uint32_t status, const entity *e,
                          bool projectile, sprite_path *path) {
    path_start(path, top);
    DATAFILE *obj = top_object(top);
    if (!obj) {
        report_once("missing", path->text, "Could not find sprite object \"%s\".\n", path->text);
        return nullptr;
    }
    if (kind && !(obj = numbered_child(obj, *kind, path))) return nullptr;
    if (!(obj = numbered_child(obj, status, path))) return nullptr;
    const char *across = e->dx != 0 ? (projectile ? "!=" : "!") : (projectile ? "==" : "=");
    if (!(obj = heading_child(obj, across, path))) return nullptr;
    return heading_child(obj, e->dy > 0 ? "+" : "-", path);
}

int frame_count(DATAFILE *anim) {
    DATAFILE *frames = contents(anim);
    int n = 0;
    if (frames)
        while (frames[n].type != DAT_END) n++;
    return n;
}

// Frame object `f` of an animation when it exists and is a bitmap, else
// null after reporting it. Never reads past the end of the frame list.
DATAFILE *frame_object(DATAFILE *anim, int f, const sprite_path *path) {
    if (f < frame_count(anim)) {
        DATAFILE *frame = &contents(anim)[f];
        if (frame->type == DAT_BITMAP && frame->dat) return frame;
    }
    report_once("frame", path->text, "Sprite animation \"%s\" has no frame %i.\n", path->text, f);
    return nullptr;
}

void show_frame(entity *e, DATAFILE *frame) {
    BITMAP *bmp = static_cast<BITMAP *>(frame->dat);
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

bool advance_anim(entity *e, int top, const uint32_t *kind, uint32_t status,
                  bool restart_past_end) {
    sprite_path path;
    DATAFILE *anim = find_actor_anim(top, kind, status, e, false, &path);
    if (!anim) {
        if (++e->frame_ticks < MISSING_ANIM_TICKS) return false;
        e->frame_ticks = 0;
        e->frame = 0;
        return true;
    }

    if (restart_past_end && e->frame >= frame_count(anim)) {
        e->frame_ticks = 0;
        e->frame = 0;
        e->plays = 0;
    }

    // The frame before advancing is the one shown. A missing frame keeps
    // the last picture but the counters still run, so the animation can end.
    const char *frame_ntic = "";
    if (DATAFILE *frame = frame_object(anim, e->frame, &path)) {
        show_frame(e, frame);
        frame_ntic = prop_text(frame, PROP_NTIC);
    }
    if (frame_ntic[0] == 'i') return false;   // held for ever

    uint16_t d = static_cast<uint16_t>(leading_number(frame_ntic));
    if (d == 0) d = static_cast<uint16_t>(prop_number(anim, PROP_NTIC));
    if (d == 0) return false;   // a still picture

    e->frame_ticks++;
    if (e->frame_ticks < d) return false;
    e->frame++;
    e->frame_ticks = 0;

    // Without NFRA the frames that are there make one play, so the
    // animation still comes to its end.
    uint8_t frames = static_cast<uint8_t>(prop_number(anim, PROP_NFRA));
    if (!has_prop(anim, PROP_NFRA)) {
        report_once("NFRA", path.text, "Sprite animation \"%s\" has no NFRA.\n", path.text);
        frames = static_cast<uint8_t>(frame_count(anim));
    }
    if (e->frame < frames) return false;
    e->frame = 0;
    if (prop_begins_with(anim, PROP_NPLA, 'i')) return false;   // loops for ever

    e->plays++;
    return e->plays >= static_cast<uint16_t>(prop_number(anim, PROP_NPLA));
}

// Timing of a cycle (projectiles, tiles): t ticks per frame, n frames.
// False, after reporting, when the animation cannot cycle.
bool cycle_timing(DATAFILE *anim, const sprite_path *path, uint16_t *t, uint8_t *n) {
    *t = static_cast<uint16_t>(prop_number(anim, PROP_NTIC));
    *n = static_cast<uint8_t>(prop_number(anim, PROP_NFRA));
    if (*t == 0) {
        report_once("NTIC", path->text, "Sprite animation \"%s\" has no positive NTIC.\n", path->text);
        return false;
    }
    if (*n == 0) {
        report_once("NFRA", path->text, "Sprite animation \"%s\" has no NFRA.\n", path->text);
        return false;
    }
    return true;
}

}  // namespace

void animate_baddie(baddie *b, map *m) {
    if (b->status == BADDIE_GONE) return;
    if (advance_anim(b->entity, SPR_BADDIES, &b->kind, b->status, false)) {
        baddie_anim_done(b, m);
        b->entity->plays = 0;
    }
}

void animate_feature(feature *f, map *m) {
    if (f->status == FEATURE_REMOVED) return;
    // A feature's status changes keep its counters, so the new status's
    // animation may have fewer frames than the index reached: restart it.
    if (advance_anim(f->entity, SPR_FEATURES, &f->kind, f->status, true)) {
        feature_anim_done(f, m);
        f->entity->plays = 0;
    }
}

void animate_goodie(goodie *g) {
    if (g->status == GOODIE_COLLECTED) return;
    if (advance_anim(g->entity, SPR_GOODIES, &g->kind, g->status, false)) {
        goodie_anim_done(g);
        g->entity->plays = 0;
    }
}

void animate_player(player *p) {
    if (p->status == PLAYER_FINISHED) return;
    if (advance_anim(p->entity, SPR_PLAYER, nullptr, p->status, false)) {
        // The hero's handler may start a new play itself, so clear first.
        p->entity->plays = 0;
        player_anim_done(p);
    }
}

void animate_projectile(projectile *p) {
    if (p->status == PROJECTILE_SPENT) return;
    entity *e = p->entity;
    sprite_path path;
    DATAFILE *anim = find_actor_anim(SPR_PROJECTILES, &p->kind, p->status, e, true, &path);
    if (!anim) return;

    // The position in the whole cycle alone decides the frame.
    uint8_t f = 0;
    bool done = false;
    if (prop_begins_with(anim, PROP_NTIC, 'd')) {
        e->frame_ticks = 0;
    } else {
        uint16_t t;
        uint8_t n;
        if (!cycle_timing(anim, &path, &t, &n)) return;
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
    if (DATAFILE *frame = frame_object(anim, f, &path)) show_frame(e, frame);
}

void animate_tile(tile *t) {
    sprite_path path;
    path_start(&path, SPR_TILES);
    DATAFILE *top = top_object(SPR_TILES);
    if (!top) {
        report_once("missing", path.text, "Could not find sprite object \"%s\".\n", path.text);
        return;
    }
    DATAFILE *anim = numbered_child(top, t->graphic, &path);
    if (!anim) return;

    uint8_t f = 0;
    if (!prop_begins_with(anim, PROP_NTIC, 'd')) {
        uint16_t ticks;
        uint8_t n;
        if (!cycle_timing(anim, &path, &ticks, &n)) return;
        f = static_cast<uint8_t>(t->anim_ticks / ticks);
        t->anim_ticks++;
        if (t->anim_ticks >= static_cast<uint32_t>(n) * ticks) t->anim_ticks = 0;
    }
    if (DATAFILE *frame = frame_object(anim, f, &path)) t->sprite = static_cast<BITMAP *>(frame->dat);
}

void animate_map(map *m) {
    for (uint8_t row = 0; row < m->rows; row++)
        for (uint8_t col = 0; col < m->cols; col++) animate_tile(&m->tiles[row][col]);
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
