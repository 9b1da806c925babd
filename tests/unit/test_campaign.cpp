// A run through the levels: attempts on fresh copies, lives and score
// carried, how a run ends; and the tick counters.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/campaign.h"
#include "app/startup.h"
#include "base/manager.h"
#include "sim/goodie.h"
#include "sim/player.h"
#include "scenario.h"
#include "base/list.h"
#include "play/play.h"
#include "sim/map.h"

namespace {

// What the fake attempts do, level by level, and what they saw.
struct fake_run {
    // Read one per attempt across the whole run, not per level. Once the list runs out, every
    // further attempt reports PLAY_CLEARED, so an empty list clears every level at the first try.
    std::vector<uint8_t> results;   // result of each attempt in turn
    std::vector<uint32_t> points;   // points each attempt scores
    std::vector<uint8_t> extra_lives;
    // Index of the next attempt. It only grows, so points, extra_lives and results line up with
    // the attempts in the order the campaign makes them.
    size_t attempt = 0;
    std::vector<uint16_t> levels_loaded;
    // Taken before the attempt changes anything. Each entry therefore shows what the campaign
    // handed in: the loaded level, the carried score and lives, and the map's time.
    std::vector<std::string> seen;  // "level:score:lives:time" at each start
    int transitions = 0;
    // When set, fake_load still records fail_level in levels_loaded, then returns no map for it.
    bool fail_load_at = false;
    uint16_t fail_level = 0;
    // Makes every load a map with a block but no 'P', so the campaign finds no player.
    bool no_player = false;
};

// The step callbacks take no context argument, so the fakes reach the current test's record
// through this pointer. run_fake and run_fake_from set it before each run.
fake_run *run_state = nullptr;
// Set by fake_load so that fake_attempt can tag its entry in seen with the level whose map it was
// given.
uint16_t current_level = 0;

map *fake_load(uint16_t level) {
    run_state->levels_loaded.push_back(level);
    current_level = level;
    if (run_state->fail_load_at && level == run_state->fail_level) return nullptr;
    if (run_state->no_player) return map_from_picture({"..B"});
    map *m = map_from_picture({"P.B"});
    // Gives each level its own time, 1000 plus the level number (level 1 gets 1001), so an entry
    // in seen shows which level's map an attempt played.
    if (m) m->time = static_cast<uint16_t>(1000 + level);
    return m;
}

uint8_t fake_attempt(map *m) {
    fake_run &r = *run_state;
    size_t i = r.attempt++;
    r.seen.push_back(std::to_string(current_level) + ":" + std::to_string(m->player->score) + ":" +
                     std::to_string(m->player->lives) + ":" + std::to_string(m->time));
    // If the campaign replayed this same map instead of a fresh copy of the level, the next entry
    // in seen would end in ":1" rather than the level's 1000-based time.
    m->time = 1;   // the template must not see this
    // Points and lives are added whatever the result, so failed attempts still add to the score.
    if (i < r.points.size()) m->player->score += r.points[i];
    if (i < r.extra_lives.size()) m->player->lives += r.extra_lives[i];
    return i < r.results.size() ? r.results[i] : uint8_t{PLAY_CLEARED};
}

void fake_transition() {
    ++run_state->transitions;
}

// With the default last level the first test expects levels 0 through 16. Passing 0 makes a run of
// level 0 alone.
run_record run_fake(fake_run &r, uint16_t last_level = LAST_LEVEL) {
    run_state = &r;
    campaign_steps steps{fake_load, fake_attempt, fake_transition};
    steps.last_level = last_level;
    return run_levels(&steps);
}

struct campaign_test : ::testing::Test {
    scoped_test_sprites sprites;
};

}  // namespace

TEST_F(campaign_test, ClearingEveryLevelWinsWithTheScore) {
    fake_run r;
    r.points.assign(17, 100);
    run_record run = run_fake(r);
    EXPECT_EQ(run.outcome, RUN_WON);
    EXPECT_EQ(run.score, 1700u);
    EXPECT_EQ(run.level, 16);
    EXPECT_EQ(r.levels_loaded.size(), 17u);
    EXPECT_EQ(r.levels_loaded.back(), 16);
    // One transition per attempt, and here each of the 17 levels is cleared at its first attempt.
    EXPECT_EQ(r.transitions, 17);
    EXPECT_EQ(r.seen[1], "1:100:3:1001");   // score carried, level's own time
}

TEST_F(campaign_test, DeathsCostLivesAndEachAttemptStartsAfresh) {
    fake_run r;
    // Level 0: killed (50 points and an extra life first), out of time,
    // then cleared; level 1: the two lives left go, and the game with them.
    r.results = {PLAY_KILLED, PLAY_OUT_OF_TIME, PLAY_CLEARED, PLAY_KILLED, PLAY_KILLED, PLAY_CLEARED};
    r.points = {50, 0, 10, 1, 1, 1};
    r.extra_lives = {1};
    // Trace: level 0 starts at 3 lives. The kill after +50 points and +1 life leaves 3, out of
    // time leaves 2, and the clear brings the score to 60. At level 1 each kill costs a life after
    // 1 point, so lives reach 0 at 62 and the sixth result is never used.
    run_record run = run_fake(r);
    EXPECT_EQ(run.outcome, RUN_GAME_OVER);
    EXPECT_EQ(run.lives, 0);
    EXPECT_EQ(run.score, 62u);   // points of the failed attempts count too
    const std::vector<std::string> expected = {
        "0:0:3:1000", "0:50:3:1000", "0:50:2:1000", "1:60:2:1001", "1:61:1:1001",
    };
    EXPECT_EQ(r.seen, expected);
    EXPECT_EQ(r.levels_loaded, (std::vector<uint16_t>{0, 1}));   // once per level
    EXPECT_EQ(r.transitions, 5);
}

// A level file is a run of one level: clearing it wins, three deaths lose.
TEST_F(campaign_test, ARunOfOneLevelEndsAfterItWithThreeLives) {
    fake_run cleared;
    cleared.results = {PLAY_KILLED, PLAY_CLEARED};
    // With last_level 0, one kill and then the clear end the run as won without loading level 1.
    run_record run = run_fake(cleared, 0);
    EXPECT_EQ(run.outcome, RUN_WON);
    EXPECT_EQ(run.level, 0);
    EXPECT_EQ(cleared.levels_loaded, (std::vector<uint16_t>{0}));

    fake_run lost;
    // Three failures take lives from 3 to 0, so the fourth result, a clear, is never played.
    lost.results = {PLAY_KILLED, PLAY_OUT_OF_TIME, PLAY_KILLED, PLAY_CLEARED};
    run = run_fake(lost, 0);
    EXPECT_EQ(run.outcome, RUN_GAME_OVER);
    EXPECT_EQ(lost.seen.size(), 3u);
}

TEST_F(campaign_test, LeavingFromThePauseMenuQuitsWithoutAnotherAttempt) {
    fake_run r;
    // Level 0 is cleared, then the first attempt at level 1 returns PLAY_PAUSED.
    r.results = {PLAY_CLEARED, PLAY_PAUSED};
    run_record run = run_fake(r);
    EXPECT_EQ(run.outcome, RUN_QUIT);
    EXPECT_EQ(run.level, 1);
    EXPECT_EQ(r.seen.size(), 2u);
}

TEST_F(campaign_test, ALevelThatCannotBeReadOrHasNoHeroEndsTheRunWithALogLine) {
    // Both runs log to a temporary file, and manager.log is restored before the file is read back.
    FILE *log = std::tmpfile();
    FILE *saved = manager.log;
    manager.log = log;
    fake_run missing;
    missing.fail_load_at = true;
    missing.fail_level = 2;
    // Levels 0 and 1 clear through the empty results list, so two attempts are seen before level 2
    // fails to load.
    run_record run = run_fake(missing);
    EXPECT_EQ(run.outcome, RUN_FAILED);
    EXPECT_EQ(run.level, 2);
    EXPECT_EQ(missing.seen.size(), 2u);

    fake_run empty;
    empty.no_player = true;
    // The missing player is found at level 0, before any attempt is made.
    run = run_fake(empty);
    EXPECT_EQ(run.outcome, RUN_FAILED);
    EXPECT_TRUE(empty.seen.empty());
    manager.log = saved;

    std::rewind(log);
    std::string text;
    char buf[256];
    while (std::fgets(buf, sizeof buf, log)) text += buf;
    std::fclose(log);
    EXPECT_NE(text.find("ERROR:  Could not load level 2.  Ending the game.\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("ERROR:  Level 0 has no player.  Ending the game.\n"), std::string::npos)
        << text;
}

TEST(TickCounters, OnceASecondTheFrameRateIsTakenAndAveraged) {
    uint16_t saved_fps = manager.fps;
    // At 40 ticks per second each call to update_counters is one tick, and every 40th call closes
    // a second.
    manager.fps = 40;
    manager.ticks = 0;
    manager.tick_count = 0;
    manager.frames = 0;
    manager.fps_now = 0;
    manager.fps_average = 0.0f;
    const uint16_t frames_per_second[] = {30, 50, 10};
    // The first second's reading becomes the average. After that each reading is averaged with the
    // previous average: (30 + 50) / 2 = 40, then (40 + 10) / 2 = 25.
    const float averages[] = {30.0f, 40.0f, 25.0f};
    for (int second = 0; second < 3; ++second) {
        for (int t = 0; t < 40; ++t) {
            // Set at the start of each second because closing a second resets frames to zero.
            if (t == 0) manager.frames = frames_per_second[second];
            update_counters();
            // Until the 40th tick fps_now still shows the previous second's reading, which is 0
            // before the first second ends.
            if (t < 39) {
                EXPECT_EQ(manager.fps_now, second == 0 ? 0 : frames_per_second[second - 1]);
            }
        }
        EXPECT_EQ(manager.fps_now, frames_per_second[second]);
        EXPECT_FLOAT_EQ(manager.fps_average, averages[second]);
        EXPECT_EQ(manager.frames, 0);
        EXPECT_EQ(manager.tick_count, 0);
    }
    // Three seconds of 40 ticks each.
    EXPECT_EQ(manager.ticks, 120);
    manager.fps = saved_fps;
    manager.ticks = 0;
}

namespace {

// Calls of before_level and level_reached in order, cleared at the start of each run_fake_from.
std::vector<std::string> steps_seen;

void note_before_level(map *level, uint16_t number) {
    // " no hero" is appended when the card is shown for a missing map or for one without a player.
    steps_seen.push_back("card " + std::to_string(number) + (level && level->player ? "" : " no hero"));
}

void note_reached(uint16_t level) {
    steps_seen.push_back("reached " + std::to_string(level));
}

// Leaves last_level at its default and hooks up the two notifiers, which run_fake leaves unset.
run_record run_fake_from(fake_run &r, uint16_t first_level) {
    run_state = &r;
    steps_seen.clear();
    campaign_steps steps{fake_load, fake_attempt, fake_transition};
    steps.before_level = note_before_level;
    steps.level_reached = note_reached;
    steps.first_level = first_level;
    return run_levels(&steps);
}

}  // namespace

TEST_F(campaign_test, RestartingTheLevelCostsALifeAsADeathDoes) {
    fake_run r;
    r.results = {PLAY_RESTARTED, PLAY_CLEARED, PLAY_RESTARTED, PLAY_KILLED};
    r.points = {10, 0, 5, 0};
    // Trace: the first restart costs a life (3 to 2) but keeps its 10 points, and level 0 is then
    // cleared. At level 1 a restart with 5 points leaves 1 life, and the kill takes the last.
    run_record run = run_fake(r);
    EXPECT_EQ(run.outcome, RUN_GAME_OVER);   // the last life went with the last attempt
    EXPECT_EQ(run.score, 15u);
    const std::vector<std::string> expected = {"0:0:3:1000", "0:10:2:1000", "1:10:2:1001",
                                               "1:15:1:1001"};
    EXPECT_EQ(r.seen, expected);
    EXPECT_EQ(r.transitions, 4);   // the box-in after each, restarts included
}

TEST_F(campaign_test, ARunStartsAtTheChosenLevelWithACardBeforeEachLevelsFirstAttempt) {
    fake_run r;
    // Level 14 fails once and then clears, 15 clears, and 16 is left from the pause menu.
    r.results = {PLAY_KILLED, PLAY_CLEARED, PLAY_CLEARED, PLAY_PAUSED};
    run_record run = run_fake_from(r, 14);
    EXPECT_EQ(run.outcome, RUN_QUIT);
    EXPECT_EQ(r.levels_loaded, (std::vector<uint16_t>{14, 15, 16}));
    EXPECT_EQ(r.seen.front(), "14:0:3:1014");   // lives and score start fresh
    const std::vector<std::string> expected = {"card 14", "reached 15", "card 15", "reached 16",
                                               "card 16"};
    // The retry of level 14 gets no second card, and each "reached" comes before the card of the
    // level reached.
    EXPECT_EQ(steps_seen, expected);

    // Clearing the last level reaches nothing further; a start past it is
    // the first level.
    fake_run last;
    EXPECT_EQ(run_fake_from(last, 16).outcome, RUN_WON);
    EXPECT_EQ(steps_seen, (std::vector<std::string>{"card 16"}));
    fake_run past;
    past.results = {PLAY_PAUSED};
    // 17 is past the last level, so the run loads level 0 instead.
    run_fake_from(past, 17);
    EXPECT_EQ(past.levels_loaded, (std::vector<uint16_t>{0}));
}
