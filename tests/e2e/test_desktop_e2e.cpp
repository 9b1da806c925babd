// The game among the desktop's windows: its window class and icon, F12
// screenshots wherever the game is, and the level editor's own log and
// version line.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "harness.h"

namespace fs = std::filesystem;

namespace {

// Runs a command and returns what it printed (the test's X server as its
// display).
std::string output_of(const std::string &command) {
    std::string cmd = "DISPLAY=" + e2e::x_display() + " " + command + " 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE *)> p(popen(cmd.c_str(), "r"), pclose);
    std::string out;
    char buf[256];
    while (p && fgets(buf, sizeof buf, p.get())) out += buf;
    return out;
}

// The X properties of the visible top-level windows of class `wm_class`.
std::string top_level_properties(const std::string &wm_class) {
    std::string out;
    std::string tree = output_of("xwininfo -root -children");
    for (const std::string &line : e2e::lines(tree)) {
        if (line.find("(\"" + wm_class + "\" \"" + wm_class + "\")") == std::string::npos) continue;
        std::string id = line.substr(line.find("0x"), line.find(' ', line.find("0x")) - line.find("0x"));
        out += output_of("xprop -id " + id + " WM_CLASS WM_HINTS _NET_WM_ICON");
    }
    return out;
}

// Width and height of a BMP file, or {0, 0}.
std::pair<int, int> bmp_size(const std::string &path) {
    std::string head = e2e::read_path(path).substr(0, 26);
    if (head.size() < 26 || head.compare(0, 2, "BM") != 0) return {0, 0};
    auto le32 = [&head](size_t at) {
        int v = 0;
        for (size_t i = 4; i-- > 0;) v = (v << 8) | static_cast<unsigned char>(head[at + i]);
        return v;
    };
    return {le32(18), le32(22)};
}

std::string shot_line(int n) {
    return "Screenshot saved to \"screens/tundel_" + std::to_string(n) + ".bmp\".\n";
}

// Starts the game with `settings` as its tundel.cfg and a screens folder
// for the pictures, and waits for the title menu.
void start_with_screens_folder(e2e::game &g, const std::string &settings) {
    ASSERT_TRUE(e2e::copy_game_data(g));
    e2e::write_file(g, "tundel.cfg", settings);
    fs::create_directory(g.dir + "/screens");
    ASSERT_TRUE(e2e::start(g));
    ASSERT_TRUE(e2e::wait_log(g, e2e::log_line::title_menu));
}

}  // namespace

TEST(Desktop, TheWindowCarriesTheGamesClassAndIcon) {
    e2e::game g;
    ASSERT_TRUE(e2e::copy_game_data(g));
    ASSERT_TRUE(e2e::start(g));
    ASSERT_TRUE(e2e::wait_log(g, "Running title menu.\n"));
    ASSERT_TRUE(e2e::wait_window(g));
    std::string props = top_level_properties("tundel");
    // The class the desktop entry's StartupWMClass names, on the window the
    // window manager handles; the hero as its icon, large and small, and as
    // the old-style icon pixmap.
    EXPECT_NE(props.find("WM_CLASS(STRING) = \"tundel\", \"tundel\""), std::string::npos) << props;
    EXPECT_NE(props.find("Icon (48 x 48):"), std::string::npos) << props;
    EXPECT_NE(props.find("Icon (16 x 16):"), std::string::npos) << props;
    EXPECT_NE(props.find("bitmap id # to use for icon"), std::string::npos) << props;
    EXPECT_EQ(props.find("allegro"), std::string::npos) << props;
    EXPECT_TRUE(e2e::leave_with_escape(g));
}

// Any key can be given to an action: F12 given to breath is breath's key in
// play and takes no picture.
TEST(Desktop, F12BoundToAnActionTakesNoScreenshot) {
    e2e::game g;
    start_with_screens_folder(g, "[Video]\nvsync = 0\n[Keyboard]\nbreath = 58\n");
    ASSERT_TRUE(e2e::menu_keys(g, {"Return"}, e2e::log_line::playing_map));
    ASSERT_TRUE(e2e::wait_drawn(g));
    e2e::send_keys(g, {"F12"});
    EXPECT_FALSE(e2e::wait_log(g, "Screenshot saved", 1.5)) << e2e::read_log(g);
    EXPECT_TRUE(fs::is_empty(g.dir + "/screens"));
    // Out through the pause menu's "exit game", then the title menu.
    ASSERT_TRUE(e2e::pause_play(g));
    ASSERT_TRUE(e2e::menu_keys(g, {"Down", "Down", "Return"}, e2e::log_line::exit_selected));
    EXPECT_TRUE(e2e::leave_with_escape(g));
}

TEST(Desktop, F12SavesAScreenshotInMenusOnPagesAndInPlay) {
    e2e::game g;
    start_with_screens_folder(g, "[Video]\nvsync = 0\n[Comforts]\nlevel_card = 1\n");
    // The title menu: the picture is saved, and the menu never sees the key.
    e2e::send_keys(g, {"F12"});
    ASSERT_TRUE(e2e::wait_log(g, "Running title menu.\n" + shot_line(0))) << e2e::read_log(g);
    // The level card (F12 does not dismiss it), then play.
    ASSERT_TRUE(e2e::menu_keys(g, {"Return"}, e2e::log_line::level_card_shown));
    e2e::send_keys(g, {"F12"});
    ASSERT_TRUE(e2e::wait_log(g, e2e::log_line::level_card_shown + shot_line(1))) << e2e::read_log(g);
    ASSERT_TRUE(e2e::press_until(g, "space", [&] { return e2e::count_in_log(g, e2e::log_line::playing_map) > 0; }));
    e2e::send_keys(g, {"F12"});
    ASSERT_TRUE(e2e::wait_log(g, shot_line(2))) << e2e::read_log(g);
    // A gap left by a deleted picture is filled first.
    fs::remove(g.dir + "/screens/tundel_1.bmp");
    e2e::send_keys(g, {"F12"});
    ASSERT_TRUE(e2e::wait_log(g, shot_line(1), e2e::WAIT_SECONDS, 2)) << e2e::read_log(g);
    EXPECT_EQ(e2e::count_in_log(g, "Playing map paused or completed."), 0) << e2e::read_log(g);

    // Whole pictures of the 320 by 240 frame, and no temporary files.
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(g.dir + "/screens"))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names.size(), 3u);
    for (const std::string &name : names) {
        EXPECT_EQ(bmp_size(g.dir + "/screens/" + name), std::make_pair(320, 240)) << name;
        EXPECT_EQ(fs::file_size(g.dir + "/screens/" + name), 320u * 240 + 1024 + 54) << name;
    }
    EXPECT_EQ(e2e::read_log(g).find("ERROR"), std::string::npos) << e2e::read_log(g);
    ASSERT_TRUE(e2e::pause_play(g));
    ASSERT_TRUE(e2e::menu_keys(g, {"Down", "Down", "Return"}, e2e::log_line::title_menu, 2));   // exit game
    EXPECT_TRUE(e2e::leave_with_escape(g));
}

TEST(Desktop, TheEditorKeepsItsOwnLogWindowClassAndTheGamesVersion) {
    EXPECT_EQ(output_of(TUNDEL_EDIT_BINARY " --version"), output_of(TUNDEL_BINARY " --version"));
    EXPECT_EQ(output_of(TUNDEL_EDIT_BINARY " --version"), "Tundel 0.81\n");

    e2e::game g;
    ASSERT_TRUE(e2e::copy_game_data(g));
    e2e::write_file(g, "log.txt", "the game's last run\n");
    g.binary = TUNDEL_EDIT_BINARY;
    g.args = {"new.txt"};
    g.log_file = g.dir + "/tundel-edit.log";
    ASSERT_TRUE(e2e::start(g));
    ASSERT_TRUE(e2e::wait_log(g, "Editor ready.\n")) << e2e::read_file(g, "log.txt");
    ASSERT_TRUE(e2e::wait_window(g));
    std::string props = top_level_properties("tundel-edit");
    EXPECT_NE(props.find("WM_CLASS(STRING) = \"tundel-edit\", \"tundel-edit\""), std::string::npos)
        << props;
    // F12 takes no picture of the editor's window.
    e2e::send_keys(g, {"F12"});
    e2e::let_run(g, 300);   // a moment in which no picture may be taken
    e2e::send_keys(g, {"Escape"});
    ASSERT_TRUE(e2e::wait_exit(g));
    EXPECT_EQ(e2e::read_log(g).find("Screenshot "), std::string::npos) << e2e::read_log(g);
    EXPECT_EQ(g.exit_code, 0);
    EXPECT_EQ(e2e::read_file(g, "log.txt"), "the game's last run\n");
    EXPECT_NE(e2e::read_log(g).find("\nClosing log.\n"), std::string::npos);
}
