// The command line: known options, their values, and what is ignored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"

namespace {

// Takes the list by value and puts a program name in front as argv[0], so tests list only the
// arguments. The const_cast only fits string literals to the char ** parameter.
command_line parse(std::vector<const char *> args) {
    args.insert(args.begin(), "tundel");
    command_line cl;
    parse_command_line(static_cast<int>(args.size()), const_cast<char **>(args.data()), &cl);
    return cl;
}

TEST(CommandLine, KnownOptions) {
    // With no arguments nothing is set, the screen mode stays as the settings give it, and there
    // is no warning text.
    command_line none = parse({});
    EXPECT_FALSE(none.help || none.version);
    EXPECT_EQ(none.fullscreen, CMD_SCREEN_AS_SET);
    EXPECT_EQ(none.level_file, nullptr);
    EXPECT_TRUE(none.ignored.empty());
    EXPECT_EQ(ignored_arguments_text(none), "");

    EXPECT_EQ(none.replay_file, nullptr);

    // Options may come in any order and repeat, and -h sets help just as --help does.
    command_line all = parse({"--windowed", "--level", "my.txt", "--version", "-h", "--fullscreen",
                              "--replay", "attempt-000001.replay"});
    EXPECT_TRUE(all.help && all.version);
    EXPECT_EQ(all.fullscreen, CMD_SCREEN_FULLSCREEN);   // the last one counts
    EXPECT_STREQ(all.level_file, "my.txt");
    EXPECT_STREQ(all.replay_file, "attempt-000001.replay");
    EXPECT_TRUE(all.ignored.empty());
    EXPECT_TRUE(parse({"--help"}).help);
}

TEST(CommandLine, UnknownArgumentsAreIgnoredAndNamedInOneLine) {
    const struct {
        std::vector<const char *> args;
        const char *warning;
    } cases[] = {
        {{"--bogus"}, "Ignoring an unknown command-line argument: '--bogus'.\n"},
        {{"--windowed", "level.txt", "-x"},
         "Ignoring unknown command-line arguments: 'level.txt' '-x'.\n"},
        {{"--level"}, "Ignoring an unknown command-line argument: '--level'.\n"},
        {{"--level", ""}, "Ignoring unknown command-line arguments: '--level' ''.\n"},
        {{"--replay"}, "Ignoring an unknown command-line argument: '--replay'.\n"},
        {{"--version=2"}, "Ignoring an unknown command-line argument: '--version=2'.\n"},
    };
    // An option missing its value is ignored whole, and --level with an empty name is ignored
    // together with that empty value. One ignored argument gets the singular wording; several
    // share one plural line.
    for (const auto &c : cases) {
        command_line cl = parse(c.args);
        EXPECT_EQ(ignored_arguments_text(cl), c.warning);
        EXPECT_FALSE(cl.help || cl.version);
        EXPECT_EQ(cl.level_file, nullptr);
        EXPECT_EQ(cl.replay_file, nullptr);
    }
    // What it knows still counts beside what it ignores.
    EXPECT_EQ(parse({"--windowed", "level.txt", "-x"}).fullscreen, CMD_SCREEN_WINDOWED);
}

TEST(CommandLine, TheUsageNamesEveryOption) {
    const std::string usage = command_line_usage();
    // Each option, with its FILE placeholder where it takes one, must appear somewhere in the
    // usage text.
    for (const char *option : {"--windowed", "--fullscreen", "--level FILE", "--replay FILE", "-h, --help", "--version"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
