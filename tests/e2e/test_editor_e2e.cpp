// The level editor and `tundel --level` in a real window under Xvfb: a
// level drawn with the mouse from an empty grid, saved, exported, test-played
// and reopened; a shipped level opened; and one level file played in the
// game with its three lives.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "editor/edit_level.h"
#include "harness.h"

namespace {

using e2e::xdotool;

// The editor shows its 480 by 360 canvas at a whole-number scale in the
// middle of its window: in a 640 by 480 window at scale 1, 80 and 60
// pixels in from the edges.
constexpr int CANVAS_LEFT = 80, CANVAS_TOP = 60;

// The editor reads the mouse once a pass and draws its cross where the
// pointer is: each move is waited for until the cross is drawn there, so
// the editor has seen it. A move that brings no cross for
// KEY_RETRY_SECONDS is made again (a step aside and back), as a menu key
// is pressed again. The pointer's last place on the canvas:
int pointer_x = -1, pointer_y = -1;

void move_pointer(e2e::game &g, int x, int y) {
    xdotool("mousemove --window " + std::to_string(g.window) + " " + std::to_string(x + CANVAS_LEFT) +
            " " + std::to_string(y + CANVAS_TOP));
}

void point_at(e2e::game &g, int x, int y) {
    if (x == pointer_x && y == pointer_y) return;
    e2e::pixels before = e2e::screen_pixels();
    move_pointer(g, x, y);
    e2e::region cross{x + CANVAS_LEFT - 6, y + CANVAS_TOP - 6, 13, 13};
    if (!e2e::wait_screen_change(g, before, e2e::KEY_RETRY_SECONDS, cross)) {
        std::printf("no cross at %d,%d after %.0f s: moving there again\n", x, y, e2e::KEY_RETRY_SECONDS);
        move_pointer(g, x + 1, y);
        move_pointer(g, x, y);
        ASSERT_TRUE(e2e::wait_screen_change(g, before, e2e::WAIT_SECONDS - e2e::KEY_RETRY_SECONDS, cross))
            << "no cross at " << x << "," << y;
    }
    pointer_x = x;
    pointer_y = y;
}

// Lets go of a button and makes sure the editor has seen it: two small
// moves after it, each drawn, put a whole pass of the editor after the
// release.
void release(e2e::game &g, int button) {
    xdotool("mouseup " + std::to_string(button));
    int x = pointer_x, y = pointer_y;
    point_at(g, x + 1, y);
    point_at(g, x, y);
}

// A click on a point of the canvas: the button is held until the editor
// has drawn what the press did (every click of these tests changes the
// picture), then let go.
void click(e2e::game &g, int x, int y, int button = 1) {
    point_at(g, x, y);
    e2e::pixels before = e2e::screen_pixels();
    xdotool("mousedown " + std::to_string(button));
    EXPECT_TRUE(e2e::wait_screen_change(g, before)) << "the click at " << x << "," << y << " changed nothing";
    release(g, button);
}

// Palette cells are 24 pixels, six to a row, from (326, 4).
void pick_item(e2e::game &g, int index) {
    ASSERT_GE(index, 0) << "no such palette item";
    click(g, 326 + (index % 6) * 24 + 12, 4 + (index / 6) * 24 + 12);
}

// The centre of a tile of a level of 16-pixel tiles, under the status bar.
void click_tile(e2e::game &g, int row, int col, int button = 1) {
    click(g, col * 16 + 8, (row + 1) * 16 + 8, button);
}

// xdotool key names for a text.
std::vector<std::string> keys_for(const std::string &text) {
    std::vector<std::string> keys;
    for (char c : text) {
        if (c >= 'A' && c <= 'Z') keys.push_back(std::string("shift+") + static_cast<char>(c - 'A' + 'a'));
        else keys.push_back(std::string(1, c));
    }
    return keys;
}

// Keys that open a question at the foot of the window ("t", "n", F2 for a
// level without a name...): the question drops keys typed before it is
// drawn, so the answer waits for it.
void ask_and_answer(e2e::game &g, const std::string &key, const std::vector<std::string> &answer) {
    e2e::pixels before = e2e::screen_pixels();
    ASSERT_TRUE(e2e::send_keys(g, {key}));
    ASSERT_TRUE(e2e::wait_screen_change(g, before))
        << "no question after " << key;
    ASSERT_TRUE(e2e::send_keys(g, answer));
}

bool start_editor(e2e::game &g, const std::vector<std::string> &args) {
    g.binary = TUNDEL_EDIT_BINARY;
    g.args = args;
    g.log_file = g.dir + "/tundel-edit.log";   // the game's log.txt is not the editor's
    pointer_x = pointer_y = -1;
    // Drawn, and holding still: the editor has settled and reads the mouse.
    return e2e::start(g) && e2e::wait_log(g, "Editor ready.\n") && e2e::wait_drawn(g) &&
           e2e::wait_screen_steady(g);
}

void quit_editor(e2e::game &g) {
    e2e::send_keys(g, {"Escape"});
    ASSERT_TRUE(e2e::wait_exit(g));
    EXPECT_EQ(g.exit_code, 0);
}

// Palette positions, found by label in the editor's own list (the baddies
// come from the kinds' table, so the items after them move with it).
int palette_index(const std::string &label) {
    const std::vector<palette_item> &items = palette_items();
    for (size_t i = 0; i < items.size(); i++)
        if (label == items[i].label) return static_cast<int>(i);
    return -1;
}
const int WATER = palette_index("water"), HERO = palette_index("hero"), CUBE = palette_index("cube"),
          BAG = palette_index("bag");

}  // namespace

TEST(Editor, DrawSaveExportTestPlayAndReopen) {
    e2e::game g;
    ASSERT_TRUE(e2e::copy_game_data(g));
    e2e::write_file(g, "tundel.cfg", "[Video]\nvsync = 0\n");
    ASSERT_TRUE(start_editor(g, {"drawn.txt"}));
    ASSERT_TRUE(e2e::wait_log(g, "Editor: new level, saves to drawn.txt\n"));

    // A river down column 10 of the empty ice, a bag on the near side.
    pick_item(g, WATER);
    for (int row = 0; row < 14; row++) click_tile(g, row, 10);
    pick_item(g, BAG);
    click_tile(g, 6, 5);
    EXPECT_TRUE(e2e::wait_log(g, "Editor: warning: no hero\n"));
    // The hero, turned to face right.
    pick_item(g, HERO);
    click_tile(g, 6, 2);
    e2e::send_keys(g, {"Right"});
    // A second bag over the river, with no cube to bridge it: a warning on
    // its tile; then taken back.
    pick_item(g, BAG);
    click_tile(g, 3, 15);
    EXPECT_TRUE(e2e::wait_log(g, "Editor: warning: bag at 3,15: needs 1 new ice, the level has 0 cubes\n"));
    EXPECT_TRUE(e2e::wait_screen_steady(g));
    e2e::screenshot(g, "warnings");
    e2e::send_keys(g, {"ctrl+z"});

    // A frozen cube, then the time and the name.
    pick_item(g, CUBE);
    click_tile(g, 9, 4);   // new actors take the last heading: right
    click_tile(g, 9, 6);
    click_tile(g, 9, 6, 3);   // the right button takes it away again
    ask_and_answer(g, "t", {"BackSpace", "BackSpace", "BackSpace", "BackSpace", "3", "0", "0", "0", "Return"});
    std::vector<std::string> name = keys_for("Drawn");
    name.push_back("Return");
    ask_and_answer(g, "n", name);
    EXPECT_TRUE(e2e::wait_screen_steady(g));
    e2e::screenshot(g, "drawn");

    e2e::send_keys(g, {"F2"});
    ASSERT_TRUE(e2e::wait_log(g, "Editor: saved drawn.txt\n"));
    ask_and_answer(g, "F4", {"Return"});   // the offered name, drawn.map
    ASSERT_TRUE(e2e::wait_log(g, "Editor: exported drawn.map\n"));
    std::string saved = e2e::read_file(g, "drawn.txt");
    for (const char *line : {"name \"Drawn\"\n", "time 3000\n", "player 6 2 right standing\n",
                             "baddie cube 9 4 right frozen\n", "goodie bag 6 5 down resting\n"})
        EXPECT_NE(saved.find(line), std::string::npos) << line << "\n" << saved;
    EXPECT_EQ(saved.find("bag 3 15"), std::string::npos);
    EXPECT_EQ(saved.find("9 6"), std::string::npos);
    EXPECT_NE(saved.find("grid 20 14\n..........~.........\n"), std::string::npos) << saved;

    // Test play: the hero walks right to the bag and clears the level.
    e2e::send_keys(g, {"F5"});
    ASSERT_TRUE(e2e::wait_log(g, e2e::log_line::playing_map));
    e2e::wait_screen_steady(g, 300, 2);   // as far as play holds still
    e2e::screenshot(g, "test-play");
    // Right is held until the level is cleared (play reads the keys once a tick).
    ASSERT_TRUE(e2e::hold_key_until(g, "Right", [&] {
        return e2e::count_in_log(g, "Editor: test play: cleared, every bag collected\n") > 0;
    }));
    // A second attempt that runs out of time shows why it failed.
    ask_and_answer(g, "t", {"BackSpace", "BackSpace", "BackSpace", "BackSpace", "4", "0", "Return", "F5"});
    ASSERT_TRUE(e2e::wait_log(g, "Editor: test play failed: the time ran out\n"));
    EXPECT_TRUE(e2e::wait_screen_steady(g));
    e2e::screenshot(g, "failed");
    e2e::send_keys(g, {"ctrl+z", "F2"});   // back to 3000 ticks, saved again
    ASSERT_TRUE(e2e::wait_log(g, "Editor: saved drawn.txt\n", e2e::WAIT_SECONDS, 2));
    EXPECT_EQ(e2e::read_file(g, "drawn.txt"), saved) << "the test play changed the level";
    quit_editor(g);

    // The source compiles with levelc to the editor's export.
    std::string cmd = "cd '" + g.dir + "' && '" + TUNDEL_LEVELC + "' compile drawn.txt compiled.map";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::string exported = e2e::read_file(g, "drawn.map");
    EXPECT_FALSE(exported.empty());
    EXPECT_EQ(e2e::read_file(g, "compiled.map"), exported);

    // Reopened, it is the same level: saving it again writes the same bytes.
    e2e::game again;
    ASSERT_TRUE(e2e::copy_game_data(again));
    e2e::write_file(again, "drawn.txt", saved);
    ASSERT_TRUE(start_editor(again, {"drawn.txt"}));
    ASSERT_TRUE(e2e::wait_log(again, "Editor: opened drawn.txt\n"));
    e2e::send_keys(again, {"F2"});
    ASSERT_TRUE(e2e::wait_log(again, "Editor: saved drawn.txt\n"));
    EXPECT_EQ(e2e::read_file(again, "drawn.txt"), saved);
    e2e::screenshot(again, "reopened");
    quit_editor(again);
}

TEST(Editor, PicksUpMovesAndLinksToAHive) {
    e2e::game g;
    ASSERT_TRUE(e2e::copy_game_data(g));
    std::string text = "grid 20 14\n";
    for (int r = 0; r < 14; r++) text += std::string(20, '.') + "\n";
    text += "player 0 0 down standing\nfeature hive 2 2 down idle\n"
            "baddie wanderer 5 5 down standing\ngoodie bag 9 9 down resting\n";
    e2e::write_file(g, "hive.txt", text);
    ASSERT_TRUE(start_editor(g, {"hive.txt"}));
    ASSERT_TRUE(e2e::wait_log(g, "Editor: opened hive.txt\n"));

    // The arrow picks the wanderer up on one tile and drops it on another:
    // each step of the drag is drawn before the next.
    pick_item(g, 0);
    auto point_at_tile = [&](int row, int col) { point_at(g, col * 16 + 8, (row + 1) * 16 + 8); };
    point_at_tile(5, 5);
    e2e::pixels before = e2e::screen_pixels();
    xdotool("mousedown 1");
    ASSERT_TRUE(e2e::wait_screen_change(g, before));   // picked up
    point_at_tile(5, 6);
    point_at_tile(5, 7);
    before = e2e::screen_pixels();
    release(g, 1);
    ASSERT_TRUE(e2e::wait_screen_change(g, before));   // dropped
    // L, then a click on the hive, links the picked baddie to it.
    e2e::send_keys(g, {"l"});
    click_tile(g, 2, 2);
    ASSERT_TRUE(e2e::wait_log(g, "Editor: baddie linked to the hive at 2,2\n"));
    e2e::send_keys(g, {"F2"});
    ASSERT_TRUE(e2e::wait_log(g, "Editor: saved hive.txt\n"));
    std::string saved = e2e::read_file(g, "hive.txt");
    EXPECT_NE(saved.find("baddie wanderer 5 7 down standing hive 2 2\n"), std::string::npos) << saved;
    quit_editor(g);
}

TEST(Editor, OpensALevelOfTheGame) {
    e2e::game g;
    ASSERT_TRUE(e2e::copy_game_data(g));
    ASSERT_TRUE(start_editor(g, {"maps.dat#5"}));
    ASSERT_TRUE(e2e::wait_log(g, "Editor: opened maps.dat#5\n"));
    EXPECT_TRUE(e2e::wait_screen_steady(g));
    e2e::screenshot(g, "level-5");
    quit_editor(g);

    // A source with a mistake opens as an empty level, says why, and is
    // never overwritten: saving asks for a name (Escape: not saved).
    e2e::game broken;
    ASSERT_TRUE(e2e::copy_game_data(broken));
    e2e::write_file(broken, "broken.txt", "grid 2 1\n.x\n");
    ASSERT_TRUE(start_editor(broken, {"broken.txt"}));
    ASSERT_TRUE(e2e::wait_log(broken, "Editor: cannot open: broken.txt: line 2: unknown tile 'x' in the grid\n"));
    ask_and_answer(broken, "F2", {"Escape"});   // asks for a name
    ASSERT_TRUE(e2e::wait_log(broken, "Editor: not saved: no file name given\n"));
    EXPECT_EQ(e2e::read_file(broken, "broken.txt"), "grid 2 1\n.x\n");
    quit_editor(broken);
}

TEST(LevelFile, PlaysOneLevelWithThreeLivesThenExits) {
    const std::string grid = "grid 20 14\n" + [] {
        std::string rows;
        for (int r = 0; r < 14; r++) rows += "....................\n";
        return rows;
    }();
    struct level_case {
        const char *what;
        std::string source;
        int attempts;
        const char *log_line;
    };
    const level_case cases[] = {
        {"cleared", "time 4000\n" + grid + "player 6 2 right standing\ngoodie bag 6 5 down resting\n", 1,
         "Level file cleared with a score of"},
        {"three lives lost", "time 20\n" + grid + "player 6 2 right standing\ngoodie bag 6 15 down resting\n", 3,
         "Exiting game."},
    };
    for (const level_case &c : cases) {
        SCOPED_TRACE(c.what);
        e2e::game g;
        ASSERT_TRUE(e2e::copy_game_data(g));
        e2e::write_file(g, "one.txt", c.source);
        g.args = {"--level", "one.txt"};
        ASSERT_TRUE(e2e::start(g));
        ASSERT_TRUE(e2e::wait_log(g, e2e::log_line::playing_map));
        if (c.attempts == 1) {
            // Right is held until the bag is taken (play reads the keys once a tick).
            ASSERT_TRUE(e2e::hold_key_until(g, "Right", [&] { return e2e::count_in_log(g, c.log_line) > 0; }));
        } else {
            ASSERT_TRUE(e2e::wait_log(g, e2e::log_line::playing_map, 120, 3));
            // Return until the game-over screen takes it (a key pressed
            // before the screen waits is dropped with the key buffer).
            for (int i = 0; i < 120 && !g.exited; i++) {
                e2e::send_keys(g, {"Return"});
                e2e::wait_log(g, "\x01never\x01", 1);   // polls the game meanwhile
            }
        }
        ASSERT_TRUE(e2e::wait_exit(g));
        EXPECT_EQ(g.exit_code, 0);
        std::string log = e2e::read_log(g);
        EXPECT_NE(log.find(c.log_line), std::string::npos) << log;
        EXPECT_EQ(e2e::count_in_log(g, e2e::log_line::playing_map), c.attempts);
        EXPECT_EQ(log.find(e2e::log_line::title_menu), std::string::npos);
    }

    // A file that is no level: a message box, the reason, exit code 1.
    e2e::game bad;
    ASSERT_TRUE(e2e::copy_game_data(bad));
    e2e::write_file(bad, "bad.txt", "grid 2 1\n.x\n");
    bad.args = {"--level", "bad.txt"};
    ASSERT_TRUE(e2e::start(bad));
    ASSERT_TRUE(e2e::wait_exit(bad));
    EXPECT_EQ(bad.exit_code, 1);
    ASSERT_EQ(bad.message_boxes.size(), 1u);
    EXPECT_NE(bad.message_boxes[0].find("The level file could not be played."), std::string::npos);
    EXPECT_NE(bad.message_boxes[0].find("bad.txt: line 2: unknown tile 'x' in the grid"), std::string::npos)
        << bad.message_boxes[0];
}

// Unsaved edits are never lost: Escape asks first; a termination signal
// keeps them beside the level ("kept.txt~"), and the next start offers them
// back; saving them removes the kept copy. A name typed without ".txt"
// gets it.
TEST(Editor, ASignalKeepsUnsavedEditsAndTheNextStartOffersThem) {
    e2e::game g;
    ASSERT_TRUE(e2e::copy_game_data(g));
    e2e::write_file(g, "tundel.cfg", "[Video]\nvsync = 0\n");
    ASSERT_TRUE(start_editor(g, {"kept.txt"}));
    pick_item(g, BAG);
    click_tile(g, 4, 7);
    e2e::send_keys(g, {"Escape"});
    ASSERT_TRUE(e2e::wait_log(g, "Editor: unsaved changes: Escape again quits, F2 saves\n"));
    ASSERT_EQ(kill(g.pid, SIGTERM), 0);
    ASSERT_TRUE(e2e::wait_exit(g));
    EXPECT_TRUE(e2e::wait_log(g, "Editor: unsaved edits kept in kept.txt~\n"));
    EXPECT_FALSE(e2e::file_exists(g, "kept.txt"));
    EXPECT_NE(e2e::read_file(g, "kept.txt~").find("goodie bag 4 7 "), std::string::npos);

    ASSERT_TRUE(start_editor(g, {"kept.txt"}));
    e2e::send_keys(g, {"y", "Return"});
    ASSERT_TRUE(e2e::wait_log(g, "Editor: recovered the edits kept in kept.txt~; F2 saves them\n"));
    e2e::send_keys(g, {"F2"});
    ASSERT_TRUE(e2e::wait_log(g, "Editor: saved kept.txt (with warnings)\n"));
    EXPECT_NE(e2e::read_file(g, "kept.txt").find("goodie bag 4 7 "), std::string::npos);
    EXPECT_FALSE(e2e::file_exists(g, "kept.txt~"));

    std::vector<std::string> keys;
    for (int i = 0; i < 8; i++) keys.push_back("BackSpace");
    for (const std::string &k : keys_for("named")) keys.push_back(k);
    keys.push_back("Return");
    ask_and_answer(g, "F3", keys);
    ASSERT_TRUE(e2e::wait_log(g, "Editor: saved named.txt (with warnings)\n"));
    EXPECT_TRUE(e2e::file_exists(g, "named.txt"));
    quit_editor(g);
}
