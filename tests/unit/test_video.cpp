// Video without a display: the off-screen bitmap and sprite loading, the
// mode fallback chain, the stretched copy with its frame counting, and
// screenshots.
#include <allegro.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "base/manager.h"
#include "foundation_scratch.h"
#include "video/frame_copy.h"
#include "video/video.h"

namespace {

// Checks that `pieces` occur in `text` in this order.
void expect_in_order(const std::string &text, std::initializer_list<std::string> pieces) {
    size_t at = 0;
    for (const std::string &p : pieces) {
        size_t found = text.find(p, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: \"" << p << "\"\nin:\n"
                                            << text;
        at = found + p.size();
    }
}

// A memory bitmap posing as the screen of a w by h mode, so that the copy
// to the screen can be looked at.
struct fake_screen {
    fake_screen(int w, int h) : old_screen(screen), old_driver(gfx_driver), driver{} {
        driver.w = w;
        driver.h = h;
        gfx_driver = &driver;
        screen = create_bitmap_ex(8, w, h);
        clear_to_color(screen, 0);
    }
    ~fake_screen() {
        destroy_bitmap(screen);
        screen = old_screen;
        gfx_driver = old_driver;
    }
    BITMAP *old_screen;
    GFX_DRIVER *old_driver;
    GFX_DRIVER driver;
};

struct offscreen_bitmap {
    offscreen_bitmap() { offscreen = create_bitmap_ex(8, OFFSCREEN_W, OFFSCREEN_H); }
    ~offscreen_bitmap() {
        destroy_bitmap(offscreen);
        offscreen = nullptr;
    }
};

}  // namespace

TEST(Video, InitVideoNeedsASpriteDatafileWithItsPalette) {
    struct {
        const char *what;
        int objects;       // 0: no file at all
        int palette_at;
        int palette_bytes;
        const char *damage;   // the check's line, for a file it refuses
    } cases[] = {
        {"no file", 0, -1, 1024, ""},
        {"palette in the wrong place", 8, 2, 1024, ""},
        {"too few objects", 3, -1, 1024, ""},
        // Three bytes a colour: setting it would read past its end.
        {"palette shorter than 256 colours", 9, 6, 768,
         "\"sprites7.dat\" is damaged:  a palette is not 256 colours.\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        scratch_dir dir;
        captured_log log;
        if (c.objects) write_plain_datafile("sprites7.dat", c.objects, c.palette_at, c.palette_bytes);

        EXPECT_EQ(init_video(320, 240), 1);
        EXPECT_EQ(log.text(), std::string("Initializing video.\n") + c.damage +
                                  "\nERROR:  Could not load graphics data, \"sprites7.dat\".\n");
        EXPECT_EQ(manager.sprites, nullptr);
        ASSERT_NE(offscreen, nullptr);   // left for shutdown to release
        EXPECT_EQ(offscreen->w, 320);
        EXPECT_EQ(getpixel(offscreen, 319, 239), 254);

        uninit_video();
        EXPECT_EQ(offscreen, nullptr);
        EXPECT_NE(log.text().find("Uninitializing video components.\n"), std::string::npos);
    }
}

TEST(Video, WithoutADisplayEveryStepOfTheFallbackChainIsLoggedAndShown) {
    scratch_dir dir;
    write_plain_datafile("sprites7.dat", 9, 6);
    captured_log log;
    manager.fullscreen = 1;
    manager.screen_width = 1024;
    manager.screen_height = 768;
    manager.cur_fullscreen = 0;
    manager.cur_width = 640;
    manager.cur_height = 480;

    testing::internal::CaptureStdout();   // where message boxes go without a display
    EXPECT_EQ(init_video(320, 240), 1);
    std::string shown = testing::internal::GetCapturedStdout();

    EXPECT_NE(manager.sprites, nullptr);   // loaded before the mode is tried
    expect_in_order(log.text(), {
        "Initializing video.\n",
        "Setting graphics mode to 1024 x 768 x 256 fullscreen.\n",
        "\nERROR:  Unable to change graphics mode:  ",
        "\nAttempting to change back into previous mode, 640 x 480 x 256 windowed.\n",
        "\nERROR:  Unable to change into previous graphics mode:  ",
        "\nAttempting to change into safe mode.\n",
        "\nERROR:  Unable to change into safe mode: ",
    });
    expect_in_order(shown, {
        "Tundel 0.81:  unable to change graphics mode to 1024 x 768 x 256 fullscreen.\n",
        "Attempting to change back into previous mode, 640 x 480 x 256 windowed.\n",
        "Tundel 0.81:  unable to change into previous graphics mode.\n",
        "Attempting to change into safe mode.\n",
        "Tundel 0.81:  unable to change into safe mode.\n",
    });
    // The settings now describe the previous mode.
    EXPECT_EQ(manager.fullscreen, 0);
    EXPECT_EQ(manager.screen_width, 640);
    EXPECT_EQ(manager.screen_height, 480);
    EXPECT_EQ(manager.cur_width, 640);

    uninit_video();
    EXPECT_EQ(manager.sprites, nullptr);
}

// A screen side above 8192 pixels, or one side of 0 with the other not
// (only a hand-edited settings file holds one), is refused like a mode the
// library cannot set, without asking the library: its X11 driver overflows
// on huge sizes or the X server ends the game. The previous mode is then
// tried as usual. Screens smaller than the options' smallest, 320 by 200,
// go to the library like any other size: whatever it says is the answer
// (here, without a display, it refuses every mode in its own words).
TEST(Video, ScreenSizesNoScreenHasAreRefusedBeforeTheLibrarySeesThem) {
    const struct {
        uint16_t width, height;
        bool refused;
    } cases[] = {{40000, 480, true}, {0, 480, true}, {640, 0, true},  {8193, 8193, true},
                 {319, 240, false},  {320, 199, false}, {6, 480, false}, {1, 1, false},
                 {0, 0, false}};
    const std::string refused =
        "Screens with one side of 0 pixels or with sides of more than 8192 pixels are not "
        "supported\n";
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        scratch_dir dir;
        write_plain_datafile("sprites7.dat", 9, 6);
        captured_log log;
        manager.fullscreen = 0;
        manager.screen_width = c.width;
        manager.screen_height = c.height;
        manager.cur_fullscreen = 0;
        manager.cur_width = 640;
        manager.cur_height = 8193;

        testing::internal::CaptureStdout();
        EXPECT_EQ(init_video(320, 240), 1);
        std::string shown = testing::internal::GetCapturedStdout();
        std::string asked = std::to_string(c.width) + " x " + std::to_string(c.height);
        expect_in_order(log.text(), {
            "Setting graphics mode to " + asked + " x 256 windowed.\n",
            "\nERROR:  Unable to change graphics mode:  ",
            "Attempting to change back into previous mode, 640 x 8193 x 256 windowed.\n",
            "\nERROR:  Unable to change into previous graphics mode:  " + refused,
        });
        // The reason the first mode failed: the game's own, or the library's.
        const std::string lead = "Unable to change graphics mode:  ";
        size_t at = log.text().find(lead);
        ASSERT_NE(at, std::string::npos);
        std::string reason = log.text().substr(at + lead.size());
        reason = reason.substr(0, reason.find('\n') + 1);
        EXPECT_EQ(reason.find("not supported") != std::string::npos, c.refused) << reason;
        if (c.refused) {
            EXPECT_EQ(reason, refused);
        }
        EXPECT_EQ(shown.find("unable to change graphics mode to " + asked + " x 256 windowed.\n" +
                             refused) != std::string::npos,
                  c.refused)
            << shown;
        uninit_video();
    }
}

TEST(Video, TheFrameIsStretchedOverTheWholeScreen) {
    offscreen_bitmap off;
    clear_offscreen(3);
    putpixel(offscreen, 0, 0, 9);
    putpixel(offscreen, 319, 239, 12);
    putpixel(offscreen, 160, 120, 7);
    manager.vsync = 1;

    {
        fake_screen s(320, 240);   // one to one
        draw_to_screen();
        EXPECT_EQ(getpixel(screen, 0, 0), 9);
        EXPECT_EQ(getpixel(screen, 1, 0), 3);
        EXPECT_EQ(getpixel(screen, 160, 120), 7);
        EXPECT_EQ(getpixel(screen, 319, 239), 12);
    }
    {
        fake_screen s(640, 480);   // every pixel becomes a 2 by 2 block
        draw_to_screen();
        for (int dx = 0; dx < 2; dx++)
            for (int dy = 0; dy < 2; dy++) {
                EXPECT_EQ(getpixel(screen, dx, dy), 9);
                EXPECT_EQ(getpixel(screen, 320 + dx, 240 + dy), 7);
                EXPECT_EQ(getpixel(screen, 638 + dx, 478 + dy), 12);
            }
        EXPECT_EQ(getpixel(screen, 2, 0), 3);
        EXPECT_EQ(getpixel(screen, 319, 240), 3);
    }
}

TEST(Video, EveryCopyShowsTheStretchedFrameAndUnchangedRowsAreNotSentAgain) {
    offscreen_bitmap off;
    manager.vsync = 0;
    srand(7);
    const struct { int w, h; } modes[] = {{320, 240}, {640, 480}, {960, 480}, {800, 600}, {333, 250}};
    for (const auto &mode : modes) {
        SCOPED_TRACE(std::to_string(mode.w) + "x" + std::to_string(mode.h));
        fake_screen s(mode.w, mode.h);
        BITMAP *expected = create_bitmap_ex(8, mode.w, mode.h);
        for (int y = 0; y < OFFSCREEN_H; y++)
            for (int x = 0; x < OFFSCREEN_W; x++) putpixel(offscreen, x, y, rand() % 256);
        // Frames that change a few rows (or nothing) in the lower half.
        for (int frame = 0; frame < 6; frame++) {
            for (int n = frame % 3; n > 0; n--) {
                int y = OFFSCREEN_H / 2 + rand() % (OFFSCREEN_H / 2);
                hline(offscreen, rand() % OFFSCREEN_W, y, rand() % OFFSCREEN_W, rand() % 256);
            }
            draw_to_screen();
            stretch_blit(offscreen, expected, 0, 0, OFFSCREEN_W, OFFSCREEN_H, 0, 0, mode.w, mode.h);
            int wrong = 0;
            for (int y = 0; y < mode.h; y++)
                for (int x = 0; x < mode.w; x++) wrong += getpixel(screen, x, y) != getpixel(expected, x, y);
            ASSERT_EQ(wrong, 0) << "frame " << frame;
        }
        // A mark in the top row stays while that row of the frame does not
        // change, and goes once the screen is known to be new.
        putpixel(screen, 0, 0, getpixel(screen, 0, 0) ^ 1);
        int marked = getpixel(screen, 0, 0);
        hline(offscreen, 0, OFFSCREEN_H - 1, OFFSCREEN_W - 1, rand() % 256);
        draw_to_screen();
        EXPECT_EQ(getpixel(screen, 0, 0), marked);
        EXPECT_EQ(getpixel(screen, mode.w - 1, mode.h - 1), getpixel(offscreen, OFFSCREEN_W - 1, OFFSCREEN_H - 1));
        forget_shown_frame();
        draw_to_screen();
        EXPECT_EQ(getpixel(screen, 0, 0), getpixel(offscreen, 0, 0));
        destroy_bitmap(expected);
    }
    free_frame_copies();
}

namespace {
int retrace_waits = 0;
void count_retrace_wait() { retrace_waits++; }
}  // namespace

TEST(Video, OnlyAFrameThatChangedWaitsForTheRetraceUnlessDrawnAlways) {
    offscreen_bitmap off;
    clear_offscreen(3);
    fake_screen s(640, 480);
    s.driver.vsync = count_retrace_wait;
    manager.vsync = 1;
    retrace_waits = 0;
    const struct {
        const char *what;
        void (*before)();
        int waits;   // so far
    } frames[] = {
        {"first frame", [] {}, 1},
        {"the same again", [] {}, 1},
        {"one pixel changed", [] { putpixel(offscreen, 319, 239, 9); }, 2},
        {"the same again", [] {}, 2},
        {"a new screen", [] { forget_shown_frame(); }, 3},
        {"vsync off", [] { manager.vsync = 0; putpixel(offscreen, 0, 0, 9); }, 3},
        // With draw always on as well, every copy waits, changed or not.
        {"draw always and vsync", [] { manager.vsync = 1; manager.draw_always = 1; }, 4},
        {"the same again, drawn always", [] {}, 5},
        {"draw always without vsync", [] { manager.vsync = 0; }, 5},
    };
    for (const auto &f : frames) {
        SCOPED_TRACE(f.what);
        f.before();
        draw_to_screen();
        EXPECT_EQ(retrace_waits, f.waits);
        EXPECT_EQ(getpixel(screen, 639, 479), getpixel(offscreen, 319, 239));
        EXPECT_EQ(getpixel(screen, 0, 0), getpixel(offscreen, 0, 0));
    }
    manager.draw_always = 0;
    free_frame_copies();
}

TEST(Video, EachFrameIsCountedAndANewSecondFoldsTheRateIntoTheAverage) {
    offscreen_bitmap off;
    fake_screen s(320, 240);
    manager.vsync = 0;
    struct {
        uint16_t frames, fps_now;
        float average;
        float average_after;
    } cases[] = {
        {0, 0, 0.0f, 0.0f},       // counters just reset: the average stays 0
        {0, 30, 0.0f, 30.0f},     // the first whole second starts the average
        {0, 30, 40.0f, 35.0f},    // later seconds are averaged in
        {5, 30, 40.0f, 40.0f},    // inside a second only the frame is counted
    };
    for (const auto &c : cases) {
        manager.frames = c.frames;
        manager.fps_now = c.fps_now;
        manager.fps_average = c.average;
        draw_to_screen();
        EXPECT_EQ(manager.frames, c.frames + 1);
        EXPECT_FLOAT_EQ(manager.fps_average, c.average_after);
    }
    manager.frames = 0;
    manager.fps_now = 0;
    manager.fps_average = 0.0f;
}

TEST(Video, ScreenshotsTakeTheFirstFreeNumber) {
    scratch_dir dir;
    offscreen_bitmap off;
    captured_log log;
    clear_offscreen(5);
    putpixel(offscreen, 10, 20, 200);

    take_screenshot();   // no screens folder: the game does not make one
    EXPECT_EQ(log.text(),
              "\nERROR:  Screenshot attempted but could not be saved.  Attempted to save to "
              "\"screens/tundel_0.bmp\".\n");

    ASSERT_EQ(mkdir("screens", 0755), 0);
    write_text("screens/tundel_0.bmp", "x");
    write_text("screens/tundel_2.bmp", "x");
    take_screenshot();
    take_screenshot();
    expect_in_order(log.text(), {"Screenshot saved to \"screens/tundel_1.bmp\".\n",
                                 "Screenshot saved to \"screens/tundel_3.bmp\".\n"});

    PALETTE pal;
    BITMAP *saved = load_bitmap("screens/tundel_1.bmp", pal);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->w, 320);   // the picture itself, not the stretched screen
    EXPECT_EQ(saved->h, 240);
    EXPECT_EQ(getpixel(saved, 10, 20), 200);
    EXPECT_EQ(getpixel(saved, 0, 0), 5);
    destroy_bitmap(saved);
}
