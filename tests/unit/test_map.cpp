// The map model: construction and its failures, the clone and its hive
// links, teardown, placing and removing actors, and the tile queries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/baddie.h"
#include "sim/entity.h"
#include "sim/feature.h"
#include "sim/floating_text.h"
#include "sim/goodie.h"
#include "sim/player.h"
#include "sim/projectile.h"
#include "test_sprites.h"
#include "base/world_alloc.h"
#include "sim/map.h"
#include "sim/map_tiles.h"
#include "world_log_capture.h"

namespace {

// Counts nodes by walking the iterator from the head to the end, so it reflects whatever the list
// actually links rather than any stored count.
int list_size(list *l) {
    int n = 0;
    for (list_node *i = get_iterator(l); i != nullptr; i = next_iterator(i)) n++;
    return n;
}

// Steps index times from the head and casts that node's data to T; the caller must pass an index
// below the list's size, as every use here does.
template <typename T>
T *nth(list *l, int index) {
    list_node *i = get_iterator(l);
    while (index-- > 0) i = next_iterator(i);
    return static_cast<T *>(i->data);
}

// Each test gets fresh test sprites for tile and actor graphics and a capture of error output, so
// log.text() holds only what that test wrote after its last clear().
struct Map : ::testing::Test {
    scoped_test_sprites sprites;
    world_log_capture log;

    // A 6 by 5 level of 16-pixel ice with a water column, a hero, a hive with
    // one linked baddie, an unlinked cube, a block, a bag, a breath in
    // flight and a floating text.
    map *make_level() {
        // Six columns and five rows of 16-pixel tiles; tiles is indexed [row][column], matching
        // the loop bounds below.
        map *m = construct_empty_map("name", "note", 6, 5, 16, 16);
        for (int r = 0; r < 5; r++)
            for (int c = 0; c < 6; c++) setup_tile(&m->tiles[r][c], c == 2 ? 0 : 1, c == 2 ? 8 : 0);
        // A non-default time, so a clone that reset it to the empty map's 2000 would be caught.
        m->time = 4321;
        // Arguments after the kind run row, column, dx, dy, as the clone test's checks on the
        // wanderer show: the hero stands on (0, 0) facing dx 1.
        player *p = construct_player(0, 0, 1, 0, PLAYER_STANDING, m);
        // The block is built before the hive, so in the feature list index 0 is the block on (1,
        // 4) and index 1 the hive on (1, 1).
        feature *block = construct_feature(FEATURE_BLOCK, 1, 4, 0, 1, 0, m);
        feature *hive = construct_feature(FEATURE_HIVE, 1, 1, 0, 1, 0, m);
        // Baddie index 0 is the wanderer linked to the hive; index 1 is the frozen cube with no
        // hive.
        construct_baddie(BADDIE_WANDERER, 3, 1, -1, 0, BADDIE_WALKING, hive, m);
        construct_baddie(BADDIE_CUBE, 3, 3, 0, -1, BADDIE_FROZEN, nullptr, m);
        construct_goodie(GOODIE_BAG, 4, 5, 0, 1, GOODIE_RESTING, m);
        // The breath points back at the hero's breath counter, which is set to 1 so that removing
        // the shot can be seen handing it back down to 0.
        projectile *shot = construct_projectile(PROJECTILE_BREATH, 0, 1, 1, 0, m);
        shot->owner_breaths = &p->breaths;
        p->breaths = 1;
        // Appended straight to the points list with value 0 rather than through a map call.
        append_to_list(m->points, construct_floating_text("OK!", 3, 4, 0, -1, 30), 0);
        (void)block;
        return m;
    }
};

}  // namespace

// Each row's snap distance is three quarters of the tile size, rounded up: 16 gives 12, 8 gives 6,
// 6 gives 4.5 and so 5, 32 gives 24.
TEST_F(Map, EmptyMapHasTileCornersSnapDistancesAndOwnTexts) {
    struct row_t {
        uint8_t tw, th, snap_x, snap_y;
    };
    for (const row_t &c : {row_t{16, 16, 12, 12}, row_t{8, 6, 6, 5}, row_t{6, 32, 5, 24}}) {
        map *m = construct_empty_map(nullptr, nullptr, 4, 3, c.tw, c.th);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->snap_ahead_x, c.snap_x);
        EXPECT_EQ(m->snap_ahead_y, c.snap_y);
        destruct_map(m);
    }

    char name[] = "first";
    map *m = construct_empty_map(name, nullptr, 20, 14, 16, 16);
    ASSERT_NE(m, nullptr);
    // Changing the caller's buffer after construction shows the map kept its own copy of the text.
    name[0] = 'X';
    EXPECT_STREQ(m->text_1, "first");
    EXPECT_EQ(m->text_2, nullptr);
    // A tile's x is its column times the tile width and its y is the bottom edge, (row + 1) times
    // the height: tiles[2][3] gives 3*16 = 48 and 3*16 = 48, tiles[13][19] gives 304 and 224.
    EXPECT_EQ(m->tiles[0][0].x, 0);
    EXPECT_EQ(m->tiles[0][0].y, 16);
    EXPECT_EQ(m->tiles[2][3].x, 48);
    EXPECT_EQ(m->tiles[2][3].y, 48);
    EXPECT_EQ(m->tiles[13][19].x, 304);
    EXPECT_EQ(m->tiles[13][19].y, 224);
    EXPECT_EQ(m->time, 2000);
    EXPECT_EQ(m->player, nullptr);
    for (list *l : {m->baddies, m->features, m->goodies, m->projectiles, m->points}) {
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(get_iterator(l), nullptr);
    }
    destruct_map(m);
}

// Fails exactly one allocation per pass, at index k counted from zero, then restores normal
// allocation with -1.
TEST_F(Map, FailedConstructionLogsItsStepAndLeavesNothingBehind) {
    // Allocation order of a 3-row map without texts: record, row array,
    // three rows, then the five lists.
    const std::vector<std::string> lines = {
        "Could not allocate empty map memory.\n",
        "Could not allocate empty map's row memory.\n",
        "Could not allocate empty map's column memory.\n",
        "Could not allocate empty map's column memory.\n",
        "Could not allocate empty map's column memory.\n",
        "Could not construct empty map's baddie list.\n",
        "Could not construct empty map's feature list.\n",
        "Could not construct empty map's goodie list.\n",
        "Could not construct empty map's projectile list.\n",
        "Could not construct empty map's point list.\n",
    };
    // Baseline of live world allocations; after every failed attempt the count must be back here.
    long before = world_alloc_live();
    for (size_t k = 0; k < lines.size(); k++) {
        SCOPED_TRACE(k);
        log.clear();
        fail_world_alloc_after(static_cast<long>(k));
        map *m = construct_empty_map(nullptr, nullptr, 4, 3, 16, 16);
        fail_world_alloc_after(-1);
        EXPECT_EQ(m, nullptr);
        // Error messages are captured with a blank line and "ERROR:" prefix, and each failure logs
        // only the line of the step that failed.
        EXPECT_EQ(log.text(), "\nERROR:  " + lines[k]);
        EXPECT_EQ(world_alloc_live(), before);
    }
    // A text whose copy cannot be made stays none; the map is still built.
    fail_world_alloc_after(2);
    map *m = construct_empty_map("a", "b", 4, 3, 16, 16);
    fail_world_alloc_after(-1);
    ASSERT_NE(m, nullptr);
    EXPECT_STREQ(m->text_1, "a");
    EXPECT_EQ(m->text_2, nullptr);
    destruct_map(m);
    EXPECT_EQ(world_alloc_live(), before);
}

TEST_F(Map, CloneIsIndependentAndLinksBaddiesToTheCopiedHive) {
    map *src = make_level();
    feature *src_hive = nth<feature>(src->features, 1);
    // The source hive is fetched before cloning so the copy's hive can be shown to be a different
    // object.
    map *copy = clone_map(src);
    ASSERT_NE(copy, nullptr);

    EXPECT_STREQ(copy->text_1, "name");
    EXPECT_NE(copy->text_1, src->text_1);
    EXPECT_EQ(copy->time, 4321);
    EXPECT_EQ(copy->tiles[2][2].type, 0);
    EXPECT_EQ(copy->tiles[2][2].graphic, 8);
    EXPECT_EQ(copy->tiles[2][1].type, 1);
    EXPECT_NE(copy->tiles[2][1].sprite, nullptr);

    ASSERT_NE(copy->player, nullptr);
    EXPECT_NE(copy->player, src->player);
    // The clone copies neither projectiles nor floating texts, and its hero starts with 0 breaths
    // even though the source's hero had 1 shot out.
    EXPECT_EQ(copy->player->breaths, 0);
    EXPECT_EQ(copy->player->entity->dx, 1);
    ASSERT_EQ(list_size(copy->features), 2);
    ASSERT_EQ(list_size(copy->baddies), 2);
    EXPECT_EQ(list_size(copy->goodies), 1);
    EXPECT_EQ(list_size(copy->projectiles), 0);
    EXPECT_EQ(list_size(copy->points), 0);

    feature *copied_hive = nth<feature>(copy->features, 1);
    EXPECT_EQ(copied_hive->kind, FEATURE_HIVE);
    EXPECT_NE(copied_hive, src_hive);
    baddie *linked = nth<baddie>(copy->baddies, 0);
    baddie *unlinked = nth<baddie>(copy->baddies, 1);
    // The linked baddie must point at the copy's own hive, not the source's.
    EXPECT_EQ(linked->hive, copied_hive);
    EXPECT_EQ(unlinked->hive, nullptr);
    EXPECT_EQ(linked->entity->row, 3);
    EXPECT_EQ(linked->entity->col, 1);
    EXPECT_EQ(linked->entity->dx, -1);
    EXPECT_EQ(linked->status, BADDIE_WALKING);

    // The copy lives on alone, and plays without touching the source.
    destruct_map(src);
    // Destroying the source first means this removal can only touch the copy; the hive switches to
    // releasing and queues the removed baddie's kind as the node's value.
    remove_baddie_from_map(linked, copy);
    EXPECT_EQ(copied_hive->status, FEATURE_RELEASING);
    ASSERT_NE(get_iterator(copied_hive->baddie_types), nullptr);
    EXPECT_EQ(get_iterator(copied_hive->baddie_types)->value, BADDIE_WANDERER);
    EXPECT_EQ(copy->goodies->head->data != nullptr, true);
    destruct_map(copy);
}

TEST_F(Map, CloneLinksToTheHiveEvenWhenAnotherFeatureSharesItsTile) {
    map *src = construct_empty_map(nullptr, nullptr, 3, 3, 16, 16);
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++) setup_tile(&src->tiles[r][c], 1, 0);
    // A fence on the hive's tile precedes the hive in the list, so any lookup of the hive by tile
    // alone would hit the fence and fail the check on index 1.
    construct_feature(FEATURE_FENCE, 1, 1, 0, 1, 0, src);
    feature *hive = construct_feature(FEATURE_HIVE, 1, 1, 0, 1, 0, src);
    // The baddie stands at (0, 0), away from the hive, so its link cannot come from its own
    // position either.
    construct_baddie(BADDIE_CHASER, 0, 0, 0, 1, BADDIE_STANDING, hive, src);
    map *copy = clone_map(src);
    ASSERT_NE(copy, nullptr);
    baddie *b = nth<baddie>(copy->baddies, 0);
    ASSERT_NE(b->hive, nullptr);
    EXPECT_EQ(b->hive, nth<feature>(copy->features, 1));
    destruct_map(copy);
    destruct_map(src);
}

TEST_F(Map, FailedCloneReturnsNoneLogsAndLeaksNothing) {
    map *src = make_level();
    long before = world_alloc_live();
    map *whole = clone_map(src);
    ASSERT_NE(whole, nullptr);
    // Counts the allocations a successful clone keeps, which sets how many single failures the
    // loop below tries.
    long needed = world_alloc_live() - before;   // every allocation a clone keeps
    destruct_map(whole);
    EXPECT_GT(needed, 15);

    // Fail each of those allocations in turn.
    for (long k = 0; k < needed; k++) {
        SCOPED_TRACE(k);
        log.clear();
        fail_world_alloc_after(k);
        map *copy = clone_map(src);
        fail_world_alloc_after(-1);
        // Indices 1 and 2 are the two text copies; failing one leaves exactly one text missing,
        // which the inequality of the two null checks expresses.
        if (copy != nullptr) {
            // Only a text copy may fail without failing the clone.
            EXPECT_TRUE(k == 1 || k == 2);
            EXPECT_NE(copy->text_1 == nullptr, copy->text_2 == nullptr);
            destruct_map(copy);
            continue;
        }
        EXPECT_EQ(world_alloc_live(), before);
        std::string text = log.text();
        // Any failure deeper in the clone must surface as one of these step messages.
        bool named = text.find("Could not construct empty map for clone map.\n") != std::string::npos ||
                     text.find("Could not clone player.\n") != std::string::npos ||
                     text.find("Could not clone feature.\n") != std::string::npos ||
                     text.find("Could not clone baddie.\n") != std::string::npos ||
                     text.find("Could not clone goodie.\n") != std::string::npos;
        EXPECT_TRUE(named) << text;
    }
    destruct_map(src);
}

TEST_F(Map, RemovingActorsNotifiesHivesAndClearsLinks) {
    map *m = make_level();
    feature *hive = nth<feature>(m->features, 1);
    baddie *linked = nth<baddie>(m->baddies, 0);
    baddie *cube = nth<baddie>(m->baddies, 1);

    // With no hive, removal queues nothing.
    remove_baddie_from_map(cube, m);   // no hive: nothing queued
    EXPECT_EQ(get_iterator(hive->baddie_types), nullptr);
    EXPECT_EQ(list_size(m->baddies), 1);

    // A second linked baddie checks that removing a hive clears the link on every baddie pointing
    // at it, not just the first.
    construct_baddie(BADDIE_PUSHER, 2, 0, 0, 1, BADDIE_STANDING, hive, m);
    remove_feature_from_map(hive, m);
    EXPECT_EQ(list_size(m->features), 1);
    for (list_node *n = get_iterator(m->baddies); n != nullptr; n = next_iterator(n))
        EXPECT_EQ(static_cast<baddie *>(n->data)->hive, nullptr);
    remove_baddie_from_map(linked, m);   // its hive is gone: nothing to tell
    EXPECT_EQ(list_size(m->baddies), 1);

    remove_goodie_from_map(nth<goodie>(m->goodies, 0), m);
    EXPECT_EQ(list_size(m->goodies), 0);
    // Removing the only goodie must leave the tail empty as well as the head.
    EXPECT_EQ(m->goodies->tail, nullptr);

    projectile *shot = nth<projectile>(m->projectiles, 0);
    remove_projectile_from_map(shot, m);
    EXPECT_EQ(m->player->breaths, 0);   // the shot was given back
    destruct_map(m);
}

TEST_F(Map, PlayerRemovedWithShotsInFlightLeavesNoDanglingCounter) {
    map *m = make_level();
    remove_player_from_map(m);
    EXPECT_EQ(m->player, nullptr);
    // Removing the hero clears each shot's pointer to its breath counter, so later destruction of
    // the shot writes nowhere.
    EXPECT_EQ(nth<projectile>(m->projectiles, 0)->owner_breaths, nullptr);
    destruct_map(m);   // destroying the shot must not touch the old player
}

TEST_F(Map, TeardownDestroysShotsWhileTheirPlayerStillExists) {
    // Under the address sanitizer a shot destroyed after its player would be
    // a use after free; here at least every world allocation must be back.
    long before = world_alloc_live();
    map *m = make_level();
    destruct_map(m);
    EXPECT_EQ(world_alloc_live(), before);
}

TEST_F(Map, AddFailureLeavesTheActorOffTheMap) {
    map *m = make_level();
    // Built with no map, the goodie starts off the map; the first add fails on its list node,
    // returns 1 and leaves the list at one goodie.
    goodie *g = construct_goodie(GOODIE_BONUS, 0, 0, 0, 1, 0, nullptr);
    ASSERT_NE(g, nullptr);
    log.clear();
    fail_world_alloc_after(0);
    EXPECT_EQ(add_goodie_to_map(g, m, 2, 3), 1);
    fail_world_alloc_after(-1);
    EXPECT_EQ(log.text(), "\nERROR:  Could not add goodie to map.\n");
    EXPECT_EQ(list_size(m->goodies), 1);
    EXPECT_EQ(add_goodie_to_map(g, m, 2, 3), 0);
    EXPECT_EQ(nth<goodie>(m->goodies, 1), g);
    // Placed on row 2, column 3: x = 3*16 = 48 and y, the bottom edge, = (2+1)*16 = 48.
    EXPECT_EQ(g->entity->x, 48);
    EXPECT_EQ(g->entity->y, 48);
    destruct_map(m);
}

TEST_F(Map, TileQueriesFindTheFirstActorOverlappingEnough) {
    map *m = make_level();
    baddie *wanderer = nth<baddie>(m->baddies, 0);   // on (3, 1)
    baddie *cube = nth<baddie>(m->baddies, 1);       // on (3, 3)
    // The wanderer walks 6 pixels left, into (3, 0).
    wanderer->entity->speed = 6;
    // The wanderer moves from x 16 to x 10, spanning pixels 10 to 25: 6 pixels over column 0 and
    // 10 over column 1. The last two arguments of baddie_on_tile are the minimum overlaps, so 1
    // finds it in column 0, 7 does not, 10 finds it in column 1 and 16 does not.
    step_entity(wanderer->entity, 6, m);
    EXPECT_EQ(baddie_on_tile(m, 3, 0, 1, 1), wanderer);
    EXPECT_EQ(baddie_on_tile(m, 3, 0, 7, 1), nullptr);
    EXPECT_EQ(baddie_on_tile(m, 3, 1, 10, 16), wanderer);
    EXPECT_EQ(baddie_on_tile(m, 3, 1, 16, 16), nullptr);
    EXPECT_EQ(baddie_on_tile(m, 3, 3, 16, 16), cube);
    EXPECT_EQ(baddie_on_tile(m, 4, 3, 1, 1), nullptr);

    // Two baddies on one tile: list order decides.
    baddie *second = construct_baddie(BADDIE_CHASER, 3, 3, 0, 1, 0, nullptr, m);
    EXPECT_EQ(baddie_on_tile(m, 3, 3, 1, 1), cube);
    remove_baddie_from_map(cube, m);
    EXPECT_EQ(baddie_on_tile(m, 3, 3, 1, 1), second);

    EXPECT_EQ(player_on_tile(m, 0, 0, 16, 16), m->player);
    EXPECT_EQ(player_on_tile(m, 0, 1, 1, 1), nullptr);
    EXPECT_EQ(feature_on_tile(m, 1, 1), nth<feature>(m->features, 1));
    EXPECT_EQ(feature_on_tile(m, 1, 4), nth<feature>(m->features, 0));
    EXPECT_EQ(feature_on_tile(m, 1, 2), nullptr);
    EXPECT_EQ(goodie_on_tile(m, 4, 5), nth<goodie>(m->goodies, 0));
    EXPECT_EQ(goodie_on_tile(m, 4, 4), nullptr);
    EXPECT_EQ(projectile_on_tile(m, 0, 1, 16, 16), nth<projectile>(m->projectiles, 0));
    EXPECT_EQ(projectile_on_tile(m, 0, 2, 1, 1), nullptr);
    // Cells off the grid hold nothing and are not looked up in the grid.
    EXPECT_EQ(feature_on_tile(m, 255, 255), nullptr);
    EXPECT_EQ(baddie_on_tile(m, 200, 1, 1, 1), nullptr);
    destruct_map(m);
}

TEST_F(Map, TilesAreSetUpWithTheirFirstFrame) {
    tile *t = construct_tile(1, 7);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->type, 1);
    EXPECT_EQ(t->graphic, 7);
    EXPECT_EQ(t->anim_ticks, 0);
    EXPECT_NE(t->sprite, nullptr);
    // Setting up a tile again resets its animation counter to 0.
    t->anim_ticks = 5;
    setup_tile(t, 0, 3);
    EXPECT_EQ(t->type, 0);
    EXPECT_EQ(t->graphic, 3);
    EXPECT_EQ(t->anim_ticks, 0);
    tile *c = clone_tile(t);
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c, t);
    EXPECT_EQ(c->graphic, 3);
    destruct_tile(c);

    fail_world_alloc_after(0);
    log.clear();
    EXPECT_EQ(clone_tile(t), nullptr);
    fail_world_alloc_after(-1);
    // A failed clone logs the inner tile allocation failure and then the clone step's own message.
    EXPECT_EQ(log.text(), "\nERROR:  Could not allocate tile memory.\n\nERROR:  Could not construct tile clone.\n");
    destruct_tile(t);
}
