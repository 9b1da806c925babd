// Recorded attempts: a scripted clear recorded, kept and played back to the
// same end; damaged replay files refused; the last attempts and the best
// clear kept.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/manager.h"
#include "foundation_scratch.h"
#include "play/attempt_record.h"
#include "play/replay_file.h"
#include "scenario.h"
#include "sim/map.h"
#include "sim/map_logic.h"
#include "sim/player.h"

namespace {

// The hero walks to the bag on the right while a baddie behind the water
// wanders at random, so the replay needs the recorded seed as well as the
// keys; a pillar and a breath on the way.
const std::vector<std::string> LEVEL = {
    "P....B~....",
    "......~..S.",
    "......~....",
};
const char *const SCRIPT = "3 breath\n2 none\n3 down spin\n3 pillar\n40 right\n20 none\n300 right\n";

bool on_disk(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Records the script on a copy of the scenario's level; `end` gets the hash
// of the world as the attempt left it.
replay record_clear(scenario &s, script_run *run, uint64_t *end) {
    map *attempt = clone_map(s.m);
    attempt->player->score = 700;   // carried from earlier levels
    attempt->player->lives = 2;
    std::srand(99);
    begin_attempt_record(attempt, 4, nullptr);
    std::vector<script_step> steps;
    std::string error;
    EXPECT_TRUE(parse_play_script(SCRIPT, &steps, &error)) << error;
    *run = run_play_script(attempt, steps);
    end_attempt_record(attempt, run->result);
    *end = level_hash(attempt);
    replay r;
    EXPECT_TRUE(read_replay_file("replays/attempt-000001.replay", &r, &error)) << error;
    destruct_map(attempt);
    return r;
}

}  // namespace

TEST(Replay, ARecordedClearPlaysBackToTheSameEnd) {
    scratch_dir dir;
    scenario s(LEVEL);
    script_run run;
    uint64_t end = 0;
    replay r = record_clear(s, &run, &end);
    ASSERT_EQ(run.result, PLAY_CLEARED);
    EXPECT_EQ(r.level, 4);
    EXPECT_EQ(r.map_hash, level_hash(s.m));
    EXPECT_EQ(r.result, PLAY_CLEARED);
    EXPECT_EQ(r.ticks, run.ticks);
    EXPECT_EQ(r.start_score, 700u);
    EXPECT_GT(r.score, 700u);
    EXPECT_EQ(r.start_lives, 2);
    EXPECT_TRUE(on_disk("replays/best-level-05.replay"));

    // Played back on a fresh copy, whatever the generator and the settings
    // are now, it ends alike.
    const uint8_t balk = manager.balk;
    for (unsigned seed : {1u, 12345u}) {
        std::srand(seed);
        manager.balk = !balk;
        map *again = clone_map(s.m);
        replay_run back = play_replay(again, r);
        EXPECT_TRUE(replay_matches(r, back)) << "result " << +back.result << " ticks " << back.ticks
                                             << " score " << back.score;
        EXPECT_EQ(level_hash(again), end);   // every actor where it was left
        EXPECT_EQ(manager.balk, !balk);      // the replay's settings are put back
        destruct_map(again);
    }
    manager.balk = balk;

    // Another seed plays a different game: the baddie wanders elsewhere.
    replay other = r;
    other.seed = r.seed + 1;
    map *a = clone_map(s.m), *b = clone_map(s.m);
    other.inputs.resize(200);
    r.inputs.resize(200);
    play_replay(a, r);
    play_replay(b, other);
    EXPECT_NE(level_hash(a), level_hash(b));
    destruct_map(a);
    destruct_map(b);
}

TEST(Replay, DamagedFilesAreRefusedWithAReason) {
    replay r{};
    r.level = 2;
    r.map_hash = 0x0123456789abcdefull;
    r.seed = 77;
    r.balk = 1;
    r.balk_x = r.balk_y = 6;
    r.start_lives = 3;
    r.result = PLAY_CLEARED;
    r.inputs = {0, 0, 0, 2, 2, 34, 2, 0};
    r.ticks = static_cast<uint32_t>(r.inputs.size());
    r.score = 500;
    r.lives = 3;
    const std::string text = replay_text(r);
    replay back;
    std::string error;
    ASSERT_TRUE(parse_replay(text, &back, &error)) << error;
    EXPECT_EQ(replay_text(back), text);
    EXPECT_EQ(back.inputs, r.inputs);
    EXPECT_NE(text.find("runs 5\n3 0\n2 2\n1 34\n1 2\n1 0\n"), std::string::npos) << text;

    // Cut anywhere before its last newline, it is refused.
    for (size_t n = 0; n + 1 < text.size(); ++n) {
        error.clear();
        EXPECT_FALSE(parse_replay(text.substr(0, n), &back, &error)) << n;
        EXPECT_FALSE(error.empty()) << n;
    }
    const struct {
        const char *from, *to;
    } edits[] = {
        {"tundel replay 1", "tundel replay 2"},
        {"level 2", "level -2"},
        {"map 0123456789abcdef", "map 0123456789abcdeg"},
        {"seed 77", "seed 99999999999"},
        {"end 2 8 500 3", "end 2 9 500 3"},       // the runs add up to fewer
        {"end 2 8 500 3", "end 2 7 500 3"},       // or to more
        {"end 2 8 500 3", "end 2 4294967295 500 3"},
        {"1 34", "1 128"},                        // an input beyond the seven bits
        {"1 34", "0 34"},
        {"runs 5", "runs 6"},
        {"1 0\n", "1 0\nextra\n"},
        {"balk 1 6 6", "balk 1 6"},
    };
    for (const auto &e : edits) {
        std::string damaged = text;
        damaged.replace(damaged.find(e.from), std::string(e.from).size(), e.to);
        error.clear();
        EXPECT_FALSE(parse_replay(damaged, &back, &error)) << e.to;
        EXPECT_FALSE(error.empty()) << e.to;
    }

    scratch_dir dir;
    write_text("bad.replay", text.substr(0, text.size() / 2));
    EXPECT_FALSE(read_replay_file("bad.replay", &back, &error));
    EXPECT_FALSE(read_replay_file("missing.replay", &back, &error));
    mkdir("folder.replay", 0700);
    EXPECT_FALSE(read_replay_file("folder.replay", &back, &error));
}

TEST(Replay, TheLastAttemptsAndTheBestClearAreKept) {
    scratch_dir dir;
    replay r{};
    r.level = 0;
    r.inputs = {1, 1};
    r.ticks = 2;
    r.result = PLAY_KILLED;
    std::string error;
    for (int i = 0; i < REPLAYS_KEPT + 3; ++i) {
        r.seed = static_cast<uint32_t>(i);
        ASSERT_EQ(keep_replay(r, &error), 0) << error;
    }
    EXPECT_FALSE(on_disk("replays/attempt-000003.replay"));
    EXPECT_TRUE(on_disk("replays/attempt-000004.replay"));
    EXPECT_TRUE(on_disk("replays/attempt-000023.replay"));
    replay latest;
    ASSERT_TRUE(read_replay_file("replays/attempt-000023.replay", &latest, &error)) << error;
    EXPECT_EQ(latest.seed, static_cast<uint32_t>(REPLAYS_KEPT + 2));
    EXPECT_FALSE(on_disk("replays/best-level-01.replay"));   // no clear yet

    // The best clear: most points won, then fewest ticks.
    const struct {
        uint32_t start, score, ticks;
        bool best;
    } clears[] = {
        {0, 300, 50, true},
        {1000, 1200, 40, false},   // fewer points won, however high the score
        {0, 300, 60, false},
        {0, 300, 45, true},
        {100, 500, 90, true},
    };
    for (const auto &c : clears) {
        r.result = PLAY_CLEARED;
        r.start_score = c.start;
        r.score = c.score;
        r.ticks = c.ticks;
        r.inputs.assign(c.ticks, 4);
        ASSERT_EQ(keep_replay(r, &error), 0) << error;
        replay best;
        ASSERT_TRUE(read_replay_file("replays/best-level-01.replay", &best, &error)) << error;
        EXPECT_EQ(best.ticks == c.ticks && best.score == c.score, c.best) << c.score << " " << c.ticks;
    }
}
