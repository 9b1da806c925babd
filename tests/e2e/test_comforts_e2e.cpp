// The real game under Xvfb: restarting a level from the pause menu, the
// question before leaving a run, continuing from a level reached, and the
// level card before play (the last three are settings, off by default). Each test plays a short
// campaign generated in its scratch folder.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "harness.h"

namespace {

// One level's source: the hero on an ice field, with a bag far from him
// unless `bag` is false (the level is then cleared at once).
std::string level_source(const std::string &name, const std::string &note, bool bag) {
    std::string s = "name \"" + name + "\"\n";
    if (!note.empty()) s += "note \"" + note + "\"\n";
    s += "time 4000\ntiles 16 16\ngrid 20 14\n";
    for (int r = 0; r < 14; ++r) s += "....................\n";
    s += "player 6 2 right standing\n";
    if (bag) s += "goodie bag 6 17 down resting\n";
    return s;
}

// Replaces the game's seventeen levels: the first from `first`, every other
// one from `rest`.
void write_levels(e2e::game &g, const std::string &first, const std::string &rest) {
    e2e::write_file(g, "first.txt", first);
    e2e::write_file(g, "rest.txt", rest);
    std::string names;
    for (int level = 0; level <= 16; ++level) {
        std::string name = std::to_string(level);
        std::string cmd = "cd '" + g.dir + "' && '" + e2e::build_dir() + "/levelc' compile " +
                          (level == 0 ? "first.txt " : "rest.txt ") + name + " >/dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        names += " " + name;
    }
    std::string cmd = "cd '" + g.dir + "' && rm -f maps.dat && dat maps.dat -s1 -k -t DATA -a" +
                      names + " >/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

// The first level with a name and a hint, the others plain.
void write_named_levels(e2e::game &g) {
    write_levels(g,
                 level_source("Across the water",
                              "Freeze a baddie, kick the cube into the water and walk over.",
                              true),
                 level_source("far bag", "", true));
}

// Starts the game with vsync off and the comforts at their defaults but
// for `comforts` (lines of the [Comforts] section).
void start_at_title(e2e::game &g, const std::string &comforts = "") {
    e2e::write_file(g, "tundel.cfg",
                    "[Video]\nvsync = 0\n" + (comforts.empty() ? "" : "[Comforts]\n" + comforts));
    ASSERT_TRUE(e2e::start(g));
    ASSERT_TRUE(e2e::wait_log(g, e2e::log_line::title_menu));
    ASSERT_TRUE(e2e::wait_menu_ready(g));
}

// Pauses play: the pause menu comes for the `times`th time.
void pause(e2e::game &g, int times) {
    ASSERT_TRUE(e2e::pause_play(g));
    ASSERT_EQ(e2e::count_in_log(g, e2e::log_line::pause_menu), times);
}

// Menu keys, the last of which leads to `line` (at least `times` times in the log).
void keys(e2e::game &g, const std::vector<std::string> &keys, const std::string &line,
          int times = 1) {
    ASSERT_TRUE(e2e::menu_keys(g, keys, line, times)) << e2e::read_log(g);
}

// A key for a page that waits for one, pressed until `line` has come
// `times` times.
void page_key(e2e::game &g, const std::string &key, const std::string &line, int times = 1) {
    ASSERT_TRUE(e2e::press_until(g, key, [&] { return e2e::count_in_log(g, line) >= times; }))
        << e2e::read_log(g);
}

// Waits for a picture worth keeping: play under way, drawn and settled
// as far as it settles (a moving level never holds quite still).
void shot_of_play(e2e::game &g, const e2e::pixels &before, const std::string &name) {
    EXPECT_TRUE(e2e::wait_screen_change(g, before));
    e2e::wait_screen_steady(g, 300, 2);
    e2e::screenshot(g, name);
}

void leave_from_title(e2e::game &g);

// Pauses and leaves the run ("exit game", the third item), then the game.
void leave_during_play(e2e::game &g) {
    int paused = e2e::count_in_log(g, e2e::log_line::pause_menu);
    int titles = e2e::count_in_log(g, e2e::log_line::title_menu);
    pause(g, paused + 1);
    keys(g, {"Down", "Down", "Return"}, e2e::log_line::title_menu, titles + 1);
    leave_from_title(g);
}

void leave_from_title(e2e::game &g) {
    EXPECT_TRUE(e2e::leave_with_escape(g));
    EXPECT_TRUE(g.message_boxes.empty());
    EXPECT_EQ(e2e::read_log(g).find("ERROR"), std::string::npos) << e2e::read_log(g);
}

}  // namespace

TEST(ComfortsE2E, RestartingFromThePauseMenuCostsALifeUntilTheGameIsOver) {
    e2e::game g;
    ASSERT_TRUE(e2e::copy_game_data(g));
    write_levels(g, level_source("far bag", "", true), level_source("far bag", "", true));
    start_at_title(g);
    e2e::pixels title = e2e::screen_pixels();
    keys(g, {"Return"}, e2e::log_line::play_selected + e2e::log_line::playing_map);
    shot_of_play(g, title, "three-lives");

    for (int attempt = 1; attempt <= 3; ++attempt) {
        pause(g, attempt);
        if (attempt == 1) e2e::screenshot(g, "pause-menu");
        e2e::pixels paused = e2e::screen_pixels();
        keys(g, {"Up", "Return"}, e2e::log_line::restarting_level, attempt);   // restart level, after exit game
        if (attempt < 3) {
            ASSERT_TRUE(e2e::wait_log(g, e2e::log_line::playing_map, e2e::WAIT_SECONDS, attempt + 1));
            if (attempt == 1) shot_of_play(g, paused, "two-lives");
        }
    }
    // The third restart took the last life: the game-over page waits.
    EXPECT_FALSE(e2e::wait_log(g, e2e::log_line::playing_map, 1.5, 4));
    ASSERT_TRUE(e2e::wait_screen_steady(g));
    EXPECT_EQ(e2e::count_in_log(g, e2e::log_line::playing_map), 3);
    EXPECT_EQ(e2e::count_in_log(g, e2e::log_line::title_menu), 1);
    e2e::screenshot(g, "game-over");
    page_key(g, "space", e2e::log_line::title_menu, 2);
    leave_from_title(g);
}

TEST(ComfortsE2E, WithConfirmExitOnExitGameAsksFirstAndEscapeMeansNo) {
    e2e::game g;
    ASSERT_TRUE(e2e::copy_game_data(g));
    write_levels(g, level_source("far bag", "", true), level_source("far bag", "", true));
    start_at_title(g, "confirm_exit = 1\n");
    keys(g, {"Return"}, e2e::log_line::playing_map);
    pause(g, 1);
    ASSERT_TRUE(e2e::keys_and_wait(g, {"Down", "Down", "Return"},   // "exit game"
                                   e2e::log_line::exit_selected + e2e::log_line::confirmation_menu));
    e2e::screenshot(g, "exit-asks");
    ASSERT_TRUE(e2e::keys_and_wait(g, {"Escape"}, e2e::log_line::no_selected));
    // Still paused, on "exit game": Enter asks again, and "yes" leaves.
    ASSERT_EQ(e2e::lit_item(g), 2);
    ASSERT_TRUE(e2e::keys_and_wait(g, {"Return"}, e2e::log_line::confirmation_menu, 2));
    keys(g, {"Up", "Return"}, e2e::log_line::yes_selected);
    ASSERT_TRUE(e2e::wait_log(g, e2e::log_line::title_menu, e2e::WAIT_SECONDS, 2));
    EXPECT_EQ(e2e::count_in_log(g, e2e::log_line::playing_map), 1);
    leave_from_title(g);
}

TEST(ComfortsE2E, AfterClearingLevelOneContinueOffersLevelsOneAndTwo) {
    e2e::game g;
    ASSERT_TRUE(e2e::copy_game_data(g));
    // Level 1 has no bag and is cleared at once; level 2 waits.
    write_levels(g, level_source("no bag", "", false), level_source("far bag", "", true));
    start_at_title(g);
    keys(g, {"Return"}, "Level 2 reached.  Progress saved.\n");
    ASSERT_TRUE(e2e::wait_log(g, e2e::log_line::playing_map, e2e::WAIT_SECONDS, 2));
    EXPECT_EQ(e2e::read_file(g, "progress.txt"), "Tundel progress\nfurthest_level = 1\n");
    pause(g, 1);
    keys(g, {"Down", "Down", "Return"}, e2e::log_line::title_menu, 2);   // exit game

    // Leave the game, start it again: the progress is still there, and
    // "continue", one Up from "play", offers it.
    leave_from_title(g);
    g.exited = false;
    g.window = 0;
    start_at_title(g);
    EXPECT_EQ(e2e::count_in_log(g, "Furthest level reached = 2.\n"), 1) << e2e::read_log(g);
    // The lit text shows each key taken: Up lights "continue", each Left
    // changes the level it offers.
    ASSERT_TRUE(e2e::menu_keys(g, {"Up"}));
    ASSERT_EQ(e2e::lit_item(g), 6);
    e2e::screenshot(g, "offers-level-2");
    ASSERT_TRUE(e2e::menu_keys(g, {"Left"}));
    e2e::screenshot(g, "offers-level-1");
    ASSERT_TRUE(e2e::menu_keys(g, {"Left"}));   // round again to level 2
    e2e::pixels offer = e2e::screen_pixels();
    keys(g, {"Return"}, "Continue selected.\nStarting at level 2.\n" + e2e::log_line::playing_map);
    shot_of_play(g, offer, "started-at-level-2");
    pause(g, 1);
    keys(g, {"Down", "Down", "Return"}, e2e::log_line::title_menu, 2);   // exit game
    // "play" still starts at the first level, which is cleared at once.
    keys(g, {"Return"}, e2e::log_line::play_selected + e2e::log_line::playing_map);
    ASSERT_TRUE(e2e::wait_log(g, e2e::log_line::playing_map, e2e::WAIT_SECONDS, 3));
    leave_during_play(g);
}

TEST(ComfortsE2E, TheLevelCardShowsNameAndHintAndTheClockWaits) {
    e2e::game g;
    ASSERT_TRUE(e2e::copy_game_data(g));
    write_named_levels(g);
    start_at_title(g, "level_card = 1\n");
    keys(g, {"Return"}, e2e::log_line::play_selected + e2e::log_line::level_card_shown);
    // Play has not begun: the clock waits for the card.
    EXPECT_FALSE(e2e::wait_log(g, e2e::log_line::playing_map, 2.5));
    ASSERT_TRUE(e2e::wait_screen_steady(g));
    e2e::screenshot(g, "card");
    e2e::pixels card = e2e::screen_pixels();
    page_key(g, "space", e2e::log_line::level_card_closed + e2e::log_line::playing_map);
    shot_of_play(g, card, "play-after-card");

    // A restart is no new first attempt: no card.
    pause(g, 1);
    keys(g, {"Up", "Return"}, e2e::log_line::restarting_level);   // restart level
    ASSERT_TRUE(e2e::wait_log(g, e2e::log_line::playing_map, e2e::WAIT_SECONDS, 2));
    EXPECT_EQ(e2e::count_in_log(g, e2e::log_line::level_card_shown), 1);
    pause(g, 2);
    keys(g, {"Down", "Down", "Return"}, e2e::log_line::title_menu, 2);   // exit game
    leave_from_title(g);
}

TEST(ComfortsE2E, WithoutTheCardPlayBeginsAtOnceAndThePauseMenuShowsNameAndHint) {
    e2e::game g;
    ASSERT_TRUE(e2e::copy_game_data(g));
    write_named_levels(g);
    start_at_title(g);
    keys(g, {"Return"}, e2e::log_line::title_menu + e2e::log_line::play_selected + e2e::log_line::playing_map);
    pause(g, 1);
    e2e::screenshot(g, "pause-with-name-and-hint");
    // "exit game" leaves at once: no question.
    keys(g, {"Down", "Down", "Return"}, e2e::log_line::exit_selected + e2e::log_line::title_menu);
    EXPECT_EQ(e2e::count_in_log(g, "Showing level card.\n"), 0);
    EXPECT_EQ(e2e::count_in_log(g, "confirmation"), 0);
    leave_from_title(g);
}
