// The tile index of a map's actors.
#include "sim/actor_index.h"

#include <algorithm>
#include <unordered_map>

#include "base/list.h"
#include "sim/actor_records.h"
#include "sim/map_record.h"

namespace {

// Each map keeps one bucket grid per list; which_list gives 0, 1 or 2, and that number picks the
// grid.
constexpr int LISTS = 3;   // baddies, features, goodies

// One per indexed entity: its actor, its list, an order number taken from a counter that grows
// with each add, and the inclusive bucket range its box was last placed in.
struct slot {
    void *actor;
    int which;
    uint32_t order;
    int bx0, by0, bx1, by1;   // the buckets it is in
};

// Each grid is flat, cols * rows buckets, with bucket (bx, by) at by * cols + bx.
struct actor_index {
    int tile_w = 1, tile_h = 1, cols = 0, rows = 0;
    std::vector<std::vector<entity *>> buckets[LISTS];
    std::unordered_map<entity *, slot> slots;
    uint32_t next_order = 0;
};

// Keyed by map address; an entry lasts until forget_actor_index erases it.
std::unordered_map<const map *, actor_index> indexes;

// Rounds toward minus infinity for a positive d: floor_div(-1, 16) is -1, where plain division
// gives 0 and would put x = -1 into tile 0.
int floor_div(int v, int d) { return v >= 0 ? v / d : -((-v + d - 1) / d); }

// Buckets cover one tile each, with one more round the grid and the status
// bar; anything further out shares the edge buckets.
int bucket_x(const actor_index &ix, int x) { return std::clamp(floor_div(x, ix.tile_w) + 1, 0, ix.cols - 1); }
int bucket_y(const actor_index &ix, int y) { return std::clamp(floor_div(y, ix.tile_h) + 1, 0, ix.rows - 1); }

// Any other list gives -1, and every caller then does nothing.
int which_list(const map *m, const list *l) {
    if (l == m->baddies) return 0;
    if (l == m->features) return 1;
    if (l == m->goodies) return 2;
    return -1;
}

// The buckets an entity's box (at least one pixel) lies in.
void range_of(const actor_index &ix, const entity *e, slot &s) {
    // Keeps x + w - 1 at or past x: with x = 32 and width 0, bx1 would be bucket_x(31), before
    // bx0, and the entity would land in no bucket.
    int w = std::max<int>(e->bb_width, 1), h = std::max<int>(e->bb_height, 1);
    s.bx0 = bucket_x(ix, e->x);
    s.bx1 = bucket_x(ix, e->x + w - 1);
    s.by0 = bucket_y(ix, e->y);
    s.by1 = bucket_y(ix, e->y + h - 1);
}

// An entity whose box spans several buckets is pushed into each one, so a query can meet it more
// than once.
void place(actor_index &ix, entity *e, slot &s) {
    range_of(ix, e, s);
    for (int by = s.by0; by <= s.by1; by++)
        for (int bx = s.bx0; bx <= s.bx1; bx++) ix.buckets[s.which][by * ix.cols + bx].push_back(e);
}

// Uses the range stored in `s`, so it must run before that range is recomputed. The swap with the
// back breaks the order inside a bucket, which actors_near restores by sorting.
void lift(actor_index &ix, entity *e, const slot &s) {
    for (int by = s.by0; by <= s.by1; by++)
        for (int bx = s.bx0; bx <= s.bx1; bx++) {
            std::vector<entity *> &b = ix.buckets[s.which][by * ix.cols + bx];
            auto it = std::find(b.begin(), b.end(), e);
            if (it != b.end()) {
                *it = b.back();
                b.pop_back();
            }
        }
}

void add(actor_index &ix, int which, void *actor, entity *e) {
    slot s{actor, which, ix.next_order++, 0, 0, 0, 0};
    place(ix, e, s);
    ix.slots[e] = s;
}

// Any `which` other than 0 or 1 is read as a goodie.
entity *entity_of(int which, void *actor) {
    switch (which) {
    case 0: return static_cast<baddie *>(actor)->entity;
    case 1: return static_cast<feature *>(actor)->entity;
    default: return static_cast<goodie *>(actor)->entity;
    }
}

// Built on first use from the lists as they stand, so the build gives each actor an order number
// in list order; the grid size and tile size are fixed from here on.
actor_index &index_of(map *m) {
    auto found = indexes.find(m);
    if (found != indexes.end()) return found->second;
    actor_index &ix = indexes[m];
    // At least 1, so floor_div never divides by zero.
    ix.tile_w = std::max<int>(m->tile_width, 1);
    ix.tile_h = std::max<int>(m->tile_height, 1);
    ix.cols = m->cols + 3;
    ix.rows = m->rows + 4;
    for (std::vector<std::vector<entity *>> &b : ix.buckets) b.resize(static_cast<size_t>(ix.cols * ix.rows));
    list *lists[LISTS] = {m->baddies, m->features, m->goodies};
    for (int which = 0; which < LISTS; which++)
        for (list_node *n = get_iterator(lists[which]); n != nullptr; n = next_iterator(n))
            add(ix, which, n->data, entity_of(which, n->data));
    return ix;
}

}  // namespace

// A bucket hit only means the box may meet the actor's box; callers still test the overlap.
void actors_near(map *m, list *l, int x0, int y0, int x1, int y1, uint32_t from,
                 std::vector<indexed_actor> *out) {
    out->clear();
    int which = which_list(m, l);
    if (which < 0) return;
    actor_index &ix = index_of(m);
    int bx0 = bucket_x(ix, x0), bx1 = bucket_x(ix, x1), by0 = bucket_y(ix, y0), by1 = bucket_y(ix, y1);
    for (int by = by0; by <= by1; by++)
        for (int bx = bx0; bx <= bx1; bx++)
            for (entity *e : ix.buckets[which][by * ix.cols + bx]) {
                const slot &s = ix.slots[e];
                if (s.order >= from) out->push_back({s.order, s.actor});
            }
    // Sorting by order and dropping equal neighbours removes the copies from actors that lie in
    // several buckets.
    std::sort(out->begin(), out->end(),
              [](const indexed_actor &a, const indexed_actor &b) { return a.order < b.order; });
    out->erase(std::unique(out->begin(), out->end(),
                           [](const indexed_actor &a, const indexed_actor &b) { return a.order == b.order; }),
               out->end());
}

void index_actor_added(map *m, list *l, void *actor, entity *e) {
    auto found = indexes.find(m);
    int which = which_list(m, l);
    // Before the first query there is no index yet, and the build will find the actor in its list.
    if (found == indexes.end() || which < 0) return;
    add(found->second, which, actor, e);
}

void index_entity_moved(map *m, entity *e) {
    auto found = indexes.find(m);
    if (found == indexes.end()) return;
    actor_index &ix = found->second;
    auto s = ix.slots.find(e);
    if (s == ix.slots.end()) return;
    // The new range is worked out on a copy so that lift can still use the old one.
    slot moved = s->second;
    range_of(ix, e, moved);
    if (moved.bx0 == s->second.bx0 && moved.bx1 == s->second.bx1 && moved.by0 == s->second.by0 &&
        moved.by1 == s->second.by1)
        return;   // still in the same buckets
    lift(ix, e, s->second);
    // Lifting comes before placing; place also writes the new range into the stored slot.
    place(ix, e, s->second);
}

void index_actor_removed(map *m, entity *e) {
    auto found = indexes.find(m);
    if (found == indexes.end()) return;
    actor_index &ix = found->second;
    auto s = ix.slots.find(e);
    if (s == ix.slots.end()) return;
    lift(ix, e, s->second);
    ix.slots.erase(s);
}

void forget_actor_index(map *m) {
    indexes.erase(m);
}
