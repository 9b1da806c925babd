// Kicked ice cubes and knocked baddies: sinking into water, knocking others
// away, meeting other cubes, pushing chains, features and goodies.
#include <gtest/gtest.h>

#include <string>

#include "baddies_world.h"
#include "sim/baddie.h"
#include "sim/entity.h"
#include "sim/feature.h"
#include "sim/goodie.h"
#include "sim/player.h"
#include "sim/map.h"

namespace {

// True only when both heading components match exactly; (1, 0) is the heading in which x grows.
bool heading_is(const baddie *b, int dx, int dy) {
    return b->entity->dx == dx && b->entity->dy == dy;
}

// Runs only this baddie's logic, so that whatever it meets stays as placed.
void run_alone(baddie *b, baddies_world &w, int ticks) {
    // Stops early once the baddie is gone, so it is never run after removal. -1, -1 means no
    // player position.
    for (int i = 0; i < ticks && b->status != BADDIE_GONE; ++i) do_baddie_logic(b, w.m, -1, -1);
}

} // namespace

// Kicked right at 4 pixels a tick from column 0, eight ticks bring it to x 32, the start of column
// 2, still sliding. The ninth tick, with it square on water, turns it to sinking with speed 0.
// Ending the animation by hand turns that one tile into new ice and leaves column 3 water; the
// next tick drops the cube.
TEST(BaddieSlide, ACubeCrossesIceAndSinksOnTheFirstWaterTileItStandsOn) {
    baddies_world w({"..~~."});
    baddie *cube = w.add(BADDIE_CUBE, 0, 0, BADDIE_FROZEN);
    w.kick(cube, 1, 0, 4, 1);
    w.ticks(8);
    EXPECT_EQ(cube->status, BADDIE_SLIDING);
    EXPECT_EQ(cube->entity->x, 32);
    w.tick(); // squared over water
    EXPECT_EQ(cube->status, BADDIE_SINKING);
    EXPECT_EQ(cube->entity->col, 2);
    EXPECT_EQ(cube->entity->speed, 0);
    EXPECT_EQ(cube->entity->square_count, 3);
    baddie_anim_done(cube, w.m);
    EXPECT_EQ(w.m->tiles[0][2].type, TILE_ICE);
    EXPECT_EQ(w.m->tiles[0][2].graphic, NEW_ICE_GRAPHIC);
    EXPECT_EQ(w.m->tiles[0][3].type, TILE_WATER);
    w.tick();
    EXPECT_EQ(w.baddie_count(), 0);
}

// The cube at column 1 hits a standing cube baddie at column 5. With the player's kick the knock
// is worth 1000 and one text; with the pusher's kick it is worth nothing. Row 1 keeps the player
// out of the lane.
TEST(BaddieSlide, WhatACubeKnocksAwayScoresOnlyWhenThePlayerKickedIt) {
    struct row {
        const char *what;
        bool pusher_kicks;
        uint32_t score;
    } rows[] = {
        {"the player's kick", false, 1000},
        {"a pusher's kick", true, 0},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        baddies_world w({"........", "........"});
        w.add_player(1, 7);
        // The pusher at column 0 faces the cube at column 1 and kicks it during the ticks.
        if (r.pusher_kicks) w.add(BADDIE_PUSHER, 0, 0, BADDIE_STANDING, 1, 0);
        baddie *cube = w.add(BADDIE_CUBE, 0, 1, BADDIE_FROZEN);
        // A cube baddie pausing on its tile for the first 21 ticks.
        baddie *victim = w.add(BADDIE_CUBE, 0, 5, BADDIE_STANDING);
        if (!r.pusher_kicks) w.kick(cube, 1, 0, 4, 1);
        bool knocked = false;
        for (int i = 0; i < 20 && !knocked; ++i) {
            w.tick();
            knocked = victim->status == BADDIE_KNOCKED;
        }
        ASSERT_TRUE(knocked);
        EXPECT_EQ(victim->entity->speed, 4);
        EXPECT_TRUE(heading_is(victim, 1, 0));
        EXPECT_EQ(cube->status, BADDIE_SLIDING);
        EXPECT_EQ(w.score(), r.score);
        EXPECT_EQ(w.texts().size(), r.score != 0 ? 1u : 0u);
        // Both fly off the map and are dropped there.
        w.ticks(30);
        // The pusher itself stays, so one baddie remains in the pusher row.
        EXPECT_EQ(w.baddie_count(), r.pusher_kicks ? 1 : 0);
    }
}

// The wanderer heading down has stepped 6 pixels towards row 1 when the cube, kicked with
// by_player 0, comes along row 0. The knock first snaps the wanderer back to (0, 3) with no y
// offset, then sends it right.
TEST(BaddieSlide, AWalkerHitBetweenTilesIsSquaredOntoTheCubesLaneFirst) {
    baddies_world w({"........", "........"});
    baddie *cube = w.add(BADDIE_CUBE, 0, 0, BADDIE_FROZEN);
    baddie *walker = w.add(BADDIE_WANDERER, 0, 3, BADDIE_STANDING, 0, 1);
    set_baddie_status(walker, BADDIE_WALKING, w.m);
    step_entity(walker->entity, 6, w.m);
    w.kick(cube, 1, 0, 4, 0);
    run_alone(cube, w, 20);
    EXPECT_EQ(walker->status, BADDIE_KNOCKED);
    EXPECT_EQ(walker->entity->row, 0);
    EXPECT_EQ(walker->entity->col, 3);
    EXPECT_EQ(walker->entity->y_offset, 0);
    EXPECT_TRUE(heading_is(walker, 1, 0));
}

TEST(BaddieSlide, CubesMeetingHeadOnShatterCrossingOnesTurnTheOther) {
    {
        SCOPED_TRACE("head-on");
        baddies_world w({"........"});
        baddie *a = w.add(BADDIE_CUBE, 0, 1, BADDIE_FROZEN);
        baddie *b = w.add(BADDIE_CUBE, 0, 5, BADDIE_FROZEN);
        w.kick(a, 1, 0, 4, 1);
        w.kick(b, -1, 0, 4, 1);
        w.ticks(8);
        EXPECT_EQ(a->status, BADDIE_SHATTERING);
        EXPECT_EQ(b->status, BADDIE_SHATTERING);
        // a's right edge, x + 16, must not pass b's x, so they shatter without overlapping, and no
        // score is given.
        EXPECT_LE(a->entity->x + 16, b->entity->x);
        EXPECT_EQ(w.score(), 0);
    }
    {
        SCOPED_TRACE("crossing");
        baddies_world w({"........", "........", "........"});
        baddie *a = w.add(BADDIE_CUBE, 1, 1, BADDIE_FROZEN);
        baddie *b = w.add(BADDIE_CUBE, 0, 2, BADDIE_FROZEN);
        w.kick(b, 0, 1, 4, 1);
        b->entity->speed = 4;
        step_entity(b->entity, 12, w.m); // three quarters down into row 1
        // One logic call of a: a stops frozen in column 1. b, caught three quarters into row 1, is
        // squared onto (1, 2) and carries a's rightward slide at speed 4.
        w.kick(a, 1, 0, 4, 1);
        run_alone(a, w, 1);
        EXPECT_EQ(a->status, BADDIE_FROZEN);
        EXPECT_EQ(a->entity->col, 1);
        EXPECT_EQ(b->status, BADDIE_SLIDING);
        EXPECT_TRUE(heading_is(b, 1, 0));
        EXPECT_EQ(b->entity->row, 1);
        EXPECT_EQ(b->entity->col, 2);
        EXPECT_EQ(b->entity->y_offset, 0);
        EXPECT_EQ(b->entity->speed, 4);
    }
    {
        SCOPED_TRACE("catching up");
        baddies_world w({"................"});
        baddie *a = w.add(BADDIE_CUBE, 0, 0, BADDIE_FROZEN);
        baddie *b = w.add(BADDIE_CUBE, 0, 2, BADDIE_FROZEN);
        // a's right edge starts 16 pixels short of b's x (32 minus 16) and closes at 6 pixels a
        // tick. Even so, on each of the 40 ticks it must stay sliding and never overlap b.
        w.kick(a, 1, 0, 8, 1);
        w.kick(b, 1, 0, 2, 1);
        for (int i = 0; i < 40; ++i) {
            w.tick();
            ASSERT_LE(a->entity->x + 16, b->entity->x) << "tick " << i;
            ASSERT_EQ(a->status, BADDIE_SLIDING) << "tick " << i;
        }
    }
}

// A cube kicked right hits three frozen cubes in a row. Kicked from beside the chain, the hit
// passes through and all slide, water past the chain included; with a pillar past it, all four
// shatter. Slid in from two tiles away, the hitter and the first two stop, and the last slides
// only if there is room. A chain against the map edge is pushed whole.
TEST(BaddieSlide, ChainsOfCubesArePushedPassedOnStoppedOrShattered) {
    struct row {
        const char *what;
        const char *level;
        uint8_t start;       // column the hitting cube is kicked from
        uint8_t chain_from;  // three cubes from here
        bool pillar_after;   // a pillar on the tile past the chain
        // The exact stdout the chain handling prints while the hitter runs, so any change to those
        // prints fails this test. Its counter reads 1, 3 and 5 after 0, 2 and 4 tiles slid before
        // contact.
        const char *trace;
        uint32_t hitter, first, middle, last;
    } rows[] = {
        {"kicked against it, room past it", "..........", 2, 3, false,
         "end of chain at row 0 col 6\nactive's logic counter == 1\naction 1\n"
         "row2 0 col2 3 row 0 col 6\n"
         "iter\nkicking block in chain at row 0 col 3\n"
         "iter\nkicking block in chain at row 0 col 4\n"
         "iter\nkicking block in chain at row 0 col 5\n",
         BADDIE_SLIDING, BADDIE_SLIDING, BADDIE_SLIDING, BADDIE_SLIDING},
        {"kicked against it, water past it", "......~...", 2, 3, false,
         "end of chain at row 0 col 6\nactive's logic counter == 1\naction 1\n"
         "row2 0 col2 3 row 0 col 6\n"
         "iter\nkicking block in chain at row 0 col 3\n"
         "iter\nkicking block in chain at row 0 col 4\n"
         "iter\nkicking block in chain at row 0 col 5\n",
         BADDIE_SLIDING, BADDIE_SLIDING, BADDIE_SLIDING, BADDIE_SLIDING},
        {"kicked against it, no room", "..........", 2, 3, true,
         "end of chain at row 0 col 6\nactive's logic counter == 1\naction 0\n"
         "row2 0 col2 3 row 0 col 6\niter\niter\niter\n",
         BADDIE_SHATTERING, BADDIE_SHATTERING, BADDIE_SHATTERING, BADDIE_SHATTERING},
        {"slid two tiles, room past it", "..........", 0, 3, false,
         "end of chain at row 0 col 6\nactive's logic counter == 3\naction 2\n",
         BADDIE_FROZEN, BADDIE_FROZEN, BADDIE_FROZEN, BADDIE_SLIDING},
        {"slid two tiles, no room", "..........", 0, 3, true,
         "end of chain at row 0 col 6\nactive's logic counter == 3\naction 3\n",
         BADDIE_FROZEN, BADDIE_FROZEN, BADDIE_FROZEN, BADDIE_FROZEN},
        {"slid four tiles into a chain at the map edge", "........", 0, 5, false,
         "end of chain at row 0 col 8\nactive's logic counter == 5\naction 1\n"
         "row2 0 col2 5 row 0 col 8\n"
         "iter\nkicking block in chain at row 0 col 5\n"
         "iter\nkicking block in chain at row 0 col 6\n"
         "iter\nkicking block in chain at row 0 col 7\n",
         BADDIE_SLIDING, BADDIE_SLIDING, BADDIE_SLIDING, BADDIE_SLIDING},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        baddies_world w({r.level});
        baddie *hitter = w.add(BADDIE_CUBE, 0, r.start, BADDIE_FROZEN);
        baddie *chain[3];
        for (int i = 0; i < 3; ++i)
            chain[i] = w.add(BADDIE_CUBE, 0, static_cast<uint8_t>(r.chain_from + i), BADDIE_FROZEN);
        if (r.pillar_after) {
            ASSERT_NE(construct_feature(FEATURE_PILLAR, 0, static_cast<uint8_t>(r.chain_from + 3),
                                        0, 1, FEATURE_IDLE, w.m),
                      nullptr);
        }
        w.kick(hitter, 1, 0, 4, 1);
        testing::internal::CaptureStdout();
        run_alone(hitter, w, 20);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), r.trace);
        EXPECT_EQ(hitter->status, r.hitter);
        // Every row expects the hitter's speed to be 0, even where its status stays sliding.
        EXPECT_EQ(hitter->entity->speed, 0);
        EXPECT_EQ(chain[0]->status, r.first);
        EXPECT_EQ(chain[1]->status, r.middle);
        EXPECT_EQ(chain[2]->status, r.last);
        // Sliding chain cubes move right at 4 and keep by_player 0, though the hitter was kicked
        // with 1.
        for (baddie *c : chain) {
            if (c->status != BADDIE_SLIDING) continue;
            EXPECT_EQ(c->entity->move_speed, 4);
            EXPECT_TRUE(heading_is(c, 1, 0));
            EXPECT_EQ(c->by_player, 0); // a chain keeps its own flags
        }
    }
}

// The chain sits at columns 5 to 7 of 8, and the whole world ticks. The trace shows action 1, and
// after 100 ticks the hitter and all three cubes are gone.
TEST(BaddieSlide, AChainAtTheMapEdgeIsPushedOffAndDropped) {
    baddies_world w({"........"});
    baddie *hitter = w.add(BADDIE_CUBE, 0, 0, BADDIE_FROZEN);
    for (uint8_t c = 5; c < 8; ++c) w.add(BADDIE_CUBE, 0, c, BADDIE_FROZEN);
    w.kick(hitter, 1, 0, 4, 1);
    testing::internal::CaptureStdout();
    w.ticks(100);
    const std::string trace = testing::internal::GetCapturedStdout();
    EXPECT_NE(trace.find("action 1\n"), std::string::npos);
    EXPECT_EQ(w.baddie_count(), 0);
}

// A knocked pusher with by_player 1 moves right at 4 from column 1 towards whatever sits at column
// 4, whose x starts at 64; passed means x beyond 64. Frozen baddies, pillars and bouncers leave it
// gone, water drowns it, and a low wall lets it through. None of these cases scores.
TEST(BaddieSlide, KnockedBaddiesVanishAtFrozenBaddiesAndFeatures) {
    struct row {
        const char *what;
        const char *level;
        int feature_kind;   // at column 4, -1 for none
        int frozen_kind;    // at column 4, -1 for none
        uint32_t status;
        bool passed;        // got beyond column 4
    } rows[] = {
        {"frozen wanderer", "........", -1, BADDIE_WANDERER, BADDIE_GONE, false},
        {"frozen cube", "........", -1, BADDIE_CUBE, BADDIE_GONE, false},
        {"pillar", "........", FEATURE_PILLAR, -1, BADDIE_GONE, false},
        {"bouncer", "........", FEATURE_BOUNCER, -1, BADDIE_GONE, false},
        {"low wall", "........", FEATURE_LOW_WALL, -1, BADDIE_KNOCKED, true},
        {"water", "....~...", -1, -1, BADDIE_DROWNING, false},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        baddies_world w({r.level, "........"});
        w.add_player(1, 0);
        if (r.feature_kind >= 0) {
            ASSERT_NE(construct_feature(r.feature_kind, 0, 4, 1, 0, FEATURE_IDLE, w.m), nullptr);
        }
        if (r.frozen_kind >= 0) w.add(r.frozen_kind, 0, 4, BADDIE_FROZEN);
        baddie *k = w.add(BADDIE_PUSHER, 0, 1, BADDIE_STANDING, 1, 0);
        set_baddie_status(k, BADDIE_KNOCKED, w.m);
        k->by_player = 1;
        k->entity->speed = 4;
        // Stops as soon as the status leaves knocked, with 20 calls as a cap.
        for (int i = 0; i < 20 && k->status == BADDIE_KNOCKED; ++i) do_baddie_logic(k, w.m, -1, -1);
        EXPECT_EQ(k->status, r.status);
        EXPECT_EQ(k->entity->x > 64, r.passed);
        EXPECT_EQ(w.score(), 0);
    }
}

TEST(BaddieSlide, AKnockedBaddieCarriesOffOthersWithoutSharingItsFlag) {
    baddies_world w({"........", "........"});
    w.add_player(1, 0);
    baddie *k = w.add(BADDIE_PUSHER, 0, 1, BADDIE_STANDING, 1, 0);
    baddie *standing = w.add(BADDIE_CUBE, 0, 4, BADDIE_STANDING);
    set_baddie_status(k, BADDIE_KNOCKED, w.m);
    k->by_player = 1;
    k->entity->speed = 4;
    run_alone(k, w, 12);
    // The standing cube baddie takes the knock at the same speed and heading, but with by_player
    // 0, and no score follows.
    EXPECT_EQ(standing->status, BADDIE_KNOCKED);
    EXPECT_EQ(standing->by_player, 0);
    EXPECT_EQ(standing->entity->speed, 4);
    EXPECT_EQ(standing->entity->move_speed, 4);
    EXPECT_TRUE(heading_is(standing, 1, 0));
    EXPECT_EQ(w.score(), 0);
}

// A cube kicked right meets a feature at column 3: from column 2 it is kicked straight into it,
// from column 0 it slides in. 25 calls are six tiles of 4-pixel steps plus one, so over the fence
// it reaches x 100, column 6.
TEST(BaddieSlide, CubesAgainstFeaturesShatterStopOrBounce) {
    struct row {
        const char *what;
        uint32_t feature_kind;
        int8_t fdx, fdy;     // the feature's heading
        uint8_t start;       // feature at column 3
        uint32_t cube_after;
        uint8_t cube_col;
        uint32_t feature_after;
    } rows[] = {
        {"kicked straight at a pillar", FEATURE_PILLAR, 0, 1, 2, BADDIE_SHATTERING, 2, FEATURE_IDLE},
        {"slid into a hive", FEATURE_HIVE, 0, 1, 0, BADDIE_FROZEN, 2, FEATURE_IDLE},
        {"kicked straight at a pow", FEATURE_POW, 0, 1, 2, BADDIE_SHATTERING, 2, FEATURE_IDLE},
        {"along a bouncer's axis", FEATURE_BOUNCER, 1, 0, 0, BADDIE_FROZEN, 2, FEATURE_BOUNCING},
        {"across a bouncer", FEATURE_BOUNCER, 0, 1, 0, BADDIE_FROZEN, 2, FEATURE_IDLE},
        {"kicked across a bouncer", FEATURE_BOUNCER, 0, -1, 2, BADDIE_SHATTERING, 2, FEATURE_IDLE},
        {"over a fence", FEATURE_FENCE, 0, 1, 0, BADDIE_SLIDING, 6, FEATURE_IDLE},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        baddies_world w({"........"});
        feature *f = construct_feature(r.feature_kind, 0, 3, r.fdx, r.fdy, FEATURE_IDLE, w.m);
        ASSERT_NE(f, nullptr);
        baddie *cube = w.add(BADDIE_CUBE, 0, r.start, BADDIE_FROZEN);
        w.kick(cube, 1, 0, 4, 1);
        run_alone(cube, w, 4 * 6 + 1);
        EXPECT_EQ(cube->status, r.cube_after);
        EXPECT_EQ(cube->entity->col, r.cube_col);
        EXPECT_EQ(f->status, r.feature_after);
        // Only a bouncing bouncer gets the return checks.
        if (r.feature_after != FEATURE_BOUNCING) continue;

        // The bouncer now faces back the way the cube came and, when its
        // animation ends, sends the cube back at the same speed.
        EXPECT_EQ(f->entity->dx, -1);
        EXPECT_EQ(f->entity->dy, 0);
        feature_anim_done(f, w.m);
        EXPECT_EQ(cube->status, BADDIE_SLIDING);
        EXPECT_TRUE(heading_is(cube, -1, 0));
        EXPECT_EQ(cube->entity->move_speed, 4);
        EXPECT_EQ(cube->by_player, 1);
    }
}

// A cube kicked with by_player 0 slides through goodies at columns 3 and 5 over 28 calls. Each
// bonus scores 3200 times a multiplier that starts at 2. An extra life gives 1UP and a life but
// still raises the multiplier, so the later bonus gets x3; a bag is pushed and leaves the
// multiplier at x2.
TEST(BaddieSlide, ACubeCollectsGoodiesWithAGrowingMultiplierAndPushesBags) {
    struct row {
        const char *what;
        uint32_t first, second; // goodies at columns 3 and 5
        uint32_t score;
        std::vector<std::string> texts;
        uint8_t lives_gained;
    } rows[] = {
        {"two bonuses", GOODIE_BONUS, GOODIE_BONUS, 3200 * 2 + 3200 * 3, {"3200x2", "3200x3"}, 0},
        {"extra life, then bonus", GOODIE_EXTRA_LIFE, GOODIE_BONUS, 3200 * 3, {"1UP", "3200x3"}, 1},
        {"a bag is pushed, not counted", GOODIE_BAG, GOODIE_BONUS, 3200 * 2, {"3200x2"}, 0},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        baddies_world w({"........", "........"});
        player *p = w.add_player(1, 7);
        // Lives are read before the slide so that the gain can be compared.
        const uint8_t lives = p->lives;
        goodie *g1 = construct_goodie(r.first, 0, 3, 0, 1, GOODIE_RESTING, w.m);
        goodie *g2 = construct_goodie(r.second, 0, 5, 0, 1, GOODIE_RESTING, w.m);
        ASSERT_NE(g1, nullptr);
        ASSERT_NE(g2, nullptr);
        baddie *cube = w.add(BADDIE_CUBE, 0, 0, BADDIE_FROZEN);
        // Kicked by nobody's doing: goodies are collected for the player all
        // the same.
        w.kick(cube, 1, 0, 4, 0);
        run_alone(cube, w, 28);
        EXPECT_EQ(w.score(), r.score);
        EXPECT_EQ(w.texts(), r.texts);
        EXPECT_EQ(p->lives, lives + r.lives_gained);
        EXPECT_EQ(g2->status, GOODIE_COLLECTED);
        if (r.first == GOODIE_BAG) {
            // The pushed bag ends moving with dx -1, against the cube's heading.
            EXPECT_EQ(g1->status, GOODIE_MOVING);
            EXPECT_EQ(g1->entity->dx, -1);
        }
    }
}
