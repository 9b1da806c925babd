// Ice-breath shots: flight and range, freezing the first baddie met, what
// stops a breath and what it flies over, and the owner's breath count.
#include <gtest/gtest.h>

#include <string>

#include "sim/baddie.h"
#include "sim/entity.h"
#include "sim/feature.h"
#include "sim/projectile.h"
#include "features_world.h"
#include "base/list.h"
#include "sim/map.h"
#include "sim/meetings.h"

namespace {

// A breath as the hero launches it: speed 8, range 5.
projectile *launch(map *m, uint8_t row, uint8_t col, int8_t dx, int8_t dy) {
    // construct_projectile may return nullptr, which launch passes on. Otherwise it sets speed and
    // move_speed to 8 and range to 5 by hand, since construction leaves speed at 0.
    projectile *p = construct_projectile(PROJECTILE_BREATH, row, col, dx, dy, m);
    if (p == nullptr) return nullptr;
    p->entity->move_speed = 8;
    p->entity->speed = 8;
    p->range = 5;
    return p;
}

// Stops early once the shot leaves PROJECTILE_FLYING, so ticks is only an upper bound.
void fly(projectile *p, map *m, int ticks) {
    for (int t = 0; t < ticks && p->status == PROJECTILE_FLYING; t++)
        do_projectile_logic(p, m, -1, -1);
}

}  // namespace

// A new shot is entry 0 of the map's list, flying, with no owner and speed 0 until launch sets it.
TEST(Breath, ConstructedFlyingOnItsSquareAndListed) {
    features_world w(4, 4);
    projectile *p = construct_projectile(PROJECTILE_BREATH, 2, 1, 0, -1, w.m);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(list_element(w.m->projectiles, 0), p);
    EXPECT_EQ(p->status, PROJECTILE_FLYING);
    EXPECT_EQ(p->owner_breaths, nullptr);
    EXPECT_EQ(p->entity->row, 2);
    EXPECT_EQ(p->entity->col, 1);
    EXPECT_EQ(p->entity->dy, -1);
    EXPECT_EQ(p->entity->speed, 0);
    EXPECT_EQ(p->entity->bb_cols, 1);
    EXPECT_NE(p->entity->sprite, nullptr);
}

// At 8 pixels a tick, a 32-pixel tile takes 4 ticks: after 4 it sits on col 1 with offset 0. After
// 20 ticks it is on col 5, its range of 5 used up. The 21st tick marks it spent but still moves
// it, so x is 5*32+8 = 168.
TEST(Breath, FliesFourTicksPerSquareAndIsSpentOnTheFifthSquare) {
    features_world w(8, 2);
    projectile *p = launch(w.m, 0, 0, 1, 0);
    ASSERT_NE(p, nullptr);
    for (int t = 0; t < 4; t++) do_projectile_logic(p, w.m, -1, -1);
    EXPECT_EQ(p->entity->col, 1);
    EXPECT_EQ(p->entity->x_offset, 0);
    for (int t = 4; t < 20; t++) do_projectile_logic(p, w.m, -1, -1);
    EXPECT_EQ(p->entity->col, 5);
    EXPECT_EQ(p->status, PROJECTILE_FLYING);
    do_projectile_logic(p, w.m, -1, -1);
    EXPECT_EQ(p->status, PROJECTILE_SPENT);
    EXPECT_EQ(p->entity->x, 5 * 32 + 8);   // the tick's step is still made
}

// The baddie stands at col 3 heading left. freeze_count starts at 100 to show that a new freeze
// resets it. Every case spends the shot before col 3. Standing, walking, frozen and thawing
// baddies end frozen, while sliding cubes, the shore walker and the kicking pusher keep their
// status.
TEST(Breath, FreezesLiveAndFrozenBaddiesAndIsSpentByAnyBaddie) {
    struct {
        const char *name;
        uint32_t kind;
        uint32_t status;
        uint32_t expected;
    } cases[] = {
        {"standing wanderer", BADDIE_WANDERER, BADDIE_STANDING, BADDIE_FROZEN},
        {"walking chaser", BADDIE_CHASER, BADDIE_WALKING, BADDIE_FROZEN},
        {"frozen cube again", BADDIE_CUBE, BADDIE_FROZEN, BADDIE_FROZEN},
        {"thawing cube", BADDIE_CUBE, BADDIE_THAWING, BADDIE_FROZEN},
        {"sliding cube absorbs", BADDIE_CUBE, BADDIE_SLIDING, BADDIE_SLIDING},
        {"sliding thawing cube absorbs", BADDIE_CUBE, BADDIE_SLIDING_THAWING, BADDIE_SLIDING_THAWING},
        {"shore walker absorbs", BADDIE_SHORE_WALKER, BADDIE_WALKING, BADDIE_WALKING},
        {"kicking pusher absorbs", BADDIE_PUSHER, BADDIE_KICKING, BADDIE_KICKING},
    };
    for (auto &tc : cases) {
        SCOPED_TRACE(tc.name);
        features_world w(6, 1);
        baddie *b = construct_baddie(tc.kind, 0, 3, -1, 0, tc.status, nullptr, w.m);
        b->freeze_count = 100;
        projectile *p = launch(w.m, 0, 0, 1, 0);
        fly(p, w.m, 12);
        EXPECT_EQ(p->status, PROJECTILE_SPENT);
        EXPECT_LT(p->entity->col, 3);
        EXPECT_EQ(b->status, tc.expected);
        if (tc.expected == BADDIE_FROZEN) {
            EXPECT_EQ(b->freeze_count, 0);   // the freeze starts afresh
        }
    }
}

// Two wanderers share col 2, and only the first listed freezes. The one at col 3 is never reached,
// because the shot is spent.
TEST(Breath, OnlyTheFirstBaddieInTheListIsHit) {
    features_world w(6, 1);
    baddie *first = construct_baddie(BADDIE_WANDERER, 0, 2, 0, 1, BADDIE_STANDING, nullptr, w.m);
    baddie *second = construct_baddie(BADDIE_WANDERER, 0, 2, 0, 1, BADDIE_STANDING, nullptr, w.m);
    baddie *beyond = construct_baddie(BADDIE_WANDERER, 0, 3, 0, 1, BADDIE_STANDING, nullptr, w.m);
    projectile *p = launch(w.m, 0, 0, 1, 0);
    fly(p, w.m, 20);
    EXPECT_EQ(first->status, BADDIE_FROZEN);
    EXPECT_EQ(second->status, BADDIE_STANDING);
    EXPECT_EQ(beyond->status, BADDIE_STANDING);
}

// The wanderer is 20 pixels from col 1 toward col 2 when a breath comes down col 2. It is expected
// frozen on row 2, col 2 with no x offset.
TEST(Breath, NewCubeIsLinedUpWithTheBreathsLane) {
    features_world w(4, 4);
    // A wanderer 20 pixels on its way from column 1 to column 2 across the
    // lane of a breath going down column 2.
    baddie *b = construct_baddie(BADDIE_WANDERER, 2, 1, 1, 0, BADDIE_WALKING, nullptr, w.m);
    step_entity(b->entity, 20, w.m);
    projectile *p = launch(w.m, 0, 2, 0, 1);
    fly(p, w.m, 12);
    EXPECT_EQ(p->status, PROJECTILE_SPENT);
    EXPECT_EQ(b->status, BADDIE_FROZEN);
    EXPECT_EQ(b->entity->row, 2);
    EXPECT_EQ(b->entity->col, 2);
    EXPECT_EQ(b->entity->x_offset, 0);
}

// Water at col 1 never stops the breath. A solid feature at col 2 spends it while it is still on
// col 1. A feature the breath flies over leaves it flying on col 3 after 12 ticks, since 12 ticks
// at 8 pixels make 96 pixels, which is 3 tiles.
TEST(Breath, SolidFeaturesStopItOthersAndWaterDoNot) {
    struct {
        uint32_t kind;
        bool stops;
    } cases[] = {
        {FEATURE_PILLAR, true},    {FEATURE_BLOCK, true},     {FEATURE_HIVE, true},
        {FEATURE_POW, true},       {FEATURE_BOUNCER, false},  {FEATURE_LOW_WALL, false},
        {FEATURE_FENCE, false},
    };
    for (auto &tc : cases) {
        SCOPED_TRACE("feature kind " + std::to_string(tc.kind));
        features_world w(6, 1);
        w.set_type(0, 1, TILE_WATER);
        construct_feature(tc.kind, 0, 2, 0, 1, FEATURE_IDLE, w.m);
        projectile *p = launch(w.m, 0, 0, 1, 0);
        fly(p, w.m, 12);
        EXPECT_EQ(p->status, tc.stops ? PROJECTILE_SPENT : PROJECTILE_FLYING);
        EXPECT_EQ(p->entity->col, tc.stops ? 1 : 3);
    }
}

// The hive is met first and spends the breath, so the wanderer on the same square stays standing.
TEST(Breath, SpentOnAHiveLeavesTheBaddieStandingOnItAlone) {
    // A released baddie that has not yet walked off its hive: the hive takes
    // the breath first and nothing is frozen in that tick.
    features_world w(5, 1);
    construct_feature(FEATURE_HIVE, 0, 2, 0, 1, FEATURE_IDLE, w.m);
    baddie *b = construct_baddie(BADDIE_WANDERER, 0, 2, 0, 1, BADDIE_STANDING, nullptr, w.m);
    projectile *p = launch(w.m, 0, 0, 1, 0);
    fly(p, w.m, 12);
    EXPECT_EQ(p->status, PROJECTILE_SPENT);
    EXPECT_EQ(b->status, BADDIE_STANDING);
}

// remove_projectile_from_map lowers the owner's count from 2 to 1 and delists the shot. A shot
// built with a null map can still be destructed, and a count already at 0 stays 0 rather than
// wrapping.
TEST(Breath, DestroyingItGivesTheBreathBack) {
    features_world w(4, 1);
    uint8_t breaths = 2;
    projectile *p = launch(w.m, 0, 0, 1, 0);
    p->owner_breaths = &breaths;
    remove_projectile_from_map(p, w.m);
    EXPECT_EQ(breaths, 1);
    EXPECT_EQ(list_length(w.m->projectiles), 0);

    // A shot without an owner, or an owner already at 0, leaves counts alone.
    uint8_t none = 0;
    projectile *orphan = construct_projectile(PROJECTILE_BREATH, 0, 0, 1, 0, nullptr);
    ASSERT_NE(orphan, nullptr);
    orphan->owner_breaths = &none;
    destruct_projectile(orphan);
    EXPECT_EQ(none, 0);
}

// The breath collides with no tile type tried here, and with every feature kind up to FENCE except
// the low wall and the fence. Its baddie check is true even for a sliding shore walker, which
// absorbs it; kind 1 gives false for a walking cube.
TEST(Breath, Predicates) {
    for (int32_t type : {int32_t(TILE_WATER), int32_t(TILE_ICE), int32_t(2)})
        EXPECT_FALSE(projectile_tile_coll(PROJECTILE_BREATH, PROJECTILE_FLYING, type));
    for (uint32_t kind = 0; kind <= FEATURE_FENCE; kind++)
        EXPECT_EQ(projectile_feature_coll(PROJECTILE_BREATH, PROJECTILE_FLYING, kind, FEATURE_IDLE),
                  kind != FEATURE_LOW_WALL && kind != FEATURE_FENCE)
            << kind;
    EXPECT_TRUE(projectile_baddie_coll(PROJECTILE_BREATH, PROJECTILE_FLYING, BADDIE_SHORE_WALKER,
                                       BADDIE_SLIDING));
    EXPECT_FALSE(projectile_baddie_coll(1, PROJECTILE_FLYING, BADDIE_CUBE, BADDIE_WALKING));
}
