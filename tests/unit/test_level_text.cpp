// Level source text: the water graphics worked out from the ice, what the
// parser refuses (with the line it stopped at), and round trips of the text
// through a map and a map file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "sim/baddie.h"
#include "sim/entity.h"
#include "sim/feature.h"
#include "sim/player.h"
#include "test_sprites.h"
#include "base/world_alloc.h"
#include "world/level_text.h"
#include "sim/map.h"
#include "world/map_file.h"

namespace {

// A 3 by 3 map with the given tile types (row by row).
map *typed_map(const std::vector<int> &types) {
    map *m = construct_empty_map(nullptr, nullptr, 3, 3, 16, 16);
    for (int i = 0; i < 9; i++) m->tiles[i / 3][i % 3].type = types[i];
    return m;
}

const std::string HEAD = "name \"t\"\ngrid 3 2\n...\n.~.\n";

}  // namespace

TEST(LevelText, WaterGraphicFollowsTheIceLeftAboveAndUpperLeft) {
    // The centre tile is water; I marks ice among its left (L), upper (U)
    // and upper-left (D) neighbours.
    struct row_t {
        bool left, up, up_left;
        uint8_t graphic;
    };
    const row_t cases[] = {
        {true, false, false, 1}, {true, true, false, 2}, {true, true, true, 2},
        {true, false, true, 3},  {false, true, false, 4}, {false, true, true, 5},
        {false, false, true, 6}, {false, false, false, OPEN_WATER_GRAPHIC},
    };
    for (const row_t &c : cases) {
        map *m = typed_map({c.up_left, c.up, 0, c.left, 0, 1, 1, 1, 1});
        EXPECT_EQ(shore_graphic(m, 1, 1), c.graphic) << c.left << c.up << c.up_left;
        destruct_map(m);
    }
    // Off the grid counts as no ice; ice and other types take graphic 0.
    map *m = typed_map({0, 1, 0, 5, 0, 1, 1, 1, 0});
    EXPECT_EQ(shore_graphic(m, 0, 0), OPEN_WATER_GRAPHIC);
    EXPECT_EQ(shore_graphic(m, 0, 2), 1);
    EXPECT_EQ(shore_graphic(m, 1, 1), 4);   // left is type 5: not ice
    EXPECT_EQ(shore_graphic(m, 0, 1), 0);
    EXPECT_EQ(shore_graphic(m, 1, 0), 0);
    EXPECT_EQ(shore_graphic(m, 2, 2), 2);
    destruct_map(m);
}

TEST(LevelText, ParserRefusesMistakesAndSaysWhere) {
    scoped_test_sprites sprites;
    struct row_t {
        std::string text;
        std::string error;
    };
    const std::vector<row_t> cases = {
        {"name \"t\"\n", "line 1: the level has no grid"},
        {"name \"t\ngrid 1 1\n.\n", "line 1: text without its closing quote"},
        {"name t\n" + HEAD.substr(9), "line 1: name needs one text in quotes"},
        {"name \"\\q\"\n", "line 1: unknown escape \\q in text"},
        {"name \"\\x-1\"\n", "line 1: bad \\x escape in text"},
        {"name \"\\x f\"\n", "line 1: bad \\x escape in text"},
        {"name \"\\x0g\"\n", "line 1: bad \\x escape in text"},
        {"name \"\\x00\"\n", "line 1: bad \\x escape in text"},
        {"grid 3 2\n...\n..\n", "line 3: grid row of 2 tiles, not 3"},
        {"grid 3 2\n...\n", "line 3: the grid ends early"},
        {"grid 3 2\n...\n.x.\n", "line 3: unknown tile 'x' in the grid"},
        {"grid 0 2\n", "line 1: columns 0 is not between 1 and 255"},
        {"time 70000\n" + HEAD, "line 1: time 70000 is not between 0 and 65535"},
        {"tiles 16\n" + HEAD, "line 1: tiles needs a width and a height in pixels"},
        {HEAD + "sparkle 1\n", "line 5: unknown line \"sparkle\""},
        {HEAD + "view\n...\n", "line 5: the view ends early"},
        {HEAD + "player 0 0 down standing\nplayer 0 1 down standing\n", "line 6: a second player"},
        {HEAD + "player 2 0 down standing\n", "line 5: player at row 2 col 0 lies outside the grid"},
        {HEAD + "player 0 0 sideways standing\n", "line 5: unknown heading \"sideways\""},
        {HEAD + "player 0 0 down dancing\n", "line 5: unknown status \"dancing\""},
        {HEAD + "feature castle 0 0 down idle\n", "line 5: unknown feature kind \"castle\""},
        {HEAD + "feature block 0 3 down idle\n", "line 5: feature at row 0 col 3 lies outside the grid"},
        {HEAD + "baddie cube 0 0 down 13\n", "line 5: unknown status \"13\""},
        {HEAD + "baddie cube 0 0 down frozen hive 0 1\n", "line 5: no hive at row 0 col 1"},
        {HEAD + "feature block 0 1 down idle\nbaddie cube 0 0 down frozen hive 0 1\n",
         "line 6: no hive at row 0 col 1"},
        {HEAD + "baddie cube 0 0 down frozen nest 0 1\n", "line 5: expected \"hive ROW COL\" after the status"},
        {HEAD + "goodie bag 0 0 down\n", "line 5: goodie needs a kind, a row, a column, a heading and a status"},
        {HEAD + "graphic 5 0 3\n", "line 5: graphic for a tile outside the grid"},
        {HEAD + "type 0 0 3\n", "line 5: type for a tile that is not marked ? in the grid"},
        {"grid 1 1\n?\n", "tile at row 0 col 0 is marked ? but has no type line"},
    };
    long before = world_alloc_live();
    for (const row_t &c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_EQ(parse_level_text(c.text, error), nullptr);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(world_alloc_live(), before);
    }
}

TEST(LevelText, UnusualLevelSurvivesTextMapFileAndBack) {
    scoped_test_sprites sprites;
    // Escapes in the texts, a tile of another type, hand-picked graphics,
    // statuses by number, every heading and a hive link.
    const std::string source =
        "name \"Say \\\"hi\\\"\\\\ \\x01\\n\"\n"
        "note \"\"\n"
        "time 123\n"
        "tiles 12 10\n"
        "grid 4 3\n"
        "..~~\n"
        ".?~.\n"
        "~~..\n"
        "player 0 1 left 7\n"
        "feature hive 2 3 none releasing\n"
        "feature fence 0 0 up idle\n"
        "baddie shore-walker 1 3 right sliding-thawing hive 2 3\n"
        "baddie 2 2 2 up gone\n"
        "goodie extra-life 1 0 down collected\n"
        "graphic 0 2 7\n"
        "graphic 1 3 9\n"
        "type 1 1 5\n";
    std::string error;
    map *m = parse_level_text(source, error);
    ASSERT_NE(m, nullptr) << error;
    EXPECT_STREQ(m->text_1, "Say \"hi\"\\ \x01\n");
    EXPECT_STREQ(m->text_2, "");
    EXPECT_EQ(m->tile_width, 12);
    EXPECT_EQ(m->tiles[1][1].type, 5);
    EXPECT_EQ(m->tiles[0][2].graphic, 7);   // picked by hand
    EXPECT_EQ(m->tiles[0][3].graphic, 8);   // open water (left is water)
    EXPECT_EQ(m->tiles[1][2].graphic, 6);   // only the upper-left is ice; the left is type 5
    EXPECT_EQ(m->tiles[2][0].graphic, 4);   // ice above, nothing to the left
    EXPECT_EQ(m->player->status, 7u);
    EXPECT_EQ(m->player->entity->dx, -1);
    baddie *walker = static_cast<baddie *>(get_iterator(m->baddies)->data);
    EXPECT_EQ(walker->hive, static_cast<feature *>(get_iterator(m->features)->data));
    EXPECT_EQ(walker->status, BADDIE_SLIDING_THAWING);

    std::string text = level_text(m);
    std::string again_error;
    map *again = parse_level_text(text, again_error);
    ASSERT_NE(again, nullptr) << again_error << "\n" << text;
    EXPECT_EQ(level_text(again), text);
    destruct_map(again);

    // Through a map file with the game's own writer and reader.
    char dir[] = "/tmp/tundel_level_text_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string file = std::string(dir) + "/level.map";
    ASSERT_EQ(write_map_to_file(m, file.c_str(), 0), 0);
    map *read = construct_map_from_file(file.c_str(), 0);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(level_text(read), text);
    destruct_map(read);
    destruct_map(m);
    std::remove(file.c_str());
    rmdir(dir);
}
