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
    ASSERT_TRUE(e2e::wait_log(g, e2e::log_line::title_menu));
    ASSERT_TRUE(e2e::wait_menu_ready(g));
}

// Sends keys, then waits for the log line the last of them leads to.
void keys_then(e2e::game &g, const std::vector<std::string> &keys, const std::string &line,
               int times = 1) {
    // The new menu is drawn and waits for the next key.
    ASSERT_TRUE(e2e::keys_and_wait(g, keys, line, times)) << e2e::read_log(g);
}

// Menu keys that each change what the menu shows.
void keys_drawn(e2e::game &g, const std::vector<std::string> &keys) {
    ASSERT_TRUE(e2e::menu_keys(g, keys)) << e2e::read_log(g);
}

// Return on an action of the keyboard page opens the prompt.
void open_key_prompt(e2e::game &g) {
    ASSERT_TRUE(e2e::wait_menu_ready(g));
    ASSERT_TRUE(e2e::press_until(g, "Return", e2e::key_prompt_shows)) << "no key prompt";
}

// Answers the prompt with a key, tapped or (a modifier, which the prompt
// looks up in the key table) held until the prompt has gone.
void answer_key_prompt(e2e::game &g, const std::string &key, bool hold = false) {
    if (hold)
        ASSERT_TRUE(e2e::hold_key_until(g, key, [] { return !e2e::key_prompt_shows(); }));
    else
        ASSERT_TRUE(e2e::press_until(g, key, [] { return !e2e::key_prompt_shows(); }));
    ASSERT_TRUE(e2e::wait_menu_ready(g));
}

}  // namespace

TEST(MenusE2E, TwoEscapesInTheTitleMenuLeave) {
    e2e::game g;
    start_at_title(g, "[Video]\nvsync = 0\n");
    e2e::screenshot(g, "title");
    EXPECT_TRUE(e2e::leave_with_escape(g));
    std::string log = e2e::read_log(g);
    EXPECT_TRUE(ends_with(log, e2e::log_line::title_menu + e2e::log_line::shutdown)) << log;
    EXPECT_TRUE(g.message_boxes.empty());
}

TEST(MenusE2E, VideoPageSetsTheNewModeAndSavesIt) {
    e2e::game g;
    start_at_title(g, "[Video]\nvsync = 0\n");
    EXPECT_EQ(window_size(), "640x480");

    // 640 x 480 is position 2 of the list: one step left is 320 x 240.
    keys_then(g, {"Down", "Return"}, e2e::log_line::options_menu);
    keys_then(g, {"Return"}, e2e::log_line::video_options_menu);
    keys_drawn(g, {"Down", "Left"});
    e2e::screenshot(g, "video-page");
    keys_then(g, {"Down", "Down", "Down", "Return"}, e2e::log_line::title_menu, 2);
    std::string cfg = e2e::read_file(g, "tundel.cfg");
    EXPECT_NE(cfg.find("screen_width = 320\n"), std::string::npos) << cfg;
    EXPECT_NE(cfg.find("screen_height = 240\n"), std::string::npos) << cfg;
    EXPECT_EQ(window_size(), "320x240");

    // From 320 x 240 (its own position, 1) one step left is 320 x 200.
    keys_then(g, {"Down", "Return"}, e2e::log_line::options_menu, 2);
    keys_then(g, {"Return"}, e2e::log_line::video_options_menu, 2);
    keys_then(g, {"Down", "Left", "Down", "Down", "Down", "Return"}, e2e::log_line::title_menu, 3);
    cfg = e2e::read_file(g, "tundel.cfg");
    EXPECT_NE(cfg.find("screen_width = 320\n"), std::string::npos) << cfg;
    EXPECT_NE(cfg.find("screen_height = 200\n"), std::string::npos) << cfg;
    EXPECT_EQ(window_size(), "320x200");
    EXPECT_NE(e2e::read_log(g).find(e2e::log_line::save_video_selected + e2e::log_line::updating_configurations +
                                    "Setting graphics mode to 320 x 200 x 256 windowed.\n"),
              std::string::npos);

    EXPECT_TRUE(e2e::leave_with_escape(g));
    EXPECT_TRUE(g.message_boxes.empty());
}

TEST(MenusE2E, KeyboardPageAssignsKeysModifiersIncluded) {
    e2e::game g;
    start_at_title(g, "[Video]\nvsync = 0\n");
    keys_then(g, {"Down", "Return"}, e2e::log_line::options_menu);
    keys_then(g, {"Down", "Down", "Return"}, e2e::log_line::keyboard_options_menu);

    // "up" takes W (scancode 23).
    open_key_prompt(g);
    e2e::screenshot(g, "key-prompt");
    answer_key_prompt(g, "w");
    // "ice pillar" takes the left Shift key, which never reaches the key
    // buffer (the prompt looks it up in the key table): 103 in the game's
    // numbering. It is held until the menu shows it.
    keys_drawn(g, {"Down", "Down", "Down", "Down", "Down"});
    open_key_prompt(g);
    answer_key_prompt(g, "Shift_L", true);
    keys_then(g, {"Down", "Down", "Return"}, e2e::log_line::save_keyboard_selected);
    ASSERT_TRUE(e2e::wait_log(g, e2e::log_line::title_menu, e2e::WAIT_SECONDS, 2));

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
    keys_then(g, {"Down", "Return"}, e2e::log_line::options_menu);
    keys_then(g, {"Return"}, e2e::log_line::video_options_menu);
    keys_then(g, {"Return", "Down", "Right", "Down", "Down", "Down", "Down", "Return"},
              e2e::log_line::back_selected);
    // Keyboard page: assign a key, then leave with Escape twice.
    keys_then(g, {"Down", "Down", "Return"}, e2e::log_line::keyboard_options_menu);
    open_key_prompt(g);
    answer_key_prompt(g, "q");
    // Escape twice out of the page, twice out of the options menu: back in
    // the same title menu, which is not built anew.
    keys_drawn(g, {"Escape", "Escape", "Escape", "Escape"});
    EXPECT_TRUE(e2e::leave_with_escape(g));

    EXPECT_EQ(e2e::read_file(g, "tundel.cfg"), cfg);
    std::string log = e2e::read_log(g);
    EXPECT_EQ(log.find("Updating configurations"), std::string::npos) << log;
    EXPECT_EQ(e2e::count_in_log(g, "Setting graphics mode"), 1);
    EXPECT_NE(log.find(e2e::log_line::video_options_menu + e2e::log_line::back_selected +
                       e2e::log_line::keyboard_options_selected +
                       e2e::log_line::keyboard_options_menu + e2e::log_line::exiting_game),
              std::string::npos)
        << log;
}

TEST(MenusE2E, PauseMenuOverTheGameResumesWhenEscapeIsLetGo) {
    e2e::game g;
    start_at_title(g, "[Video]\nvsync = 0\n[Comforts]\nlevel_card = 0\n");
    ASSERT_TRUE(e2e::menu_keys(g, {"Return"}, e2e::log_line::play_selected + e2e::log_line::playing_map));
    ASSERT_TRUE(e2e::pause_play(g));
    e2e::screenshot(g, "pause");

    // The options menu is drawn over the game too.
    keys_then(g, {"Down", "Return"}, e2e::log_line::options_menu);
    e2e::screenshot(g, "pause-options");
    keys_then(g, {"Return"}, e2e::log_line::video_options_menu);
    e2e::screenshot(g, "pause-video-page");
    keys_drawn(g, {"Escape", "Escape", "Escape", "Escape"});
    ASSERT_EQ(e2e::lit_item(g), 1);   // the pause menu, on "options"

    // Back on "options": the first Escape moves to "resume game"; the
    // second resumes, but only once Escape is let go.
    keys_drawn(g, {"Escape"});
    x_output("xdotool keydown Escape");
    EXPECT_FALSE(e2e::wait_log(g, e2e::log_line::playing_map, 1.5, 2)) << e2e::read_log(g);
    x_output("xdotool keyup Escape");
    ASSERT_TRUE(e2e::wait_log(g, e2e::log_line::playing_map, e2e::WAIT_SECONDS, 2));
    EXPECT_FALSE(e2e::wait_log(g, e2e::log_line::pause_menu, 0.5, 2));   // no second pause

    // Pause again and leave the run, then the game.
    ASSERT_TRUE(e2e::pause_play(g));
    keys_then(g, {"Down", "Down", "Return"}, e2e::log_line::title_menu, 2);   // exit game
    EXPECT_TRUE(e2e::leave_with_escape(g));
    EXPECT_TRUE(g.message_boxes.empty());
}
