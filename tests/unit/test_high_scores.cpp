// The high-score table: where runs go, and reading back a scores file that
// the game wrote, that was cut short, or that was edited by hand; the name
// typed at the end of a run.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/high_score_entry.h"
#include "base/game_paths.h"
#include "base/high_scores.h"
#include "input/window.h"

namespace {

high_score run(uint32_t score, const char *name, uint16_t level = 3) {
    high_score e{};
    e.score = score;
    e.level = level;
    std::snprintf(e.date, sizeof e.date, "2026-12-16");
    std::snprintf(e.name, sizeof e.name, "%s", name);
    return e;
}

// The table as "name score" words, best first.
std::string listing(const high_score_table &t) {
    std::string out;
    for (int i = 0; i < t.count; i++)
        out += (i ? " " : "") + std::string(t.entries[i].name) + ":" + std::to_string(t.entries[i].score);
    return out;
}

struct ScoresFile : ::testing::Test {
    std::string dir, path;
    void SetUp() override {
        char tmpl[] = "/tmp/tundel_scores_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        path = dir + "/scores.txt";
    }
    void TearDown() override { ASSERT_EQ(std::system(("rm -rf " + dir).c_str()), 0); }
    void write(const std::string &text) { std::ofstream(path, std::ios::binary) << text; }
    std::string read() {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

}  // namespace

// Runs enter in the order they were played; the table keeps the best ten,
// a tie goes below the run that was there first, a run no better than a
// full table's tenth stays out, and a run without points never enters.
TEST(HighScores, PlacesRunsBestFirstEarlierRunAboveATie) {
    high_score_table t{};
    const struct {
        uint32_t score;
        const char *name;
        int place;
    } runs[] = {
        {500, "a", 0},  {900, "b", 0},  {500, "c", 2},  {700, "d", 1}, {100, "e", 4},
        {100, "f", 5},  {300, "g", 4},  {200, "h", 5},  {50, "i", 8},  {60, "j", 8},
        {50, "k", -1},  // the table is full and the tenth has 50: a tie stays out
        {0, "l", -1},   // no points, no entry
        {55, "m", 9},   // pushes the old tenth (i, 50) out
        {900, "n", 1},  // ties the best: below it
    };
    for (const auto &r : runs) {
        SCOPED_TRACE(r.name);
        high_score e = run(r.score, r.name);
        EXPECT_EQ(high_score_place(&t, r.score), r.place);
        EXPECT_EQ(insert_high_score(&t, &e), r.place);
    }
    EXPECT_EQ(listing(t), "b:900 n:900 d:700 a:500 c:500 g:300 h:200 e:100 f:100 j:60");
}

TEST_F(ScoresFile, SavedTableReadsBackTheSame) {
    high_score_table t{};
    for (auto e : {run(12500, "Ada Lovelace", 7), run(900, "anonymous", HIGH_SCORE_LEVEL_WON),
                   run(4294967295u, "x", 17), run(900, "  spaced  ", 1)})
        insert_high_score(&t, &e);
    ASSERT_EQ(save_high_scores(path.c_str(), &t), 0);
    high_score_table back{};
    load_high_scores(path.c_str(), &back);
    ASSERT_EQ(back.count, t.count);
    for (int i = 0; i < t.count; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back.entries[i].score, t.entries[i].score);
        EXPECT_EQ(back.entries[i].level, t.entries[i].level);
        EXPECT_STREQ(back.entries[i].date, t.entries[i].date);
    }
    EXPECT_EQ(listing(back), "x:4294967295 Ada Lovelace:12500 anonymous:900 spaced:900");
}

// Every line is judged on its own: a bad one costs only itself, and the
// sound ones around it keep their order.
TEST_F(ScoresFile, DamagedFilesAreReadAsFarAsTheyAreSound) {
    std::string many;
    for (int i = 1; i <= 40; i++)   // forty runs, worst first
        many += std::to_string(i * 10) + " 2 2026-01-02 r" + std::to_string(i) + "\n";
    const struct {
        const char *what;
        std::string text;
        std::string table;
    } cases[] = {
        {"no file at all", "", ""},
        {"cut in the middle of a line", "900 5 2026-12-16 Ann\n800 4 2026-12-1", "Ann:900"},
        {"cut in the middle of a name", "900 5 2026-12-16 Ann\n800 4 2026-12-16 Bo", "Ann:900 Bo:800"},
        {"cut before the name", "900 5 2026-12-16 Ann\n800 4 2026-12-16 ", "Ann:900"},
        {"garbage lines between sound ones",
         "# a comment\n700 2 2026-12-16 Cy\n\nnot a score at all\n\x01\x02\xff\xfe\n"
         "-5 1 2026-01-01 minus\n12x 1 2026-01-01 letters\n99999999999 1 2026-01-01 toolong\n"
         "4294967296 1 2026-01-01 overflow\n0 1 2026-01-01 zero\n10 0 2026-01-01 level0\n"
         "10 19 2026-01-01 level19\n10 1 2026-13-01 month13\n10 1 2026-00-10 month0\n"
         "10 1 2026-01-32 day32\n10 1 26-01-01 shortyear\n10 1 2026/01/01 slashes\n"
         "10 1 2026-01-01\n600 3 2026-12-16 Di\n",
         "Cy:700 Di:600"},
        {"a NUL byte and odd characters in a name", std::string("500 1 2026-01-01 A\0b\tc\xe9\n", 25),
         "A?b?c?:500"},
        {"Windows line ends", "300 1 2026-01-01 Eve\r\n200 1 2026-01-01 Fay\r\n", "Eve:300 Fay:200"},
        {"an overlong name is cut to twelve", "400 1 2026-01-01 " + std::string(5000, 'n') + "\n50 1 2026-01-01 Gil\n",
         "nnnnnnnnnnnn:400 Gil:50"},
        {"lines out of order", "100 1 2026-01-01 lo\n300 1 2026-01-01 hi\n200 1 2026-01-01 mid\n",
         "hi:300 mid:200 lo:100"},
        {"too many lines: the best ten", many,
         "r40:400 r39:390 r38:380 r37:370 r36:360 r35:350 r34:340 r33:330 r32:320 r31:310"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.text.empty())
            std::remove(path.c_str());
        else
            write(c.text);
        high_score_table t{};
        t.count = 3;   // whatever was in it before is not kept
        load_high_scores(path.c_str(), &t);
        EXPECT_EQ(listing(t), c.table);
    }
}

// The new table goes to a temporary file first; when that cannot be made,
// the old file stays exactly as it was and still reads back.
TEST_F(ScoresFile, FailedSaveLeavesTheOldFile) {
    const std::string old = "800 4 2026-12-01 Old\n";
    write(old);
    std::string blocker = path + ".tmp-" + std::to_string(getpid());
    ASSERT_EQ(mkdir(blocker.c_str(), 0700), 0);   // the temporary name is taken

    high_score_table t{};
    high_score e = run(5000, "New");
    insert_high_score(&t, &e);
    EXPECT_NE(save_high_scores(path.c_str(), &t), 0);
    EXPECT_EQ(read(), old);
    high_score_table back{};
    load_high_scores(path.c_str(), &back);
    EXPECT_EQ(listing(back), "Old:800");
}

// The name typed at the end of a run: up to twelve printable characters,
// Backspace, Enter keeps it, Escape or nothing typed gives "anonymous".
TEST(HighScoreName, KeysBuildTheName) {
    constexpr int ENTER = 67 << 8, ESC = 59 << 8, BACKSPACE = 63 << 8, ENTER_PAD = 91 << 8;
    auto ch = [](char c) { return (1 << 8) | static_cast<unsigned char>(c); };
    const struct {
        const char *what;
        std::vector<int> keys;
        name_entry_state end;
        const char *name;
    } cases[] = {
        {"typed and kept", {ch('A'), ch('d'), ch('a'), ENTER}, NAME_KEPT, "Ada"},
        {"the keypad Enter keeps it too", {ch('B'), ENTER_PAD}, NAME_KEPT, "B"},
        {"Backspace takes the last one off", {ch('A'), ch('x'), BACKSPACE, ch('l'), ENTER}, NAME_KEPT, "Al"},
        {"Backspace on nothing", {BACKSPACE, ch('Z'), ENTER}, NAME_KEPT, "Z"},
        {"at most twelve", {ch('a'), ch('b'), ch('c'), ch('d'), ch('e'), ch('f'), ch('g'), ch('h'), ch('i'),
                            ch('j'), ch('k'), ch('l'), ch('m'), ch('n'), ENTER},
         NAME_KEPT, "abcdefghijkl"},
        {"keys without a character are ignored", {ch('Q'), 84 << 8, 105 << 8, 1 << 8, ENTER}, NAME_KEPT, "Q"},
        {"Escape signs it anonymous", {ch('A'), ch('b'), ESC}, NAME_ANONYMOUS, "anonymous"},
        {"Enter on nothing", {ENTER}, NAME_ANONYMOUS, "anonymous"},
        {"Enter on spaces only", {ch(' '), ch(' '), ENTER}, NAME_ANONYMOUS, "anonymous"},
        {"spaces around are trimmed", {ch(' '), ch('J'), ch(' '), ch('o'), ch(' '), ENTER}, NAME_KEPT, "J o"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        char name[HIGH_SCORE_NAME_MAX + 1] = "";
        name_entry_state state = NAME_TYPING;
        for (int k : c.keys) {
            ASSERT_EQ(state, NAME_TYPING);
            state = name_entry_key(name, k);
        }
        EXPECT_EQ(state, c.end);
        EXPECT_STREQ(name, c.name);
    }
}

// Copies of the game ending runs at the same time: each enters its run into
// the file as it stands, under the folder lock, so none is lost.
TEST_F(ScoresFile, RunsOfCopiesAtTheSameTimeAreAllKept) {
    write("100 1 2026-12-01 First\n");
    constexpr int COPIES = 6;
    std::vector<pid_t> copies;
    for (int i = 0; i < COPIES; i++) {
        pid_t pid = fork();
        if (pid == 0) {
            high_score_table t{};
            bool kept = false;
            high_score e = run(1000 + static_cast<uint32_t>(i), ("Copy" + std::to_string(i)).c_str());
            int place = add_high_score(path.c_str(), &e, &t, &kept);
            _exit(place >= 0 && kept ? 0 : 1);
        }
        copies.push_back(pid);
    }
    for (pid_t pid : copies) {
        int status = -1;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    high_score_table back{};
    load_high_scores(path.c_str(), &back);
    EXPECT_EQ(listing(back), "Copy5:1005 Copy4:1004 Copy3:1003 Copy2:1002 Copy1:1001 Copy0:1000 First:100");
}

// A run whose save fails is still shown in the table, and the caller is
// told it was not kept; a FIFO in the file's place is read as no table and
// never waited on.
TEST_F(ScoresFile, AFailedMergeSaysTheRunWasNotKept) {
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    high_score_table t{};
    bool kept = true;
    high_score e = run(700, "Lost");
    EXPECT_EQ(add_high_score(path.c_str(), &e, &t, &kept), 0);
    EXPECT_FALSE(kept);
    EXPECT_EQ(listing(t), "Lost:700");
    struct stat st;
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

namespace {
int stopped_by = 0;
void note_stop(int signal) { stopped_by = signal; }
}  // namespace

// A termination signal after a run ended, before the player named it: the
// run is saved, signed "anonymous", before the game stops; once it has
// been entered the usual way, a signal saves nothing more.
TEST_F(ScoresFile, ASignalBeforeTheNameKeepsTheFinishedRun) {
    char old_cwd[4096];
    ASSERT_NE(getcwd(old_cwd, sizeof old_cwd), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    reset_game_folders();
    write("900 2 2026-12-01 Earlier\n");
    catch_quit_signals(note_stop);
    hold_finished_run(4200, 5);
    ASSERT_EQ(raise(SIGTERM), 0);
    act_on_quit_signal();
    EXPECT_EQ(stopped_by, SIGTERM);
    high_score_table back{};
    load_high_scores(path.c_str(), &back);
    EXPECT_EQ(listing(back), "anonymous:4200 Earlier:900");
    EXPECT_EQ(back.entries[0].level, 5);

    // Saved once: the same signal's handler runs again without a second entry.
    act_on_quit_signal();
    load_high_scores(path.c_str(), &back);
    EXPECT_EQ(back.count, 2);
    signal(SIGTERM, SIG_DFL);
    ASSERT_EQ(chdir(old_cwd), 0);
}
