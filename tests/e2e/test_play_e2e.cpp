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

using e2e::sleep_ms;

using e2e::xdotool;

// Holds a key down for `ms` milliseconds, as a player would: the game reads
// the key table once a tick, so a bare tap can fall between two ticks.
void hold_key(e2e::game &g, const std::string &name, int ms) {
    if (!g.window) {
        ASSERT_TRUE(e2e::wait_window(g));
    }
    xdotool("windowfocus " + std::to_string(g.window));
    xdotool("keydown " + name);
    sleep_ms(ms);
    xdotool("keyup " + name);
}

size_t occurrences(const std::string &text, const std::string &what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Waits until the log holds `what` at least `n` times.
bool wait_log_count(e2e::game &g, const std::string &what, size_t n, double seconds = 10) {
    for (int i = 0; i < seconds * 10; ++i) {
        if (occurrences(e2e::read_log(g), what) >= n) return true;
        if (g.exited) return false;
        e2e::wait_log(g, "\x01never\x01", 0.1);   // polls the game meanwhile
    }
    return false;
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
    ASSERT_TRUE(e2e::wait_window(g));
    ASSERT_TRUE(e2e::send_keys(g, {"Return"}));
    ASSERT_TRUE(e2e::wait_log(g, e2e::log_line::play_selected + e2e::log_line::playing_map));
}

}  // namespace

TEST(PlayE2E, PauseResumeAndLeaveThroughThePauseMenu) {
    e2e::game g;
    start_playing(g);
    e2e::let_run(g, 2500);   // long enough for the frame rate to be averaged
    hold_key(g, "Escape", 200);
    ASSERT_TRUE(e2e::wait_log(g, e2e::log_line::pause_menu));
    e2e::screenshot(g, "paused");

    ASSERT_TRUE(e2e::send_keys(g, {"Return"}));
    ASSERT_TRUE(e2e::wait_log(g, e2e::log_line::resume_selected + e2e::log_line::playing_map));
    e2e::let_run(g, 1500);
    hold_key(g, "Escape", 200);
    ASSERT_TRUE(wait_log_count(g, e2e::log_line::pause_menu, 2));
    ASSERT_TRUE(e2e::send_keys(g, {"Down", "Down", "Return"}));   // exit game
    ASSERT_TRUE(e2e::wait_log(g, e2e::log_line::exit_selected));
    ASSERT_TRUE(wait_log_count(g, e2e::log_line::title_menu, 2));

    std::string log = e2e::read_log(g);
    EXPECT_EQ(occurrences(log, e2e::log_line::playing_map), 2u);
    std::vector<double> fps = average_fps(log);
    ASSERT_EQ(fps.size(), 2u) << log;
    for (double f : fps) {
        EXPECT_GT(f, 5.0) << log;    // frames were drawn all along
        EXPECT_LE(f, 45.0) << log;   // at most one frame per 40-a-second tick
    }

    EXPECT_TRUE(e2e::leave_with_escape(g));
    EXPECT_TRUE(g.message_boxes.empty());
}

namespace {

// A screenshot's pixels, read back through ImageMagick.
struct picture {
    int w = 0, h = 0;
    std::string rgb;
};

bool load_picture(const std::string &path, picture *p) {
    std::string cmd = "convert '" + path + "' -format '%w %h' info:";
    FILE *f = popen(cmd.c_str(), "r");
    if (f == nullptr) return false;
    int got = std::fscanf(f, "%d %d", &p->w, &p->h);
    pclose(f);
    if (got != 2) return false;
    f = popen(("convert '" + path + "' -depth 8 rgb:-").c_str(), "r");
    if (f == nullptr) return false;
    char buf[65536];
    size_t n;
    p->rgb.clear();
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) p->rgb.append(buf, n);
    pclose(f);
    return p->rgb.size() == static_cast<size_t>(p->w) * p->h * 3;
}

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
constexpr int SCALE = 2, TILE = 16;

std::string square(const picture &p, window_origin o, int row, int col) {
    std::string out;
    int x0 = o.x + col * TILE * SCALE, y0 = o.y + (row + 1) * TILE * SCALE;
    for (int y = y0; y < y0 + TILE * SCALE; ++y)
        out += p.rgb.substr((static_cast<size_t>(y) * p.w + x0) * 3, TILE * SCALE * 3);
    return out;
}

// The score ("score %010u" at x 20 of the status bar).
std::string score_area(const picture &p, window_origin o) {
    std::string out;
    for (int y = o.y; y < o.y + TILE * SCALE; ++y)
        out += p.rgb.substr((static_cast<size_t>(y) * p.w + o.x + 20 * SCALE) * 3, 140 * SCALE * 3);
    return out;
}

// Level 0 puts the hero on row 8, where nothing else stands, above a row
// of plain ice: the hero's column is the one whose square on row 8 differs
// from the square below it. -1 when that is not exactly one.
int hero_column(const picture &p, window_origin o) {
    int found = -1;
    for (int c = 4; c < 16; ++c) {   // the room inside its frame of water
        if (square(p, o, 8, c) != square(p, o, 9, c)) {
            if (found != -1) return -1;
            found = c;
        }
    }
    return found;
}

picture take(e2e::game &g, const std::string &name) {
    picture p;
    std::string path = e2e::screenshot(g, name);
    EXPECT_TRUE(load_picture(path, &p)) << path;
    return p;
}

// A picture taken once the hero has stopped: two pictures in a row put
// him on the same square.
picture settled(e2e::game &g, window_origin o, const std::string &name) {
    picture p = take(g, name);
    int last = hero_column(p, o);
    e2e::wait_until(g, [&] {
        p = take(g, name);
        int col = hero_column(p, o);
        bool same = col == last;
        last = col;
        return same;
    });
    return p;
}

}  // namespace

TEST(PlayE2E, TheDefaultKeysWalkTheHeroToABag) {
    e2e::game g;
    start_playing(g);
    ASSERT_TRUE(e2e::wait_drawn(g));
    window_origin o = origin_of(g);
    picture start;
    ASSERT_TRUE(e2e::wait_until(g, [&] {
        start = take(g, "start");
        return hero_column(start, o) == 6;   // level 0 puts him on (8, 6)
    }));

    hold_key(g, "Right", 1000);
    picture walked = settled(g, o, "walked");
    int col = hero_column(walked, o);
    EXPECT_GT(col, 6);
    EXPECT_EQ(square(walked, o, 8, 6), square(walked, o, 9, 6));   // he left his square

    // Short steps, one square each, until he stands above the bag at (10, 10).
    for (int i = 0; i < 12 && col != 10 && col != -1; ++i) {
        hold_key(g, col < 10 ? "Right" : "Left", 190);
        col = hero_column(settled(g, o, "step"), o);
    }
    ASSERT_EQ(col, 10);
    hold_key(g, "Down", 1000);   // two squares down, onto the bag
    // 1000 points: the bag is taken.
    picture collected;
    ASSERT_TRUE(e2e::wait_until(g, [&] {
        collected = take(g, "collected");
        return score_area(collected, o) != score_area(start, o);
    }));
    // One step back up: where the bag lay is plain ice now.
    hold_key(g, "Up", 190);
    ASSERT_TRUE(e2e::wait_until(g, [&] {
        collected = take(g, "collected");
        return square(collected, o, 10, 10) == square(collected, o, 10, 11);
    }));
    EXPECT_NE(score_area(collected, o), score_area(start, o));

    hold_key(g, "Escape", 200);
    ASSERT_TRUE(e2e::wait_log(g, e2e::log_line::pause_menu));
    ASSERT_TRUE(e2e::send_keys(g, {"Down", "Down", "Return"}));   // exit game
    ASSERT_TRUE(wait_log_count(g, e2e::log_line::title_menu, 2));
    EXPECT_TRUE(e2e::leave_with_escape(g));
}

TEST(PlayE2E, ThreeLivesLostEndInTheGameOverPage) {
    e2e::game g;
    start_playing(g, true, true, 40);   // one second to reach a bag he never reaches
    ASSERT_TRUE(wait_log_count(g, e2e::log_line::attempt_ended, 3, 30));
    EXPECT_FALSE(e2e::wait_log(g, e2e::log_line::playing_map, 2.5, 4));
    ASSERT_TRUE(e2e::wait_screen_steady(g));
    std::string log = e2e::read_log(g);
    EXPECT_EQ(occurrences(log, e2e::log_line::playing_map), 3u);   // three attempts at level 0, no more
    EXPECT_EQ(occurrences(log, e2e::log_line::title_menu), 1u);   // the page waits for a key
    e2e::screenshot(g, "game-over");
    ASSERT_TRUE(e2e::send_keys(g, {"space"}));
    ASSERT_TRUE(wait_log_count(g, e2e::log_line::title_menu, 2));
    EXPECT_TRUE(e2e::leave_with_escape(g));
}

TEST(PlayE2E, ClearingAllSeventeenLevelsWinsTheGame) {
    e2e::game g;
    start_playing(g, true, false, 4000);   // no bags: every level is cleared at once
    ASSERT_TRUE(wait_log_count(g, e2e::log_line::attempt_ended, 17, 90));
    EXPECT_FALSE(e2e::wait_log(g, e2e::log_line::playing_map, 2.5, 18));
    ASSERT_TRUE(e2e::wait_screen_steady(g));
    std::string log = e2e::read_log(g);
    EXPECT_EQ(occurrences(log, e2e::log_line::playing_map), 17u);
    EXPECT_EQ(occurrences(log, e2e::log_line::title_menu), 1u);
    e2e::screenshot(g, "won-1");
    e2e::pixels first_page = e2e::screen_pixels();
    ASSERT_TRUE(e2e::send_keys(g, {"space"}));
    ASSERT_TRUE(e2e::wait_screen_change(g, first_page));
    ASSERT_TRUE(e2e::wait_screen_steady(g));
    EXPECT_EQ(occurrences(e2e::read_log(g), e2e::log_line::title_menu), 1u);   // the second page
    e2e::screenshot(g, "won-2");
    ASSERT_TRUE(e2e::send_keys(g, {"space"}));
    ASSERT_TRUE(wait_log_count(g, e2e::log_line::title_menu, 2));
    EXPECT_TRUE(e2e::leave_with_escape(g));
}
