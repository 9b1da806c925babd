// The log: error prefix, flushing, no-log behaviour, truncation.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "base/log.h"
#include "foundation_scratch.h"

TEST(Log, MessagesAreWrittenAsFormattedAndFlushedAtOnce) {
    scratch_dir dir;
    FILE *log = open_log("log.txt");
    ASSERT_NE(log, nullptr);
    write_to_log(log, 0, "Installing timer.\n");
    write_to_log(log, 1, "Unable to install timer.\n");
    write_to_log(log, 0, "Screen width = %u.\n", 640u);
    write_to_log(log, 7, "Could not load graphics data, \"%s\".\n", "sprites7.dat");
    // Read through another handle while the log is still open: nothing may
    // be sitting in a buffer.
    EXPECT_EQ(read_text("log.txt"),
              "Installing timer.\n"
              "\nERROR:  Unable to install timer.\n"
              "Screen width = 640.\n"
              "\nERROR:  Could not load graphics data, \"sprites7.dat\".\n");
    close_log(log);
}

TEST(Log, NoLogDropsEveryMessage) {
    write_to_log(nullptr, 0, "plain %d\n", 1);
    write_to_log(nullptr, 1, "error %s\n", "text");
    close_log(nullptr);
}

TEST(Log, OpeningTruncatesAnOldLogAndFailsWhereNoFileCanBeMade) {
    scratch_dir dir;
    write_text("log.txt", "a much longer log of an earlier run\n");
    FILE *log = open_log("log.txt");
    ASSERT_NE(log, nullptr);
    write_to_log(log, 0, "new\n");
    close_log(log);
    EXPECT_EQ(read_text("log.txt"), "new\n");

    // A folder in the way cannot be opened as a file, whoever we run as.
    ASSERT_EQ(mkdir("taken", 0755), 0);
    EXPECT_EQ(open_log("taken"), nullptr);
    EXPECT_EQ(open_log("missing_folder/log.txt"), nullptr);
}

// The first error since the last clear is kept, with or without a log, so
// that a failed start-up can name its cause.
TEST(Log, TheFirstErrorIsKeptAsTheCause) {
    clear_first_error();
    EXPECT_EQ(first_error(), "");
    write_to_log(nullptr, 0, "Installing timer.\n");
    EXPECT_EQ(first_error(), "");
    write_to_log(nullptr, 1, "Could not load graphics data, \"%s\".\n", "sprites7.dat");
    write_to_log(nullptr, 1, "Could not initialize video.\n");
    EXPECT_EQ(first_error(), "Could not load graphics data, \"sprites7.dat\".\n");
    clear_first_error();
    EXPECT_EQ(first_error(), "");
}

// A second copy of the game running beside the first writes its own log
// and leaves the first one's whole; once the first has ended, the next
// start writes log.txt afresh again. A FIFO named like the log is no log.
TEST(Log, ASecondCopyKeepsTheFirstOnesLog) {
    scratch_dir dir;
    FILE *first = open_log("log.txt");
    ASSERT_NE(first, nullptr);
    write_to_log(first, 0, "first copy\n");
    FILE *second = open_log("log.txt");
    ASSERT_NE(second, nullptr);
    write_to_log(second, 0, "second copy\n");
    EXPECT_EQ(read_text("log.txt"), "first copy\n");
    EXPECT_EQ(read_text("log-2.txt"), "second copy\n");
    close_log(first);
    close_log(second);
    FILE *again = open_log("log.txt");
    write_to_log(again, 0, "later\n");
    close_log(again);
    EXPECT_EQ(read_text("log.txt"), "later\n");

    ASSERT_EQ(mkfifo("fifo.txt", 0600), 0);
    EXPECT_EQ(open_log("fifo.txt"), nullptr);
}
