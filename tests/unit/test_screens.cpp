// Full-screen pages and the box-in transition, drawn into the off-screen
// bitmap (copying to the screen needs a real window).
#include <gtest/gtest.h>

#include <string>

#include "base/manager.h"
#include "video/draw.h"
#include "video/screens.h"
#include "video/video.h"

namespace {

struct ScreensTest : testing::Test {
    void SetUp() override {
        offscreen = create_bitmap(320, 240);
        clear_to_color(offscreen, 3);
        font_ingame = font;
    }
    void TearDown() override {
        destroy_bitmap(offscreen);
        offscreen = nullptr;
    }

    // Whether the outlined `text` stands with its top-left at (x, y) on a
    // plain `ground`, pixel for pixel (one pixel of outline around it).
    bool shows(int x, int y, int outline, int colour, int ground, const std::string &text) {
        int w = text_length(font, text.c_str()) + 2, h = text_height(font) + 2;
        BITMAP *ref = create_bitmap(w, h);
        clear_to_color(ref, ground);
        draw_outlined_text(ref, font, text.c_str(), 1, 1, outline, colour);
        bool same = true;
        for (int j = 0; j < h && same; j++)
            for (int i = 0; i < w && same; i++)
                same = getpixel(offscreen, x - 1 + i, y - 1 + j) == getpixel(ref, i, j);
        destroy_bitmap(ref);
        return same;
    }
    int centre_x(const std::string &text) { return 160 - text_length(font, text.c_str()) / 2; }

    // Columns at the edges that nothing but the background may touch, so no
    // line is cut off.
    bool margins_clear(int ground, int left, int right) {
        for (int y = 0; y < 240; y++) {
            for (int x = 0; x < left; x++)
                if (getpixel(offscreen, x, y) != ground) return false;
            for (int x = 320 - right; x < 320; x++)
                if (getpixel(offscreen, x, y) != ground) return false;
        }
        return true;
    }
};

}  // namespace

TEST_F(ScreensTest, HelpPagesLines) {
    int h = 8 + 4;
    struct row {
        int page;
        int y;
        const char *text;
    } rows[] = {
        {1, 5, "Help Tundel rescue the Somethings-or"},
        {1, 5 + 7 * h, "these gaps."},
        {2, 5 + 1 * h, "with his ice breath (left Alt by"},
        {3, 5 + 6 * h, "on ice."},
        {4, 5 + 2 * h, "shatter."},
        {4, 25 + 3 * h, "Tundel 0.81  (c) 2026 the Tundel team"},
        {4, 40 + 6 * h, "Every picture and all seventeen levels"},
        {4, 40 + 8 * h, "from scratch by the same team."},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.text);
        draw_help_page(r.page);
        EXPECT_TRUE(shows(5, r.y, 1, 17, 11, r.text));
    }
    for (int page = 1; page <= 4; page++) {
        draw_help_page(page);
        EXPECT_TRUE(margins_clear(11, 4, 1)) << "page " << page;
    }
}

TEST_F(ScreensTest, GameOverPage) {
    draw_game_over(1500);
    EXPECT_EQ(getpixel(offscreen, 0, 0), 12);
    EXPECT_TRUE(shows(centre_x("You are beaten, sob, sob."), 80, 2, 33, 12, "You are beaten, sob, sob."));
    EXPECT_TRUE(shows(centre_x("GAME OVER"), 120, 7, 39, 12, "GAME OVER"));
    EXPECT_TRUE(shows(centre_x("score 0000001500"), 160, 2, 33, 12, "score 0000001500"));
    draw_game_over(4294967295u);
    EXPECT_TRUE(shows(centre_x("score 4294967295"), 160, 2, 33, 12, "score 4294967295"));
}

TEST_F(ScreensTest, WonPages) {
    int s = 8 + 8;
    draw_won1();
    EXPECT_TRUE(shows(centre_x("Good job."), 20, 7, 39, 8, "Good job."));
    EXPECT_TRUE(shows(centre_x("Game Over screen."), 20 + 10 * s, 7, 39, 8, "Game Over screen."));
    EXPECT_TRUE(margins_clear(8, 1, 1));

    draw_won2(1500);
    EXPECT_TRUE(shows(centre_x("Visit the game's homepage at"), 20, 7, 39, 8, "Visit the game's homepage at"));
    EXPECT_TRUE(shows(centre_x("for (possible) updates and info."), 20 + 2 * s, 7, 39, 8,
                      "for (possible) updates and info."));
    EXPECT_TRUE(shows(centre_x("Tundel 0.81  (c) 2026 the Tundel team"), 40 + 3 * s, 7, 39, 8,
                      "Tundel 0.81  (c) 2026 the Tundel team"));
    EXPECT_TRUE(shows(centre_x("Thanks for playing."), 60 + 6 * s, 7, 39, 8, "Thanks for playing."));
    EXPECT_TRUE(shows(centre_x("score 0000001500"), 240 - s - 20, 2, 33, 8, "score 0000001500"));
    EXPECT_TRUE(margins_clear(8, 1, 1));
}

// The bars grow by the step for every pending tick and meet after 24 ticks
// at step 5; ticks that piled up make them jump in one pass.
TEST_F(ScreensTest, BoxInArithmetic) {
    uint16_t covered = 0;
    manager.ticks = 0;
    EXPECT_FALSE(box_in_take_ticks(&covered, 5));
    EXPECT_EQ(covered, 0);

    int passes = 0;
    while (covered < 120) {
        manager.ticks = 1;
        ASSERT_TRUE(box_in_take_ticks(&covered, 5));
        draw_box_in_bars(covered);
        passes++;
        if (passes == 1) {
            // Top bar rows 0 to covered + 1, bottom bar from 240 - covered - 1.
            EXPECT_EQ(getpixel(offscreen, 5, 6), 254);
            EXPECT_EQ(getpixel(offscreen, 5, 7), 3);
            EXPECT_EQ(getpixel(offscreen, 5, 234), 254);
            EXPECT_EQ(getpixel(offscreen, 319, 233), 3);
        }
    }
    EXPECT_EQ(passes, 24);
    EXPECT_EQ(covered, 120);
    for (int y = 0; y < 240; y++) ASSERT_EQ(getpixel(offscreen, 160, y), 254) << y;

    covered = 0;
    manager.ticks = 7;
    EXPECT_TRUE(box_in_take_ticks(&covered, 5));
    EXPECT_EQ(covered, 35);
    EXPECT_EQ(manager.ticks.load(), 0);

    // A very long stall must not wrap the bars open again.
    covered = 100;
    manager.ticks = 20000;
    box_in_take_ticks(&covered, 5);
    EXPECT_GE(covered, 120);
    manager.ticks = 0;
}

// The whole transition with a step that closes the picture in one tick: the
// counters restart (one tick is due at once, so it cannot wait for the
// timer), the bars cover everything and that one frame is copied out.
TEST_F(ScreensTest, BoxInRestartsTheCountersAndClosesThePicture) {
    GFX_DRIVER driver{};
    driver.w = 320;
    driver.h = 240;
    GFX_DRIVER *old_driver = gfx_driver;
    BITMAP *old_screen = screen;
    gfx_driver = &driver;
    screen = create_bitmap(320, 240);
    clear_to_color(screen, 0);

    manager.vsync = 0;
    manager.draw_always = 0;
    manager.ticks = 0;
    manager.tick_count = 9;
    manager.frames = 7;
    manager.fps_now = 30;
    manager.fps_average = 12.5f;

    do_box_in(120);

    EXPECT_EQ(manager.ticks.load(), 0);
    EXPECT_EQ(manager.tick_count.load(), 0);
    EXPECT_EQ(manager.fps_now.load(), 0);
    EXPECT_EQ(manager.fps_average.load(), 0.0f);
    EXPECT_EQ(manager.frames.load(), 1);   // the one frame drawn
    for (int y = 0; y < 240; y++) {
        ASSERT_EQ(getpixel(offscreen, 0, y), 254) << y;
        ASSERT_EQ(getpixel(screen, 319, y), 254) << y;
    }

    destroy_bitmap(screen);
    screen = old_screen;
    gfx_driver = old_driver;
}
