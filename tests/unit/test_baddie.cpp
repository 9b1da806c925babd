// Baddies: construction, entering statuses, the freeze timer, snapping to a
// tile, points, the ends of animations, and the tick driver.
#include <gtest/gtest.h>

#include <cstdlib>

#include "baddies_world.h"
#include "base/list.h"
#include "sim/baddie.h"
#include "sim/entity.h"
#include "sim/feature.h"
#include "sim/floating_text.h"
#include "sim/player.h"
#include "sim/map.h"

namespace {

const std::vector<std::string> ice_5x5 = {".....", ".....", ".....", ".....", "....."};

// Returns the most recently appended baddie by casting the data of the map's baddie list tail, so
// the tests can check that construction and cloning append at the end.
baddie *last_baddie(map *m) { return static_cast<baddie *>(m->baddies->tail->data); }

} // namespace

// Builds one baddie of each kind 0 to 4 at row 2, col 3 and checks the values each kind starts
// with. Its pixel position follows x = col * 16 and y = (row + 1) * 16, giving 48 and 48.
TEST(BaddieConstruct, KindValuesPlacementAndStoredStatus) {
    struct row {
        uint32_t kind;
        uint8_t move_speed;
        // Points for knocking and shattering; kind 0 has a shatter value of 0, which the points
        // test relies on to show no score or text.
        uint16_t freeze_time, knock, shatter;
    } rows[] = {
        {0, 2, 1500, 1000, 0},
        {1, 1, 250, 1500, 1000},
        {2, 1, 250, 1500, 1000},
        {3, 1, 400, 1500, 1000},
        {4, 2, 250, 1500, 1000},
    };
    baddies_world w(ice_5x5);
    for (const row &r : rows) {
        SCOPED_TRACE(r.kind);
        // Stored as read: walking, yet not moving until a status is entered.
        baddie *b = construct_baddie(r.kind, 2, 3, -1, 0, BADDIE_WALKING, nullptr, w.m);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(last_baddie(w.m), b);
        EXPECT_EQ(b->status, BADDIE_WALKING);
        EXPECT_EQ(b->entity->speed, 0);
        EXPECT_EQ(b->entity->move_speed, r.move_speed);
        EXPECT_EQ(b->freeze_time, r.freeze_time);
        EXPECT_EQ(b->knock_points, r.knock);
        EXPECT_EQ(b->shatter_points, r.shatter);
        EXPECT_EQ(b->freeze_count, 0);
        EXPECT_EQ(b->by_player, 0);
        EXPECT_EQ(b->entity->dx, -1);
        EXPECT_EQ(b->entity->dy, 0);
        EXPECT_EQ(b->entity->x, 48);
        EXPECT_EQ(b->entity->y, 48);
        EXPECT_EQ(b->entity->bb_cols, 1);
        EXPECT_EQ(b->entity->bb_rows, 1);
    }
    EXPECT_EQ(w.baddie_count(), 5);
}

// A clone copies only kind, heading and status from its source. Row, column and hive come from the
// arguments, and the per-run counters start again at zero.
TEST(BaddieConstruct, CloneTakesKindHeadingStatusAndGivenHiveOnly) {
    baddies_world src(ice_5x5);
    baddies_world dst(ice_5x5);
    // Source at row 1, col 1, frozen and heading right (dx 1, dy 0); the counters set next are
    // non-zero so their reset in the clone is visible.
    baddie *b = src.add(BADDIE_PUSHER, 1, 1, BADDIE_FROZEN, 1, 0);
    b->freeze_count = 77;
    b->by_player = 1;
    b->combo = 3;
    b->entity->square_count = 9;
    // The hive is built in the destination map, the one the clone joins.
    feature *hive = construct_feature(FEATURE_HIVE, 4, 4, 0, 1, FEATURE_IDLE, dst.m);
    ASSERT_NE(hive, nullptr);

    baddie *c = clone_baddie(b, dst.m, 3, 2, hive);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(last_baddie(dst.m), c);
    EXPECT_EQ(c->kind, BADDIE_PUSHER);
    EXPECT_EQ(c->status, BADDIE_FROZEN);
    EXPECT_EQ(c->entity->dx, 1);
    EXPECT_EQ(c->entity->dy, 0);
    EXPECT_EQ(c->entity->row, 3);
    EXPECT_EQ(c->entity->col, 2);
    EXPECT_EQ(c->hive, hive);
    EXPECT_EQ(c->freeze_count, 0);
    EXPECT_EQ(c->by_player, 0);
    EXPECT_EQ(c->combo, 0);
    EXPECT_EQ(c->entity->square_count, 0);
    // The clone gets its own entity instead of sharing the source's.
    EXPECT_NE(c->entity, b->entity);
}

// Every status sets a fixed speed and resets frame, frame_ticks and plays. Only the two sliding
// statuses also clear square_count and combo. Walking gives 2, the cube kind's move_speed from the
// construction test.
TEST(BaddieStatus, EachStatusSetsItsSpeedAndRestartsTheAnimation) {
    // Entered from standing, with speed 3 and the animation part-way through.
    struct row {
        uint32_t status;
        uint8_t speed;
    } rows[] = {
        {BADDIE_STANDING, 0},  {BADDIE_FROZEN, 0},   {BADDIE_THAWING, 0},
        {BADDIE_SLIDING, 3},   {BADDIE_SLIDING_THAWING, 3}, {BADDIE_WALKING, 2},
        {BADDIE_DROWNING, 0},  {BADDIE_SHATTERING, 0}, {BADDIE_KNOCKED, 0},
        {BADDIE_SINKING, 0},   {BADDIE_EMERGING, 3}, {BADDIE_KICKING, 3},
        {BADDIE_GONE, 0},
    };
    baddies_world w(ice_5x5);
    for (const row &r : rows) {
        SCOPED_TRACE(r.status);
        // Each row adds a fresh cube to the shared world, so earlier rows cannot affect later
        // ones.
        baddie *b = w.add(BADDIE_CUBE, 2, 2, BADDIE_STANDING);
        b->entity->speed = 3;
        b->entity->frame = 1;
        b->entity->frame_ticks = 3;
        b->entity->plays = 1;
        b->entity->square_count = 5;
        b->combo = 2;
        set_baddie_status(b, r.status, w.m);
        EXPECT_EQ(b->status, r.status);
        EXPECT_EQ(b->entity->speed, r.speed);
        EXPECT_EQ(b->entity->frame, 0);
        EXPECT_EQ(b->entity->frame_ticks, 0);
        EXPECT_EQ(b->entity->plays, 0);
        const bool slide = r.status == BADDIE_SLIDING || r.status == BADDIE_SLIDING_THAWING;
        EXPECT_EQ(b->entity->square_count, slide ? 0 : 5);
        EXPECT_EQ(b->combo, slide ? 0 : 2);
    }
}

// Re-entering the same sliding status leaves the counters and the animation frame as they were.
// Switching between the two sliding statuses still counts as a new slide and clears them.
TEST(BaddieStatus, KickingAnAlreadySlidingCubeTheSameWayChangesNothing) {
    baddies_world w(ice_5x5);
    baddie *b = w.add(BADDIE_CUBE, 2, 2, BADDIE_SLIDING);
    b->entity->square_count = 4;
    b->combo = 2;
    b->entity->frame = 1;
    set_baddie_status(b, BADDIE_SLIDING, w.m);
    EXPECT_EQ(b->entity->square_count, 4);
    EXPECT_EQ(b->combo, 2);
    EXPECT_EQ(b->entity->frame, 1);

    set_baddie_status(b, BADDIE_SLIDING_THAWING, w.m);
    EXPECT_EQ(b->status, BADDIE_SLIDING_THAWING);
    EXPECT_EQ(b->entity->square_count, 0);
    EXPECT_EQ(b->combo, 0);
}

// Freezing normally sets freeze_count back to 0. It keeps 100 when a cube stops out of either
// sliding status, or when a chaser is frozen again while already frozen. A chaser that is thawing
// starts over.
TEST(BaddieFreeze, RefreezingRestartsTheCountExceptAChaserOrACubeComingToRest) {
    struct row {
        uint32_t kind, from;
        uint16_t count_after;
    } rows[] = {
        {BADDIE_CUBE, BADDIE_FROZEN, 0},          {BADDIE_CUBE, BADDIE_THAWING, 0},
        {BADDIE_CUBE, BADDIE_WALKING, 0},         {BADDIE_CUBE, BADDIE_SLIDING, 100},
        {BADDIE_CUBE, BADDIE_SLIDING_THAWING, 100}, {BADDIE_CHASER, BADDIE_FROZEN, 100},
        {BADDIE_CHASER, BADDIE_THAWING, 0},       {BADDIE_WANDERER, BADDIE_FROZEN, 0},
    };
    baddies_world w(ice_5x5);
    for (const row &r : rows) {
        SCOPED_TRACE(testing::Message() << "kind " << r.kind << " from " << r.from);
        baddie *b = w.add(r.kind, 2, 2, r.from);
        b->freeze_count = 100;
        set_baddie_status(b, BADDIE_FROZEN, w.m);
        EXPECT_EQ(b->status, BADDIE_FROZEN);
        EXPECT_EQ(b->freeze_count, r.count_after);
    }
}

// Freezes a walker and ticks it until it stands or vanishes. The test records each status change
// together with the freeze_count at that moment. Thawing starts at half of freeze_time (1500 / 2 =
// 750, 250 / 2 = 125), and the freeze ends at freeze_time + 1 (1501, 251). The chaser never thaws
// and stands at exactly 400.
TEST(BaddieFreeze, ALeftAloneFreezeEndsAtTheKindsThresholds) {
    struct step {
        uint32_t status;
        uint16_t count;
    };
    struct row {
        uint32_t kind;
        std::vector<step> steps;
    } rows[] = {
        {BADDIE_CUBE, {{BADDIE_THAWING, 750}, {BADDIE_GONE, 1501}}},
        {BADDIE_PUSHER, {{BADDIE_THAWING, 125}, {BADDIE_STANDING, 251}}},
        {BADDIE_WANDERER, {{BADDIE_THAWING, 125}, {BADDIE_STANDING, 251}}},
        {BADDIE_CHASER, {{BADDIE_STANDING, 400}}},
        {BADDIE_SHORE_WALKER, {{BADDIE_THAWING, 125}, {BADDIE_STANDING, 251}}},
    };
    baddies_world w(ice_5x5);
    for (const row &r : rows) {
        SCOPED_TRACE(r.kind);
        baddie *b = w.add(r.kind, 2, 2, BADDIE_WALKING);
        set_baddie_status(b, BADDIE_FROZEN, w.m);
        std::vector<step> seen;
        int ticks = 0;
        // The 4000-tick cap stops the loop if a freeze never ends.
        for (; ticks < 4000; ++ticks) {
            const uint32_t before = b->status;
            do_baddie_logic(b, w.m, -1, -1);
            if (b->status != before) seen.push_back({b->status, b->freeze_count});
            if (b->status == BADDIE_STANDING || b->status == BADDIE_GONE) break;
        }
        ASSERT_EQ(seen.size(), r.steps.size());
        for (size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i].status, r.steps[i].status) << "step " << i;
            EXPECT_EQ(seen[i].count, r.steps[i].count) << "step " << i;
        }
        // One count per tick, and one tick more for each change of status.
        EXPECT_EQ(ticks + 1, r.steps.back().count + static_cast<int>(r.steps.size()));
        // Row 2, col 2 is x = 32, y = 48. The baddie has not moved during the freeze.
        EXPECT_EQ(b->entity->x, 32);
        EXPECT_EQ(b->entity->y, 48);
    }
}

// A frozen cube keeps counting while it is kicked along a one-row strip. It moves 4 pixels a tick
// (x is 8 after two ticks, 16 after four) and can pass its thaw and vanish thresholds between
// tiles.
TEST(BaddieFreeze, ASlidingCubeCountsEveryTickAndCanVanishMidSlide) {
    baddies_world w({"................"});
    baddie *b = w.add(BADDIE_CUBE, 0, 0, BADDIE_FROZEN);
    b->freeze_count = 748;
    w.kick(b, 1, 0, 4, 1);
    w.tick(); // squared: takes its speed and moves
    EXPECT_EQ(b->status, BADDIE_SLIDING);
    EXPECT_EQ(b->freeze_count, 749);
    w.tick(); // between tiles
    EXPECT_EQ(b->status, BADDIE_SLIDING_THAWING);
    EXPECT_EQ(b->freeze_count, 750);
    EXPECT_EQ(b->entity->x, 8);

    // Jumps the count to just below the vanish threshold so the slide does not need about 750 more
    // ticks.
    b->freeze_count = 1498;
    w.tick();
    EXPECT_EQ(b->status, BADDIE_SLIDING_THAWING);
    w.tick();
    EXPECT_EQ(b->status, BADDIE_GONE);
    EXPECT_EQ(b->entity->x, 16);
    // The tick after it goes GONE removes it from the list, so b is not read again.
    w.tick();
    EXPECT_EQ(w.baddie_count(), 0);
}

// Walks a wanderer part-way toward the next tile, then freezes it. It always lands on a whole tile
// with zero offsets and zero speed. It moves onto the tile ahead only when the first baddie listed
// there is a shore walker; otherwise it finds itself there and stays put. Moving left by a quarter
// has already put it on col 1.
TEST(BaddieSnap, FreezingBetweenTilesSettlesOnAWholeTile) {
    struct row {
        const char *what;
        int8_t dx, dy;
        uint8_t pixels;
        bool shore_walker_ahead; // a kind-4 baddie listed first on the tile ahead
        uint8_t row, col;
    } rows[] = {
        {"a quarter right", 1, 0, 4, false, 2, 2},
        {"half right finds itself ahead", 1, 0, 8, false, 2, 2},
        {"half right, the walker ahead lets it in", 1, 0, 8, true, 2, 3},
        {"down, finds itself below", 0, 1, 12, false, 2, 2},
        {"down, the walker below lets it in", 0, 1, 12, true, 3, 2},
        {"a quarter left lands on the tile it entered", -1, 0, 4, false, 2, 1},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        baddies_world w(ice_5x5);
        // Added before the wanderer, so it comes first in the list for the tile ahead.
        if (r.shore_walker_ahead)
            w.add(BADDIE_SHORE_WALKER, static_cast<uint8_t>(2 + r.dy),
                  static_cast<uint8_t>(2 + r.dx), BADDIE_STANDING);
        baddie *b = w.add(BADDIE_WANDERER, 2, 2, BADDIE_STANDING, r.dx, r.dy);
        set_baddie_status(b, BADDIE_WALKING, w.m);
        // Moves the entity by the given number of pixels without a tick, leaving it between tiles.
        step_entity(b->entity, r.pixels, w.m);
        set_baddie_status(b, BADDIE_FROZEN, w.m);
        EXPECT_EQ(b->entity->row, r.row);
        EXPECT_EQ(b->entity->col, r.col);
        EXPECT_EQ(b->entity->x_offset, 0);
        EXPECT_EQ(b->entity->y_offset, 0);
        EXPECT_EQ(b->entity->x, r.col * 16);
        EXPECT_EQ(b->entity->y, (r.row + 1) * 16);
        EXPECT_EQ(b->entity->speed, 0);
    }
}

// Points are scored only for knocking or shattering, only when by_player is set, and only with a
// player on the map. Zero points, as for a shattered cube, give no score and no text.
TEST(BaddiePoints, CreditedOnlyForWhatThePlayerCaused) {
    struct row {
        const char *what;
        uint32_t kind, status;
        uint8_t by_player;
        bool with_player;
        uint32_t score;
        const char *text; // null: no text
    } rows[] = {
        {"shattered pusher", BADDIE_PUSHER, BADDIE_SHATTERING, 1, true, 1000, "1000"},
        {"knocked pusher", BADDIE_PUSHER, BADDIE_KNOCKED, 1, true, 1500, "1500"},
        {"knocked cube baddie", BADDIE_CUBE, BADDIE_KNOCKED, 1, true, 1000, "1000"},
        {"shattered cube baddie is worth nothing", BADDIE_CUBE, BADDIE_SHATTERING, 1, true, 0,
         nullptr},
        {"not the player's doing", BADDIE_PUSHER, BADDIE_SHATTERING, 0, true, 0, nullptr},
        {"no player on the map", BADDIE_PUSHER, BADDIE_KNOCKED, 1, false, 0, nullptr},
        {"drowning scores nothing", BADDIE_PUSHER, BADDIE_DROWNING, 1, true, 0, nullptr},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        baddies_world w(ice_5x5);
        // The player stands at row 0, col 0, away from the baddie at row 2, col 3.
        if (r.with_player) w.add_player(0, 0);
        baddie *b = w.add(r.kind, 2, 3, BADDIE_STANDING);
        b->by_player = r.by_player;
        set_baddie_status(b, r.status, w.m);
        EXPECT_EQ(w.score(), r.score);
        const std::vector<std::string> texts = w.texts();
        if (r.text == nullptr) {
            EXPECT_TRUE(texts.empty());
        } else {
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_EQ(texts[0], r.text);
            auto *t = static_cast<floating_text *>(w.m->points->head->data);
            // The text is centred on the baddie's 16-pixel-wide sprite: draw_x + 8 minus half the
            // text width. It then rises one pixel a tick for 30 ticks.
            EXPECT_EQ(t->x, b->entity->draw_x + 8 - text_length(font, r.text) / 2);
            EXPECT_EQ(t->y, b->entity->draw_y);
            EXPECT_EQ(t->vy, -1);
            EXPECT_EQ(t->life, 30);
        }
    }
}

// The end of an animation moves drowning, shattering and sinking to GONE, and emerging and kicking
// to STANDING. Any other status is left as it is. The map is all water so that changes to the tile
// show.
TEST(BaddieAnimDone, FollowOnStatuses) {
    struct row {
        uint32_t status, next;
    } rows[] = {
        {BADDIE_DROWNING, BADDIE_GONE}, {BADDIE_SHATTERING, BADDIE_GONE},
        {BADDIE_SINKING, BADDIE_GONE},  {BADDIE_EMERGING, BADDIE_STANDING},
        {BADDIE_KICKING, BADDIE_STANDING}, {BADDIE_KNOCKED, BADDIE_KNOCKED},
        {BADDIE_WALKING, BADDIE_WALKING}, {BADDIE_FROZEN, BADDIE_FROZEN},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.status);
        baddies_world w({"~~~", "~~~", "~~~"});
        baddie *b = w.add(BADDIE_CUBE, 1, 1, r.status);
        baddie_anim_done(b, w.m);
        EXPECT_EQ(b->status, r.next);
        // Only a sinking cube turns its water into new ice.
        const tile &t = w.m->tiles[1][1];
        // The sinking row also turns the water tile into ice that uses the new-ice graphic.
        EXPECT_EQ(t.type, r.status == BADDIE_SINKING ? TILE_ICE : TILE_WATER);
        if (r.status == BADDIE_SINKING) {
            EXPECT_EQ(t.graphic, NEW_ICE_GRAPHIC);
        }
    }
}

// A baddie read in as WALKING has speed 0. On its first tick a cube always stands, and a pusher
// stands only when a player is present. The other kinds stay WALKING at speed 0 and stay on their
// tile for 20 more ticks.
TEST(BaddieTick, WalkersReadFromAFileStartStillAndOnlyStoppersStand) {
    struct row {
        uint32_t kind;
        bool with_player;
        uint32_t status_after;
    } rows[] = {
        {BADDIE_CUBE, true, BADDIE_STANDING},      {BADDIE_CUBE, false, BADDIE_STANDING},
        {BADDIE_PUSHER, true, BADDIE_STANDING},    {BADDIE_PUSHER, false, BADDIE_WALKING},
        {BADDIE_WANDERER, true, BADDIE_WALKING},   {BADDIE_CHASER, true, BADDIE_WALKING},
        {BADDIE_SHORE_WALKER, true, BADDIE_WALKING},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(testing::Message() << "kind " << r.kind << " player " << r.with_player);
        baddies_world w(ice_5x5);
        if (r.with_player) w.add_player(4, 4);
        baddie *b = w.add(r.kind, 2, 2, BADDIE_WALKING);
        // A fixed seed keeps any rand() choice made during the tick the same on every run.
        srand(3);
        w.tick();
        EXPECT_EQ(b->status, r.status_after);
        if (r.status_after == BADDIE_WALKING) {
            w.ticks(20);
            EXPECT_EQ(b->status, BADDIE_WALKING);
            EXPECT_EQ(b->entity->speed, 0);
            EXPECT_EQ(b->entity->x, 32);
            EXPECT_EQ(b->entity->y, 48);
        }
    }
}

// A shore walker on the last column, facing right, stands on its first tick. It keeps speed 0,
// stays at x = 4 * 16 = 64, and is not removed.
TEST(BaddieTick, AWalkerAtTheMapEdgeStandsWithoutStepping) {
    baddies_world w({"....."});
    baddie *b = w.add(BADDIE_SHORE_WALKER, 0, 4, BADDIE_STANDING, 1, 0);
    set_baddie_status(b, BADDIE_WALKING, w.m);
    srand(5);
    w.tick();
    EXPECT_EQ(b->status, BADDIE_STANDING);
    EXPECT_EQ(b->entity->speed, 0);
    EXPECT_EQ(b->entity->x, 64);
    EXPECT_EQ(w.baddie_count(), 1);
}
