// The command line: known options, their values, and what is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"

namespace {

struct parsed {
    uint8_t code;
    command_line cl;
    std::string bad;
};

parsed parse(std::vector<const char *> args) {
    args.insert(args.begin(), "tundel");
    parsed p{};
    const char *bad = nullptr;
    p.code = parse_command_line(static_cast<int>(args.size()), const_cast<char **>(args.data()),
                                &p.cl, &bad);
    if (bad != nullptr) p.bad = bad;
    return p;
}

TEST(CommandLine, KnownOptions) {
    parsed none = parse({});
    EXPECT_EQ(none.code, 0);
    EXPECT_FALSE(none.cl.help || none.cl.version);
    EXPECT_EQ(none.cl.fullscreen, CMD_SCREEN_AS_SET);
    EXPECT_EQ(none.cl.level_file, nullptr);

    parsed all = parse({"--windowed", "--level", "my.txt", "--version", "--help", "--fullscreen"});
    EXPECT_EQ(all.code, 0);
    EXPECT_TRUE(all.cl.help && all.cl.version);
    EXPECT_EQ(all.cl.fullscreen, CMD_SCREEN_FULLSCREEN);   // the last one counts
    EXPECT_STREQ(all.cl.level_file, "my.txt");
}

TEST(CommandLine, RefusesWhatItDoesNotKnow) {
    const struct { std::vector<const char *> args; const char *bad; } cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--windowed", "level.txt"}, "level.txt"},
        {{"--level"}, "--level"},
        {{"--level", ""}, "--level"},
        {{"--version=2"}, "--version=2"},
    };
    for (const auto &c : cases) {
        parsed p = parse(c.args);
        EXPECT_EQ(p.code, 2) << c.bad;
        EXPECT_EQ(p.bad, c.bad);
    }
}

}  // namespace
