// Whole-file replacement and bounded reads of the small files the game keeps.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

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

// Runs `body` in a child process that may write at most `limit` bytes to
// any one file (as on a nearly full disk); its exit status.
template <typename F>
int in_child_with_file_limit(rlim_t limit, F body) {
    pid_t pid = fork();
    if (pid == 0) {
        signal(SIGXFSZ, SIG_IGN);   // a write past the limit fails with EFBIG
        struct rlimit r = {limit, limit};
        setrlimit(RLIMIT_FSIZE, &r);
        _exit(body());
    }
    int status = -1;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

std::string whole(const std::string &path) {
    std::string got;
    return read_small_file(path.c_str(), 1 << 20, &got) ? got : "(unreadable)";
}

}  // namespace

// A write the disk cannot take fails, leaves the old file byte for byte,
// and leaves no temporary file behind.
TEST_F(SafeFile, AWriteTheDiskRefusesLeavesTheOldFile) {
    std::string path = dir + "/progress.txt";
    std::ofstream(path) << "old\n";
    std::string big(64 * 1024, 'x');
    int failed = in_child_with_file_limit(1024, [&] {
        return write_file_atomically(path.c_str(), big.data(), big.size()) == 1 && errno == EFBIG ? 0 : 1;
    });
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(whole(path), "old\n");
    EXPECT_EQ(entries(), 1);
}

// FIFOs, folders and devices named like our files are neither read (which
// would block for ever on a FIFO) nor replaced.
TEST_F(SafeFile, OnlyRegularFilesAreReadOrReplaced) {
    std::string fifo = dir + "/scores.txt";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    auto start = std::chrono::steady_clock::now();
    std::string got;
    EXPECT_FALSE(read_small_file(fifo.c_str(), 100, &got));
    EXPECT_EQ(errno, EINVAL);
    EXPECT_STREQ(file_error_text(EINVAL), "not a regular file");
    EXPECT_EQ(open_regular_file(fifo.c_str()), -1);
    EXPECT_FALSE(is_regular_file(fifo.c_str()));
    EXPECT_FALSE(is_regular_file((fifo + "#3").c_str()));   // an object of a FIFO
    EXPECT_FALSE(is_regular_file("/dev/null"));
    EXPECT_EQ(write_file_atomically(fifo.c_str(), "x", 1), 1);
    std::string temp;
    EXPECT_FALSE(begin_replacement(fifo.c_str(), &temp));
    // Refused, not waited on: a FIFO opened for reading would wait for ever
    // (the bound is loose, for a busy machine).
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    struct stat st;
    ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(entries(), 1);

    std::string file = dir + "/maps.dat";
    std::ofstream(file) << "x";
    EXPECT_TRUE(is_regular_file(file.c_str()));
    EXPECT_TRUE(is_regular_file((file + "#3").c_str()));
}

// A settings file kept elsewhere behind a link stays linked: the file it
// points to is replaced.
TEST_F(SafeFile, ALinkedFileIsReplacedWhereItLies) {
    std::string real = dir + "/real.cfg", link = dir + "/tundel.cfg";
    std::ofstream(real) << "old";
    ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
    ASSERT_EQ(write_file_atomically(link.c_str(), "new", 3), 0);
    struct stat st;
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(whole(real), "new");
    EXPECT_EQ(entries(), 2);
}

// Temporary files of copies that are gone are removed at the next start;
// those of a running copy, and files of other naming, are left alone.
TEST_F(SafeFile, StrayTemporaryFilesOfDeadCopiesAreRemoved) {
    pid_t gone = fork();
    if (gone == 0) _exit(0);
    waitpid(gone, nullptr, 0);
    const std::string dead = dir + "/tundel.cfg.tmp-" + std::to_string(gone);
    const std::string live = dir + "/scores.txt.tmp-" + std::to_string(getpid());
    const std::string others[] = {dir + "/notes.tmp-abc", dir + "/tmp-12", dir + "/x.tmp-0"};
    std::ofstream(dead) << "half";
    std::ofstream(live) << "being written";
    for (const std::string &o : others) std::ofstream(o) << "mine";
    EXPECT_EQ(remove_stray_temp_files({dir, dir + "/missing"}), 1);
    EXPECT_NE(access(dead.c_str(), F_OK), 0);
    EXPECT_EQ(access(live.c_str(), F_OK), 0);
    for (const std::string &o : others) EXPECT_EQ(access(o.c_str(), F_OK), 0) << o;
}
