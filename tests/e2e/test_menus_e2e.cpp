// The real game under Xvfb, driven through its menus: leaving from the title
// menu, the video page changing the window, the keyboard page assigning keys
// (modifiers included), backing out without saving, and the pause menu over
// the game with its wait for Escape to be let go.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "harness.h"

namespace {

const char *const LEAVING_LINES =
    "\nExiting game.\n\nPreparing to shut down.\nUninitializing video components.\n"
    "Unloading Allegro.\n\nClosing log.\n";

using e2e::sleep_ms;

// Runs a command on the test's X server and returns what it printed.
std::string x_output(const std::string &args) {
    std::string cmd = "DISPLAY=" + e2e::x_display() + " " + args + " 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE *)> p(popen(cmd.c_str(), "r"), pclose);
    std::string out;
    char buf[256];
    while (p && fgets(buf, sizeof buf, p.get())) out += buf;
    return out;
}

// Size of the game's window as "WxH", found afresh: a new graphics mode
// brings a new window.
std::string window_size() {
    std::string ids = x_output("xdotool search --onlyvisible --class ^tundel");
    if (ids.empty()) return "";
    std::string id = ids.substr(0, ids.find('\n'));
    std::string geometry = x_output("xdotool getwindowgeometry " + id);
    size_t at = geometry.find("Geometry: ");
    if (at == std::string::npos) return "";
    return geometry.substr(at + 10, geometry.find('\n', at) - at - 10);
}

// Holds a key down for `ms` milliseconds, as a player would.
void hold_key(e2e::game &g, const std::string &name, int ms) {
    x_output("xdotool windowfocus " + std::to_string(g.window));
    x_output("xdotool keydown " + name);
    sleep_ms(ms);
    x_output("xdotool keyup " + name);
}

bool ends_with(const std::string &text, const std::string &tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Starts the game with `cfg` as its settings and waits for the title menu
// to be up and waiting for keys.
void start_at_title(e2e::game &g, const std::string &cfg) {
    ASSERT_TRUE(e2e::copy_game_data(g));
    e2e::write_file(g, "tundel.cfg", cfg);
    ASSERT_TRUE(e2e::start(g));
    ASSERT_TRUE(e2e::wait_log(g, "\nRunning title menu.\n"));
    ASSERT_TRUE(e2e::wait_window(g));
    sleep_ms(300);
}

// Sends keys, then waits for the log line the last of them leads to.
void keys_then(e2e::game &g, const std::vector<std::string> &keys, const std::string &line,
               int times = 1) {
    ASSERT_TRUE(e2e::send_keys(g, keys));
    ASSERT_TRUE(e2e::wait_log(g, line, 10, times)) << e2e::read_log(g);
    sleep_ms(150);   // the new menu is drawn and waits for the next key
}

}  // namespace

TEST(MenusE2E, TwoEscapesInTheTitleMenuLeave) {
    e2e::game g;
    start_at_title(g, "[Video]\nvsync = 0\n");
    e2e::screenshot(g, "title");
    EXPECT_TRUE(e2e::leave_with_escape(g));
    std::string log = e2e::read_log(g);
    EXPECT_TRUE(ends_with(log, std::string("\nRunning title menu.\n") + LEAVING_LINES)) << log;
    EXPECT_TRUE(g.message_boxes.empty());
}

TEST(MenusE2E, VideoPageSetsTheNewModeAndSavesIt) {
    e2e::game g;
    start_at_title(g, "[Video]\nvsync = 0\n");
    EXPECT_EQ(window_size(), "640x480");

    // 640 x 480 is position 2 of the list: one step left is 320 x 240.
    keys_then(g, {"Down", "Return"}, "\nRunning options menu.\n");
    keys_then(g, {"Return"}, "\nRunning video options menu.\n");
    ASSERT_TRUE(e2e::send_keys(g, {"Down", "Left"}));
    sleep_ms(300);
    e2e::screenshot(g, "video-page");
    keys_then(g, {"Down", "Down", "Down", "Return"}, "\nRunning title menu.\n", 2);
    std::string cfg = e2e::read_file(g, "tundel.cfg");
    EXPECT_NE(cfg.find("screen_width = 320\n"), std::string::npos) << cfg;
    EXPECT_NE(cfg.find("screen_height = 240\n"), std::string::npos) << cfg;
    EXPECT_EQ(window_size(), "320x240");

    // From 320 x 240 (its own position, 1) one step left is 320 x 200.
    keys_then(g, {"Down", "Return"}, "\nRunning options menu.\n", 2);
    keys_then(g, {"Return"}, "\nRunning video options menu.\n", 2);
    keys_then(g, {"Down", "Left", "Down", "Down", "Down", "Return"}, "\nRunning title menu.\n", 3);
    cfg = e2e::read_file(g, "tundel.cfg");
    EXPECT_NE(cfg.find("screen_width = 320\n"), std::string::npos) << cfg;
    EXPECT_NE(cfg.find("screen_height = 200\n"), std::string::npos) << cfg;
    EXPECT_EQ(window_size(), "320x200");
    EXPECT_NE(e2e::read_log(g).find("Save video options selected.\n\nUpdating configurations.\n"
                                    "Setting graphics mode to 320 x 200 x 256 windowed.\n"),
              std::string::npos);

    EXPECT_TRUE(e2e::leave_with_escape(g));
    EXPECT_TRUE(g.message_boxes.empty());
}

TEST(MenusE2E, KeyboardPageAssignsKeysModifiersIncluded) {
    e2e::game g;
    start_at_title(g, "[Video]\nvsync = 0\n");
    keys_then(g, {"Down", "Return"}, "\nRunning options menu.\n");
    keys_then(g, {"Down", "Down", "Return"}, "\nRunning keyboard options menu.\n");

    // "up" takes W (scancode 23).
    ASSERT_TRUE(e2e::send_keys(g, {"Return"}));
    sleep_ms(300);
    e2e::screenshot(g, "key-prompt");
    ASSERT_TRUE(e2e::send_keys(g, {"w"}));
    sleep_ms(300);
    // "ice pillar" takes the left Shift key, which never reaches the key
    // buffer: 103 in the game's numbering.
    ASSERT_TRUE(e2e::send_keys(g, {"Down", "Down", "Down", "Down", "Down", "Return"}));
    sleep_ms(300);
    hold_key(g, "Shift_L", 300);
    sleep_ms(300);
    keys_then(g, {"Down", "Down", "Return"}, "Save keyboard options selected.\n");
    ASSERT_TRUE(e2e::wait_log(g, "\nRunning title menu.\n", 10, 2));

    std::string cfg = e2e::read_file(g, "tundel.cfg");
    EXPECT_NE(cfg.find("up = 23\n"), std::string::npos) << cfg;
    EXPECT_NE(cfg.find("pillar = 103\n"), std::string::npos) << cfg;
    EXPECT_NE(cfg.find("breath = 107\n"), std::string::npos) << cfg;   // untouched
    EXPECT_NE(cfg.find("down = 85\n"), std::string::npos) << cfg;
    EXPECT_TRUE(e2e::leave_with_escape(g));
}

TEST(MenusE2E, NoSaveAndBackLeavesTheFileUntouched) {
    e2e::game g;
    const std::string cfg =
        "[Video]\nvsync = 0\nscreen_width = 640\n\n[Keyboard]\nup = 84\n\n[Cheats]\n"
        "invincibility = 1\n";
    start_at_title(g, cfg);

    // Video page: flip full screen, change the resolution, "no save & back".
    keys_then(g, {"Down", "Return"}, "\nRunning options menu.\n");
    keys_then(g, {"Return"}, "\nRunning video options menu.\n");
    keys_then(g, {"Return", "Down", "Right", "Down", "Down", "Down", "Down", "Return"},
              "Back selected.\n");
    // Keyboard page: assign a key, then leave with Escape twice.
    keys_then(g, {"Down", "Down", "Return"}, "\nRunning keyboard options menu.\n");
    ASSERT_TRUE(e2e::send_keys(g, {"Return"}));
    sleep_ms(300);
    ASSERT_TRUE(e2e::send_keys(g, {"q"}));
    sleep_ms(300);
    // Escape twice out of the page, twice out of the options menu: back in
    // the same title menu, which is not built anew.
    ASSERT_TRUE(e2e::send_keys(g, {"Escape", "Escape", "Escape", "Escape"}));
    sleep_ms(300);
    EXPECT_TRUE(e2e::leave_with_escape(g));

    EXPECT_EQ(e2e::read_file(g, "tundel.cfg"), cfg);
    std::string log = e2e::read_log(g);
    EXPECT_EQ(log.find("Updating configurations"), std::string::npos) << log;
    EXPECT_EQ(e2e::count_in_log(g, "Setting graphics mode"), 1);
    EXPECT_NE(log.find("\nRunning video options menu.\nBack selected.\nKeyboard options selected.\n"
                       "\nRunning keyboard options menu.\n\nExiting game.\n"),
              std::string::npos)
        << log;
}

TEST(MenusE2E, PauseMenuOverTheGameResumesWhenEscapeIsLetGo) {
    e2e::game g;
    start_at_title(g, "[Video]\nvsync = 0\n[Comforts]\nlevel_card = 0\n");
    keys_then(g, {"Return"}, "Play selected.\nPlaying map.\n");
    sleep_ms(500);
    hold_key(g, "Escape", 200);
    ASSERT_TRUE(e2e::wait_log(g, "\nRunning pause menu.\n"));
    sleep_ms(300);
    e2e::screenshot(g, "pause");

    // The options menu is drawn over the game too.
    keys_then(g, {"Down", "Return"}, "\nRunning options menu.\n");
    e2e::screenshot(g, "pause-options");
    keys_then(g, {"Return"}, "\nRunning video options menu.\n");
    e2e::screenshot(g, "pause-video-page");
    keys_then(g, {"Escape", "Escape", "Escape", "Escape"}, "Running pause menu.\n", 1);

    // Back on "options": the first Escape moves to "resume game"; the
    // second resumes, but only once Escape is let go.
    ASSERT_TRUE(e2e::send_keys(g, {"Escape"}));
    sleep_ms(300);
    x_output("xdotool keydown Escape");
    sleep_ms(1500);
    EXPECT_EQ(e2e::count_in_log(g, "Playing map.\n"), 1) << e2e::read_log(g);
    x_output("xdotool keyup Escape");
    ASSERT_TRUE(e2e::wait_log(g, "Playing map.\n", 10, 2));
    sleep_ms(500);
    EXPECT_EQ(e2e::count_in_log(g, "\nRunning pause menu.\n"), 1);   // no second pause

    // Pause again and leave the run, then the game.
    hold_key(g, "Escape", 200);
    ASSERT_TRUE(e2e::wait_log(g, "\nRunning pause menu.\n", 10, 2));
    sleep_ms(300);
    keys_then(g, {"Down", "Down", "Return"}, "\nRunning title menu.\n", 2);   // exit game
    EXPECT_TRUE(e2e::leave_with_escape(g));
    EXPECT_TRUE(g.message_boxes.empty());
}
