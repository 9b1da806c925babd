// The real game under Xvfb: playing from the title menu, pausing and
// resuming, leaving through the pause menu, and walking the hero with the
// default keys.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "harness.h"

namespace {

size_t occurrences(const std::string &text, const std::string &what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Waits until the log holds `what` at least `n` times.
bool wait_log_count(e2e::game &g, const std::string &what, int n, double seconds = e2e::WAIT_SECONDS) {
    return e2e::wait_log(g, what, seconds, n);
}

std::vector<double> average_fps(const std::string &log) {
    std::vector<double> out;
    std::regex line("Playing map paused or completed\\.  Average FPS:  ([0-9.]+)\\.\n");
    for (std::sregex_iterator i(log.begin(), log.end(), line), end; i != end; ++i)
        out.push_back(std::stod((*i)[1]));
    return out;
}

// Escape twice in the title menu: once to reach "exit", once to choose it.
// Replaces the game's levels with seventeen small ones: the hero on an ice
// field, with a bag far from him when `bag` is set, and `time` ticks to
// find it. Compiled with the build's level compiler, packed with dat.
void write_quick_levels(e2e::game &g, bool bag, int time) {
    std::string source = "name \"quick\"\ntime " + std::to_string(time) + "\ntiles 16 16\ngrid 20 14\n";
    for (int r = 0; r < 14; ++r) source += "....................\n";
    source += "player 6 2 right standing\n";
    if (bag) source += "goodie bag 6 17 down resting\n";
    e2e::write_file(g, "quick.txt", source);
    std::string names;
    for (int level = 0; level <= 16; ++level) {
        std::string name = std::to_string(level);
        std::string cmd = "cd '" + g.dir + "' && '" + e2e::build_dir() + "/levelc' compile quick.txt " +
                          name + " >/dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        names += " " + name;
    }
    std::string cmd = "cd '" + g.dir + "' && rm -f maps.dat && dat maps.dat -s1 -k -t DATA -a" +
                      names + " >/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

void start_playing(e2e::game &g, bool quick_levels = false, bool bag = true, int time = 40) {
    ASSERT_TRUE(e2e::copy_game_data(g));
    if (quick_levels) {
        write_quick_levels(g, bag, time);
    }
    e2e::write_file(g, "tundel.cfg", "[Video]\nvsync = 0\n[Comforts]\nlevel_card = 0\n");
    ASSERT_TRUE(e2e::start(g));
    ASSERT_TRUE(e2e::wait_log(g, e2e::log_line::title_menu));
    ASSERT_TRUE(e2e::menu_keys(g, {"Return"}, e2e::log_line::play_selected + e2e::log_line::playing_map));
}

// Out of play through the pause menu's "exit game" to the title menu, then
// out of the game.
void leave_through_the_pause_menu(e2e::game &g) {
    int titles = e2e::count_in_log(g, e2e::log_line::title_menu);
    ASSERT_TRUE(e2e::pause_play(g));
    ASSERT_TRUE(e2e::menu_keys(g, {"Down", "Down", "Return"}, e2e::log_line::title_menu, titles + 1));
    EXPECT_TRUE(e2e::leave_with_escape(g));
}

}  // namespace

TEST(PlayE2E, PauseResumeAndLeaveThroughThePauseMenu) {
    e2e::game g;
    start_playing(g);
    e2e::let_run(g, 2500);   // long enough for the frame rate to be averaged
    ASSERT_TRUE(e2e::pause_play(g));
    e2e::screenshot(g, "paused");

    ASSERT_TRUE(e2e::menu_keys(g, {"Return"}, e2e::log_line::resume_selected + e2e::log_line::playing_map));
    e2e::let_run(g, 1500);
    ASSERT_TRUE(e2e::pause_play(g));
    ASSERT_TRUE(e2e::menu_keys(g, {"Down", "Down", "Return"}, e2e::log_line::exit_selected));   // exit game
    ASSERT_TRUE(wait_log_count(g, e2e::log_line::title_menu, 2));

    std::string log = e2e::read_log(g);
    EXPECT_EQ(occurrences(log, e2e::log_line::playing_map), 2u);
    std::vector<double> fps = average_fps(log);
    ASSERT_EQ(fps.size(), 2u) << log;
    for (double f : fps) {
        EXPECT_GT(f, 0.0) << log;    // frames were drawn (a busy machine draws fewer)
        EXPECT_LE(f, 45.0) << log;   // at most one frame per 40-a-second tick
    }

    EXPECT_TRUE(e2e::leave_with_escape(g));
    EXPECT_TRUE(g.message_boxes.empty());
}

namespace {

// The screen, read straight from the test's X server (fast enough to
// follow the hero square by square).
struct picture {
    e2e::pixels px;
};

// Where the game window lies on the screen.
struct window_origin {
    int x = 0, y = 0;
};

window_origin origin_of(const e2e::game &g) {
    window_origin o;
    std::string cmd = "DISPLAY=" + e2e::x_display() + " xdotool getwindowgeometry --shell " +
                      std::to_string(g.window);
    FILE *f = popen(cmd.c_str(), "r");
    if (f == nullptr) return o;
    char line[128];
    while (std::fgets(line, sizeof line, f)) {
        std::sscanf(line, "X=%d", &o.x);
        std::sscanf(line, "Y=%d", &o.y);
    }
    pclose(f);
    return o;
}

// The 320x240 picture is shown doubled in the 640x480 window; a tile of
// 16 pixels is 32 on the screen, and map row 0 begins one tile down.
constexpr int SCALE = 2, TILE = 16, SCREEN_W = 1024;

std::vector<uint32_t> area(const picture &p, int x0, int y0, int w, int h) {
    std::vector<uint32_t> out;
    if (p.px.empty()) return out;
    for (int y = y0; y < y0 + h; ++y)
        out.insert(out.end(), p.px.begin() + y * SCREEN_W + x0, p.px.begin() + y * SCREEN_W + x0 + w);
    return out;
}

std::vector<uint32_t> square(const picture &p, window_origin o, int row, int col) {
    return area(p, o.x + col * TILE * SCALE, o.y + (row + 1) * TILE * SCALE, TILE * SCALE, TILE * SCALE);
}

// The score ("score %010u" at x 20 of the status bar).
std::vector<uint32_t> score_area(const picture &p, window_origin o) {
    return area(p, o.x + 20 * SCALE, o.y, 140 * SCALE, TILE * SCALE);
}

// Level 0 puts the hero on row 8, where nothing else stands, above a row
// of plain ice: the hero's column is the one whose square on row 8 differs
// from the square below it. -1 when that is not exactly one (he is between
// two squares).
int hero_column(const picture &p, window_origin o) {
    if (p.px.empty()) return -1;
    int found = -1;
    for (int c = 4; c < 16; ++c) {   // the room inside its frame of water
        if (square(p, o, 8, c) != square(p, o, 9, c)) {
            if (found != -1) return -1;
            found = c;
        }
    }
    return found;
}

// Whether the hero has left his square on row 8, column `col`: it shows
// plain ice, as the square below it does.
bool left_square(const picture &p, window_origin o, int col) {
    return !p.px.empty() && square(p, o, 8, col) == square(p, o, 9, col);
}

picture look() {
    return picture{e2e::screen_pixels()};
}

// The hero's column once he has stopped: two looks a moment apart put him
// on the same square.
int settled_column(e2e::game &g, window_origin o) {
    int last = -2, col = -1;
    e2e::wait_until(g, [&] {
        col = hero_column(look(), o);
        bool same = col == last && col != -1;
        last = col;
        if (!same) e2e::let_run(g, 100);
        return same;
    });
    return col;
}

}  // namespace

TEST(PlayE2E, TheDefaultKeysWalkTheHeroToABag) {
    e2e::game g;
    start_playing(g);
    ASSERT_TRUE(e2e::wait_drawn(g));
    window_origin o = origin_of(g);
    picture start;
    ASSERT_TRUE(e2e::wait_until(g, [&] {
        start = look();
        return hero_column(start, o) == 6;   // level 0 puts him on (8, 6)
    }));
    e2e::screenshot(g, "start");

    // Each arrow is held until he is on his way: play reads the keys once a
    // tick, and a busy machine runs ticks late.
    ASSERT_TRUE(e2e::hold_key_until(g, "Right", [&] { return left_square(look(), o, 6); }));
    int col = settled_column(g, o);
    EXPECT_GT(col, 6);
    picture walked = look();
    EXPECT_EQ(square(walked, o, 8, 6), square(walked, o, 9, 6));   // he left his square
    e2e::screenshot(g, "walked");

    // Steps of a square until he stands above the bag at (10, 10): the
    // arrow is let go as soon as he has turned or begun to move, and he
    // walks on to the next square (a busy machine may let him take two;
    // the next step goes back).
    for (int i = 0; i < 30 && col != 10 && col != -1; ++i) {
        std::vector<uint32_t> standing = square(look(), o, 8, col);
        ASSERT_TRUE(e2e::hold_key_until(g, col < 10 ? "Right" : "Left", [&] {
            picture now = look();
            return !now.px.empty() && square(now, o, 8, col) != standing;
        }));
        col = settled_column(g, o);
    }
    ASSERT_EQ(col, 10);
    // Two squares down, onto the bag: 1000 points.
    ASSERT_TRUE(e2e::hold_key_until(g, "Down", [&] { return score_area(look(), o) != score_area(start, o); }));
    e2e::screenshot(g, "collected");
    // Back up: where the bag lay is plain ice now.
    ASSERT_TRUE(e2e::hold_key_until(g, "Up", [&] {
        picture now = look();
        return !now.px.empty() && square(now, o, 10, 10) == square(now, o, 10, 11);
    }));
    EXPECT_NE(score_area(look(), o), score_area(start, o));

    leave_through_the_pause_menu(g);
}

TEST(PlayE2E, ThreeLivesLostEndInTheGameOverPage) {
    e2e::game g;
    start_playing(g, true, true, 40);   // one second to reach a bag he never reaches
    ASSERT_TRUE(wait_log_count(g, e2e::log_line::attempt_ended, 3, 120));
    EXPECT_FALSE(e2e::wait_log(g, e2e::log_line::playing_map, 2.5, 4));
    ASSERT_TRUE(e2e::wait_screen_steady(g));
    std::string log = e2e::read_log(g);
    EXPECT_EQ(occurrences(log, e2e::log_line::playing_map), 3u);   // three attempts at level 0, no more
    EXPECT_EQ(occurrences(log, e2e::log_line::title_menu), 1u);   // the page waits for a key
    e2e::screenshot(g, "game-over");
    ASSERT_TRUE(e2e::press_until(g, "space", [&] { return e2e::count_in_log(g, e2e::log_line::title_menu) >= 2; }));
    EXPECT_TRUE(e2e::leave_with_escape(g));
}

TEST(PlayE2E, ClearingAllSeventeenLevelsWinsTheGame) {
    e2e::game g;
    start_playing(g, true, false, 4000);   // no bags: every level is cleared at once
    ASSERT_TRUE(wait_log_count(g, e2e::log_line::attempt_ended, 17, 300));
    EXPECT_FALSE(e2e::wait_log(g, e2e::log_line::playing_map, 2.5, 18));
    ASSERT_TRUE(e2e::wait_screen_steady(g));
    std::string log = e2e::read_log(g);
    EXPECT_EQ(occurrences(log, e2e::log_line::playing_map), 17u);
    EXPECT_EQ(occurrences(log, e2e::log_line::title_menu), 1u);
    e2e::screenshot(g, "won-1");
    e2e::pixels first_page = e2e::screen_pixels();
    ASSERT_TRUE(e2e::press_until(g, "space", [&] { return e2e::screen_pixels() != first_page; }));
    ASSERT_TRUE(e2e::wait_screen_steady(g));
    EXPECT_EQ(occurrences(e2e::read_log(g), e2e::log_line::title_menu), 1u);   // the second page
    e2e::screenshot(g, "won-2");
    ASSERT_TRUE(e2e::press_until(g, "space", [&] { return e2e::count_in_log(g, e2e::log_line::title_menu) >= 2; }));
    EXPECT_TRUE(e2e::leave_with_escape(g));
}
