// The level card: what it shows of a level's texts, where, and in which
// colours; and its wait, which ends on its own after a few seconds.
#include <gtest/gtest.h>

#include <allegro.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "base/manager.h"
#include "foundation_scratch.h"
#include "video/backdrop.h"
#include "video/level_card.h"
#include "video/video.h"
#include "sim/map.h"

namespace {

struct level_card_test : ::testing::Test {
    void SetUp() override {
        offscreen = create_bitmap(320, 240);
        clear_to_color(offscreen, 3);
        saved_font = font_ingame;
        font_ingame = font;
    }
    void TearDown() override {
        destroy_bitmap(offscreen);
        offscreen = nullptr;
        font_ingame = saved_font;
    }
    // Rows (from, to) holding a pixel of `colour`: -1, -1 when none.
    std::pair<int, int> rows_of(int colour) {
        int first = -1, last = -1;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x)
                if (getpixel(offscreen, x, y) == colour) {
                    if (first < 0) first = y;
                    last = y;
                    break;
                }
        return {first, last};
    }
    FONT *saved_font = nullptr;
};

}  // namespace

TEST_F(level_card_test, ShowsTheNumberNameAndHintInTheMenuColours) {
    map *m = construct_empty_map("First steps",
                                 "Walk into every red bag to clear the level; the time runs out "
                                 "if you dawdle on the ice for too long.",
                                 4, 4, 16, 16);
    ASSERT_NE(m, nullptr);
    draw_level_card(m, 0);
    EXPECT_EQ(getpixel(offscreen, 0, 0), 254);   // the whole picture is the card
    EXPECT_EQ(rows_of(39).first, 60);                 // "Level 1"
    EXPECT_EQ(rows_of(33), std::make_pair(100, 107));  // the name
    auto hint = rows_of(255);
    EXPECT_EQ(hint.first, 140);
    EXPECT_EQ(hint.second, 140 + 2 * 12 + 7);          // three lines of hint
    // Every text stays inside the picture's sides (above the backdrop's sea).
    for (int y = 0; y < BACKDROP_SEA_TOP; ++y) {
        EXPECT_EQ(getpixel(offscreen, 0, y), 254);
        EXPECT_EQ(getpixel(offscreen, 319, y), 254);
    }
    destruct_map(m);

    // Without texts only the number shows, here of the last level.
    m = construct_empty_map(nullptr, "", 4, 4, 16, 16);
    ASSERT_NE(m, nullptr);
    draw_level_card(m, 16);
    EXPECT_EQ(rows_of(39).first, 60);
    EXPECT_EQ(rows_of(33).first, -1);
    EXPECT_EQ(rows_of(255).first, -1);
    int left = 320;
    for (int x = 0; x < 320 && left == 320; ++x)
        for (int y = 60; y < 68; ++y)
            if (getpixel(offscreen, x, y) == 39) left = x;
    EXPECT_EQ(left, 160 - text_length(font, "Level 17") / 2);   // centred
    destruct_map(m);
}

// The notes under the pause menu: the name and as much of the hint as fits
// between the foot of the pause menu's box (row 104) and the foot of the
// picture, in a box of the menus' colours; nothing for a level without texts.
TEST_F(level_card_test, NotesUnderThePauseMenuKeepBelowItsBox) {
    std::string endless;
    for (int i = 0; i < 40; ++i) endless += "slide the cube across the water again ";
    struct {
        const char *what;
        const char *name;
        const char *hint;
        int name_rows, hint_lines;   // -1: not drawn
    } cases[] = {
        {"name and a short hint", "Thin Ice", "Mind the gap.", 1, 1},
        {"a hint too long for the space keeps what fits", "Flood", endless.c_str(), 1, 7},
        {"a hint alone", "", "Mind the gap.", -1, 1},
        {"no texts", nullptr, nullptr, -1, -1},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        clear_to_color(offscreen, 3);
        map *m = construct_empty_map(c.name, c.hint, 4, 4, 16, 16);
        ASSERT_NE(m, nullptr);
        draw_level_notes(m);
        destruct_map(m);
        if (c.hint_lines < 0) {
            EXPECT_EQ(rows_of(254).first, -1);
            continue;
        }
        auto box = rows_of(254);
        EXPECT_GE(box.first, 105);                  // below the pause menu's box
        EXPECT_LE(box.second, 239);
        EXPECT_EQ(getpixel(offscreen, 0, 200), 3);  // the level shows at the sides
        EXPECT_EQ(rows_of(33).first != -1, c.name_rows > 0);
        // Lines of hint: runs of rows with hint text (the box's ring rows,
        // 255 all along, aside).
        int lines = 0;
        bool in_line = false;
        for (int y = 0; y < 240; ++y) {
            bool text = false;
            if (getpixel(offscreen, 11, y) != 255)
                for (int x = 20; x < 300 && !text; ++x) text = getpixel(offscreen, x, y) == 255;
            if (text && !in_line) ++lines;
            in_line = text;
        }
        EXPECT_EQ(lines, c.hint_lines);
    }
}

TEST_F(level_card_test, LinesBreakBetweenWordsOrInsideOneTooLong) {
    // The built-in font is 8 pixels a character.
    struct {
        const char *text;
        int width;
        int expect;
    } cases[] = {
        {"short", 80, 5},
        {"two words", 80, 9},
        {"two words here", 80, 9},        // "two words" fits, "two words h" does not
        {"abcdefghijklmnop", 80, 10},     // one long word is cut where the line ends
        {"a bcdefghijklmnop", 80, 1},
        {"x", 4, 1},                      // at least one character
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fitting_line(font, c.text, c.width), c.expect);
    }
}

TEST_F(level_card_test, TheCardWaitsAFewSecondsAtMost) {
    captured_log log;
    uint16_t saved_fps = manager.fps;
    manager.fps = 40;
    BITMAP *fake_screen = create_bitmap(320, 240);
    screen = fake_screen;
    // No timer in these tests: a thread plays its part, ticking until the
    // card is done (the card starts its count only once drawn, however
    // long the drawing takes), and the card ends only once the ticks of
    // LEVEL_CARD_SECONDS have come.
    std::atomic<bool> card_done{false};
    std::thread clock([&card_done] {
        while (!card_done.load()) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            manager.ticks.fetch_add(1);
        }
    });
    map *m = construct_empty_map("Name", "Hint", 4, 4, 16, 16);
    do_level_card(m, 2);
    EXPECT_GE(manager.ticks.load(), LEVEL_CARD_SECONDS * 40);
    card_done = true;
    clock.join();
    destruct_map(m);
    screen = nullptr;
    destroy_bitmap(fake_screen);
    manager.fps = saved_fps;
    manager.ticks = 0;
    EXPECT_EQ(log.text(), "Showing level card.\nLevel card timed out.\n");
}
