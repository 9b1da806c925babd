// Baddies on the ice: pausing, the pusher's kick, turning at random or
// towards the player, turning back, meeting others, and who meets whom.
#include <gtest/gtest.h>

#include <cstdlib>

#include "base/manager.h"
#include "baddies_world.h"
#include "sim/baddie.h"
#include "sim/entity.h"
#include "sim/feature.h"
#include "sim/goodie.h"
#include "sim/player.h"
#include "sim/map.h"
#include "sim/rules_settings.h"
#include "sim/meetings.h"

namespace {

// Five rows of five '.' tiles: the open-ice map most tests here start from. Maps that need water
// mark it with '~'.
const std::vector<std::string> ice_5x5 = {".....", ".....", ".....", ".....", "....."};

// True only when both heading components match exactly, whatever the status. (1, 0) is the heading
// in which x grows, as the step checks below show.
bool heading_is(const baddie *b, int dx, int dy) {
    return b->entity->dx == dx && b->entity->dy == dy;
}

} // namespace

// Each kind starts standing at row 0, column 1, facing along x, and ticks are counted until it
// stops standing. The cap of 100 ends the loop for a kind that never starts, and the count check
// then fails. A value of 22 means 21 ticks spent standing, with the walk starting on the 22nd.
TEST(BaddieStopped, PausersCountTwentyOneTicksOthersWalkAtOnce) {
    struct row {
        uint32_t kind;
        int walking_at_tick;
    } rows[] = {
        {BADDIE_CUBE, 22}, {BADDIE_CHASER, 22}, {BADDIE_WANDERER, 1}, {BADDIE_SHORE_WALKER, 1},
        {BADDIE_PUSHER, 1},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.kind);
        // A shore walker may walk the border row.
        baddies_world w({"........", "........"});
        // Column 1 puts x at 16, so one step on the starting tick gives 16 plus move_speed.
        baddie *b = w.add(r.kind, 0, 1, BADDIE_STANDING, 1, 0);
        int tick = 0;
        while (b->status == BADDIE_STANDING && tick < 100) {
            ++tick;
            w.tick();
        }
        EXPECT_EQ(tick, r.walking_at_tick);
        EXPECT_EQ(b->status, BADDIE_WALKING);
        EXPECT_EQ(b->entity->square_count, 0);
        // It steps on the tick it starts walking.
        EXPECT_EQ(b->entity->x, 16 + b->entity->move_speed);
    }
}

// The pusher faces the tile ahead at (2, 2). by_player 1 and move_speed 7 are planted on the
// target first, so each row can tell whether a kick overwrote them. A kick shows as the pusher
// kicking and the target sliding (or sliding while thawing), with by_player cleared, speed 4 and
// the pusher's heading. For every other target the pusher just walks and both planted values
// survive.
TEST(BaddieStopped, APusherKicksOnlyARestingCubeBaddieAhead) {
    struct row {
        const char *what;
        uint32_t ahead_kind, ahead_status;
        uint32_t pusher_status, ahead_after;
    } rows[] = {
        {"frozen cube", BADDIE_CUBE, BADDIE_FROZEN, BADDIE_KICKING, BADDIE_SLIDING},
        {"thawing cube", BADDIE_CUBE, BADDIE_THAWING, BADDIE_KICKING, BADDIE_SLIDING_THAWING},
        {"frozen wanderer", BADDIE_WANDERER, BADDIE_FROZEN, BADDIE_WALKING, BADDIE_FROZEN},
        {"frozen chaser", BADDIE_CHASER, BADDIE_FROZEN, BADDIE_WALKING, BADDIE_FROZEN},
        {"standing cube baddie", BADDIE_CUBE, BADDIE_STANDING, BADDIE_WALKING, BADDIE_STANDING},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        baddies_world w(ice_5x5);
        baddie *pusher = w.add(BADDIE_PUSHER, 2, 1, BADDIE_STANDING, 1, 0);
        baddie *ahead = w.add(r.ahead_kind, 2, 2, r.ahead_status);
        ahead->by_player = 1;
        ahead->entity->move_speed = 7;
        // Runs only the on-a-tile decision, once. -1, -1 is the player position passed when no
        // player takes part.
        do_baddie_square_stopped(pusher, w.m, -1, -1);
        EXPECT_EQ(pusher->status, r.pusher_status);
        EXPECT_EQ(ahead->status, r.ahead_after);
        if (r.pusher_status == BADDIE_KICKING) {
            EXPECT_EQ(ahead->by_player, 0);
            EXPECT_EQ(ahead->entity->move_speed, 4);
            EXPECT_TRUE(heading_is(ahead, 1, 0));
        } else {
            EXPECT_EQ(ahead->by_player, 1);
            EXPECT_EQ(ahead->entity->move_speed, 7);
        }
    }
}

// At column 4, the last of five, heading right points off the map. After one tick it stands again
// with x still 64 (4 times 16), so it never left its tile. srand(2) fixes the random draws the
// tick makes.
TEST(BaddieStopped, APusherFacingTheMapEdgeWalksAndIsTurnedBackByTheTick) {
    baddies_world w(ice_5x5);
    baddie *pusher = w.add(BADDIE_PUSHER, 2, 4, BADDIE_STANDING, 1, 0);
    srand(2);
    w.tick();
    EXPECT_EQ(pusher->status, BADDIE_STANDING);
    EXPECT_EQ(pusher->entity->x, 64);
}

TEST(BaddieMoving, RandomTurnsHappenAtTheKindsRates) {
    // A turn happens with the kind's chance, then 2 of the 4 draws change the
    // heading and an about-turn is taken one time in four: 0.5625 of it.
    struct row {
        uint32_t kind;
        bool with_player; // placed far away
        double percent;
        // The status every trial must end in, checked on each call rather than once at the end.
        uint32_t status_after;
    } rows[] = {
        {BADDIE_CUBE, false, 20, BADDIE_STANDING},   {BADDIE_CUBE, true, 5, BADDIE_STANDING},
        {BADDIE_PUSHER, false, 40, BADDIE_WALKING},  {BADDIE_PUSHER, true, 20, BADDIE_STANDING},
        {BADDIE_WANDERER, false, 40, BADDIE_WALKING}, {BADDIE_WANDERER, true, 20, BADDIE_WALKING},
        {BADDIE_CHASER, false, 40, BADDIE_WALKING},  {BADDIE_CHASER, true, 25, BADDIE_WALKING},
        {BADDIE_SHORE_WALKER, false, 0, BADDIE_WALKING},
        {BADDIE_SHORE_WALKER, true, 0, BADDIE_WALKING},
    };
    // 8000 trials against a 1.5-point tolerance. For example, a pusher with no player has a 40
    // percent chance, so about 40 times 0.5625, or 22.5 percent, of trials should end off the
    // upward heading.
    const int trials = 8000;
    for (const row &r : rows) {
        SCOPED_TRACE(testing::Message() << "kind " << r.kind << " player " << r.with_player);
        baddies_world w({"..........", "..........", "..........", "..........",
                         "..........", "..........", "..........", "..........",
                         "..........", ".........."});
        // The baddie starts standing at (1, 1) facing up. Without a player, both coordinates
        // passed are -1.
        baddie *b = w.add(r.kind, 1, 1, BADDIE_STANDING, 0, -1);
        // Six rows away: out of reach of even the chaser.
        const int16_t pr = r.with_player ? 8 : -1;
        const int16_t pc = r.with_player ? 9 : -1;
        srand(11);
        int turned = 0;
        for (int i = 0; i < trials; ++i) {
            // Each trial restores the upward heading and the walking status, so every call starts
            // from the same state and only the random draw differs.
            set_heading(b->entity, 0, -1);
            set_baddie_status(b, BADDIE_WALKING, w.m);
            do_baddie_square_moving(b, w.m, pr, pc);
            // Only a changed heading counts. A turn that draws the current heading again goes
            // unseen, which is why the expected rate is scaled by 0.5625.
            if (!heading_is(b, 0, -1)) ++turned;
            ASSERT_EQ(b->status, r.status_after);
        }
        EXPECT_NEAR(100.0 * turned / trials, r.percent * 0.5625, 1.5);
    }
}

// With chance 100 a new heading is always drawn. From up, down is the about-turn at 6.25 percent
// (a quarter of the quarter of draws that pick it), left and right get 25 each, and up keeps the
// remaining 43.75.
TEST(BaddieMoving, RandomHeadingRarelyTurnsRightRound) {
    baddies_world w(ice_5x5);
    baddie *b = w.add(BADDIE_WANDERER, 2, 2, BADDIE_STANDING);
    srand(7);
    int up = 0, down = 0, left = 0, right = 0;
    const int trials = 8000;
    for (int i = 0; i < trials; ++i) {
        set_heading(b->entity, 0, -1);
        set_random_heading(b, 100);
        up += heading_is(b, 0, -1);
        down += heading_is(b, 0, 1);
        left += heading_is(b, -1, 0);
        right += heading_is(b, 1, 0);
    }
    EXPECT_NEAR(100.0 * down / trials, 6.25, 1.0);
    EXPECT_NEAR(100.0 * left / trials, 25, 1.5);
    EXPECT_NEAR(100.0 * right / trials, 25, 1.5);
    EXPECT_NEAR(100.0 * up / trials, 43.75, 1.5);

    // Reseeding gives the chance-0 calls the same draws, and none of them may change the heading.
    srand(7);
    for (int i = 0; i < 200; ++i) {
        set_random_heading(b, 0);
        ASSERT_TRUE(heading_is(b, 0, -1));
    }
}

TEST(BaddieMoving, TurningToFaceANearPlayerBehindIt) {
    // The baddie at (5, 5) walks up; the player stands below it.
    struct row {
        uint32_t kind;
        int rows_below;
        // Share of trials that end facing down, towards the player. 50 marks a kind that turns
        // only half the time at that distance; 0 marks a kind that never turns.
        double percent_facing;
    } rows[] = {
        {BADDIE_CUBE, 3, 100},    {BADDIE_PUSHER, 1, 100},  {BADDIE_PUSHER, 2, 50},
        {BADDIE_WANDERER, 1, 50}, {BADDIE_CHASER, 2, 100},  {BADDIE_CHASER, 5, 50},
        {BADDIE_SHORE_WALKER, 1, 0},
    };
    const int trials = 4000;
    for (const row &r : rows) {
        SCOPED_TRACE(testing::Message() << "kind " << r.kind << " at " << r.rows_below);
        baddies_world w({"...........", "...........", "...........", "...........",
                         "...........", "...........", "...........", "...........",
                         "...........", "...........", "..........."});
        baddie *b = w.add(r.kind, 5, 5, BADDIE_STANDING);
        srand(13);
        int facing = 0;
        for (int i = 0; i < trials; ++i) {
            set_heading(b->entity, 0, -1);
            set_baddie_status(b, BADDIE_WALKING, w.m);
            // The player stands rows_below rows straight down in column 5, passed as (row, col).
            do_baddie_square_moving(b, w.m, static_cast<int16_t>(5 + r.rows_below), 5);
            facing += heading_is(b, 0, 1);
            // Nothing else may turn it.
            ASSERT_TRUE(heading_is(b, 0, 1) || heading_is(b, 0, -1));
        }
        // A tolerance of 3 points over 4000 trials, so the 100 and 0 rows must be nearly exact.
        EXPECT_NEAR(100.0 * facing / trials, r.percent_facing, 3);
    }
}

// Between tiles, five pixels past (2, 2), turning back only reverses the heading and keeps walking
// at speed 1. Once squared onto the tile, each turn back stops the baddie with speed 0 and a
// random heading. Over 400 calls, each of the four directions must show up more than 50 times.
TEST(BaddieMoving, TurningBackBetweenTilesReversesOnATileStands) {
    baddies_world w(ice_5x5);
    baddie *b = w.add(BADDIE_WANDERER, 2, 2, BADDIE_STANDING, 1, 0);
    set_baddie_status(b, BADDIE_WALKING, w.m);
    step_entity(b->entity, 5, w.m);
    turn_back_baddie(b, w.m);
    EXPECT_TRUE(heading_is(b, -1, 0));
    EXPECT_EQ(b->status, BADDIE_WALKING);
    EXPECT_EQ(b->entity->speed, 1);

    // square_entity puts it back exactly on (2, 2), which sends turn_back_baddie down its standing
    // branch.
    square_entity(b->entity, 2, 2, w.m);
    srand(1);
    int seen[4] = {};
    for (int i = 0; i < 400; ++i) {
        set_baddie_status(b, BADDIE_WALKING, w.m);
        turn_back_baddie(b, w.m);
        ASSERT_EQ(b->status, BADDIE_STANDING);
        ASSERT_EQ(b->entity->speed, 0);
        seen[0] += heading_is(b, 0, -1);
        seen[1] += heading_is(b, 0, 1);
        seen[2] += heading_is(b, -1, 0);
        seen[3] += heading_is(b, 1, 0);
    }
    // Any of the four, the blocked one included.
    for (int n : seen) EXPECT_GT(n, 50);
}

TEST(BaddieContact, WalkersMeetingBetweenTilesReverseUnlessOnlyOneIsAShoreWalker) {
    struct row {
        uint32_t a, b;
        bool meet;
    } rows[] = {
        {BADDIE_WANDERER, BADDIE_WANDERER, true},
        {BADDIE_SHORE_WALKER, BADDIE_SHORE_WALKER, true},
        {BADDIE_SHORE_WALKER, BADDIE_WANDERER, false},
        {BADDIE_WANDERER, BADDIE_SHORE_WALKER, false},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(testing::Message() << r.a << " meets " << r.b);
        baddies_world w({"........"});
        // a at column 1 heads right and b at column 3 heads left, with one empty tile between
        // them; their x values start at 16 and 48.
        baddie *a = w.add(r.a, 0, 1, BADDIE_STANDING, 1, 0);
        baddie *b = w.add(r.b, 0, 3, BADDIE_STANDING, -1, 0);
        set_baddie_status(a, BADDIE_WALKING, w.m);
        set_baddie_status(b, BADDIE_WALKING, w.m);
        // Both at speed 1, one pixel off their tiles: they meet before either
        // reaches the next tile, where a random turn could interfere.
        a->entity->speed = b->entity->speed = 1;
        a->entity->move_speed = b->entity->move_speed = 1;
        step_entity(a->entity, 1, w.m);
        step_entity(b->entity, 1, w.m);
        // Fourteen one-pixel ticks take a from 17 to 31, one short of column 2's x of 32.
        w.ticks(14);
        EXPECT_EQ(a->status, BADDIE_WALKING);
        EXPECT_EQ(b->status, BADDIE_WALKING);
        if (r.meet) {
            // The second in the list sees the first already stepped closer,
            // turns first and walks away ahead of it.
            EXPECT_TRUE(heading_is(a, 1, 0));
            EXPECT_TRUE(heading_is(b, 1, 0));
            // a at 31 is 17 plus 14 steps, so it never paused or turned. b at 41 rather than 33
            // shows it reversed on the way.
            EXPECT_EQ(a->entity->x, 31);
            EXPECT_EQ(b->entity->x, 41);
        } else {
            EXPECT_TRUE(heading_is(a, 1, 0));
            EXPECT_TRUE(heading_is(b, -1, 0));
            EXPECT_EQ(a->entity->x, 31);
            // b at 33 is 47 minus 14: each walked straight on through the other.
            EXPECT_EQ(b->entity->x, 33);
        }
    }
}

TEST(BaddieContact, AWalkerBlockedOnATileStandsAndWalksOnNextTick) {
    // A shore walker on the border row, squared, heading right at column 1.
    struct row {
        const char *what;
        const char *level;
        int feature_kind; // -1: none
        int goodie_kind;
        int baddie_kind;
        bool blocked;
    } rows[] = {
        {"water", "..~.....", -1, -1, -1, true},
        {"pillar", "........", FEATURE_PILLAR, -1, -1, true},
        {"low wall", "........", FEATURE_LOW_WALL, -1, -1, true},
        {"fence it passes over", "........", FEATURE_FENCE, -1, -1, false},
        {"bag", "........", -1, GOODIE_BAG, -1, true},
        {"frozen shore walker", "........", -1, -1, BADDIE_SHORE_WALKER, true},
        {"frozen wanderer it passes through", "........", -1, -1, BADDIE_WANDERER, false},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        baddies_world w({r.level});
        baddie *b = w.add(BADDIE_SHORE_WALKER, 0, 1, BADDIE_STANDING, 1, 0);
        set_baddie_status(b, BADDIE_WALKING, w.m);
        // The feature, the goodie and the frozen baddie all go on column 2, the tile the walker is
        // about to enter; -1 leaves that slot empty.
        if (r.feature_kind >= 0) {
            ASSERT_NE(construct_feature(r.feature_kind, 0, 2, 0, 1, FEATURE_IDLE, w.m), nullptr);
        }
        if (r.goodie_kind >= 0) {
            ASSERT_NE(construct_goodie(r.goodie_kind, 0, 2, 0, 1, GOODIE_RESTING, w.m), nullptr);
        }
        if (r.baddie_kind >= 0) w.add(r.baddie_kind, 0, 2, BADDIE_FROZEN);
        srand(4);
        w.tick();
        // Blocked: the first tick leaves it standing at x 16, column 1. Unblocked: x 18 shows it
        // stepped towards the next tile at once.
        if (r.blocked) {
            EXPECT_EQ(b->status, BADDIE_STANDING);
            EXPECT_EQ(b->entity->x, 16);
            // Then it tries again at once, until a random heading lets it go.
            w.ticks(40);
            EXPECT_LT(b->entity->x, 16);
        } else {
            EXPECT_EQ(b->status, BADDIE_WALKING);
            EXPECT_EQ(b->entity->x, 18);
        }
    }
}

// The player waits at column 4, ahead of a baddie heading right from column 1. A walker is set
// walking; a cube is kicked at speed 4 with the player credited. The player's status after 24
// ticks shows whether the meeting killed him.
TEST(BaddieContact, MovingBaddiesKillThePlayerUnlessHeIsInvincible) {
    struct row {
        const char *what;
        uint32_t kind;
        bool kicked;
        bool invincible;
        uint32_t player_after;
    } rows[] = {
        {"walker", BADDIE_SHORE_WALKER, false, false, PLAYER_DYING},
        {"walker, invincible", BADDIE_SHORE_WALKER, false, true, PLAYER_STANDING},
        {"sliding cube", BADDIE_CUBE, true, false, PLAYER_DYING},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        baddies_world w({"........"});
        player *p = w.add_player(0, 4);
        baddie *b = w.add(r.kind, 0, 1, r.kicked ? BADDIE_FROZEN : BADDIE_STANDING, 1, 0);
        if (r.kicked)
            w.kick(b, 1, 0, 4, 1);
        else
            set_baddie_status(b, BADDIE_WALKING, w.m);
        // rules is shared global state, so each row sets invincibility before ticking rather than
        // relying on what the previous row left.
        rules.invincibility = r.invincible;
        w.ticks(24);
        EXPECT_EQ(p->status, r.player_after);
    }
}

// The collision predicates take a (kind, status) pair for each side and return whether the two
// meet. Shore walkers meet each other, but meet neither a chaser nor a sliding cube, matching the
// contact test above.
TEST(BaddieRules, WhoMeetsWhom) {
    EXPECT_TRUE(baddie_baddie_coll(BADDIE_CUBE, BADDIE_SLIDING, BADDIE_WANDERER, BADDIE_FROZEN));
    EXPECT_TRUE(baddie_baddie_coll(BADDIE_SHORE_WALKER, 5, BADDIE_SHORE_WALKER, 0));
    EXPECT_FALSE(baddie_baddie_coll(BADDIE_SHORE_WALKER, 5, BADDIE_CHASER, 1));
    EXPECT_FALSE(baddie_baddie_coll(BADDIE_CUBE, BADDIE_SLIDING, BADDIE_SHORE_WALKER, 1));

    struct feature_row {
        uint32_t kind, status, feature;
        bool meet;
    } features[] = {
        {BADDIE_CUBE, BADDIE_SLIDING, FEATURE_BOUNCER, true},
        {BADDIE_CUBE, BADDIE_SLIDING_THAWING, FEATURE_LOW_WALL, false},
        {BADDIE_WANDERER, BADDIE_KNOCKED, FEATURE_FENCE, false},
        {BADDIE_WANDERER, BADDIE_KNOCKED, FEATURE_PILLAR, true},
        {BADDIE_WANDERER, BADDIE_EMERGING, FEATURE_HIVE, false},
        {BADDIE_WANDERER, BADDIE_EMERGING, FEATURE_FENCE, true},
        {BADDIE_CUBE, BADDIE_WALKING, FEATURE_FENCE, true},
        {BADDIE_WANDERER, BADDIE_WALKING, FEATURE_FENCE, false},
        {BADDIE_WANDERER, BADDIE_WALKING, FEATURE_LOW_WALL, true},
        {BADDIE_SHORE_WALKER, BADDIE_FROZEN, FEATURE_HIVE, true},
    };
    // Each feature row pairs a baddie's kind and status with a feature kind; the feature is always
    // idle.
    for (const feature_row &f : features)
        EXPECT_EQ(baddie_feature_coll(f.kind, f.status, f.feature, FEATURE_IDLE), f.meet)
            << f.kind << "/" << f.status << " with feature " << f.feature;

    EXPECT_TRUE(baddie_goodie_coll(BADDIE_CUBE, BADDIE_SLIDING, GOODIE_BAG, GOODIE_MOVING));
    // A walking wanderer meets the player in each listed live state, and not once he is dying,
    // cleared or finished.
    for (uint32_t s : {PLAYER_STANDING, PLAYER_WALKING, PLAYER_BREATHING, PLAYER_KICKING,
                       PLAYER_RAISING})
        EXPECT_TRUE(baddie_player_coll(BADDIE_WANDERER, BADDIE_WALKING, s)) << s;
    for (uint32_t s : {PLAYER_DYING, PLAYER_CLEARED, PLAYER_FINISHED})
        EXPECT_FALSE(baddie_player_coll(BADDIE_WANDERER, BADDIE_WALKING, s)) << s;
}

// Water sits at (1, 2). The status numbers are listed raw: the first set blocks a wanderer on the
// water, the second lets a cube onto it.
TEST(BaddieRules, TilesThatBlock) {
    baddies_world w({".....", "..~..", ".....", ".....", ".....", "....."});
    const map *m = w.m;
    // Others: water blocks walkers but not cubes and knocked baddies.
    for (uint32_t s : {0u, 1u, 2u, 5u, 7u, 10u, 11u, 12u})
        EXPECT_TRUE(baddie_tile_coll(BADDIE_WANDERER, s, w.m, 1, 2)) << s;
    for (uint32_t s : {3u, 4u, 6u, 8u, 9u})
        EXPECT_FALSE(baddie_tile_coll(BADDIE_CUBE, s, w.m, 1, 2)) << s;
    // Open ice does not block a walking wanderer. A row equal to m->rows, or column 255, both off
    // this map, blocks even a sliding cube.
    EXPECT_FALSE(baddie_tile_coll(BADDIE_WANDERER, BADDIE_WALKING, w.m, 3, 2));
    EXPECT_TRUE(baddie_tile_coll(BADDIE_CUBE, BADDIE_SLIDING, w.m, m->rows, 0));
    EXPECT_TRUE(baddie_tile_coll(BADDIE_CUBE, BADDIE_SLIDING, w.m, 0, 255));

}

// For the shore walker, true means blocked. Water and open ice block it, while the border row, the
// border column and a tile diagonal to water are open to it.
TEST(BaddieRules, TheShoreWalkerKeepsToTheBorderAndBesideWaterFeaturesAndGoodies) {
    const uint32_t k4 = BADDIE_SHORE_WALKER, walk = BADDIE_WALKING;
    {
        baddies_world w({".....", "..~..", ".....", ".....", ".....", "....."});
        EXPECT_TRUE(baddie_tile_coll(k4, walk, w.m, 1, 2));  // the water itself
        EXPECT_FALSE(baddie_tile_coll(k4, walk, w.m, 0, 3)); // border row
        EXPECT_FALSE(baddie_tile_coll(k4, walk, w.m, 3, 4)); // border column
        EXPECT_FALSE(baddie_tile_coll(k4, walk, w.m, 2, 3)); // diagonal to water
        EXPECT_TRUE(baddie_tile_coll(k4, walk, w.m, 3, 2));  // open ice
    }
    // Open ice at (3, 2) with something on the tile below it.
    struct row {
        const char *what;
        int feature_kind; // -1: a bonus goodie instead
        bool blocks;
    } rows[] = {
        {"pillar", FEATURE_PILLAR, false},
        {"low wall", FEATURE_LOW_WALL, false},
        {"fence it passes over", FEATURE_FENCE, true},
        {"goodie", -1, false},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        baddies_world w({".....", ".....", ".....", ".....", ".....", "....."});
        if (r.feature_kind >= 0)
            ASSERT_NE(construct_feature(r.feature_kind, 4, 2, 0, 1, FEATURE_IDLE, w.m), nullptr);
        else
            ASSERT_NE(construct_goodie(GOODIE_BONUS, 4, 2, 0, 1, GOODIE_RESTING, w.m), nullptr);
        // A pillar, low wall or goodie on the tile below opens (3, 2) to the walker; a fence it
        // passes over leaves that tile blocked.
        EXPECT_EQ(baddie_tile_coll(k4, walk, w.m, 3, 2), r.blocks);
    }
}
