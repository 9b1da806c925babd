// Settings: reading tundel.cfg with its defaults, logging them, and saving.
#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "base/config.h"
#include "base/manager.h"
#include "video/video.h"
#include "foundation_scratch.h"

namespace {

// "Section.key=value" for every entry of a configuration file, in file order.
std::vector<std::string> entries(const std::string &path) {
    std::istringstream in(read_text(path));
    std::vector<std::string> out;
    std::string line, section;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            section = line.substr(1, line.find(']') - 1);
            continue;
        }
        std::string key = line.substr(0, line.find('='));
        std::string value = line.substr(line.find('=') + 1);
        while (!key.empty() && key.back() == ' ') key.pop_back();
        while (!value.empty() && value.front() == ' ') value.erase(0, 1);
        out.push_back(section + "." + key + "=" + value);
    }
    return out;
}

const char *const DEFAULT_SETTING_LINES =
    "Vsync on.\n"
    "Draw always off.\n"
    "Show FPS off.\n"
    "Fullscreen off.\n"
    "Screen width = 640.\n"
    "Screen height = 480.\n"
    "Player balking on.\n"
    "Balk x = 6.\n"
    "Balk y = 6.\n"
    "BPS = 40.\n"
    "Keyboard up = 84.\n"
    "Keyboard down = 85.\n"
    "Keyboard left = 82.\n"
    "Keyboard right = 83.\n"
    "Keyboard breath = 107.\n"
    "Keyboard pillar = 105.\n"
    "Keyboard spin = 26.\n";

}  // namespace

TEST(Config, MissingFileGivesTheDefaultsAndLogsThemInOrder) {
    scratch_dir dir;
    captured_log log;
    manager.keymap.breath_latch = LATCH_HELD;
    manager.keymap.pillar_latch = LATCH_FIRED;
    load_config("tundel.cfg", &manager);

    EXPECT_EQ(log.text(), std::string("\nConfiguration file not found.  Using defaults.\n") +
                              DEFAULT_SETTING_LINES);
    EXPECT_EQ(manager.cur_fullscreen, 0);
    EXPECT_EQ(manager.cur_width, 640);
    EXPECT_EQ(manager.cur_height, 480);
    EXPECT_EQ(manager.ignore_time, 0);
    EXPECT_EQ(manager.invincibility, 0);
    EXPECT_EQ(manager.keymap.breath_latch, LATCH_IDLE);
    EXPECT_EQ(manager.keymap.pillar_latch, LATCH_IDLE);
    EXPECT_FALSE(exists("tundel.cfg"));   // only a save creates it
}

TEST(Config, ValuesAreCutToTheirFieldAndAZeroRateReadsAsForty) {
    scratch_dir dir;
    write_text("tundel.cfg",
               "[Video]\nvsync = 256\nshow_fps = 3\nfullscreen = 1\nscreen_width = 66336\n"
               "screen_height = 200\n"
               "[Gameplay]\nbalk = 0\nbalk_x = 70000\nfps = 0\n"
               "[Keyboard]\nup = 300\nspin = 1\n"
               "[Cheats]\nignore_time = 1\ninvincibility = 513\n");
    captured_log log;
    load_config("tundel.cfg", &manager);

    EXPECT_EQ(manager.vsync, 0);              // 256 keeps its low 8 bits
    EXPECT_EQ(manager.draw_always, 0);        // missing key: default
    EXPECT_EQ(manager.show_fps, 3);
    EXPECT_EQ(manager.fullscreen, 1);
    EXPECT_EQ(manager.screen_width, 800);     // 66336 - 65536
    EXPECT_EQ(manager.screen_height, 200);
    EXPECT_EQ(manager.cur_fullscreen, 1);
    EXPECT_EQ(manager.cur_width, 800);
    EXPECT_EQ(manager.cur_height, 200);
    EXPECT_EQ(manager.balk, 0);
    EXPECT_EQ(manager.balk_x, 70000 - 65536);
    EXPECT_EQ(manager.balk_y, 6);
    EXPECT_EQ(manager.fps, 40);
    EXPECT_EQ(manager.keymap.up, 300 - 256);
    EXPECT_EQ(manager.keymap.down, 85);
    EXPECT_EQ(manager.keymap.spin, 1);
    EXPECT_EQ(manager.ignore_time, 1);
    EXPECT_EQ(manager.invincibility, 1);

    // Balking is off, so its distances are not logged; cheats never are.
    EXPECT_EQ(log.text(),
              "Reading configuration file.\n"
              "Vsync off.\nDraw always off.\nShow FPS on.\nFullscreen on.\n"
              "Screen width = 800.\nScreen height = 200.\n"
              "Player balking off.\n"
              "BPS = 40.\n"
              "Keyboard up = 44.\nKeyboard down = 85.\nKeyboard left = 82.\n"
              "Keyboard right = 83.\nKeyboard breath = 107.\nKeyboard pillar = 105.\n"
              "Keyboard spin = 1.\n");
}

TEST(Config, SavingWritesSeventeenKeysAndKeepsHandWrittenCheats) {
    scratch_dir dir;
    write_text("tundel.cfg", "[Cheats]\nignore_time = 1\ninvincibility = 1\n");
    captured_log log;
    load_config("tundel.cfg", &manager);
    manager.vsync = 0;
    manager.balk_x = 9;
    manager.keymap.spin = 44;
    manager.ignore_time = 0;   // changed in memory only: the file keeps its own

    EXPECT_EQ(apply_configs("tundel.cfg", &manager), 0);

    // The mode did not change, so no graphics mode was asked for.
    EXPECT_EQ(log.text().find("Setting graphics mode"), std::string::npos);
    EXPECT_NE(log.text().find("\nUpdating configurations.\nWriting configurations to file.\n"),
              std::string::npos);
    std::vector<std::string> written = entries("tundel.cfg");
    std::vector<std::string> expected = {
        "Cheats.ignore_time=1",    "Cheats.invincibility=1",  "Video.vsync=0",
        "Video.draw_always=0",     "Video.show_fps=0",        "Video.fullscreen=0",
        "Video.screen_width=640",  "Video.screen_height=480", "Gameplay.balk=1",
        "Gameplay.balk_x=9",       "Gameplay.balk_y=6",       "Gameplay.fps=40",
        "Keyboard.up=84",          "Keyboard.down=85",        "Keyboard.left=82",
        "Keyboard.right=83",       "Keyboard.breath=107",     "Keyboard.pillar=105",
        "Keyboard.spin=44",
        // The comforts' own sections, beside the game's.
        "Comforts.level_card=1",   "Gamepad.breath=1",        "Gamepad.pillar=2",
        "Gamepad.spin=3",          "Gamepad.pause=8",
    };
    std::sort(written.begin(), written.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(written, expected);
}

TEST(Config, TheFirstSaveCreatesTheFile) {
    scratch_dir dir;
    captured_log log;
    load_config("tundel.cfg", &manager);
    ASSERT_EQ(apply_configs("tundel.cfg", &manager), 0);
    EXPECT_EQ(entries("tundel.cfg").size(), 17u + 5u);   // the game's keys and the comforts'

}

TEST(Config, SavingAModeThatCannotBeSetWritesThePreviousModeAndReportsIt) {
    // Without a display no mode at all can be set: the whole fallback
    // chain runs and fails, and the file still gets the previous mode.
    scratch_dir dir;
    captured_log log;
    load_config("tundel.cfg", &manager);
    manager.fullscreen = 1;
    manager.screen_width = 1024;
    manager.screen_height = 768;

    EXPECT_EQ(apply_configs("tundel.cfg", &manager), 1);

    EXPECT_EQ(manager.fullscreen, 0);
    EXPECT_EQ(manager.screen_width, 640);
    EXPECT_EQ(manager.screen_height, 480);
    std::vector<std::string> written = entries("tundel.cfg");
    EXPECT_NE(std::find(written.begin(), written.end(), "Video.fullscreen=0"), written.end());
    EXPECT_NE(std::find(written.begin(), written.end(), "Video.screen_width=640"), written.end());
    EXPECT_NE(log.text().find("Setting graphics mode to 1024 x 768 x 256 fullscreen.\n"),
              std::string::npos);
    EXPECT_NE(log.text().find("Writing configurations to file.\n"), std::string::npos);
}
