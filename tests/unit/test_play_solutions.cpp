// The recorded key scripts in data/levels/solutions, played by the playlevel tool on the
// built levels: each one must clear its level.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <string>

namespace {

// The repository root (the build passes it in).
std::string source_dir() { return TUNDEL_SOURCE_DIR; }

// Runs playlevel in the build folder, with `input` on its standard input;
// returns its exit status and output.
int playlevel(const std::string &args, std::string *out, const char *input = "") {
    std::string cmd = std::string("printf '") + input +
                      "' | ./playlevel --sprites run/sprites7.dat " + args + " 2>&1";
    FILE *p = popen(cmd.c_str(), "r");
    if (p == nullptr) return -1;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) *out += buf;
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(Solutions, Level0IsClearedByItsScript) {
    // The built datafile, and the level source the way a designer plays it.
    const std::string levels[] = {"run/maps.dat#0", source_dir() + "/data/levels/level_00.txt"};
    for (const std::string &level : levels) {
        std::string out;
        ASSERT_EQ(playlevel(level + " " + source_dir() + "/data/levels/solutions/level_00.keys", &out), 0)
            << out;
        EXPECT_EQ(out.rfind("result 2 ticks ", 0), 0u) << level << ": " << out;
        EXPECT_NE(out.find(" score 8000 lives 3 "), std::string::npos) << level << ": " << out;
    }
}

// The preview tool plays a recorded solution and saves what the player
// sees every so many ticks: the first picture is the plain preview, the
// last one the cleared level.
TEST(Solutions, ThePreviewToolFilmsARecordedSolution) {
    const std::string dir = ::testing::TempDir() + "preview_film";
    ASSERT_EQ(std::system(("rm -rf " + dir + " && mkdir -p " + dir).c_str()), 0);
    const std::string level = "run/maps.dat#0";
    const std::string keys = source_dir() + "/data/levels/solutions/level_00.keys";
    FILE *p = popen(("./preview --sprites run/sprites7.dat --script " + keys + " --every 100 " + level +
                     " " + dir + "/film.bmp 2>&1")
                        .c_str(),
                    "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    ASSERT_EQ(pclose(p), 0) << out;
    EXPECT_NE(out.find("result 2 ticks 443\n"), std::string::npos) << out;
    ASSERT_EQ(std::system(("./preview --sprites run/sprites7.dat " + level + " " + dir + "/still.bmp").c_str()), 0);

    auto read = [&](const std::string &name) {
        std::string text;
        FILE *f = std::fopen((dir + "/" + name).c_str(), "rb");
        if (f == nullptr) return text;
        int c;
        while ((c = std::fgetc(f)) != EOF) text += static_cast<char>(c);
        std::fclose(f);
        return text;
    };
    for (const char *frame : {"film_0000.bmp", "film_0100.bmp", "film_0200.bmp", "film_0300.bmp", "film_0400.bmp", "film_0443.bmp"})
        EXPECT_FALSE(read(frame).empty()) << frame;
    EXPECT_EQ(read("film_0000.bmp"), read("still.bmp"));
    EXPECT_NE(read("film_0443.bmp"), read("film_0000.bmp"));
    EXPECT_TRUE(read("film_0500.bmp").empty());
    EXPECT_EQ(std::system(("rm -rf " + dir).c_str()), 0);
}

TEST(Solutions, TheToolRefusesBadScriptsAndLevels) {
    const std::string script = source_dir() + "/data/levels/solutions/level_00.keys";
    struct { const char *name; std::string args; const char *says; } cases[] = {
        {"unknown key", "run/maps.dat#0 -", "-: line 2: unknown key \"jump\""},
        {"missing level", "run/maps.dat#99 " + script, "cannot read level run/maps.dat#99"},
        {"one argument", script, "usage: playlevel"},
    };
    for (auto &c : cases) {
        std::string out;
        EXPECT_EQ(playlevel(c.args, &out, "4 right\\n4 jump\\n"), 1) << c.name << ": " << out;
        EXPECT_NE(out.find(c.says), std::string::npos) << c.name << ": " << out;
    }
}

// The level tools treat the user's files as the game treats its own: a
// damaged settings FILE given to playlevel is read, not moved aside; a
// level source over 1 MB, or a FIFO in its place, is refused at once with
// a message by levelc and playlevel alike.
TEST(Solutions, TheToolsLeaveTheUsersFilesAloneAndRefuseWhatTheGameRefuses) {
    const std::string dir = ::testing::TempDir() + "tool_files";
    std::system(("rm -rf " + dir + " && mkdir -p " + dir).c_str());
    const std::string cfg = dir + "/mine.cfg", keys = source_dir() + "/data/levels/solutions/level_00.keys";
    FILE *f = std::fopen(cfg.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("[Video]\n\x01\x02 not plain text\n", f);
    std::fclose(f);
    std::string out;
    EXPECT_EQ(playlevel("--config " + cfg + " run/maps.dat#0 " + keys, &out), 0) << out;
    EXPECT_EQ(access(cfg.c_str(), F_OK), 0);
    EXPECT_NE(access((cfg + ".bad").c_str(), F_OK), 0);

    const std::string big = dir + "/big.txt", fifo = dir + "/fifo.txt";
    std::string padding(1100 * 1024, '#');
    f = std::fopen(big.c_str(), "wb");
    std::fwrite(padding.data(), 1, padding.size(), f);
    std::fclose(f);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string &level : {big, fifo}) {
        out.clear();
        EXPECT_EQ(playlevel(level + " " + keys, &out), 1) << out;
        EXPECT_NE(out.find("cannot read " + level), std::string::npos) << out;
        std::string cmd = "timeout 10 ./levelc compile " + level + " " + dir + "/out.map 2>&1";
        FILE *p = popen(cmd.c_str(), "r");
        char buf[512];
        out.clear();
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        EXPECT_EQ(WEXITSTATUS(pclose(p)), 1) << out;
        EXPECT_NE(out.find("levelc: cannot read " + level), std::string::npos) << out;
    }
    EXPECT_NE(out.find("not a regular file"), std::string::npos) << out;
}
