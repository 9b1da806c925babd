// The level editor's model, headless: every shipped level round-trips
// byte for byte and exports the map file the level compiler makes; the
// water follows the ice as the compiler draws it; edits, undo and redo;
// the warnings; and opening any kind of level file.
#include <gtest/gtest.h>

#include <allegro.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/manager.h"
#include "editor/edit_level.h"
#include "level_source_body.h"
#include "sim/baddie.h"
#include "sim/feature.h"
#include "sim/goodie.h"
#include "sim/player.h"
#include "world/level_file.h"
#include "world/level_text.h"
#include "sim/map.h"
#include "world/map_file.h"

namespace {

std::string read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void write_text(const std::string &path, const std::string &text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string scratch(const std::string &name) {
    return "/tmp/tundel_editor_" + std::to_string(getpid()) + "_" + name;
}

// The bytes the game's map writer gives for a map.
std::string map_bytes(map *m, const std::string &name) {
    std::string path = scratch(name);
    EXPECT_EQ(write_map_to_file(m, path.c_str(), 0), 0);
    std::string bytes = read_file(path);
    std::remove(path.c_str());
    return bytes;
}

struct editor_test : ::testing::Test {
    void SetUp() override {
        manager.sprites = nullptr;   // actors without pictures, as levelc builds them
        manager.log = nullptr;
    }
};

// A level from a picture: . ice, ~ water, and on ice @ hero, $ bag,
// C frozen cube, w wanderer, # block, H hive (in that list order).
edit_level level_of(const std::vector<std::string> &rows) {
    edit_level l = empty_level(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    const std::string marks = "@#HCw$";
    const palette_item *items[6] = {};
    for (const palette_item &it : palette_items()) {
        if (it.tool != TOOL_ACTOR) continue;
        if (it.cls == ACTOR_PLAYER) items[0] = &it;
        if (it.cls == ACTOR_FEATURE && it.kind == FEATURE_BLOCK) items[1] = &it;
        if (it.cls == ACTOR_FEATURE && it.kind == FEATURE_HIVE) items[2] = &it;
        if (it.cls == ACTOR_BADDIE && it.kind == BADDIE_CUBE) items[3] = &it;
        if (it.cls == ACTOR_BADDIE && it.kind == BADDIE_WANDERER && it.status == BADDIE_STANDING) items[4] = &it;
        if (it.cls == ACTOR_GOODIE && it.kind == GOODIE_BAG) items[5] = &it;
    }
    for (int r = 0; r < l.rows; r++)
        for (int c = 0; c < l.cols; c++) {
            char ch = rows[r][c];
            if (ch == '~') paint_tile(l, r, c, TILE_WATER);
            size_t k = marks.find(ch);
            if (k != std::string::npos) place_actor(l, *items[k], r, c, 0, 1);
        }
    return l;
}

std::string warnings_of(const edit_level &l) {
    std::string all;
    for (const level_warning &w : check_level(l))
        all += w.text + " @" + std::to_string(w.row) + "," + std::to_string(w.col) + "\n";
    return all;
}

}  // namespace

TEST_F(editor_test, EveryShippedLevelSavesBackByteIdenticalAndExportsTheCompiledMap) {
    for (int n = 0; n <= 16; n++) {
        char name[32];
        std::snprintf(name, sizeof name, "/data/levels/level_%02d.txt", n);
        std::string path = std::string(TUNDEL_SOURCE_DIR) + name;
        std::string source = read_file(path), error;
        map *opened = load_level_file(path.c_str(), error);
        ASSERT_NE(opened, nullptr) << path << ": " << error;
        edit_level l = level_from_map(opened);
        // Byte for byte past the opening comment, whose legend of baddie
        // letters follows the kinds' table.
        EXPECT_EQ(after_comment(level_source(l)), after_comment(source)) << path;

        // The export is what levelc compile writes for the same source.
        map *exported = map_from_level(l);
        ASSERT_NE(exported, nullptr);
        EXPECT_EQ(map_bytes(exported, "export"), map_bytes(opened, "compiled")) << path;
        destruct_map(exported);
        destruct_map(opened);
    }
}

TEST_F(editor_test, WaterEdgesFollowTheIceAsTheCompilerDrawsThem) {
    // Any strokes of ice and water leave no graphic the compiler would not
    // work out itself: the saved source needs no "graphic" line.
    edit_level l = empty_level(7, 5);
    srand(7);
    for (int i = 0; i < 200; i++) {
        paint_tile(l, rand() % 5, rand() % 7, rand() % 3 ? TILE_WATER : TILE_ICE);
        std::string text = level_source(l);
        ASSERT_EQ(text.find("\ngraphic "), std::string::npos) << "after stroke " << i << "\n" << text;
    }
    // A graphic picked by hand beside the painted tile stays as it was.
    edit_level h = empty_level(3, 3);
    paint_tile(h, 1, 2, TILE_WATER);
    h.graphic[tile_index(h, 1, 2)] = 9;
    paint_tile(h, 1, 1, TILE_WATER);
    EXPECT_EQ(h.graphic[tile_index(h, 1, 2)], 9);
    EXPECT_EQ(h.graphic[tile_index(h, 1, 1)], shore_graphic_for(TILE_WATER, true, true, true));
    // Growing the grid adds water whose edges follow the ice left and above.
    edit_level g = empty_level(2, 2);
    ASSERT_TRUE(resize_level(g, 3, 3));
    EXPECT_EQ(level_source(g).find("\ngraphic "), std::string::npos) << level_source(g);
    EXPECT_EQ(g.type[tile_index(g, 2, 2)], TILE_WATER);
}

TEST_F(editor_test, EachEditIsOneStepOfUndoAndRedo) {
    edit_level l = level_of({"@...", "..H.", "w..$"});
    int wanderer = actor_at(l, 2, 0);
    ASSERT_GE(wanderer, 0);
    struct step {
        const char *what;
        bool (*apply)(edit_level &, int);
        const char *expect;   // in the saved source afterwards
    };
    const step steps[] = {
        {"link", [](edit_level &e, int b) { return link_hive(e, b, 1, 2); }, "baddie wanderer 2 0 down standing hive 1 2"},
        {"heading", [](edit_level &e, int b) { return set_heading(e, b, -1, 0); }, "baddie wanderer 2 0 left standing hive 1 2"},
        {"move hive", [](edit_level &e, int) { return move_actor(e, actor_at(e, 1, 2), 0, 3); }, "baddie wanderer 2 0 left standing hive 0 3"},
        {"move", [](edit_level &e, int b) { return move_actor(e, b, 1, 1); }, "baddie wanderer 1 1 left standing hive 0 3"},
        {"unlink", [](edit_level &e, int b) { return unlink_hive(e, b); }, "baddie wanderer 1 1 left standing\n"},
        {"time", [](edit_level &e, int) { return set_time(e, 4321); }, "time 4321\n"},
        {"name", [](edit_level &e, int) { return set_text(e, false, "Cold \"feet\""); }, "name \"Cold \\\"feet\\\"\"\n"},
        {"hint", [](edit_level &e, int) { return set_text(e, true, "Kick it"); }, "note \"Kick it\"\n"},
        {"water", [](edit_level &e, int) { return paint_tile(e, 0, 1, TILE_WATER); }, "grid 4 3\n.~..\n"},
        {"resize", [](edit_level &e, int) { return resize_level(e, 5, 2); }, "grid 5 2\n.~..~\n"},
        {"erase", [](edit_level &e, int b) { return erase_actor(e, b); }, "standing\nfeature hive 0 3 down idle\n"},
    };
    edit_history history;
    std::vector<std::string> texts = {level_source(l)};
    for (const step &s : steps) {
        remember(history, l);
        ASSERT_TRUE(s.apply(l, wanderer)) << s.what;
        texts.push_back(level_source(l));
        EXPECT_NE(texts.back().find(s.expect), std::string::npos) << s.what << "\n" << texts.back();
        EXPECT_NE(texts.back(), texts[texts.size() - 2]) << s.what;
    }
    for (size_t i = texts.size() - 1; i > 0; i--) {
        ASSERT_TRUE(undo(history, l));
        EXPECT_EQ(level_source(l), texts[i - 1]) << "undo of " << steps[i - 1].what;
    }
    EXPECT_FALSE(undo(history, l));
    for (size_t i = 1; i < texts.size(); i++) {
        ASSERT_TRUE(redo(history, l));
        EXPECT_EQ(level_source(l), texts[i]) << "redo of " << steps[i - 1].what;
    }
    EXPECT_FALSE(redo(history, l));
    // A new edit after an undo forgets what could be redone.
    undo(history, l);
    remember(history, l);
    set_time(l, 1);
    EXPECT_FALSE(redo(history, l));
}

TEST_F(editor_test, EditsThatCannotApplyChangeNothing) {
    edit_level l = level_of({"@.H", "w.#"});
    const edit_level before = l;
    int hero = actor_at(l, 0, 0), wanderer = actor_at(l, 1, 0);
    EXPECT_FALSE(link_hive(l, wanderer, 1, 2));   // a block, not a hive
    EXPECT_FALSE(link_hive(l, hero, 0, 2));       // only baddies have hives
    EXPECT_FALSE(move_actor(l, hero, 2, 0));      // off the grid
    EXPECT_FALSE(place_actor(l, palette_items()[3], 0, 3, 0, 1) >= 0);
    EXPECT_FALSE(set_time(l, 65536));
    EXPECT_FALSE(set_text(l, false, std::string(256, 'x')));
    EXPECT_FALSE(resize_level(l, 0, 4));
    EXPECT_FALSE(resize_level(l, 256, 4));
    EXPECT_FALSE(erase_actor(l, 99));
    EXPECT_FALSE(paint_tile(l, 0, 1, TILE_ICE));
    EXPECT_EQ(level_source(l), level_source(before));
    // A new actor joins the end of its own list: saving keeps list order.
    for (const palette_item &it : palette_items())
        if (it.tool == TOOL_ACTOR && it.cls == ACTOR_FEATURE && it.kind == FEATURE_BLOCK) place_actor(l, it, 0, 1, 0, 1);
    EXPECT_NE(level_source(l).find("feature hive 0 2 down idle\nfeature block 1 2 down idle\nfeature block 0 1"),
              std::string::npos)
        << level_source(l);
}

TEST_F(editor_test, WarningsNameTheFaultAndItsTile) {
    struct check_case {
        const char *what;
        std::vector<std::string> rows;
        const char *expect;   // the whole warning list
    };
    const check_case cases[] = {
        {"a good level", {"@..$"}, ""},
        {"no hero", {"...$"}, "no hero @-1,-1\n"},
        {"two heroes", {"@.@$"}, "more than one hero (only the first plays) @0,2\n"},
        {"no bags", {"@..."}, "no bags: the level cannot be cleared @-1,-1\n"},
        {"walled off", {"@#$"}, "bag at 0,2: no route reaches it @0,2\n"},
        {"one cube bridges one tile", {"@C~$"}, ""},
        {"too few cubes",
         {"@C~~$"},
         "bag at 0,4: needs 2 new ice, the level has 1 cubes @0,4\n"},
        {"a hive gives cubes", {"@~~$", "H~~."}, ""},
        {"a live baddie freezes into a cube", {"@w~$"}, ""},
    };
    for (const check_case &c : cases) EXPECT_EQ(warnings_of(level_of(c.rows)), c.expect) << c.what;

    // Shrinking leaves actors outside; erasing a hive leaves a link to nothing.
    edit_level l = level_of({"@..H", "w..$"});
    link_hive(l, actor_at(l, 1, 0), 0, 3);
    erase_actor(l, actor_at(l, 0, 3));
    ASSERT_TRUE(resize_level(l, 3, 2));
    EXPECT_EQ(warnings_of(l),
              "baddie at 1,0 is linked to no hive at 0,3 @1,0\n"
              "goodie at 1,3 lies outside the grid @1,2\n"
              "no bags: the level cannot be cleared @-1,-1\n");
    // Such a level still saves, without what a source cannot hold.
    std::string text = level_source(l);
    EXPECT_NE(text.find("baddie wanderer 1 0 down standing\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("goodie"), std::string::npos) << text;
}

TEST_F(editor_test, AnyLevelFileOpensByWhatItHolds) {
    const std::string source = "time 77\ngrid 2 1\n.~\nplayer 0 0 right standing\n";
    std::string text_path = scratch("level.txt"), map_path = scratch("level.map"),
                packed_path = scratch("level.packed"), error;
    write_text(text_path, source);
    map *m = parse_level_text(source, error);
    ASSERT_NE(m, nullptr) << error;
    ASSERT_EQ(write_map_to_file(m, map_path.c_str(), 0), 0);
    ASSERT_EQ(write_map_to_file(m, packed_path.c_str(), 1), 0);
    destruct_map(m);

    struct open_case {
        std::string path;
        level_file_kind kind;
    };
    const open_case cases[] = {
        {text_path, LEVEL_FILE_SOURCE}, {map_path, LEVEL_FILE_MAP}, {packed_path, LEVEL_FILE_PACKED_MAP}};
    for (const open_case &c : cases) {
        EXPECT_EQ(level_file_kind_of(c.path.c_str()), c.kind) << c.path;
        map *opened = load_level_file(c.path.c_str(), error);
        ASSERT_NE(opened, nullptr) << c.path << ": " << error;
        EXPECT_EQ(opened->time, 77);
        EXPECT_EQ(opened->tiles[0][1].type, TILE_WATER);
        ASSERT_NE(opened->player, nullptr);
        destruct_map(opened);
    }

    // A datafile object by name; and the errors say what went wrong.
    EXPECT_EQ(level_file_kind_of("no_such.dat#3"), LEVEL_FILE_MAP);
    write_text(text_path, source + "baddie dragon 0 0 up standing\n");
    EXPECT_EQ(load_level_file(text_path.c_str(), error), nullptr);
    EXPECT_EQ(error, text_path + ": line 5: unknown baddie kind \"dragon\"");
    std::string missing = scratch("missing.txt");
    EXPECT_EQ(load_level_file(missing.c_str(), error), nullptr);
    EXPECT_EQ(error.rfind("cannot read " + missing, 0), 0u) << error;
    EXPECT_EQ(load_level_file("no_such.dat#3", error), nullptr);
    EXPECT_NE(error.find("no_such.dat#3"), std::string::npos);
    for (const std::string &p : {text_path, map_path, packed_path}) std::remove(p.c_str());
}
