// Where the baddies, features and goodies of a map stand, tile by tile, so
// that a moving actor's look-ahead tests visit only the actors near it, and
// in the order of their lists (which decides who is met first). Kept up to
// date by the map's adding and removing of actors and by every change of an
// entity's position or box; built when first asked for.
#pragma once
#include <cstdint>
#include <vector>

struct entity;
struct list;
struct map;

struct indexed_actor {
    uint32_t order;   // place in its list: a later actor has a larger number
    void *actor;
};

// The actors of `l` (m->baddies, m->features or m->goodies) whose boxes may
// meet the pixel box from (x0, y0) to (x1, y1), inclusive, that come at or
// after `from` in the list, in list order. Every actor that does meet the
// box is among them.
void actors_near(map *m, list *l, int x0, int y0, int x1, int y1, uint32_t from,
                 std::vector<indexed_actor> *out);

// The hooks that keep the index true.
void index_actor_added(map *m, list *l, void *actor, entity *e);
void index_entity_moved(map *m, entity *e);
void index_actor_removed(map *m, entity *e);
void forget_actor_index(map *m);
