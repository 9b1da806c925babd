// The progress file: what it holds, how a damaged one reads, and that a
// further level reached replaces it whole.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include <string>

#include "base/progress.h"
#include "foundation_scratch.h"

TEST(Progress, TextRoundTripsAndDamageIsRefused) {
    char text[64];
    progress_text(7, text);
    EXPECT_STREQ(text, "Tundel progress\nfurthest_level = 7\n");
    uint16_t level = 99;
    EXPECT_TRUE(parse_progress(text, 16, &level));
    EXPECT_EQ(level, 7);
    // A hand-edited number with a leading zero is still that level.
    EXPECT_TRUE(parse_progress("Tundel progress\nfurthest_level = 07\n", 16, &level));
    EXPECT_EQ(level, 7);

    const char *damaged[] = {
        "",
        "Tundel progress\n",
        "Tundel progress\nfurthest_level = \n",
        "Tundel progress\nfurthest_level = 17\n",             // past the last level
        "Tundel progress\nfurthest_level = 99999999999999\n", // no wrap-around
        "Tundel progress\nfurthest_level = 3",                // cut short
        "Tundel progress\nfurthest_level = 3\ntrailing\n",
        "Tundel progress\nfurthest_level = -3\n",
        "tundel progress\nfurthest_level = 3\n",
        "Tundel progress\nfurthest_level = 3x\n",
    };
    for (const char *d : damaged) {
        SCOPED_TRACE(d);
        EXPECT_FALSE(parse_progress(d, 16, &level));
    }
}

TEST(Progress, LoadingReachingAndDamagedFiles) {
    scratch_dir dir;
    captured_log log;

    load_progress("progress.txt", 16);   // none yet
    EXPECT_EQ(furthest_level(), 0);
    EXPECT_NE(log.text().find("No progress file.  No level reached yet.\n"), std::string::npos);

    reach_level(3);
    EXPECT_EQ(furthest_level(), 3);
    EXPECT_EQ(read_text("progress.txt"), "Tundel progress\nfurthest_level = 3\n");
    reach_level(2);   // not further: nothing changes
    reach_level(17);  // past the last level: never reached
    EXPECT_EQ(furthest_level(), 3);
    EXPECT_EQ(read_text("progress.txt"), "Tundel progress\nfurthest_level = 3\n");
    EXPECT_NE(log.text().find("Level 4 reached.  Progress saved.\n"), std::string::npos);

    load_progress("progress.txt", 16);   // a later start reads it back
    EXPECT_EQ(furthest_level(), 3);
    EXPECT_NE(log.text().find("Furthest level reached = 4.\n"), std::string::npos);

    // Damaged files read as nothing reached, with an error line.
    const std::string damaged[] = {"Tundel progress\nfurthest_level = 40\n", "garbage",
                                   std::string(100000, 'x')};
    for (const std::string &d : damaged) {
        write_text("progress.txt", d);
        load_progress("progress.txt", 16);
        EXPECT_EQ(furthest_level(), 0);
    }
    mkdir("folder.txt", 0700);   // not a file at all
    load_progress("folder.txt", 16);
    EXPECT_EQ(furthest_level(), 0);
    size_t at = 0;
    int errors = 0;
    while ((at = log.text().find("ERROR:  Progress file", at)) != std::string::npos) ++errors, ++at;
    EXPECT_EQ(errors, 4);

    // A file that cannot be replaced keeps the level in memory and says so.
    load_progress("no/such/folder/progress.txt", 16);
    reach_level(5);
    EXPECT_EQ(furthest_level(), 5);
    EXPECT_NE(log.text().find("ERROR:  Could not write progress file"), std::string::npos);
}

TEST(Progress, TheChosenStartLevelIsTakenOnce) {
    choose_start_level(4);
    EXPECT_EQ(take_start_level(), 4);
    EXPECT_EQ(take_start_level(), 0);
}

// Two copies of the game with the same progress file: the one that read it
// at level 1 and then reaches level 3 does not undo the other's level 6,
// and a FIFO in the file's place neither blocks the start nor is replaced.
TEST(Progress, CopiesMergeAndTheFurtherLevelWins) {
    scratch_dir dir;
    captured_log log;
    write_text("progress.txt", "Tundel progress\nfurthest_level = 1\n");
    load_progress("progress.txt", 16);
    pid_t other = fork();
    if (other == 0) {
        load_progress("progress.txt", 16);
        reach_level(6);
        _exit(furthest_level() == 6 ? 0 : 1);
    }
    int status = -1;
    waitpid(other, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    reach_level(3);
    EXPECT_EQ(read_text("progress.txt"), "Tundel progress\nfurthest_level = 6\n");
    EXPECT_EQ(furthest_level(), 6);
    reach_level(7);
    EXPECT_EQ(read_text("progress.txt"), "Tundel progress\nfurthest_level = 7\n");

    ASSERT_EQ(mkfifo("fifo.txt", 0600), 0);
    auto start = std::chrono::steady_clock::now();
    load_progress("fifo.txt", 16);
    EXPECT_EQ(furthest_level(), 0);
    reach_level(2);
    // Refused, not waited on: a FIFO opened for reading would wait for ever
    // (the bound is loose, for a busy machine).
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_TRUE(progress_save_failed());
    struct stat st;
    ASSERT_EQ(lstat("fifo.txt", &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}
