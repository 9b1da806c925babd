// The real game under Xvfb: a level in play, the help pages, the game-over
// page and the won pages, each looked at in a screenshot. Short campaigns
// of made-up levels (compiled with levelc, packed with Allegro's dat tool)
// reach the end pages quickly.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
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

// A page that waits for a key: the key is pressed (again, should the page
// have dropped it while it drew itself) until the screen changes.
bool leave_page(e2e::game &g, const std::string &key = "Return") {
    e2e::pixels page = e2e::screen_pixels();
    return e2e::press_until(g, key, [&] { return e2e::screen_pixels() != page; });
}

// The same, until `line` is in the log `n` times.
bool leave_page_for(e2e::game &g, const std::string &line, int n) {
    return e2e::press_until(g, "Return", [&] { return e2e::count_in_log(g, line) >= n; });
}

// Waits for a page that follows `before` (a picture of the screen taken
// before the key that leads to it): drawn, and holding still.
bool wait_next_page(e2e::game &g, const e2e::pixels &before, int still_ms = 500) {
    return e2e::wait_screen_change(g, before) && e2e::wait_screen_steady(g, still_ms);
}

const std::string ATTEMPT_ENDED = e2e::log_line::attempt_ended;

// ---- The window's picture ---------------------------------------------

// The 320x240 picture doubled in the 640x480 window, as RGB triples.
struct frame {
    int w = 0, h = 0;
    std::vector<unsigned> px;   // 0xRRGGBB
    unsigned at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
    // A pixel of the 320x240 picture.
    unsigned pic(int x, int y) const { return at(2 * x, 2 * y); }
};

std::string run_text(const std::string &cmd) {
    std::string out;
    FILE *f = popen(cmd.c_str(), "r");
    if (!f) return out;
    char buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
    pclose(f);
    return out;
}

// Takes a screenshot and cuts the game window out of it.
bool grab(e2e::game &g, const std::string &name, frame *out) {
    if (!g.window && !e2e::wait_window(g)) return false;
    std::string path = e2e::screenshot(g, name);
    if (path.empty()) return false;
    int x = 0, y = 0;
    std::string geo = run_text("DISPLAY=" + e2e::x_display() + " xdotool getwindowgeometry --shell " +
                               std::to_string(g.window));
    for (const std::string &l : e2e::lines(geo)) {
        std::sscanf(l.c_str(), "X=%d", &x);
        std::sscanf(l.c_str(), "Y=%d", &y);
    }
    std::string rgb = run_text("convert '" + path + "' -crop 640x480+" + std::to_string(x) + "+" +
                               std::to_string(y) + " +repage -depth 8 rgb:-");
    if (rgb.size() != 640u * 480u * 3u) return false;
    out->w = 640;
    out->h = 480;
    out->px.resize(640 * 480);
    for (size_t i = 0; i < out->px.size(); i++)
        out->px[i] = static_cast<unsigned char>(rgb[3 * i]) << 16 |
                     static_cast<unsigned char>(rgb[3 * i + 1]) << 8 | static_cast<unsigned char>(rgb[3 * i + 2]);
    return true;
}

// The most frequent colour of a region of the 320x240 picture, and its share.
unsigned dominant(const frame &f, int x0, int y0, int x1, int y1, double *share = nullptr) {
    std::map<unsigned, int> counts;
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++) counts[f.pic(x, y)]++;
    auto best = counts.begin();
    for (auto it = counts.begin(); it != counts.end(); ++it)
        if (it->second > best->second) best = it;
    if (share) *share = static_cast<double>(best->second) / ((x1 - x0 + 1) * (y1 - y0 + 1));
    return best->first;
}

// Whether rows y0..y1 of the picture hold anything but `ground`.
bool rows_have_ink(const frame &f, unsigned ground, int y0, int y1) {
    for (int y = y0; y <= y1; y++)
        for (int x = 0; x < 320; x++)
            if (f.pic(x, y) != ground) return true;
    return false;
}

// Whether rows y0..y1 hold a line of text on a backdrop with stars: more
// than a few stray pixels off the ground (a star is one pixel, or five
// when it flashes).
bool rows_have_text(const frame &f, unsigned ground, int y0, int y1) {
    int n = 0;
    for (int y = y0; y <= y1; y++)
        for (int x = 0; x < 320; x++) n += f.pic(x, y) != ground;
    return n > 24;
}

// Rows of the picture that hold a text line of 8 rows (plus its outline),
// the line tops given; every other row is plain ground.
void expect_text_lines(const frame &f, unsigned ground, const std::vector<int> &tops) {
    std::vector<bool> inked(240, false);
    for (int top : tops)
        for (int y = top - 1; y <= top + 8; y++)
            if (y >= 0 && y < 240) inked[y] = true;
    for (int top : tops) EXPECT_TRUE(rows_have_ink(f, ground, top, top + 7)) << "line at " << top;
    for (int y = 0; y < 240; y++) {
        if (!inked[y]) {
            EXPECT_FALSE(rows_have_ink(f, ground, y, y)) << "row " << y;
        }
    }
}

// ---- Made-up campaigns -------------------------------------------------

std::string level_text(int time, bool with_bag) {
    std::string grid;
    for (int r = 0; r < 14; r++) grid += "....................\n";
    return "name \"Short\"\nnote \"Made for a test.\"\ntime " + std::to_string(time) +
           "\ntiles 16 16\n\ngrid 20 14\n" + grid + "\nplayer 6 2 right standing\n" +
           (with_bag ? "goodie bag 1 17 down resting\n" : "");
}

// Replaces the scratch folder's maps.dat with `count` copies of one level.
bool write_campaign(e2e::game &g, const std::string &level, int count) {
    e2e::write_file(g, "level.txt", level);
    std::string levels = g.dir + "/levels";
    std::string names;
    std::string cmd = "mkdir -p '" + levels + "'";
    for (int i = 0; i < count; i++) {
        cmd += " && '" + e2e::build_dir() + "/levelc' compile '" + g.dir + "/level.txt' '" + levels + "/" +
               std::to_string(i) + "'";
        names += " " + std::to_string(i);
    }
    cmd += " && rm -f '" + g.dir + "/maps.dat' && cd '" + levels + "' && dat '" + g.dir +
           "/maps.dat' -s1 -k -t DATA -a" + names + " >/dev/null";
    return std::system(cmd.c_str()) == 0 && e2e::file_exists(g, "maps.dat");
}

void start_at_title(e2e::game &g, const std::string &comforts = "") {
    e2e::write_file(g, "tundel.cfg",
                    "[Video]\nvsync = 0\n" + (comforts.empty() ? "" : "[Comforts]\n" + comforts));
    ASSERT_TRUE(e2e::start(g));
    ASSERT_TRUE(e2e::wait_log(g, e2e::log_line::title_menu));
    ASSERT_TRUE(e2e::wait_menu_ready(g));
}

// Starts a run from the title menu ("play").
void play(e2e::game &g) {
    ASSERT_TRUE(e2e::menu_keys(g, {"Return"}, e2e::log_line::play_selected));
}

void leave_from_title(e2e::game &g) {
    EXPECT_TRUE(e2e::leave_with_escape(g));
    EXPECT_TRUE(g.message_boxes.empty());
    EXPECT_EQ(e2e::read_log(g).find("ERROR"), std::string::npos) << e2e::read_log(g);
}

}  // namespace

// Level 0 in play: the status bar band on top in its own colour with the
// score and the time in it, the map below.
TEST(ScreensE2E, LevelInPlay) {
    e2e::game g;
    ASSERT_TRUE(e2e::copy_game_data(g));
    start_at_title(g);
    play(g);
    ASSERT_TRUE(e2e::wait_log(g, e2e::log_line::play_selected + e2e::log_line::playing_map));
    frame f;
    unsigned bar = 0;
    // Text of the score from x 20, of the time from x 170; life icons from 275.
    auto ink_between = [&](int x0, int x1) {
        for (int y = 0; y < 16; y++)
            for (int x = x0; x <= x1; x++)
                if (f.pic(x, y) != bar) return true;
        return false;
    };
    // Play drawn, past the box-in; below 1000 the time blinks (shown for
    // five ticks, hidden for five): a few looks find it shown.
    e2e::wait_until(g, [&] {
        if (!grab(g, "level", &f)) return false;
        bar = dominant(f, 0, 0, 319, 15);
        return ink_between(20, 140) && ink_between(170, 250);
    });

    double share = 0;
    bar = dominant(f, 0, 0, 319, 15, &share);
    EXPECT_GT(share, 0.6);
    EXPECT_LT(share, 0.99);   // the score, the time and the life icons
    EXPECT_NE(bar, dominant(f, 0, 16, 319, 239));
    EXPECT_FALSE(ink_between(0, 18));
    EXPECT_TRUE(ink_between(20, 140));
    EXPECT_TRUE(ink_between(170, 250));
    EXPECT_TRUE(ink_between(275, 299));

    ASSERT_TRUE(e2e::pause_play(g));
    ASSERT_TRUE(e2e::menu_keys(g, {"Down", "Down", "Return"}, e2e::log_line::title_menu, 2));   // exit game
    leave_from_title(g);
}

// Help: four pages on one background, each a key apart, lines 12 pixels
// apart from y 5; then the box-in and back to the title. The six
// illustrated pages are the title's "guide", one Up from "play".
TEST(ScreensE2E, HelpPages) {
    e2e::game g;
    ASSERT_TRUE(e2e::copy_game_data(g));
    start_at_title(g);
    e2e::pixels before_page = e2e::screen_pixels();
    ASSERT_TRUE(e2e::menu_keys(g, {"Down", "Down", "Return"}, e2e::log_line::help_selected));

    std::vector<int> seven, eight, page4;
    for (int i = 0; i < 8; i++) eight.push_back(5 + 12 * i);
    seven.assign(eight.begin(), eight.end() - 1);
    for (int i = 0; i < 9; i++) page4.push_back(5 + 12 * i + (i < 3 ? 0 : i < 6 ? 20 : 35));
    const std::vector<int> *layouts[] = {&eight, &eight, &seven, &page4};

    // Each page is looked at once it is drawn and holds still, and left
    // with Return.
    auto next_page = [&] { EXPECT_TRUE(wait_next_page(g, before_page)); };
    auto leave = [&] {
        before_page = e2e::screen_pixels();
        ASSERT_TRUE(leave_page(g));
    };
    unsigned background = 0;
    for (int page = 1; page <= 4; page++) {
        SCOPED_TRACE(page);
        next_page();
        frame f;
        ASSERT_TRUE(grab(g, "help" + std::to_string(page), &f));
        double share = 0;
        unsigned ground = dominant(f, 0, 0, 319, 239, &share);
        EXPECT_GT(share, 0.75);
        if (page == 1) background = ground;
        EXPECT_EQ(ground, background);
        expect_text_lines(f, ground, *layouts[page - 1]);
        leave();
    }
    ASSERT_TRUE(wait_log_count(g, "\nRunning title menu.\n", 2));
    EXPECT_TRUE(e2e::read_log(g).find("Help selected.\n\nRunning title menu.\n") != std::string::npos)
        << e2e::read_log(g);

    // Then the illustrated pages, on the title's night sky: a headline on
    // top, pictures in the left column on every page but the last, and
    // the page number with the keys at the foot.
    before_page = e2e::screen_pixels();
    ASSERT_TRUE(e2e::menu_keys(g, {"Up", "Return"}, "Guide selected.\n"));
    for (int page = 5; page <= 10; page++) {
        SCOPED_TRACE(page);
        next_page();
        frame f;
        ASSERT_TRUE(grab(g, "help" + std::to_string(page), &f));
        unsigned sky = dominant(f, 0, 0, 319, 239);
        EXPECT_NE(sky, background);
        EXPECT_TRUE(rows_have_text(f, sky, 6, 13));
        EXPECT_TRUE(rows_have_text(f, sky, 210, 217));
        int picture_px = 0;
        for (int y = 26; y < 206; y++)   // above the footer and the sea
            for (int x = 6; x < 40; x++) picture_px += f.pic(x, y) != sky;
        EXPECT_GT(picture_px, page < 10 ? 600 : 300);
        leave();
    }
    ASSERT_TRUE(wait_log_count(g, e2e::log_line::title_menu, 2));
    leave_from_title(g);
}

// Three lives lost to the clock: the game-over page with its three lines
// 40 pixels apart around the middle.
TEST(ScreensE2E, GameOverPage) {
    e2e::game g;
    ASSERT_TRUE(e2e::copy_game_data(g));
    ASSERT_TRUE(write_campaign(g, level_text(20, true), 17));
    start_at_title(g);
    play(g);
    ASSERT_TRUE(wait_log_count(g, ATTEMPT_ENDED, 3, 180));
    ASSERT_TRUE(e2e::wait_screen_steady(g, 700));   // the page, past the box-in
    frame f;
    ASSERT_TRUE(grab(g, "game_over", &f));
    double share = 0;
    unsigned ground = dominant(f, 0, 0, 319, 239, &share);
    EXPECT_GT(share, 0.85);
    expect_text_lines(f, ground, {80, 120, 160});

    ASSERT_TRUE(leave_page_for(g, e2e::log_line::title_menu, 2));
    EXPECT_EQ(occurrences(e2e::read_log(g), ATTEMPT_ENDED), 3u);
    leave_from_title(g);
}

// Seventeen levels without bags, each cleared at once: the two won pages,
// eleven lines 16 pixels apart, then the thanks and the score.
TEST(ScreensE2E, WonPages) {
    e2e::game g;
    ASSERT_TRUE(e2e::copy_game_data(g));
    ASSERT_TRUE(write_campaign(g, level_text(4000, false), 17));
    start_at_title(g);
    play(g);
    ASSERT_TRUE(wait_log_count(g, ATTEMPT_ENDED, 17, 300));
    ASSERT_TRUE(e2e::wait_screen_steady(g, 700));   // the page, past the box-in

    frame won1;
    ASSERT_TRUE(grab(g, "won1", &won1));
    unsigned ground = dominant(won1, 0, 0, 319, 239);
    std::vector<int> tops;
    for (int i = 0; i < 11; i++) tops.push_back(20 + 16 * i);
    expect_text_lines(won1, ground, tops);

    e2e::pixels first_page = e2e::screen_pixels();
    ASSERT_TRUE(leave_page(g));
    ASSERT_TRUE(wait_next_page(g, first_page));
    frame won2;
    ASSERT_TRUE(grab(g, "won2", &won2));
    EXPECT_EQ(dominant(won2, 0, 0, 319, 239), ground);
    expect_text_lines(won2, ground, {20, 36, 52, 88, 104, 120, 156, 240 - 16 - 20});

    ASSERT_TRUE(leave_page_for(g, e2e::log_line::title_menu, 2));
    leave_from_title(g);
}

// The title screen: the menu in the top left corner stays put while the
// picture around it moves (the walkers on the floe), the logo stands on the
// right, and "high scores" after "exit" shows the table, which is empty
// before the first run.
TEST(ScreensE2E, TitleScreenAndEmptyScoreTable) {
    e2e::game g;
    ASSERT_TRUE(e2e::copy_game_data(g));
    start_at_title(g);
    frame a, b;
    ASSERT_TRUE(grab(g, "title", &a));
    e2e::let_run(g, 700);   // the picture moves on
    ASSERT_TRUE(grab(g, "title_later", &b));
    auto changed = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y <= y1; y++)
            for (int x = x0; x <= x1; x++) n += a.pic(x, y) != b.pic(x, y);
        return n;
    };
    // The title line and the five items (the stars between them twinkle).
    EXPECT_EQ(changed(18, 18, 110, 30) + changed(18, 42, 110, 102), 0) << "the menu texts moved";
    EXPECT_GT(changed(20, 120, 300, 180), 100) << "nothing walks on the floe";
    unsigned sky = dominant(a, 0, 0, 319, 100);
    int logo = 0;
    for (int y = 12; y < 60; y++)
        for (int x = 124; x < 314; x++) logo += a.pic(x, y) != sky;
    EXPECT_GT(logo, 3000);

    e2e::pixels menu = e2e::screen_pixels();
    ASSERT_TRUE(e2e::menu_keys(g, {"Down", "Down", "Down", "Down", "Return"}, e2e::log_line::high_scores_selected));
    ASSERT_TRUE(wait_next_page(g, menu));
    frame t;
    ASSERT_TRUE(grab(g, "scores_empty", &t));
    unsigned ground = dominant(t, 0, 0, 319, 239);
    EXPECT_TRUE(rows_have_text(t, ground, 12, 19));    // the headline
    EXPECT_TRUE(rows_have_text(t, ground, 88, 95));    // "No runs yet..."
    EXPECT_FALSE(rows_have_text(t, ground, 56, 63));   // no first row
    ASSERT_TRUE(leave_page(g));
    // Back in the same title menu, still on "high scores": Up reaches "exit".
    ASSERT_TRUE(e2e::menu_keys(g, {"Up"}));
    ASSERT_TRUE(e2e::press_until(g, "Return", [&] { return g.exited; }));
    ASSERT_TRUE(e2e::wait_exit(g));
    EXPECT_EQ(g.exit_code, 0);
    EXPECT_EQ(e2e::count_in_log(g, e2e::log_line::title_menu), 1);
}

// Without the name entry (the default) a run that enters the table goes in
// under the player's login name: the game-over page and the box-in, then
// the title menu, as ever.
TEST(ScreensE2E, HighScoresWithoutTheNameEntryTakeTheLoginName) {
    e2e::game g;
    ASSERT_TRUE(e2e::copy_game_data(g));
    std::string level = level_text(60, true) + "baddie cube 6 2 right sliding\ngoodie bonus 6 8 down resting\n";
    ASSERT_TRUE(write_campaign(g, level, 17));
    start_at_title(g);
    play(g);
    ASSERT_TRUE(wait_log_count(g, ATTEMPT_ENDED, 3, 180));
    ASSERT_TRUE(e2e::wait_screen_steady(g, 700));   // the page, past the box-in
    ASSERT_TRUE(leave_page_for(g, e2e::log_line::title_menu, 2));   // leaves the game-over page
    std::string log = e2e::read_log(g);
    EXPECT_EQ(log.find("high-score entry"), std::string::npos) << log;
    std::vector<std::string> saved = e2e::lines(e2e::read_file(g, "scores.txt"));
    ASSERT_EQ(saved.size(), 2u);
    const passwd *pw = getpwuid(getuid());
    ASSERT_NE(pw, nullptr);
    std::string login = std::string(pw->pw_name).substr(0, 12);
    EXPECT_EQ(saved[1].substr(saved[1].size() - login.size() - 1), " " + login) << saved[1];
    leave_from_title(g);
}

// With the name entry on, two runs that end in game over with points: the
// first is given a typed name, the second Escape ("anonymous"); each time the table follows with
// the run lit, and the scores file keeps both, the earlier one above the
// tie. The title's "high scores" shows the same table.
TEST(ScreensE2E, HighScoreNameEntryAndTable) {
    e2e::game g;
    ASSERT_TRUE(e2e::copy_game_data(g));
    // A cube slides over a bonus at once (points without a key), and a bag
    // out of reach keeps the level from being cleared: three lives go to
    // the clock.
    std::string level = level_text(60, true) + "baddie cube 6 2 right sliding\ngoodie bonus 6 8 down resting\n";
    ASSERT_TRUE(write_campaign(g, level, 17));
    start_at_title(g, "name_entry = 1\n");

    // First run: a name. The entry takes every key once it is drawn.
    play(g);
    ASSERT_TRUE(wait_log_count(g, ATTEMPT_ENDED, 3, 180));
    ASSERT_TRUE(e2e::wait_screen_steady(g, 700));   // the game-over page
    e2e::pixels game_over = e2e::screen_pixels();
    ASSERT_TRUE(leave_page_for(g, e2e::log_line::high_score_entry, 1));
    ASSERT_TRUE(wait_next_page(g, game_over));
    frame empty_entry;
    ASSERT_TRUE(grab(g, "name_entry_empty", &empty_entry));
    e2e::pixels empty_shown = e2e::screen_pixels();
    ASSERT_TRUE(e2e::send_keys(g, {"a", "d", "a", "x", "BackSpace"}));
    ASSERT_TRUE(e2e::wait_screen_change(g, empty_shown));
    ASSERT_TRUE(e2e::wait_screen_steady(g, 500));
    frame entry;
    ASSERT_TRUE(grab(g, "name_entry", &entry));
    unsigned ground = dominant(entry, 0, 0, 319, 239);
    int typed = 0;   // the name box holds more ink with the name in it
    for (int y = 136; y < 150; y++)
        for (int x = 100; x < 220; x++)
            typed += (entry.pic(x, y) != ground) - (empty_entry.pic(x, y) != ground);
    EXPECT_GT(typed, 20);
    e2e::pixels entry_shown = e2e::screen_pixels();
    ASSERT_TRUE(e2e::send_keys(g, {"Return"}));
    ASSERT_TRUE(e2e::wait_log(g, "entered at place 1.\n"));
    ASSERT_TRUE(wait_next_page(g, entry_shown));
    frame table;
    ASSERT_TRUE(grab(g, "scores_after_run", &table));
    EXPECT_TRUE(rows_have_text(table, ground, 56, 63));    // the run's row
    EXPECT_FALSE(rows_have_text(table, ground, 72, 79));   // and no second one
    std::vector<std::string> saved = e2e::lines(e2e::read_file(g, "scores.txt"));
    ASSERT_EQ(saved.size(), 2u);
    unsigned score = 0, lvl = 0;
    char date[16] = "", name[32] = "";
    ASSERT_EQ(std::sscanf(saved[1].c_str(), "%u %u %15s %31s", &score, &lvl, date, name), 4) << saved[1];
    EXPECT_GT(score, 0u);
    EXPECT_EQ(lvl, 1u);
    EXPECT_STREQ(name, "ada");
    ASSERT_TRUE(leave_page_for(g, e2e::log_line::title_menu, 2));

    // Second run: the same score, signed "anonymous" with Escape, goes
    // below the first.
    ASSERT_TRUE(e2e::wait_menu_ready(g));
    play(g);
    ASSERT_TRUE(wait_log_count(g, ATTEMPT_ENDED, 6, 180));
    ASSERT_TRUE(e2e::wait_screen_steady(g, 700));   // the game-over page
    game_over = e2e::screen_pixels();
    ASSERT_TRUE(leave_page_for(g, e2e::log_line::high_score_entry, 2));
    ASSERT_TRUE(wait_next_page(g, game_over));
    ASSERT_TRUE(e2e::send_keys(g, {"b", "Escape"}));
    ASSERT_TRUE(e2e::wait_log(g, "entered at place 2.\n"));
    saved = e2e::lines(e2e::read_file(g, "scores.txt"));
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[2], std::to_string(score) + " 1 " + date + " anonymous");
    ASSERT_TRUE(e2e::wait_screen_steady(g, 500));   // the table
    ASSERT_TRUE(leave_page_for(g, e2e::log_line::title_menu, 3));

    // The table from the title menu (after "exit", before "guide").
    e2e::pixels menu = e2e::screen_pixels();
    ASSERT_TRUE(e2e::menu_keys(g, {"Up", "Up", "Return"}, e2e::log_line::high_scores_selected));
    ASSERT_TRUE(wait_next_page(g, menu));
    frame from_title;
    ASSERT_TRUE(grab(g, "scores_from_title", &from_title));
    EXPECT_TRUE(rows_have_text(from_title, ground, 72, 79));   // both rows
    EXPECT_FALSE(rows_have_text(from_title, ground, 88, 95));
    ASSERT_TRUE(leave_page(g));
    ASSERT_TRUE(e2e::menu_keys(g, {"Up"}));
    ASSERT_TRUE(e2e::press_until(g, "Return", [&] { return g.exited; }));
    ASSERT_TRUE(e2e::wait_exit(g));
    EXPECT_EQ(g.exit_code, 0);
    EXPECT_EQ(e2e::read_log(g).find("ERROR"), std::string::npos) << e2e::read_log(g);
}
