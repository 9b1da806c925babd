// The feedback drawn over play from the event queue: the sound player still
// gets every event, the death line names the cause, and the pow flash, the
// shatter burst and the multiplier note show and go away again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "base/list.h"
#include "base/manager.h"
#include "base/sound_events.h"
#include "sim/baddie.h"
#include "sim/entity.h"
#include "sim/feature.h"
#include "sim/player.h"
#include "video/event_feedback.h"
#include "video/video.h"
#include "sim/map.h"

namespace {

constexpr int GROUND = 5;

// A 3 by 3 grid of ice with water in the middle, a hero on it, and no actors.
struct feedback_fixture : testing::Test {
    list baddies{}, features{}, goodies{}, projectiles{}, points{};
    tile cells[3][3]{};
    tile *rows[3]{cells[0], cells[1], cells[2]};
    map m{};
    player hero{};
    entity hero_e{};

    void SetUp() override {
        offscreen = create_bitmap(320, 240);
        clear_to_color(offscreen, GROUND);
        font_ingame = font;
        clear_sound_events();
        reset_event_feedback();
        m.tile_width = m.tile_height = 16;
        m.rows = m.cols = 3;
        m.tiles = rows;
        for (auto &row : cells)
            for (tile &t : row) t.type = 1;
        cells[1][1].type = 0;
        m.baddies = &baddies;
        m.features = &features;
        m.goodies = &goodies;
        m.projectiles = &projectiles;
        m.points = &points;
        m.time = 2000;
        hero.entity = &hero_e;
        hero.status = PLAYER_STANDING;
        m.player = &hero;
    }
    void TearDown() override {
        clear_sound_events();
        for (list *l : {&baddies, &features})
            while (l->head) remove_from_list(l, l->head->data, l->head->value);
        destroy_bitmap(offscreen);
        offscreen = nullptr;
    }

    int count_colour(int colour) {
        int n = 0;
        for (int y = 0; y < offscreen->h; y++)
            for (int x = 0; x < offscreen->w; x++) n += getpixel(offscreen, x, y) == colour;
        return n;
    }
    // One frame of play: the feedback looks at the events, the sound player
    // takes them.
    void frame(int ticks) {
        watch_play_events(&m, ticks);
        clear_sound_events();
    }
    // Draws the feedback on a fresh ground; the pixels it changed.
    int drawn() {
        clear_to_color(offscreen, GROUND);
        draw_event_feedback(&m);
        return offscreen->w * offscreen->h - count_colour(GROUND);
    }
};

TEST_F(feedback_fixture, EventsStayQueuedForTheSoundPlayerInOrder) {
    const sound_cue raised[] = {{SND_FREEZE, 0}, {SND_BAG, 2}, {SND_POW, 0}, {SND_CRUSH, 3}};
    for (const sound_cue &c : raised) push_sound_event(c.event, c.step);
    watch_play_events(&m, 1);
    watch_play_events(&m, 0);   // looked at twice, still there once
    for (const sound_cue &c : raised) {
        sound_cue got{};
        ASSERT_TRUE(pop_sound_event(got));
        EXPECT_EQ(got.event, c.event);
        EXPECT_EQ(got.step, c.step);
    }
    sound_cue extra{};
    EXPECT_FALSE(pop_sound_event(extra));
}

TEST_F(feedback_fixture, DeathLineNamesTheCause) {
    const struct {
        uint32_t status;
        uint16_t time;
        uint8_t row, col;
        const char *line;
    } cases[] = {
        {PLAYER_WALKING, 0, 0, 0, nullptr},   // not dying: no line, even out of time
        {PLAYER_DYING, 0, 0, 0, "Time is up"},
        {PLAYER_DYING, 0, 1, 1, "Time is up"},   // the clock comes first
        {PLAYER_DYING, 500, 1, 1, "Drowned"},
        {PLAYER_DYING, 500, 0, 2, "Caught"},
        {PLAYER_CLEARED, 500, 0, 2, nullptr},
    };
    for (const auto &c : cases) {
        hero.status = c.status;
        m.time = c.time;
        hero_e.row = c.row, hero_e.col = c.col;
        const char *got = death_cause_text(&m);
        if (!c.line)
            EXPECT_EQ(got, nullptr) << c.status;
        else
            EXPECT_STREQ(got, c.line) << c.status << " time " << c.time;
    }
    hero.status = PLAYER_DYING;
    m.time = 500;
    hero_e.row = 0, hero_e.col = 2;
    EXPECT_GT(drawn(), 0) << "the line is drawn";
    hero.status = PLAYER_STANDING;
    EXPECT_EQ(drawn(), 0);
}

TEST_F(feedback_fixture, PowFlashesFromThePowAndFades) {
    entity pow_e{};
    pow_e.draw_x = 100, pow_e.draw_y = 100;
    feature pow{&pow_e, FEATURE_POW, FEATURE_REMOVED, nullptr};
    append_to_list(&features, &pow, 0);
    EXPECT_EQ(drawn(), 0);
    push_sound_event(SND_POW);
    frame(0);
    EXPECT_GT(drawn(), 0);
    // The first ring is round the pow's middle.
    EXPECT_NE(getpixel(offscreen, 108 + 6, 108), GROUND);
    frame(60);
    EXPECT_EQ(drawn(), 0) << "the flash is over";
}

TEST_F(feedback_fixture, ShatterBurstsWhereTheBaddieShatters) {
    entity e{};
    e.draw_x = 200, e.draw_y = 60;
    baddie b{};
    b.entity = &e;
    b.kind = BADDIE_WANDERER;
    b.status = BADDIE_SHATTERING;
    append_to_list(&baddies, &b, 0);
    push_sound_event(SND_SHATTER);
    frame(0);
    EXPECT_GT(drawn(), 0);
    // Gold only near the baddie's middle (208, 68).
    for (int y = 0; y < offscreen->h; y++)
        for (int x = 0; x < offscreen->w; x++)
            if (getpixel(offscreen, x, y) != GROUND) {
                EXPECT_LE(std::abs(x - 208), 14) << x << "," << y;
                EXPECT_LE(std::abs(y - 68), 14) << x << "," << y;
            }
    frame(40);
    EXPECT_EQ(drawn(), 0);
}

// The note on "x2" shows for the first multiplied bonus only; a bonus the
// hero collects himself (no multiplier) explains nothing.
TEST_F(feedback_fixture, MultiplierIsExplainedOnce) {
    char first[64], second[64];
    bonus_multiplier_lines(3, first, second, sizeof first);
    EXPECT_EQ(std::string(first), "x3: a kicked cube took the bonus,");
    EXPECT_EQ(std::string(second), "so it counts three times.");
    bonus_multiplier_lines(9, first, second, sizeof first);
    EXPECT_EQ(std::string(second), "so it counts 9 times.");

    push_sound_event(SND_BONUS, 0);
    frame(0);
    EXPECT_EQ(drawn(), 0);
    push_sound_event(SND_BONUS, 1);   // multiplier 2
    frame(0);
    EXPECT_GT(drawn(), 0);
    frame(400);
    EXPECT_EQ(drawn(), 0);
    push_sound_event(SND_BONUS, 1);
    frame(0);
    EXPECT_EQ(drawn(), 0) << "explained once is enough";
}

}  // namespace
