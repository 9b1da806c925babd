// The real game under Xvfb records what the keys sent to its window did;
// the kept replay plays back without a screen (playlevel --replay) to the
// same end, and in the window (tundel --replay).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "harness.h"

namespace {

// Seventeen copies of one level: the hero on row 6 facing right, a bag six
// squares ahead, and, behind a line of water, a wanderer turning at random,
// so the replay needs its seed as well as its keys.
void write_levels(e2e::game &g) {
    std::string source = "name \"replayed\"\ntime 1500\ntiles 16 16\ngrid 20 14\n";
    for (int r = 0; r < 14; ++r) source += "...........~~.......\n";
    source += "player 6 2 right standing\n"
              "goodie bag 6 8 down resting\n"
              "baddie wanderer 3 16 down standing\n";
    e2e::write_file(g, "replayed.txt", source);
    std::string names;
    for (int level = 0; level <= 16; ++level) {
        std::string cmd = "cd '" + g.dir + "' && '" + e2e::build_dir() +
                          "/levelc' compile replayed.txt " + std::to_string(level) + " >/dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        names += " " + std::to_string(level);
    }
    std::string cmd = "cd '" + g.dir + "' && rm -f maps.dat && dat maps.dat -s1 -k -t DATA -a" +
                      names + " >/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

// playlevel --replay in the game's folder: its exit status and output.
int playlevel(const e2e::game &g, const std::string &replay, std::string *out) {
    std::string cmd = "cd '" + g.dir + "' && '" + e2e::build_dir() +
                      "/playlevel' --sprites sprites7.dat --replay " + replay + " 2>&1";
    FILE *p = popen(cmd.c_str(), "r");
    if (p == nullptr) return -1;
    char buf[512];
    out->clear();
    while (std::fgets(buf, sizeof buf, p)) *out += buf;
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string line_starting(const std::string &text, const std::string &start) {
    for (const std::string &l : e2e::lines(text))
        if (l.rfind(start, 0) == 0) return l;
    return "";
}

}  // namespace

TEST(ReplayE2E, AWindowGameReplaysHeadlesslyAndInTheWindow) {
    e2e::game g;
    ASSERT_TRUE(e2e::copy_game_data(g));
    write_levels(g);
    e2e::write_file(g, "tundel.cfg", "[Video]\nvsync = 0\n[Comforts]\nlevel_card = 0\n");
    ASSERT_TRUE(e2e::start(g));
    ASSERT_TRUE(e2e::wait_log(g, e2e::log_line::title_menu));
    ASSERT_TRUE(e2e::wait_window(g));
    ASSERT_TRUE(e2e::send_keys(g, {"Return"}));
    ASSERT_TRUE(e2e::wait_log(g, e2e::log_line::play_selected + e2e::log_line::playing_map));

    // A breath (held: it is taken once a press), with right held until the
    // bag is taken and the level ends.
    const std::string window = std::to_string(g.window);
    e2e::xdotool("windowfocus " + window);
    e2e::xdotool("keydown Alt_L");
    const bool ended = e2e::hold_key_until(
        g, "Right", [&] { return e2e::count_in_log(g, e2e::log_line::attempt_ended) >= 1; });
    e2e::xdotool("keyup Alt_L");
    ASSERT_TRUE(ended);
    ASSERT_TRUE(e2e::wait_file(g, "replays/attempt-000001.replay"));
    ASSERT_TRUE(e2e::wait_file(g, "replays/best-level-01.replay"));

    // Leave the next level from the pause menu: that attempt is kept too,
    // as one the player left.
    ASSERT_TRUE(e2e::wait_log(g, e2e::log_line::playing_map, 10, 2));
    ASSERT_TRUE(e2e::pause_play(g));
    ASSERT_TRUE(e2e::menu_keys(g, {"Down", "Down", "Return"}, e2e::log_line::exit_selected));
    ASSERT_TRUE(e2e::wait_file(g, "replays/attempt-000002.replay"));
    EXPECT_TRUE(e2e::leave_with_escape(g));

    const std::string cleared = e2e::read_file(g, "replays/attempt-000001.replay");
    EXPECT_EQ(cleared, e2e::read_file(g, "replays/best-level-01.replay"));
    EXPECT_NE(cleared.find("\nlevel 0\n"), std::string::npos) << cleared;
    const std::string recorded_end = line_starting(cleared, "end ");
    ASSERT_EQ(recorded_end.rfind("end 2 ", 0), 0u) << cleared;   // a clear
    EXPECT_NE(line_starting(e2e::read_file(g, "replays/attempt-000002.replay"), "end "), "");

    // Headless: the same result, ticks, score and lives as recorded.
    std::string out;
    EXPECT_EQ(playlevel(g, "replays/attempt-000001.replay", &out), 0) << out;
    const std::string got = line_starting(out, "result ");
    ASSERT_NE(got, "") << out;
    unsigned result = 0, ticks = 0, score = 0, lives = 0;
    ASSERT_EQ(std::sscanf(recorded_end.c_str(), "end %u %u %u %u", &result, &ticks, &score, &lives), 4);
    const std::string want = "result " + std::to_string(result) + " ticks " + std::to_string(ticks) +
                             " score " + std::to_string(score) + " lives " + std::to_string(lives) +
                             " ";
    EXPECT_EQ(got.rfind(want, 0), 0u) << got << " / " << recorded_end;
    EXPECT_EQ(playlevel(g, "replays/attempt-000002.replay", &out), 0) << out;

    // A replay whose inputs were changed no longer ends as recorded: its
    // first run of right held becomes left held.
    std::string altered;
    bool changed = false;
    for (const std::string &l : e2e::lines(cleared)) {
        const size_t space = l.find(' ');
        const bool run = !l.empty() && l[0] >= '0' && l[0] <= '9' && space != std::string::npos;
        if (run && !changed && l.substr(space) == " 2") {
            altered += l.substr(0, space) + " 1\n";
            changed = true;
        } else {
            altered += l + "\n";
        }
    }
    ASSERT_TRUE(changed) << cleared;
    e2e::write_file(g, "altered.replay", altered);
    EXPECT_EQ(playlevel(g, "altered.replay", &out), 2) << out;

    // In the window: the level plays itself, keys other than Escape unread.
    e2e::write_file(g, "log.txt", "");
    g.window = 0;
    g.args = {"--replay", "replays/attempt-000001.replay"};
    ASSERT_TRUE(e2e::start(g));
    ASSERT_TRUE(e2e::wait_log(g, e2e::log_line::playing_map));
    ASSERT_TRUE(e2e::wait_window(g));
    e2e::screenshot(g, "watching-start");
    e2e::send_keys(g, {"Left", "Left", "Up"});
    e2e::let_run(g, 1200);
    e2e::screenshot(g, "watching");
    ASSERT_TRUE(e2e::wait_exit(g, 30));
    EXPECT_EQ(g.exit_code, 0);
    EXPECT_NE(g.stdout_text().find("Replay: result 2 ticks " + std::to_string(ticks) + " score " +
                                   std::to_string(score) + " lives " + std::to_string(lives) +
                                   ", as recorded."),
              std::string::npos)
        << g.stdout_text();

    // Escape leaves a replay at once.
    g.window = 0;
    ASSERT_TRUE(e2e::start(g));
    ASSERT_TRUE(e2e::wait_log(g, e2e::log_line::playing_map));
    ASSERT_TRUE(e2e::wait_window(g));
    // Held until the game says it left: a tap could fall between two ticks.
    ASSERT_TRUE(e2e::hold_key_until(g, "Escape", [&] {
        return g.stdout_text().find("Replay left before its end.") != std::string::npos;
    }));
    ASSERT_TRUE(e2e::wait_exit(g));
    EXPECT_EQ(g.exit_code, 0);
    EXPECT_NE(g.stdout_text().find("Replay left before its end."), std::string::npos)
        << g.stdout_text();
}
