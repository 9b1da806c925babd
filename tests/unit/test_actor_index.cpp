// The tile index of a map's actors: on a crowded level played for a while
// (actors walking, turning, freezing, sliding, being added and removed),
// every actor a baddie's look-ahead meets, found by asking the whole list,
// is among those the index gives, and the index gives them in list order.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "base/list.h"
#include "sim/baddie.h"
#include "sim/entity.h"
#include "sim/feature.h"
#include "sim/goodie.h"
#include "sim/player.h"
#include "test_sprites.h"
#include "sim/actor_index.h"
#include "sim/map_anim.h"
#include "sim/map.h"
#include "sim/map_tiles.h"
#include "sim/map_logic.h"
#include "world_log_capture.h"

namespace {

entity *entity_of(list *l, void *actor, map *m) {
    if (l == m->baddies) return static_cast<baddie *>(actor)->entity;
    if (l == m->features) return static_cast<feature *>(actor)->entity;
    return static_cast<goodie *>(actor)->entity;
}

int met = 0;   // look-aheads that did meet an actor: the check is not empty

// What the index must hold for one baddie and one list.
void check_look_ahead(map *m, baddie *b, list *l) {
    entity *e = b->entity;
    int ax = static_cast<int16_t>(e->x + e->speed * e->dx);
    int ay = static_cast<int16_t>(e->y + e->speed * e->dy);
    std::vector<indexed_actor> near;
    actors_near(m, l, ax, ay, ax + std::max<int>(e->bb_width, 1) - 1, ay + std::max<int>(e->bb_height, 1) - 1,
                0, &near);
    for (size_t i = 1; i < near.size(); i++) ASSERT_LT(near[i - 1].order, near[i].order);
    std::vector<void *> listed;
    for (list_node *n = get_iterator(l); n != nullptr; n = next_iterator(n)) listed.push_back(n->data);
    for (void *actor : listed) {
        if (!will_entities_collide(e, entity_of(l, actor, m), m, 1, 1)) continue;
        met++;
        bool found = false;
        for (const indexed_actor &a : near) found = found || a.actor == actor;
        ASSERT_TRUE(found) << "an actor the look-ahead meets is missing from the index";
    }
    std::vector<size_t> places;
    for (const indexed_actor &a : near)
        for (size_t i = 0; i < listed.size(); i++)
            if (listed[i] == a.actor) places.push_back(i);
    ASSERT_EQ(places.size(), near.size()) << "the index holds an actor no longer in the list";
    for (size_t i = 1; i < places.size(); i++) ASSERT_LT(places[i - 1], places[i]);
}

}  // namespace

TEST(ActorIndex, HoldsEveryActorALookAheadMeetsInListOrder) {
    scoped_test_sprites sprites;
    world_log_capture log;
    srand(7);
    map *m = construct_empty_map(nullptr, nullptr, 24, 14, 16, 16);
    for (int r = 0; r < 14; r++)
        for (int c = 0; c < 24; c++) setup_tile(&m->tiles[r][c], (r * 5 + c * 3) % 29 == 0 ? 0 : 1, 0);
    for (int i = 0; i < 200; i++) {
        uint8_t r = static_cast<uint8_t>(rand() % 14), c = static_cast<uint8_t>(rand() % 24);
        int8_t dx = i % 2 ? (i % 4 == 1 ? 1 : -1) : 0, dy = i % 2 ? 0 : (i % 4 == 0 ? 1 : -1);
        switch (i % 8) {
        case 0: construct_feature(static_cast<uint32_t>(rand() % 7), r, c, dx, dy, FEATURE_IDLE, m); break;
        case 1: construct_goodie(static_cast<uint32_t>(rand() % 2), r, c, dx, dy, GOODIE_RESTING, m); break;
        case 2: construct_baddie(BADDIE_CUBE, r, c, dx, dy, BADDIE_SLIDING, nullptr, m); break;
        default:
            construct_baddie(static_cast<uint32_t>(1 + rand() % 4), r, c, dx, dy, BADDIE_WALKING, nullptr, m);
            break;
        }
    }
    // The hero may not end the game before the crowd has moved a while.
    remove_player_from_map(m);
    int checked = 0, tick = 0;
    for (; tick < 300; tick++) {
        for (list_node *n = get_iterator(m->baddies); n != nullptr; n = next_iterator(n)) {
            baddie *b = static_cast<baddie *>(n->data);
            if (b->entity->speed == 0) continue;
            for (list *l : {m->baddies, m->features, m->goodies}) {
                check_look_ahead(m, b, l);
                checked++;
                if (testing::Test::HasFatalFailure()) {
                    destruct_map(m);
                    return;
                }
            }
        }
        do_map_logic(m);
        animate_map(m);
    }
    EXPECT_GT(checked, 3000);
    EXPECT_GT(met, 300);
    destruct_map(m);
}
