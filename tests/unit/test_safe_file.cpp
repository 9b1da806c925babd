// Whole-file replacement and bounded reads of the small files the game keeps.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "base/safe_file.h"

namespace {

struct SafeFile : ::testing::Test {
    std::string dir;
    void SetUp() override {
        char tmpl[] = "/tmp/tundel_safe_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { ASSERT_EQ(system(("rm -rf " + dir).c_str()), 0); }
    int entries() const {   // files in the folder, to see no temporary is left
        int n = 0;
        DIR *d = opendir(dir.c_str());
        while (dirent *e = readdir(d)) n += e->d_name[0] != '.';
        closedir(d);
        return n;
    }
};

TEST_F(SafeFile, ReplacesTheWholeFile) {
    std::string path = dir + "/tundel.cfg";
    std::ofstream(path) << "old contents that are longer than the new ones\n";
    ASSERT_EQ(write_file_atomically(path.c_str(), "new\n", 4), 0);
    std::string got;
    ASSERT_TRUE(read_small_file(path.c_str(), 100, &got));
    EXPECT_EQ(got, "new\n");
    EXPECT_EQ(entries(), 1);
}

TEST_F(SafeFile, AFailedWriteLeavesNothingBehind) {
    // A folder in the file's place: the rename fails, the folder stays.
    std::string folder = dir + "/tundel.cfg";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    EXPECT_EQ(write_file_atomically(folder.c_str(), "x", 1), 1);
    struct stat st;
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(entries(), 1);
    // A folder that does not exist: nothing can be created.
    std::string lost = dir + "/missing/tundel.cfg";
    EXPECT_EQ(write_file_atomically(lost.c_str(), "x", 1), 1);
    EXPECT_EQ(entries(), 1);
}

TEST_F(SafeFile, ReadsOnlySmallRegularFiles) {
    std::string path = dir + "/scores.txt";
    std::ofstream(path) << "0123456789";
    std::string got = "stale";
    EXPECT_TRUE(read_small_file(path.c_str(), 10, &got));
    EXPECT_EQ(got, "0123456789");
    EXPECT_FALSE(read_small_file(path.c_str(), 9, &got));
    EXPECT_EQ(got, "");
    EXPECT_FALSE(read_small_file(dir.c_str(), 100, &got));
    EXPECT_FALSE(read_small_file((dir + "/none").c_str(), 100, &got));
}

}  // namespace
