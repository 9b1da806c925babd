// Tile occupancy per asking kind, and the water graphics around new ice.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "sim/baddie.h"
#include "sim/entity.h"
#include "sim/feature.h"
#include "sim/goodie.h"
#include "sim/player.h"
#include "features_world.h"
#include "sim/map.h"
#include "sim/tile_rules.h"

namespace {

// Grid pictures: '.' water (graphic 0), 'I' ice (graphic 9), '#' a tile of
// another type (graphic 9). Expected rows list every tile's graphic digit.
struct new_ice_case {
    // Shown by SCOPED_TRACE, so a failing expectation names its case.
    const char *name;
    // One string per row, painted by paint(); the first string's length gives the column count and
    // the number of strings the row count.
    std::vector<std::string> before;
    // (row, column) pairs given to make_new_ice in this order; all of them are applied before
    // anything is compared, so later sinkings can rewrite graphics set by earlier ones.
    std::vector<std::pair<int, int>> sinkings;
    // Compared as whole strings with graphic_rows(), so one wrong digit shows the full grid.
    std::vector<std::string> graphics_after;
};

// The type and graphic are chosen separately: only 'I' gives ice and only '#' gives type 2, while
// only '.' gives graphic 0, so any other character would paint water with graphic 9.
void paint(features_world &w, const std::vector<std::string> &rows) {
    for (size_t r = 0; r < rows.size(); r++)
        for (size_t c = 0; c < rows[r].size(); c++) {
            char ch = rows[r][c];
            int32_t type = ch == 'I' ? TILE_ICE : ch == '#' ? 2 : TILE_WATER;
            w.set_type(uint8_t(r), uint8_t(c), type, ch == '.' ? 0 : 9);
        }
}

// Each graphic becomes the single character '0' + g, which reads as a digit only for graphics 0 to
// 9; for example a row holding graphics 0, 7 and 4 becomes "074".
std::vector<std::string> graphic_rows(const features_world &w) {
    std::vector<std::string> out;
    for (auto &row : w.graphics()) {
        std::string s;
        for (int g : row) s += char('0' + g);
        out.push_back(s);
    }
    return out;
}

}  // namespace

// For example "right edge": sinking (1,2) in an all-water 3 by 3 grid gives the new ice graphic 7
// and the water below it graphic 4, and nothing to its right exists to change, so row 1 reads
// "007" and row 2 "004".
TEST(NewIce, WaterAroundNewIceFollowsItsIceNeighbours) {
    const std::vector<new_ice_case> cases = {
        {"right edge: no right neighbour", {"...", "...", "..."}, {{1, 2}}, {"000", "007", "004"}},
        {"bottom edge: no lower neighbour", {"...", "...", "..."}, {{2, 1}}, {"000", "000", "071"}},
        {"bottom-right corner: only itself", {"...", "...", "..."}, {{2, 2}}, {"000", "000", "007"}},
        {"row 0 and column 0", {"...", "...", "..."}, {{0, 0}}, {"710", "460", "000"}},
        {"under ice, water above the right", {".I.", "...", "..."}, {{1, 1}}, {"090", "073", "046"}},
        {"under ice, ice above the right", {".II", "...", "..."}, {{1, 1}}, {"099", "072", "046"}},
        {"ice down-left of the lower", {"...", "...", "I.."}, {{1, 1}}, {"000", "071", "926"}},
        {"ice left of the new ice", {"...", "I..", "..."}, {{1, 1}}, {"000", "971", "056"}},
        {"diagonal keeps its look between ice", {"...", "..I", ".I."}, {{1, 1}}, {"000", "079", "090"}},
        {"diagonal with ice above it", {"...", "..I", "..."}, {{1, 1}}, {"000", "079", "045"}},
        {"diagonal with ice left of it", {"...", "...", ".I."}, {{1, 1}}, {"000", "071", "093"}},
        {"tiles of another type keep their look", {"...", "..#", ".#."}, {{1, 1}}, {"000", "079", "096"}},
        {"two side by side", {"....", "....", "...."}, {{1, 1}, {1, 2}}, {"0000", "0771", "0456"}},
    };
    for (const auto &tc : cases) {
        SCOPED_TRACE(tc.name);
        // The world takes its width first: the length of a row string is the column count and the
        // number of strings the row count.
        features_world w(uint8_t(tc.before[0].size()), uint8_t(tc.before.size()));
        paint(w, tc.before);
        // Saved before any sinking, so every tile that is not sunk, '#' tiles of type 2 included,
        // is checked against its own starting type.
        std::vector<int32_t> types_before;
        for (int r = 0; r < w.m->rows; r++)
            for (int c = 0; c < w.m->cols; c++) types_before.push_back(w.m->tiles[r][c].type);
        for (auto [r, c] : tc.sinkings) make_new_ice(w.m, uint8_t(r), uint8_t(c));
        EXPECT_EQ(graphic_rows(w), tc.graphics_after);
        // Only the sunk tiles change type; water next to them stays water.
        for (int r = 0, i = 0; r < w.m->rows; r++)
            for (int c = 0; c < w.m->cols; c++, i++) {
                bool sunk = false;
                // A tile counts as sunk when any pair names it.
                for (auto [sr, sc] : tc.sinkings) sunk = sunk || (sr == r && sc == c);
                EXPECT_EQ(w.m->tiles[r][c].type, sunk ? TILE_ICE : types_before[i]) << r << "," << c;
            }
    }
}

// In a 2 by 2 all-water grid, tiles (0,1) and (1,1) are the neighbours to the right and
// below-right of the new ice at (0,0); each starts at 5 animation ticks and must be back at 0
// afterwards.
TEST(NewIce, ChangedTilesRestartTheirAnimation) {
    features_world w(2, 2);
    paint(w, {"..", ".."});
    w.m->tiles[0][1].anim_ticks = 5;
    w.m->tiles[1][1].anim_ticks = 5;
    make_new_ice(w.m, 0, 0);
    EXPECT_EQ(w.m->tiles[0][1].anim_ticks, 0);
    EXPECT_EQ(w.m->tiles[1][1].anim_ticks, 0);
    EXPECT_NE(w.m->tiles[0][0].sprite, nullptr);
}

// The world is 4 columns by 3 rows. Row 3, column 4 and row 255 (the largest uint8_t) lie off the
// grid, and every one of them must read 0 like water does.
TEST(TileEmptyPlayer, GridTypeAndOccupants) {
    features_world w(4, 3);
    w.set_type(0, 3, TILE_WATER);
    construct_baddie(BADDIE_CUBE, 1, 1, 0, 1, BADDIE_FROZEN, nullptr, w.m);
    construct_goodie(GOODIE_BAG, 1, 2, 0, 1, GOODIE_RESTING, w.m);
    construct_feature(FEATURE_PILLAR, 2, 0, 0, 1, FEATURE_IDLE, w.m);
    construct_feature(FEATURE_FENCE, 2, 1, 0, 1, FEATURE_IDLE, w.m);
    // The first feature found decides: a fence listed before a block lets him in.
    construct_feature(FEATURE_FENCE, 2, 2, 0, 1, FEATURE_IDLE, w.m);
    construct_feature(FEATURE_BLOCK, 2, 2, 0, 1, FEATURE_IDLE, w.m);

    // expected is 1 where the hero may enter and 0 where he may not.
    struct {
        uint32_t status;
        int row, col;
        uint8_t expected;
    } cases[] = {
        {PLAYER_WALKING, 0, 0, 1},   {PLAYER_WALKING, 0, 3, 0},   {PLAYER_WALKING, 3, 0, 0},
        {PLAYER_WALKING, 0, 4, 0},   {PLAYER_WALKING, 255, 0, 0}, {PLAYER_WALKING, 1, 1, 0},
        {PLAYER_STANDING, 1, 1, 0},  {PLAYER_DYING, 1, 1, 1},     {PLAYER_WALKING, 1, 2, 1},
        {PLAYER_WALKING, 2, 0, 0},   {PLAYER_WALKING, 2, 1, 1},   {PLAYER_WALKING, 2, 2, 1},
    };
    for (auto &tc : cases)
        EXPECT_EQ(is_tile_empty_player(tc.status, w.m, uint8_t(tc.row), uint8_t(tc.col)), tc.expected)
            << "status " << tc.status << " at " << tc.row << "," << tc.col;
}

// A single row of 4 columns with a wanderer starting in column 1. After 7 pixels it overlaps
// column 2 without stopping the hero; one more pixel, 8 in all, makes the tile taken for him.
TEST(TileEmptyPlayer, BaddieMustReachEightPixelsIntoTheTile) {
    features_world w(4, 1);
    baddie *b = construct_baddie(BADDIE_WANDERER, 0, 1, 1, 0, BADDIE_WALKING, nullptr, w.m);
    step_entity(b->entity, 7, w.m);   // 7 pixels into column 2
    EXPECT_EQ(is_tile_empty_player(PLAYER_WALKING, w.m, 0, 2), 1);
    EXPECT_EQ(is_tile_empty_feature(FEATURE_PILLAR, w.m, 0, 2), 0);   // any overlap stops a pillar
    step_entity(b->entity, 1, w.m);
    EXPECT_EQ(is_tile_empty_player(PLAYER_WALKING, w.m, 0, 2), 0);
}

// The first loop varies only the baddie's status and how far it has moved; the second part puts
// one occupant of each other kind on its own tile.
TEST(TileEmptyGoodie, ResolvesByWholeTileBaddiesAndBlockers) {
    struct {
        const char *name;
        uint32_t baddie_status;
        uint8_t offset;   // pixels the baddie has moved right from column 1 towards column 2
        uint8_t expected;
    } cases[] = {
        {"walking baddie covering the tile", BADDIE_WALKING, 32, 0},
        {"frozen cube covering the tile", BADDIE_FROZEN, 32, 0},
        {"sliding cube", BADDIE_SLIDING, 32, 1},
        {"sliding thawing cube", BADDIE_SLIDING_THAWING, 32, 1},
        {"knocked baddie", BADDIE_KNOCKED, 32, 1},
        {"baddie half way in", BADDIE_WALKING, 16, 1},
    };
    for (auto &tc : cases) {
        SCOPED_TRACE(tc.name);
        // A fresh world for each case, so cubes from earlier cases are not left on column 2.
        features_world w(4, 1);
        // At an offset of 32 the cube covers column 2 entirely; walking and frozen cubes then
        // block a goodie there, while sliding, sliding-thawing and knocked cubes do not. At 16
        // pixels even a walking cube leaves the tile free.
        baddie *b = construct_baddie(BADDIE_CUBE, 0, 1, 1, 0, tc.baddie_status, nullptr, w.m);
        step_entity(b->entity, tc.offset, w.m);
        EXPECT_EQ(is_tile_empty_goodie(GOODIE_BAG, w.m, 0, 2), tc.expected);
    }

    // 6 columns by 2 rows, so column 6 is the first one past the grid, and column 4 is plain ice
    // with nothing on it.
    features_world w(6, 2);
    w.set_type(1, 0, TILE_WATER);
    construct_player(0, 0, 0, 1, PLAYER_STANDING, w.m);
    construct_feature(FEATURE_FENCE, 0, 1, 0, 1, FEATURE_IDLE, w.m);
    construct_feature(FEATURE_LOW_WALL, 0, 2, 0, 1, FEATURE_IDLE, w.m);
    construct_goodie(GOODIE_BONUS, 0, 3, 0, 1, GOODIE_RESTING, w.m);
    EXPECT_EQ(is_tile_empty_goodie(GOODIE_BAG, w.m, 0, 0), 0);   // the hero
    EXPECT_EQ(is_tile_empty_goodie(GOODIE_BAG, w.m, 0, 1), 1);   // fence
    EXPECT_EQ(is_tile_empty_goodie(GOODIE_BAG, w.m, 0, 2), 0);   // low wall
    EXPECT_EQ(is_tile_empty_goodie(GOODIE_BAG, w.m, 0, 3), 0);   // another goodie
    EXPECT_EQ(is_tile_empty_goodie(GOODIE_BAG, w.m, 1, 0), 0);   // water
    EXPECT_EQ(is_tile_empty_goodie(GOODIE_BAG, w.m, 0, 4), 1);
    EXPECT_EQ(is_tile_empty_goodie(GOODIE_BAG, w.m, 0, 6), 0);   // off the grid
}

TEST(TileEmptyFeature, PillarNeedsFreeIce) {
    // The same layout as the goodie test: hero, bag, shore walker and fence on columns 0 to 3 of
    // row 0, and water at (1,0).
    features_world w(6, 2);
    w.set_type(1, 0, TILE_WATER);
    construct_player(0, 0, 0, 1, PLAYER_STANDING, w.m);
    construct_goodie(GOODIE_BAG, 0, 1, 0, 1, GOODIE_RESTING, w.m);
    construct_baddie(BADDIE_SHORE_WALKER, 0, 2, 0, 1, BADDIE_STANDING, nullptr, w.m);
    construct_feature(FEATURE_FENCE, 0, 3, 0, 1, FEATURE_IDLE, w.m);
    // A pillar is refused by every one of the four occupants, the fence included.
    for (int c : {0, 1, 2, 3})
        EXPECT_EQ(is_tile_empty_feature(FEATURE_PILLAR, w.m, 0, uint8_t(c)), 0) << "column " << c;
    EXPECT_EQ(is_tile_empty_feature(FEATURE_PILLAR, w.m, 1, 0), 0);   // water
    EXPECT_EQ(is_tile_empty_feature(FEATURE_PILLAR, w.m, 0, 4), 1);
    // A fence may share a tile with the hero or a goodie, not with a baddie.
    EXPECT_EQ(is_tile_empty_feature(FEATURE_FENCE, w.m, 0, 0), 1);
    EXPECT_EQ(is_tile_empty_feature(FEATURE_FENCE, w.m, 0, 1), 1);
    EXPECT_EQ(is_tile_empty_feature(FEATURE_FENCE, w.m, 0, 2), 1);   // kind-4 walker passes a fence
}

TEST(TileEmptyBaddie, FirstOverlappingBaddieDecidesEvenIfItIsTheAsker) {
    features_world w(4, 2);
    // The asker is an ordinary entry in the baddie list, so a search of its own tile stops at
    // itself and reports the tile taken.
    baddie *asker = construct_baddie(BADDIE_WANDERER, 0, 1, 0, 1, BADDIE_WALKING, nullptr, w.m);
    EXPECT_EQ(is_tile_empty_baddie(asker->kind, asker->status, w.m, 0, 1), 0);   // finds itself
    EXPECT_EQ(is_tile_empty_baddie(asker->kind, asker->status, w.m, 0, 2), 1);

    // A shore walker listed earlier on column 3, then the asker moved there:
    // the walker is found first, and a wanderer does not meet shore walkers.
    construct_baddie(BADDIE_SHORE_WALKER, 1, 3, 0, 1, BADDIE_STANDING, nullptr, w.m);
    baddie *late = construct_baddie(BADDIE_WANDERER, 1, 3, 0, 1, BADDIE_WALKING, nullptr, w.m);
    EXPECT_EQ(is_tile_empty_baddie(late->kind, late->status, w.m, 1, 3), 1);

    // The bonus at (1,0) and the block at (1,1) each stop a sliding cube; (1,2) holds nothing, and
    // row 2 lies past the 2 rows of the grid.
    construct_goodie(GOODIE_BONUS, 1, 0, 0, 1, GOODIE_RESTING, w.m);
    construct_feature(FEATURE_BLOCK, 1, 1, 0, 1, FEATURE_IDLE, w.m);
    EXPECT_EQ(is_tile_empty_baddie(BADDIE_CUBE, BADDIE_SLIDING, w.m, 1, 0), 0);
    EXPECT_EQ(is_tile_empty_baddie(BADDIE_CUBE, BADDIE_SLIDING, w.m, 1, 1), 0);
    EXPECT_EQ(is_tile_empty_baddie(BADDIE_CUBE, BADDIE_SLIDING, w.m, 1, 2), 1);
    EXPECT_EQ(is_tile_empty_baddie(BADDIE_CUBE, BADDIE_SLIDING, w.m, 2, 2), 0);
}
