// Short, fixed-seed runs of the soak and fuzz tools on the built levels and
// sprites: random play on every level with and without the cheats, play
// with a damaged sprite datafile, levels with random sizes and actors in
// every status, and crowded levels full of cube chains. Any crash, hang or
// broken world state fails the run.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Runs a tool of the build folder; returns its exit status and what it
// wrote to standard error (standard output holds the game's cube traces).
// In a sanitizer build undefined behaviour stops the tool too.
int run_tool(const std::string &command, std::string *err) {
    std::string cmd = "UBSAN_OPTIONS=halt_on_error=1 " + command + " 2>&1 >/dev/null";
    FILE *p = popen(cmd.c_str(), "r");
    if (p == nullptr) return -1;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) *err += buf;
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

const char *const DATA = " --maps run/maps.dat --sprites run/sprites7.dat";

}  // namespace

TEST(Soak, RandomPlayOnEveryLevel) {
    struct { const char *name; std::string args; } runs[] = {
        {"both cheat settings", "--seeds 1 --ticks 600"},
        {"damaged sprites", "--seeds 2 --ticks 500 --cheats off --break 40"},
    };
    for (auto &r : runs) {
        std::string err;
        EXPECT_EQ(run_tool(std::string("./soak") + DATA + " " + r.args, &err), 0) << r.name << "\n" << err;
        EXPECT_NE(err.find("; 0 problems"), std::string::npos) << r.name << "\n" << err;
    }
}

TEST(Soak, GeneratedLevelsAreReadAndPlayed) {
    char dir[] = "/tmp/tundel_soak_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    struct { const char *mode; const char *says; } runs[] = {
        {"gen --count 60 --ticks 150", "fuzz: 60 accepted, 0 refused"},     // any size and status
        {"arena --count 12 --ticks 600", "fuzz: 12 accepted, 0 refused"},   // chains, hives, bouncers
    };
    for (auto &r : runs) {
        std::string err;
        EXPECT_EQ(run_tool(std::string("./fuzz ") + r.mode + " --sprites run/sprites7.dat --keep " + dir, &err), 0)
            << r.mode << "\n" << err;
        EXPECT_NE(err.find(r.says), std::string::npos) << r.mode << "\n" << err;
    }
    EXPECT_EQ(std::system((std::string("rm -rf ") + dir).c_str()), 0);
}
