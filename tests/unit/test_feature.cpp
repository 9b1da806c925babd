// Features: construction and copies, the hive's release cycle, the bouncer's
// return kick, the pow, and what a feature may share a tile with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/baddie.h"
#include "sim/entity.h"
#include "sim/feature.h"
#include "features_world.h"
#include "base/list.h"
#include "sim/map.h"
#include "sim/meetings.h"

namespace {

// Returns the baddie at index n of the map's baddie list. The tests rely on that list keeping the
// order in which baddies were constructed or released, so after a release the newcomer sits behind
// the baddies already there.
baddie *baddie_at(map *m, int n) {
    return static_cast<baddie *>(list_element(m->baddies, n));
}

// Collects the kinds queued in a hive, from front to back, by walking its baddie_types list. An
// empty queue gives an empty vector, because get_iterator returns nullptr at once.
std::vector<int> queued_kinds(feature *hive) {
    std::vector<int> kinds;
    for (list_node *n = get_iterator(hive->baddie_types); n != nullptr; n = next_iterator(n))
        kinds.push_back(n->value);
    return kinds;
}

}  // namespace

// The first feature constructed stays at index 0 of the map's feature list. Only the hive is given
// a queue list, and it starts empty; the block gets none.
TEST(FeatureConstruction, PlacedOnItsTileWithHeadingStatusAndHiveQueue) {
    features_world w(5, 4);
    feature *hive = construct_feature(FEATURE_HIVE, 2, 3, -1, 0, FEATURE_RELEASING, w.m);
    feature *block = construct_feature(FEATURE_BLOCK, 0, 0, 0, 1, FEATURE_IDLE, w.m);
    ASSERT_NE(hive, nullptr);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(list_length(w.m->features), 2);
    EXPECT_EQ(list_element(w.m->features, 0), hive);
    entity *e = hive->entity;
    EXPECT_EQ(e->row, 2);
    EXPECT_EQ(e->col, 3);
    // The row and column map to pixels on a 32-pixel grid: column 3 times 32 gives x 96, and row 2
    // times 32 gives y 96.
    EXPECT_EQ(e->x, 96);
    EXPECT_EQ(e->y, 96);
    EXPECT_EQ(e->dx, -1);
    EXPECT_EQ(e->dy, 0);
    EXPECT_EQ(e->bb_cols, 1);
    EXPECT_NE(e->sprite, nullptr);   // animated once: a picture from the start
    EXPECT_EQ(e->speed, 0);
    EXPECT_EQ(hive->status, FEATURE_RELEASING);
    ASSERT_NE(hive->baddie_types, nullptr);
    // The queue list exists but holds nothing, so its iterator is null from the start.
    EXPECT_EQ(get_iterator(hive->baddie_types), nullptr);
    EXPECT_EQ(block->baddie_types, nullptr);
}

// The clone lands on a different map, at the cell passed in. It gets a new, empty queue, while the
// source hive keeps the kind queued in it.
TEST(FeatureConstruction, CloneCopiesKindHeadingStatusButNotTheQueue) {
    features_world src(4, 4);
    features_world dst(4, 4);
    feature *hive = construct_feature(FEATURE_HIVE, 1, 1, 1, 0, FEATURE_RELEASING, src.m);
    notify_hive(hive, BADDIE_CHASER);
    feature *copy = clone_feature(hive, dst.m, 3, 2);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(list_element(dst.m->features, 0), copy);
    EXPECT_EQ(copy->kind, FEATURE_HIVE);
    EXPECT_EQ(copy->status, FEATURE_RELEASING);
    EXPECT_EQ(copy->entity->dx, 1);
    EXPECT_EQ(copy->entity->dy, 0);
    EXPECT_EQ(copy->entity->row, 3);
    EXPECT_EQ(copy->entity->col, 2);
    ASSERT_NE(copy->baddie_types, nullptr);
    EXPECT_NE(copy->baddie_types, hive->baddie_types);
    EXPECT_TRUE(queued_kinds(copy).empty());
    EXPECT_EQ(queued_kinds(hive), std::vector<int>{BADDIE_CHASER});
}

// Changing the status leaves frame, frame_ticks and plays as they were.
TEST(FeatureStatus, StoresOnlyTheStatus) {
    features_world w(2, 2);
    feature *f = construct_feature(FEATURE_BOUNCER, 0, 0, 0, 1, FEATURE_IDLE, w.m);
    f->entity->frame = 1;
    f->entity->frame_ticks = 3;
    f->entity->plays = 2;
    set_feature_status(f, FEATURE_BOUNCING);
    EXPECT_EQ(f->status, FEATURE_BOUNCING);
    EXPECT_EQ(f->entity->frame, 1);
    EXPECT_EQ(f->entity->frame_ticks, 3);
    EXPECT_EQ(f->entity->plays, 2);
}

// With nothing queued, each finished animation restarts it and the hive stays RELEASING, so the
// loop checks the same outcome three times.
TEST(Hive, EmptyQueueKeepsReplayingAndReleasesNothing) {
    features_world w(3, 3);
    feature *hive = construct_feature(FEATURE_HIVE, 1, 1, 0, 1, FEATURE_RELEASING, w.m);
    for (int i = 0; i < 3; i++) {
        // Setting frame_ticks to a nonzero value first is what makes the reset to 0 visible.
        hive->entity->frame_ticks = 2;
        feature_anim_done(hive, w.m);
        EXPECT_EQ(hive->status, FEATURE_RELEASING);
        EXPECT_EQ(hive->entity->frame_ticks, 0);   // animation restarted
    }
    EXPECT_EQ(list_length(w.m->baddies), 0);
}

// notify_hive appends a kind to the queue and turns an idle hive to RELEASING. A kind leaves the
// queue only when nothing overlaps the hive's tile.
TEST(Hive, ReleasesQueuedKindsInOrderOnlyOntoAFreeTile) {
    features_world w(3, 3);
    feature *hive = construct_feature(FEATURE_HIVE, 1, 1, 0, 1, FEATURE_IDLE, w.m);
    notify_hive(hive, BADDIE_PUSHER);
    notify_hive(hive, BADDIE_CHASER);
    EXPECT_EQ(hive->status, FEATURE_RELEASING);
    EXPECT_EQ(queued_kinds(hive), (std::vector<int>{BADDIE_PUSHER, BADDIE_CHASER}));

    // A baddie brushing the hive's tile by one pixel holds the release back.
    baddie *passer = construct_baddie(BADDIE_WANDERER, 1, 0, 1, 0, BADDIE_WALKING, nullptr, w.m);
    // One pixel to the right of column 0 puts the passer one pixel into column 1, the hive's
    // column. That overlap is enough to hold the release back.
    step_entity(passer->entity, 1, w.m);
    feature_anim_done(hive, w.m);
    EXPECT_EQ(list_length(w.m->baddies), 1);
    EXPECT_EQ(queued_kinds(hive).size(), 2u);
    // Squaring the passer on (0, 0) clears the hive's tile for the next try.
    square_entity(passer->entity, 0, 0, w.m);

    feature_anim_done(hive, w.m);
    ASSERT_EQ(list_length(w.m->baddies), 2);
    // Index 1, because the passer constructed earlier stays at index 0.
    baddie *first = baddie_at(w.m, 1);
    EXPECT_EQ(first->kind, BADDIE_PUSHER);
    EXPECT_EQ(first->status, BADDIE_EMERGING);
    EXPECT_EQ(first->hive, hive);
    EXPECT_EQ(first->entity->row, 1);
    EXPECT_EQ(first->entity->col, 1);
    EXPECT_EQ(first->entity->dx, 0);
    EXPECT_EQ(first->entity->dy, 1);
    EXPECT_EQ(first->entity->speed, 0);
    // The hive stays RELEASING while anything is queued, and drops to IDLE only after the last
    // kind leaves.
    EXPECT_EQ(hive->status, FEATURE_RELEASING);   // one more waits
    EXPECT_EQ(queued_kinds(hive), std::vector<int>{BADDIE_CHASER});

    // The newcomer still stands on the hive: the next one waits for it.
    feature_anim_done(hive, w.m);
    EXPECT_EQ(list_length(w.m->baddies), 2);
    square_entity(first->entity, 2, 1, w.m);

    feature_anim_done(hive, w.m);
    ASSERT_EQ(list_length(w.m->baddies), 3);
    EXPECT_EQ(baddie_at(w.m, 2)->kind, BADDIE_CHASER);
    EXPECT_EQ(hive->status, FEATURE_IDLE);
    EXPECT_TRUE(queued_kinds(hive).empty());
}

// Removing a baddie that belongs to a hive queues its kind at the back of that hive's queue.
// Removing b before a gives the order chaser, then wanderer.
TEST(Hive, RemovedBaddiesComeBackThroughTheirHive) {
    features_world w(4, 3);
    feature *hive = construct_feature(FEATURE_HIVE, 0, 0, 0, 1, FEATURE_IDLE, w.m);
    baddie *a = construct_baddie(BADDIE_WANDERER, 2, 2, 0, 1, BADDIE_WALKING, hive, w.m);
    baddie *b = construct_baddie(BADDIE_CHASER, 2, 3, 0, 1, BADDIE_WALKING, hive, w.m);
    remove_baddie_from_map(b, w.m);
    remove_baddie_from_map(a, w.m);
    EXPECT_EQ(queued_kinds(hive), (std::vector<int>{BADDIE_CHASER, BADDIE_WANDERER}));
    EXPECT_EQ(hive->status, FEATURE_RELEASING);

    // Driven by its own animation: the test sprites report done every 8 ticks.
    EXPECT_EQ(list_length(w.m->baddies), 0);
    // Each call advances the hive's animation by one tick. After eight calls the animation reports
    // done, and the kind at the front of the queue is released.
    for (int t = 0; t < 8; t++) animate_feature(hive, w.m);
    ASSERT_EQ(list_length(w.m->baddies), 1);
    baddie *back = baddie_at(w.m, 0);
    EXPECT_EQ(back->kind, BADDIE_CHASER);
    // It belongs to the hive again, so losing it queues it once more.
    remove_baddie_from_map(back, w.m);
    // Removing the chaser again queues it behind the wanderer that was still waiting.
    EXPECT_EQ(queued_kinds(hive), (std::vector<int>{BADDIE_WANDERER, BADDIE_CHASER}));
}

// The bouncer faces left from column 3, so the square ahead of it is column 2, where the cube
// rests facing right. Only a cube baddie that is frozen or thawing is turned around and set
// sliding. Its move_speed and by_player stay the same in every case.
TEST(Bouncer, SendsTheRestingCubeBackAlongItsHeading) {
    struct {
        const char *name;
        uint32_t cube_kind;
        uint32_t cube_status;
        uint32_t expected_status;
        bool turned;
    } cases[] = {
        {"frozen cube slides", BADDIE_CUBE, BADDIE_FROZEN, BADDIE_SLIDING, true},
        {"thawing cube slides thawing", BADDIE_CUBE, BADDIE_THAWING, BADDIE_SLIDING_THAWING, true},
        {"frozen wanderer stays", BADDIE_WANDERER, BADDIE_FROZEN, BADDIE_FROZEN, false},
        {"walking cube baddie stays", BADDIE_CUBE, BADDIE_WALKING, BADDIE_WALKING, false},
    };
    for (auto &tc : cases) {
        SCOPED_TRACE(tc.name);
        features_world w(5, 1);
        // The cube came from the left and rests against the bouncer on column 3.
        feature *bouncer = construct_feature(FEATURE_BOUNCER, 0, 3, -1, 0, FEATURE_BOUNCING, w.m);
        // The cube faces dx 1, so a turn shows up as dx -1, the bouncer's own heading.
        baddie *cube = construct_baddie(tc.cube_kind, 0, 2, 1, 0, tc.cube_status, nullptr, w.m);
        cube->entity->move_speed = 8;
        cube->by_player = 1;
        feature_anim_done(bouncer, w.m);
        EXPECT_EQ(bouncer->status, FEATURE_IDLE);
        EXPECT_EQ(cube->status, tc.expected_status);
        EXPECT_EQ(cube->entity->dx, tc.turned ? -1 : 1);
        EXPECT_EQ(cube->entity->move_speed, 8);
        EXPECT_EQ(cube->by_player, 1);
    }
}

// The bouncer on row 0 facing up looks at the row above 0, which wraps off the grid. The other
// bouncer faces an empty cell. Both go idle, and a second call on an idle bouncer changes nothing.
TEST(Bouncer, WithNoCubeAheadJustGoesIdle) {
    features_world w(3, 3);
    feature *edge = construct_feature(FEATURE_BOUNCER, 0, 0, 0, -1, FEATURE_BOUNCING, w.m);
    feature *open = construct_feature(FEATURE_BOUNCER, 1, 1, 0, 1, FEATURE_BOUNCING, w.m);
    feature_anim_done(edge, w.m);   // the tile ahead is off the map
    feature_anim_done(open, w.m);   // the tile ahead is empty
    EXPECT_EQ(edge->status, FEATURE_IDLE);
    EXPECT_EQ(open->status, FEATURE_IDLE);
    feature_anim_done(open, w.m);   // idle: nothing happens
    EXPECT_EQ(open->status, FEATURE_IDLE);
}

// Each case gets its own column on row 1, and the pow stands at (0, 0). The baddies are
// constructed before the pow in case order, so index i in the baddie list is case i.
TEST(Pow, FreezesEveryBaddieThatCanFreezeAndGoes) {
    struct {
        uint32_t kind;
        uint32_t status;
        uint32_t expected;
    } cases[] = {
        {BADDIE_WANDERER, BADDIE_STANDING, BADDIE_FROZEN},
        {BADDIE_SHORE_WALKER, BADDIE_WALKING, BADDIE_FROZEN},
        {BADDIE_CUBE, BADDIE_THAWING, BADDIE_FROZEN},
        {BADDIE_PUSHER, BADDIE_KICKING, BADDIE_FROZEN},
        {BADDIE_CUBE, BADDIE_SLIDING, BADDIE_SLIDING},
        {BADDIE_CUBE, BADDIE_SLIDING_THAWING, BADDIE_SLIDING_THAWING},
        {BADDIE_WANDERER, BADDIE_DROWNING, BADDIE_DROWNING},
        {BADDIE_WANDERER, BADDIE_SHATTERING, BADDIE_SHATTERING},
        {BADDIE_WANDERER, BADDIE_KNOCKED, BADDIE_KNOCKED},
        {BADDIE_CUBE, BADDIE_SINKING, BADDIE_SINKING},
        {BADDIE_CHASER, BADDIE_EMERGING, BADDIE_EMERGING},
        {BADDIE_WANDERER, BADDIE_GONE, BADDIE_GONE},
    };
    // The number of columns is taken from the case count, so every case has a column of its own.
    const int n = int(sizeof cases / sizeof cases[0]);
    features_world w(uint8_t(n), 2);
    for (int i = 0; i < n; i++)
        construct_baddie(cases[i].kind, 1, uint8_t(i), 0, 1, cases[i].status, nullptr, w.m);
    // Index 2 is the thawing cube. A nonzero freeze_count shows that the pow resets it to 0.
    baddie_at(w.m, 2)->freeze_count = 300;
    feature *pow = construct_feature(FEATURE_POW, 0, 0, 0, 1, FEATURE_IDLE, w.m);
    do_pow(pow, w.m);
    EXPECT_EQ(pow->status, FEATURE_REMOVED);
    for (int i = 0; i < n; i++)
        EXPECT_EQ(baddie_at(w.m, i)->status, cases[i].expected)
            << "kind " << cases[i].kind << " status " << cases[i].status;
    EXPECT_EQ(baddie_at(w.m, 2)->freeze_count, 0);   // a thawing cube starts its freeze again
}

// feature_baddie_coll returns true when the baddie is blocked. A sliding cube passes a fence and a
// low wall but stops at a bouncer. An emerging baddie passes only a hive, and a walking one is
// stopped by a hive as well.
TEST(FeaturePredicates, WhatAFeatureMayShareATileWith) {
    // Baddie statuses by how they treat features.
    struct {
        uint32_t feature_kind;
        uint32_t baddie_kind;
        uint32_t baddie_status;
        bool blocked;
    } baddie_cases[] = {
        {FEATURE_PILLAR, BADDIE_WANDERER, BADDIE_WALKING, true},
        {FEATURE_FENCE, BADDIE_WANDERER, BADDIE_WALKING, false},
        {FEATURE_FENCE, BADDIE_CUBE, BADDIE_WALKING, true},
        {FEATURE_FENCE, BADDIE_CUBE, BADDIE_FROZEN, true},
        {FEATURE_LOW_WALL, BADDIE_WANDERER, BADDIE_STANDING, true},
        {FEATURE_LOW_WALL, BADDIE_CUBE, BADDIE_SLIDING, false},
        {FEATURE_FENCE, BADDIE_CUBE, BADDIE_SLIDING_THAWING, false},
        {FEATURE_LOW_WALL, BADDIE_WANDERER, BADDIE_KNOCKED, false},
        {FEATURE_BOUNCER, BADDIE_CUBE, BADDIE_SLIDING, true},
        {FEATURE_HIVE, BADDIE_CHASER, BADDIE_EMERGING, false},
        {FEATURE_FENCE, BADDIE_CHASER, BADDIE_EMERGING, true},
        {FEATURE_HIVE, BADDIE_CHASER, BADDIE_WALKING, true},
    };
    for (auto &tc : baddie_cases)
        EXPECT_EQ(feature_baddie_coll(tc.feature_kind, tc.baddie_kind, tc.baddie_status), tc.blocked)
            << "feature " << tc.feature_kind << " baddie " << tc.baddie_kind << "/" << tc.baddie_status;

    // The loop checks every kind value from 0 to FEATURE_FENCE. Only the fence lets the player and
    // goodies through. Every kind collides with a fence and with water and tile type 2, and none
    // collides with ice.
    for (uint32_t kind = 0; kind <= FEATURE_FENCE; kind++) {
        SCOPED_TRACE("feature kind " + std::to_string(kind));
        const bool solid = kind != FEATURE_FENCE;
        EXPECT_EQ(feature_player_coll(kind, 1), solid);
        EXPECT_EQ(feature_goodie_coll(kind, 0, 0), solid);
        EXPECT_TRUE(feature_feature_coll(kind, FEATURE_FENCE));
        EXPECT_FALSE(feature_tile_coll(kind, TILE_ICE));
        EXPECT_TRUE(feature_tile_coll(kind, TILE_WATER));
        EXPECT_TRUE(feature_tile_coll(kind, 2));
    }
}
