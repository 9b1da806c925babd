// A screen chosen on the command line (--windowed, --fullscreen) holds for
// the run: saving another options page keeps it out of tundel.cfg, saving
// the video page makes the player's mode the one that counts.
#include <allegro.h>
#include <gtest/gtest.h>

#include <string>

#include "base/config.h"
#include "base/manager.h"
#include "foundation_scratch.h"
#include "video/screen_choice.h"
#include "video/video.h"

TEST(ScreenChoice, OnlyTheVideoPageWritesTheChosenScreenToTheFile) {
    const struct {
        const char *what;
        int8_t choice;
        bool video_page;
        const char *file_after;   // the fullscreen line after the save
        int on_screen;            // manager.fullscreen after the save
    } cases[] = {
        {"no choice, gameplay page", CMD_SCREEN_AS_SET, false, "fullscreen = 0", 0},
        {"--fullscreen, gameplay page", CMD_SCREEN_FULLSCREEN, false, "fullscreen = 0", 1},
        {"--fullscreen, video page", CMD_SCREEN_FULLSCREEN, true, "fullscreen = 1", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        scratch_dir dir;
        captured_log log;
        write_text("tundel.cfg", "[Video]\nfullscreen = 0\n[Gameplay]\nbalk = 1\n");
        load_config("tundel.cfg", &manager);
        choose_screen_for_run(c.choice);
        apply_screen_choice(&manager);
        // The mode set at start-up is the one on the screen.
        manager.cur_width = manager.screen_width;
        manager.cur_height = manager.screen_height;

        manager.balk = 0;   // the change being saved
        ASSERT_EQ(apply_saved_settings("tundel.cfg", &manager, c.video_page), APPLY_DONE);
        std::string file = read_text("tundel.cfg");
        EXPECT_NE(file.find(c.file_after), std::string::npos) << file;
        EXPECT_NE(file.find("balk = 0"), std::string::npos) << file;
        EXPECT_EQ(manager.fullscreen, c.on_screen);

        // After the video page the choice is over: a later save keeps the
        // mode on the screen.
        if (c.video_page) {
            ASSERT_EQ(apply_saved_settings("tundel.cfg", &manager, false), APPLY_DONE);
            EXPECT_NE(read_text("tundel.cfg").find("fullscreen = 1"), std::string::npos);
        }
        choose_screen_for_run(CMD_SCREEN_AS_SET);
    }
}
