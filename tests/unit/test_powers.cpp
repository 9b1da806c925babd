// The hero's breath key (kick a cube, kick the pow, or breathe ice) and his
// pillar key (raise or take away a pillar), on 32-pixel tiles with a balk
// distance of 6 pixels.
#include <gtest/gtest.h>

#include "sim/baddie.h"
#include "sim/entity.h"
#include "sim/feature.h"
#include "sim/goodie.h"
#include "sim/player.h"
#include "sim/powers.h"
#include "sim/projectile.h"
#include "features_world.h"
#include "base/list.h"
#include "sim/map.h"

namespace {

// Returns the n-th entry of the map's projectile list, cast to projectile; the tests read index 0
// right after a launch into an empty list, which is the shot just made.
projectile *shot(map *m, int n) {
    return static_cast<projectile *>(list_element(m->projectiles, n));
}

// Same as shot but for the map's feature list, so a pillar raised on an empty map is entry 0.
feature *feature_n(map *m, int n) {
    return static_cast<feature *>(list_element(m->features, n));
}

}  // namespace

// Each case puts the hero on an edge square of a 3x3 map facing outward, e.g. row 0, col 1 heading
// (0,-1). With no square ahead, neither key may change his status, count a breath, or add a
// projectile or feature.
TEST(Powers, FacingTheMapEdgeNothingHappens) {
    struct {
        int row, col;
        int8_t dx, dy;
    } cases[] = {{0, 1, 0, -1}, {1, 0, -1, 0}, {1, 2, 1, 0}, {2, 1, 0, 1}};
    for (auto &tc : cases) {
        SCOPED_TRACE(testing::Message() << "heading " << int(tc.dx) << "," << int(tc.dy));
        features_world w(3, 3);
        player *p = construct_player(uint8_t(tc.row), uint8_t(tc.col), tc.dx, tc.dy, PLAYER_STANDING, w.m);
        // Both keys are pressed in turn; because the first changes nothing, the status stays
        // STANDING and the pillar key is still tried.
        do_breath(p, w.m);
        do_pillar(p, w.m);
        EXPECT_EQ(p->status, PLAYER_STANDING);
        EXPECT_EQ(p->breaths, 0);
        EXPECT_EQ(list_length(w.m->projectiles), 0);
        EXPECT_EQ(list_length(w.m->features), 0);
    }
}

// The hero stands at row 1, col 0 facing right, with one baddie on the square ahead. Frozen or
// thawing cubes slide, a frozen chaser is freed to standing, other frozen or thawing kinds
// shatter, and a baddie that is neither frozen nor thawing, a sliding cube included, gets a breath
// instead of a kick.
TEST(Breath, WhatLiesInFrontDecidesKickOrBreath) {
    struct {
        const char *name;
        uint32_t kind;
        uint32_t status;
        uint32_t baddie_after;
        uint32_t player_after;
        bool slides;
    } cases[] = {
        {"frozen cube slides", BADDIE_CUBE, BADDIE_FROZEN, BADDIE_SLIDING, PLAYER_KICKING, true},
        {"thawing cube slides thawing", BADDIE_CUBE, BADDIE_THAWING, BADDIE_SLIDING_THAWING, PLAYER_KICKING,
         true},
        {"frozen chaser is freed", BADDIE_CHASER, BADDIE_FROZEN, BADDIE_STANDING, PLAYER_KICKING, false},
        {"frozen wanderer shatters", BADDIE_WANDERER, BADDIE_FROZEN, BADDIE_SHATTERING, PLAYER_KICKING, false},
        {"thawing shore walker shatters", BADDIE_SHORE_WALKER, BADDIE_THAWING, BADDIE_SHATTERING,
         PLAYER_KICKING, false},
        {"live baddie gets a breath", BADDIE_WANDERER, BADDIE_WALKING, BADDIE_WALKING, PLAYER_BREATHING,
         false},
        {"sliding cube gets a breath", BADDIE_CUBE, BADDIE_SLIDING, BADDIE_SLIDING, PLAYER_BREATHING, false},
    };
    for (auto &tc : cases) {
        SCOPED_TRACE(tc.name);
        features_world w(4, 3);
        player *p = construct_player(1, 0, 1, 0, PLAYER_STANDING, w.m);
        baddie *b = construct_baddie(tc.kind, 1, 1, 0, 1, tc.status, nullptr, w.m);
        do_breath(p, w.m);
        EXPECT_EQ(p->status, tc.player_after);
        EXPECT_EQ(b->status, tc.baddie_after);
        // A kick never launches a projectile. by_player is expected set on every kick except
        // freeing a chaser, and left 0 when a breath goes.
        const bool kicked = tc.player_after == PLAYER_KICKING;
        EXPECT_EQ(list_length(w.m->projectiles), kicked ? 0 : 1);
        EXPECT_EQ(b->by_player, kicked && tc.kind != BADDIE_CHASER ? 1 : 0);
        if (tc.slides) {
            // The sliding cube moves at 8 and takes the hero's heading (1,0), not the (0,1) it was
            // built with.
            EXPECT_EQ(b->entity->move_speed, 8);
            EXPECT_EQ(b->entity->dx, 1);
            EXPECT_EQ(b->entity->dy, 0);
        }
    }
}

// The shot starts on the hero's own square (1,1) with his heading. breath_speed feeds both speed
// and move_speed, and breath_range feeds range. owner_breaths points at the hero's counter, so the
// count he gained can be given back when the shot goes.
TEST(Breath, LaunchedFromTheHerosSquareWithHisSpeedAndRange) {
    features_world w(5, 3);
    player *p = construct_player(1, 1, 1, 0, PLAYER_WALKING, w.m);
    p->breath_speed = 4;
    p->breath_range = 3;
    do_breath(p, w.m);
    ASSERT_EQ(list_length(w.m->projectiles), 1);
    projectile *s = shot(w.m, 0);
    EXPECT_EQ(s->kind, PROJECTILE_BREATH);
    EXPECT_EQ(s->entity->row, 1);
    EXPECT_EQ(s->entity->col, 1);
    EXPECT_EQ(s->entity->dx, 1);
    EXPECT_EQ(s->entity->dy, 0);
    EXPECT_EQ(s->entity->speed, 4);
    EXPECT_EQ(s->entity->move_speed, 4);
    EXPECT_EQ(s->range, 3);
    EXPECT_EQ(s->owner_breaths, &p->breaths);
    EXPECT_EQ(p->breaths, 1);
    EXPECT_EQ(p->status, PLAYER_BREATHING);
}

// The hero walks `moved` pixels from his start square, leaving 32 minus moved to the next square.
// He kicks only when that is 6 or less: 26 walked leaves 6 and kicks, 25 leaves 7 and breathes. A
// refused kick sends a breath from the square he is now nearer, e.g. col 0 plus 20 pixels right
// gives col 1.
TEST(Breath, KickOnlyWithinTheBalkDistanceOfTheSquare) {
    struct {
        const char *name;
        int8_t dx, dy;
        int row, col;      // where the hero starts, squared
        uint8_t moved;     // pixels walked since
        int target_row, target_col;
        bool kicked;
        int shot_row, shot_col;   // where a breath starts instead
    } cases[] = {
        {"right, 4 to go", 1, 0, 1, 0, 28, 1, 2, true, 0, 0},
        {"right, 6 to go", 1, 0, 1, 0, 26, 1, 2, true, 0, 0},
        {"right, 12 to go", 1, 0, 1, 0, 20, 1, 2, false, 1, 1},
        {"left, 6 to go", -1, 0, 1, 3, 26, 1, 1, true, 0, 0},
        {"left, 7 to go", -1, 0, 1, 3, 25, 1, 1, false, 1, 2},
        {"down, 6 to go", 0, 1, 0, 3, 26, 2, 3, true, 0, 0},
        {"down, 7 to go", 0, 1, 0, 3, 25, 2, 3, false, 1, 3},
        {"up, 6 to go", 0, -1, 2, 3, 26, 0, 3, true, 0, 0},
        {"up, 7 to go", 0, -1, 2, 3, 25, 0, 3, false, 1, 3},
    };
    for (auto &tc : cases) {
        SCOPED_TRACE(tc.name);
        features_world w(4, 3);
        player *p = construct_player(uint8_t(tc.row), uint8_t(tc.col), tc.dx, tc.dy, PLAYER_WALKING, w.m);
        // Advances the hero `moved` pixels along his heading before anything is placed ahead of
        // him.
        step_entity(p->entity, tc.moved, w.m);
        baddie *cube = construct_baddie(BADDIE_CUBE, uint8_t(tc.target_row), uint8_t(tc.target_col), 0, 1,
                                        BADDIE_FROZEN, nullptr, w.m);
        do_breath(p, w.m);
        EXPECT_EQ(cube->status, tc.kicked ? BADDIE_SLIDING : BADDIE_FROZEN);
        EXPECT_EQ(p->status, tc.kicked ? PLAYER_KICKING : PLAYER_BREATHING);
        ASSERT_EQ(list_length(w.m->projectiles), tc.kicked ? 0 : 1);
        if (!tc.kicked) {
            EXPECT_EQ(shot(w.m, 0)->entity->row, tc.shot_row);
            EXPECT_EQ(shot(w.m, 0)->entity->col, tc.shot_col);
        }
    }
}

// Two breaths in flight are the cap. A third press launches nothing and leaves the status alone,
// yet kicking still works.
TEST(Breath, TwoInFlightAllowOnlyKicks) {
    features_world w(4, 3);
    player *p = construct_player(1, 0, 1, 0, PLAYER_STANDING, w.m);
    do_breath(p, w.m);
    // BREATHING is itself a status that allows the breath key, so a second shot launches.
    do_breath(p, w.m);   // still breathing: a second one goes
    EXPECT_EQ(p->breaths, 2);
    // Back to STANDING, so the third press is refused by the breath count and not by the status.
    set_player_status(p, PLAYER_STANDING, w.m);
    do_breath(p, w.m);
    EXPECT_EQ(list_length(w.m->projectiles), 2);
    EXPECT_EQ(p->status, PLAYER_STANDING);

    baddie *cube = construct_baddie(BADDIE_CUBE, 1, 1, 0, 1, BADDIE_FROZEN, nullptr, w.m);
    do_breath(p, w.m);
    EXPECT_EQ(cube->status, BADDIE_SLIDING);
    EXPECT_EQ(p->status, PLAYER_KICKING);

    // One breath gone: the hero may breathe again.
    remove_projectile_from_map(shot(w.m, 0), w.m);
    EXPECT_EQ(p->breaths, 1);
    // With the cube gone, nothing lies ahead, so the next press breathes rather than kicks.
    remove_baddie_from_map(cube, w.m);
    set_player_status(p, PLAYER_STANDING, w.m);
    do_breath(p, w.m);
    EXPECT_EQ(p->breaths, 2);
    EXPECT_EQ(p->status, PLAYER_BREATHING);
}

// A pow directly ahead is kicked: it is marked removed, a shore walker elsewhere on the map
// freezes, and no shot is made. In the second map the hero is 20 pixels toward col 1 with the pow
// at col 2. That leaves 12 to go, beyond the balk distance, so he breathes and the pow stays idle.
TEST(Breath, KickingThePowFreezesEveryoneButOnlyFromCloseBy) {
    features_world w(5, 3);
    player *p = construct_player(1, 0, 1, 0, PLAYER_STANDING, w.m);
    feature *pow = construct_feature(FEATURE_POW, 1, 1, 0, 1, FEATURE_IDLE, w.m);
    baddie *walker = construct_baddie(BADDIE_SHORE_WALKER, 0, 4, 0, 1, BADDIE_WALKING, nullptr, w.m);
    do_breath(p, w.m);
    EXPECT_EQ(p->status, PLAYER_KICKING);
    EXPECT_EQ(pow->status, FEATURE_REMOVED);
    EXPECT_EQ(walker->status, BADDIE_FROZEN);
    EXPECT_EQ(list_length(w.m->projectiles), 0);

    features_world far(5, 3);
    player *q = construct_player(1, 0, 1, 0, PLAYER_WALKING, far.m);
    step_entity(q->entity, 20, far.m);
    feature *far_pow = construct_feature(FEATURE_POW, 1, 2, 0, 1, FEATURE_IDLE, far.m);
    do_breath(q, far.m);
    EXPECT_EQ(far_pow->status, FEATURE_IDLE);
    EXPECT_EQ(q->status, PLAYER_BREATHING);
}

// The pillar key is pressed first. When it works the hero turns RAISING, which blocks the breath
// key. That is why a shot is expected only where breath is allowed and pillar is not, which is
// BREATHING alone.
TEST(Powers, OnlyInTheStatusesThatAllowThem) {
    struct {
        uint32_t status;
        bool breath;
        bool pillar;
    } cases[] = {
        {PLAYER_STANDING, true, true},   {PLAYER_WALKING, true, true}, {PLAYER_BREATHING, true, false},
        {PLAYER_KICKING, false, false},  {PLAYER_RAISING, false, false}, {PLAYER_DYING, false, false},
        {PLAYER_CLEARED, false, false},  {PLAYER_FINISHED, false, false},
    };
    for (auto &tc : cases) {
        SCOPED_TRACE(testing::Message() << "status " << tc.status);
        features_world w(4, 3);
        player *p = construct_player(1, 0, 1, 0, tc.status, w.m);
        do_pillar(p, w.m);
        EXPECT_EQ(list_length(w.m->features), tc.pillar ? 1 : 0);
        do_breath(p, w.m);
        EXPECT_EQ(list_length(w.m->projectiles), tc.breath && !tc.pillar ? 1 : 0);
    }
}

// The pillar goes on the square ahead (1,1) with heading (0,1), and the hero turns RAISING.
// Pressing again on an idle pillar marks it FEATURE_REMOVED, but it stays listed until
// remove_feature_from_map drops it. After that, the square takes a new pillar.
TEST(Pillar, RaisedThenTakenAwayThenRaisedAgain) {
    features_world w(4, 3);
    player *p = construct_player(1, 0, 1, 0, PLAYER_STANDING, w.m);
    do_pillar(p, w.m);
    ASSERT_EQ(list_length(w.m->features), 1);
    feature *pillar = feature_n(w.m, 0);
    EXPECT_EQ(pillar->kind, FEATURE_PILLAR);
    EXPECT_EQ(pillar->status, FEATURE_IDLE);
    EXPECT_EQ(pillar->entity->row, 1);
    EXPECT_EQ(pillar->entity->col, 1);
    EXPECT_EQ(pillar->entity->dx, 0);
    EXPECT_EQ(pillar->entity->dy, 1);
    EXPECT_EQ(p->status, PLAYER_RAISING);

    do_pillar(p, w.m);   // still raising: nothing
    EXPECT_EQ(pillar->status, FEATURE_IDLE);

    set_player_status(p, PLAYER_STANDING, w.m);
    do_pillar(p, w.m);
    EXPECT_EQ(pillar->status, FEATURE_REMOVED);
    EXPECT_EQ(list_length(w.m->features), 1);
    EXPECT_EQ(p->status, PLAYER_RAISING);

    remove_feature_from_map(pillar, w.m);
    set_player_status(p, PLAYER_STANDING, w.m);
    do_pillar(p, w.m);
    ASSERT_EQ(list_length(w.m->features), 1);
    EXPECT_EQ(feature_n(w.m, 0)->status, FEATURE_IDLE);
}

// Water, a goodie, a fixed block or a baddie on the square ahead each stop a pillar from being
// made, and an existing block keeps FEATURE_IDLE. The hero still turns RAISING, so the key press
// shows.
TEST(Pillar, SquareThatCannotTakeOneStillShowsTheMotion) {
    struct {
        const char *name;
        int what;   // 0 water, 1 goodie, 2 fixed block, 3 baddie
    } cases[] = {{"water", 0}, {"goodie", 1}, {"fixed block", 2}, {"baddie", 3}};
    for (auto &tc : cases) {
        SCOPED_TRACE(tc.name);
        features_world w(4, 3);
        player *p = construct_player(1, 0, 1, 0, PLAYER_STANDING, w.m);
        if (tc.what == 0) w.set_type(1, 1, TILE_WATER);
        if (tc.what == 1) construct_goodie(GOODIE_BAG, 1, 1, 0, 1, GOODIE_RESTING, w.m);
        if (tc.what == 2) construct_feature(FEATURE_BLOCK, 1, 1, 0, 1, FEATURE_IDLE, w.m);
        if (tc.what == 3) construct_baddie(BADDIE_CUBE, 1, 1, 0, 1, BADDIE_FROZEN, nullptr, w.m);
        const int features_before = list_length(w.m->features);
        do_pillar(p, w.m);
        EXPECT_EQ(list_length(w.m->features), features_before);
        // Only the fixed-block case starts with a feature in the list.
        if (features_before == 1) {
            EXPECT_EQ(feature_n(w.m, 0)->status, FEATURE_IDLE);
        }
        EXPECT_EQ(p->status, PLAYER_RAISING);
    }
}

// Between squares, the hero must be more than half way: 16 of 32 pixels is not enough, 17 is. The
// pillar then goes ahead of the square he is nearer, e.g. down from row 0 by 17 is nearer row 1,
// so it lands on row 2. A refused pillar leaves him WALKING.
TEST(Pillar, BetweenSquaresOnlyPastHalfWay) {
    struct {
        const char *name;
        int8_t dx, dy;
        int row, col;
        uint8_t moved;
        bool raised;
        int target_row, target_col;
    } cases[] = {
        {"down, exactly half way", 0, 1, 0, 1, 16, false, 0, 0},
        {"down, one past half", 0, 1, 0, 1, 17, true, 2, 1},
        {"up, exactly half way", 0, -1, 3, 1, 16, false, 0, 0},
        {"up, one past half", 0, -1, 3, 1, 17, true, 1, 1},
        {"right, one short of half", 1, 0, 0, 0, 15, false, 0, 0},
        {"left, one past half", -1, 0, 1, 3, 17, true, 1, 1},
    };
    for (auto &tc : cases) {
        SCOPED_TRACE(tc.name);
        features_world w(4, 4);
        player *p = construct_player(uint8_t(tc.row), uint8_t(tc.col), tc.dx, tc.dy, PLAYER_WALKING, w.m);
        step_entity(p->entity, tc.moved, w.m);
        do_pillar(p, w.m);
        ASSERT_EQ(list_length(w.m->features), tc.raised ? 1 : 0);
        EXPECT_EQ(p->status, tc.raised ? PLAYER_RAISING : PLAYER_WALKING);
        if (tc.raised) {
            EXPECT_EQ(feature_n(w.m, 0)->entity->row, tc.target_row);
            EXPECT_EQ(feature_n(w.m, 0)->entity->col, tc.target_col);
        }
    }
}
