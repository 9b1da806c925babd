// A maps.dat that passes the loading checks but holds no playable level:
// "play" says why in a box over the screen, then the run ends on the
// game-over page, and the title menu follows.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "harness.h"

TEST(Reliability, ALevelThatCannotBePlayedIsShownAndTheRunEndsOnTheGameOverPage) {
    e2e::game g;
    ASSERT_TRUE(e2e::copy_game_data(g, false, true));
    e2e::write_stand_in_datafile(g, "maps.dat", 17, -1);   // seventeen objects, none a map
    e2e::write_file(g, "tundel.cfg", "[Video]\nvsync = 0\n");
    ASSERT_TRUE(e2e::start(g));
    ASSERT_TRUE(e2e::wait_log(g, e2e::log_line::title_menu));
    ASSERT_TRUE(e2e::menu_keys(g, {"Return"}, "Level 1 could not be played: not a valid map file.  Told the player.\n"));
    ASSERT_TRUE(e2e::wait_screen_steady(g));
    e2e::screenshot(g, "level-failure");
    e2e::pixels told = e2e::screen_pixels();
    ASSERT_TRUE(e2e::press_until(g, "Return", [&] { return e2e::screen_pixels() != told; }));   // the box
    ASSERT_TRUE(e2e::wait_screen_steady(g));
    e2e::screenshot(g, "game-over");
    ASSERT_TRUE(e2e::press_until(g, "Return", [&] { return e2e::count_in_log(g, e2e::log_line::title_menu) >= 2; }));   // the game-over page
    ASSERT_TRUE(e2e::leave_with_escape(g));
}

// FIFOs named like the game's files block nothing: the game starts, reads
// them as damaged, and leaves them where they are.
TEST(Reliability, FifosNamedLikeTheGamesFilesBlockNothing) {
    e2e::game g;
    ASSERT_TRUE(e2e::copy_game_data(g));
    for (const char *name : {"progress.txt", "tundel.cfg", "scores.txt"})
        ASSERT_EQ(mkfifo((g.dir + "/" + name).c_str(), 0600), 0) << name;
    ASSERT_TRUE(e2e::start(g));
    ASSERT_TRUE(e2e::wait_window(g));
    ASSERT_TRUE(e2e::wait_log(g, "\nRunning title menu.\n"));
    EXPECT_TRUE(e2e::wait_log(g, "Progress file \"progress.txt\" is damaged."));
    ASSERT_TRUE(e2e::leave_with_escape(g));
    EXPECT_EQ(g.exit_code, 0);
    struct stat st;
    for (const char *name : {"progress.txt", "tundel.cfg", "scores.txt"}) {
        ASSERT_EQ(lstat((g.dir + "/" + name).c_str(), &st), 0) << name;
        EXPECT_TRUE(S_ISFIFO(st.st_mode)) << name;
    }
}
