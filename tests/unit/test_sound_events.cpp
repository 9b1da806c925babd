// Sound events: the queue the game logic raises them into, and scripted
// play that raises the events of what happens, in the order it happens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "base/manager.h"
#include "base/sound_events.h"
#include "sim/baddie.h"
#include "sim/feature.h"
#include "sim/player.h"
#include "scenario.h"
#include "sim/map.h"
#include "sim/map_logic.h"

namespace {

// The queue as a list of "name" or "name+step", emptied.
std::vector<std::string> drain() {
    std::vector<std::string> out;
    sound_cue cue;
    while (pop_sound_event(cue)) {
        std::string s = sound_event_names[cue.event];
        if (cue.step) s += "+" + std::to_string(cue.step);
        out.push_back(s);
    }
    return out;
}

using heard = std::vector<std::string>;

}  // namespace

TEST(SoundQueue, KeepsOrderAndDropsWhatOverflows) {
    clear_sound_events();
    push_sound_event(SND_KICK);
    push_sound_event(SND_CRUSH, 3);
    push_sound_event(static_cast<sound_event>(SND_EVENT_COUNT));   // no such event
    EXPECT_EQ(drain(), (heard{"kick", "crush+3"}));
    for (int i = 0; i < 100; i++) push_sound_event(i < 64 ? SND_BAG : SND_POW);
    heard all = drain();
    EXPECT_EQ(all, heard(64, "bag"));
    // Emptied, and it goes on working after wrapping round.
    push_sound_event(SND_DIE);
    EXPECT_EQ(drain(), heard{"die"});
    EXPECT_EQ(drain(), heard{});
}

TEST(SoundQueue, TimeLowSoundsInTheLastTenSecondsOrFifthOfTheClock) {
    // The ticks left at which a clock counted down from `clock` warns.
    auto warnings = [](uint32_t clock, uint32_t down_to = 0) {
        std::vector<uint32_t> out;
        for (uint32_t left = clock; left-- > down_to;)
            if (is_time_low_tick(left, 40)) out.push_back(left);
        return out;
    };
    using ticks = std::vector<uint32_t>;
    // Ten seconds are 400 ticks: a long level warns for those, every second
    // and in the last three every half second.
    EXPECT_EQ(warnings(4000), (ticks{400, 360, 320, 280, 240, 200, 160, 120, 100, 80, 60, 40, 20}));
    // A 750-tick level warns in its last fifth, 150 ticks.
    EXPECT_EQ(warnings(750), (ticks{120, 100, 80, 60, 40, 20}));
    EXPECT_EQ(warnings(30), (ticks{}));
    // A count broken off (a new attempt) starts a new clock; one that goes
    // on where it stopped (after a pause) keeps its own.
    EXPECT_EQ(warnings(4000, 2000), ticks{});
    EXPECT_EQ(warnings(750), (ticks{120, 100, 80, 60, 40, 20}));
    EXPECT_EQ(warnings(4000, 500), ticks{});
    EXPECT_EQ(warnings(500), (ticks{400, 360, 320, 280, 240, 200, 160, 120, 100, 80, 60, 40, 20}));
}

TEST(SoundPlay, AScriptedLevelRaisesItsEventsInOrder) {
    // A cube kicked into two blobs knocks both into the water, where they
    // drown; the cube sinks and bridges the gap. The hero walks across,
    // freezes the blob waiting beyond, and takes the bag.
    srand(1);
    scenario s({"PC...~.B..."});
    ASSERT_NE(construct_baddie(BADDIE_CUBE, 0, 3, -1, 0, BADDIE_STANDING, nullptr, s.m), nullptr);
    ASSERT_NE(construct_baddie(BADDIE_CUBE, 0, 4, -1, 0, BADDIE_STANDING, nullptr, s.m), nullptr);
    ASSERT_NE(construct_baddie(BADDIE_CUBE, 0, 10, -1, 0, BADDIE_STANDING, nullptr, s.m), nullptr);
    clear_sound_events();

    script_run run = s.play("1 spin right\n1 breath\n60 none\n40 right\n10 none\n1 breath\n"
                            "30 none\n200 right\n40 none");
    EXPECT_EQ(drain(), (heard{"kick", "crush", "crush+1", "drown", "drown", "sink", "new_ice",
                              "breath", "freeze", "bag", "cleared"}));
    EXPECT_EQ(run.result, PLAY_CLEARED);
    EXPECT_EQ(s.m->tiles[0][5].type, TILE_ICE);
    ASSERT_NE(get_iterator(s.m->baddies), nullptr);
    EXPECT_EQ(next_iterator(get_iterator(s.m->baddies)), nullptr);   // the frozen blob alone
    EXPECT_EQ(static_cast<baddie *>(get_iterator(s.m->baddies)->data)->status, BADDIE_FROZEN);
}

TEST(SoundPlay, TheLevelsTimeRunningLowIsHeard) {
    manager.fps = 40;
    scenario s({"P.B"}, 16, 1003);   // a fifth of the clock: the last 200 ticks
    clear_sound_events();
    s.hold(802);
    EXPECT_EQ(drain(), heard{});
    s.hold(1);   // 200 left
    EXPECT_EQ(drain(), heard{"time_low"});
    s.hold(39);
    EXPECT_EQ(drain(), heard{});
    s.hold(1);   // 160 left
    EXPECT_EQ(drain(), heard{"time_low"});
    // Ignoring the time stops the count, and the warning with it.
    manager.ignore_time = 1;
    s.hold(400);
    EXPECT_EQ(drain(), heard{});
    manager.ignore_time = 0;
}

TEST(SoundPlay, FeaturesAndGoodiesRaiseTheirEvents) {
    struct {
        const char *name;
        std::vector<std::string> picture;
        std::function<void(map *)> setup;
        const char *script;
        heard expected;
    } cases[] = {
        // Raised in front of him (he faces down), then taken away again.
        {"pillar", {"P.", "..", ".B"}, nullptr, "1 pillar\n20 none\n1 pillar\n20 none",
         {"pillar_up", "pillar_down"}},
        // A kicked cube takes two bonus items: each at a higher multiplier.
        {"combo", {"PC$$.B"}, nullptr, "1 spin right\n1 breath\n40 none", {"kick", "bonus+1", "bonus+2"}},
        {"extra life", {"P+...B"}, nullptr, "1 spin right\n8 right\n10 none", {"extra_life"}},
        {"pow", {"P..B", "...."},
         [](map *m) {
             construct_feature(FEATURE_POW, 1, 0, 0, 1, FEATURE_IDLE, m);
             construct_baddie(BADDIE_PUSHER, 1, 3, 0, 1, BADDIE_STANDING, nullptr, m);
         },
         "1 breath\n2 none", {"pow", "freeze"}},
        // Kicked straight against a block, the cube shatters.
        {"shatter", {"PC#B"}, nullptr, "1 spin right\n1 breath\n20 none", {"kick", "shatter"}},
        {"hive", {"P...B", "....."},
         [](map *m) { notify_hive(construct_feature(FEATURE_HIVE, 1, 3, 0, 1, FEATURE_IDLE, m), BADDIE_WANDERER); },
         "30 none", {"hive"}},
        // The cube comes to rest at the bouncer, and comes back once the hero
        // has stepped out of its way.
        {"bouncer", {"PC...", "....B"},
         [](map *m) { construct_feature(FEATURE_BOUNCER, 0, 4, -1, 0, FEATURE_IDLE, m); },
         "1 spin right\n1 breath\n8 down\n40 none", {"kick", "bouncer", "cube_stop", "kick"}},
    };
    for (auto &c : cases) {
        srand(1);
        scenario s(c.picture);
        if (c.setup) c.setup(s.m);
        clear_sound_events();
        s.play(c.script);
        EXPECT_EQ(drain(), c.expected) << c.name;
    }
}

TEST(SoundPlay, CubesAtRestThawingAndFailedActionsAreHeard) {
    struct {
        const char *name;
        std::vector<std::string> picture;
        const char *script;
        heard expected;
    } cases[] = {
        // Slid two squares, it stops against the block.
        {"cube stops", {"PC..#B"}, "1 spin right\n1 breath\n40 none", {"kick", "cube_stop"}},
        // Left alone, a frozen cube starts to thaw, then melts away.
        {"cube thaws", {"P.C..B"}, "1600 none", {"thaw", "vanish"}},
        {"no room for a pillar", {"P#..B"}, "1 spin right\n1 pillar\n20 none", {"fail"}},
        // Two breaths in flight are all he has.
        {"no breath left", {"P.........B"}, "1 spin right\n1 breath\n2 none\n1 breath\n2 none\n1 breath\n1 none",
         {"breath", "breath", "fail"}},
    };
    for (auto &c : cases) {
        srand(1);
        scenario s(c.picture, 16, 5000);
        clear_sound_events();
        s.play(c.script);
        EXPECT_EQ(drain(), c.expected) << c.name;
    }
}
