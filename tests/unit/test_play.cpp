// One tick of play and the map logic: key handling, the time count, the
// removal of finished actors and how an attempt ends.
#include <gtest/gtest.h>

#include <allegro.h>

#include <string>
#include <vector>

#include "base/comforts.h"
#include "base/manager.h"
#include "sim/baddie.h"
#include "sim/entity.h"
#include "sim/goodie.h"
#include "sim/player.h"
#include "scenario.h"
#include "base/list.h"
#include "play/play.h"
#include "sim/map.h"

namespace {

int count(list *l) {
    int n = 0;
    for (list_node *i = get_iterator(l); i; i = next_iterator(i)) ++n;
    return n;
}

// A corridor where the hero walks into a baddie.
const std::vector<std::string> deadly = {"P.S.", "~~~B"};

// Walks the hero right until the baddie has killed him.
void walk_to_death(scenario &s) {
    for (int i = 0; i < 40 && s.hero()->status != PLAYER_DYING; ++i) s.hold(1, {SCRIPT_RIGHT});
    ASSERT_EQ(s.hero()->status, PLAYER_DYING);
}

}  // namespace

TEST(PlayEnd, ALevelWithoutBagsIsClearedAfterTheClearedAnimation) {
    scenario s({"P..", "..."});
    script_run first = s.hold(1);
    EXPECT_EQ(first.result, PLAY_ON);
    EXPECT_EQ(s.hero()->status, PLAYER_CLEARED);
    uint16_t time = s.m->time;
    script_run rest = s.hold(100);
    EXPECT_EQ(rest.result, PLAY_CLEARED);
    EXPECT_EQ(rest.ticks, 8u);   // the rest of an 8-tick animation, then the tick that sees it
    EXPECT_EQ(s.hero()->status, PLAYER_FINISHED);
    EXPECT_EQ(s.m->time, time - 7);   // the time runs while the map-cleared animation plays
}

TEST(PlayEnd, RunningOutOfTimeKillsTheHeroAndCostsALife) {
    scenario s({"P.B"}, 16, 5);
    script_run run = s.hold(5);
    EXPECT_EQ(run.result, PLAY_ON);
    EXPECT_EQ(s.m->time, 0);
    EXPECT_EQ(s.hero()->status, PLAYER_STANDING);
    s.hold(1);
    EXPECT_EQ(s.hero()->status, PLAYER_DYING);
    run = s.hold(100);
    EXPECT_EQ(run.result, PLAY_OUT_OF_TIME);
    EXPECT_EQ(s.m->time, 0);
}

TEST(PlayEnd, IgnoringTheTimeKeepsItWhole) {
    scenario s({"P.B"}, 16, 5);
    manager.ignore_time = 1;
    EXPECT_EQ(s.hold(50).result, PLAY_ON);
    EXPECT_EQ(s.m->time, 5);
    EXPECT_EQ(s.hero()->status, PLAYER_STANDING);
}

TEST(PlayEnd, KilledWithTimeLeftTheTimeStopsWhileHeDies) {
    scenario s(deadly, 16, 500);
    walk_to_death(s);
    uint16_t time = s.m->time;
    EXPECT_LT(time, 500);
    script_run run = s.hold(100);
    EXPECT_EQ(run.result, PLAY_KILLED);
    EXPECT_EQ(s.m->time, time);
}

TEST(PlayEnd, TheLastBagGoneWhileDyingClearsTheLevel) {
    scenario s({"P.B"}, 16, 500);
    set_player_status(s.hero(), PLAYER_DYING, s.m);
    s.hold(2);
    collect_goodie(static_cast<goodie *>(get_iterator(s.m->goodies)->data), nullptr, s.m, 1);
    s.hold(1);   // the bag still counts in the pass that removes it
    EXPECT_EQ(s.hero()->status, PLAYER_DYING);
    s.hold(1);
    EXPECT_EQ(s.hero()->status, PLAYER_CLEARED);
    EXPECT_EQ(s.hold(100).result, PLAY_CLEARED);
}

TEST(PlayEnd, EscapePausesOnlyWhileTheHeroCanAct) {
    scenario s({"P.B"});
    EXPECT_EQ(s.hold(1, {SCRIPT_ESC}).result, PLAY_PAUSED);

    scenario t(deadly, 16, 500);
    walk_to_death(t);
    EXPECT_EQ(t.hold(100, {SCRIPT_ESC}).result, PLAY_KILLED);

    scenario u({"P.."});
    EXPECT_EQ(u.hold(100, {SCRIPT_ESC}).result, PLAY_CLEARED);
}

TEST(PlayEnd, WithoutAHeroTheLevelNeverEnds) {
    scenario s({"...", ".B."}, 16, 3);
    EXPECT_EQ(s.hold(50).result, PLAY_ON);
    EXPECT_EQ(s.m->time, 3);
    EXPECT_EQ(s.hold(1, {SCRIPT_ESC}).result, PLAY_PAUSED);
}

TEST(PlayKeys, ADirectionKeyReleasedWhileWalkingStopsAtTheNextSquare) {
    scenario s({"P...", "...B"});
    s.play("4 right\n20 none");
    EXPECT_EQ(s.hero()->entity->col, 1);
    EXPECT_EQ(s.hero()->entity->x_offset, 0);
    EXPECT_EQ(s.hero()->status, PLAYER_STANDING);
}

TEST(PlayKeys, TheHerosKeysAreIgnoredWhileHeDies) {
    scenario s(deadly, 16, 500);
    walk_to_death(s);
    s.hold(3, {SCRIPT_SPIN, SCRIPT_DOWN, SCRIPT_BREATH});
    EXPECT_EQ(s.hero()->entity->dx, 1);
    EXPECT_EQ(manager.keymap.breath_latch, 0);
}

TEST(MapLogic, ActorsThatLeftTheGridOrAreDoneAreRemoved) {
    scenario s({"P.$.", "..B.", "...."});
    // A goodie that wandered off the left edge (column 255) and one collected.
    goodie *gone = construct_goodie(GOODIE_BONUS, 2, 0, 0, 1, GOODIE_RESTING, s.m);
    ASSERT_NE(gone, nullptr);
    gone->entity->col = 255;
    collect_goodie(static_cast<goodie *>(get_iterator(s.m->goodies)->data), s.hero(), s.m, 1);
    ASSERT_EQ(count(s.m->goodies), 3);
    s.hold(1);
    ASSERT_EQ(count(s.m->goodies), 1);
    EXPECT_EQ(static_cast<goodie *>(get_iterator(s.m->goodies)->data)->kind, GOODIE_BAG);
    EXPECT_EQ(s.hero()->status, PLAYER_STANDING);   // a bag is left

    baddie *b = construct_baddie(BADDIE_CUBE, 2, 3, 0, 1, BADDIE_FROZEN, nullptr, s.m);
    ASSERT_NE(b, nullptr);
    b->status = BADDIE_GONE;
    s.hold(1);
    EXPECT_EQ(count(s.m->baddies), 0);
}

namespace {

void trace_position(map *m, uint32_t, void *context) {
    auto *trace = static_cast<std::vector<std::pair<int, int>> *>(context);
    trace->push_back({m->player->entity->x, m->player->entity->y});
}

}  // namespace

// With the letters' roll-over turned on (it is off unless the keyboard page
// says otherwise).
TEST(PlayKeys, LetterDirectionKeysRollOverWithoutAStall) {
    scenario s({"......", "......", "......", "......", ".P....", ".....B"});
    comforts.letter_rollover = 1;
    manager.keymap.up = KEY_W;
    manager.keymap.left = KEY_A;
    manager.keymap.down = KEY_S;
    manager.keymap.right = KEY_D;
    // Walking right, W is pressed while D is still held, then D let go:
    // the hero keeps moving on every tick, first right, then up.
    std::vector<std::pair<int, int>> trace;
    const std::vector<script_step> steps = {
        {12, {SCRIPT_RIGHT}}, {10, {SCRIPT_RIGHT, SCRIPT_UP}}, {10, {SCRIPT_UP}}};
    run_play_script(s.m, steps, trace_position, &trace);
    ASSERT_EQ(trace.size(), 32u);
    for (size_t i = 1; i < trace.size(); ++i)
        EXPECT_NE(trace[i], trace[i - 1]) << "no move on tick " << i + 1;
    EXPECT_GT(trace.back().first, trace.front().first);
    EXPECT_LT(trace.back().second, trace[11].second);
    manager.keymap.up = SCAN_UP;
    manager.keymap.left = SCAN_LEFT;
    manager.keymap.down = SCAN_DOWN;
    manager.keymap.right = SCAN_RIGHT;
    comforts.letter_rollover = 0;
}
