// The menu record and its picture: copies of the texts, release of a half
// built menu, the wrapping highlight, label changes, and the two ways a
// menu is drawn (full screen, or a box over the game).
#include <gtest/gtest.h>

#include <allegro.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "base/manager.h"
#include "menus/menu.h"
#include "video/video.h"

// ---- allocation failures ----------------------------------------------------
// This test program replaces the allocation functions so that the nth
// non-throwing allocation can be made to fail, and counts the blocks those
// allocations hand out that are still alive.

namespace {
int nothrow_calls = 0;
int fail_call = 0;   // 0: never fail
constexpr int TRACKED = 256;
void *live[TRACKED];

void *tracked_alloc(std::size_t size) {
    if (fail_call && ++nothrow_calls == fail_call) return nullptr;
    void *p = std::malloc(size ? size : 1);
    for (void *&slot : live)
        if (!slot) {
            slot = p;
            break;
        }
    return p;
}

void tracked_free(void *p) {
    if (!p) return;
    for (void *&slot : live)
        if (slot == p) slot = nullptr;
    std::free(p);
}

int live_blocks() {
    int n = 0;
    for (void *slot : live) n += slot != nullptr;
    return n;
}

// Arms the nth non-throwing allocation from now on to fail (0 disarms).
void fail_allocation(int n) {
    nothrow_calls = 0;
    fail_call = n;
}
}  // namespace

void *operator new(std::size_t size, const std::nothrow_t &) noexcept { return tracked_alloc(size); }
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept { return tracked_alloc(size); }
void *operator new(std::size_t size) {
    void *p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    return p;
}
void *operator new[](std::size_t size) { return operator new(size); }
void operator delete(void *p) noexcept { tracked_free(p); }
void operator delete[](void *p) noexcept { tracked_free(p); }
void operator delete(void *p, std::size_t) noexcept { tracked_free(p); }
void operator delete[](void *p, std::size_t) noexcept { tracked_free(p); }

namespace {

const char *const LABELS[] = {"play", "options", "help", "exit"};

struct menu_ptr {
    menu *m;
    explicit menu_ptr(menu *built) : m(built) {}
    ~menu_ptr() { destruct_menu(m); }
    menu *operator->() const { return m; }
};

}  // namespace

TEST(MenuRecord, OwnsCopiesOfItsTexts) {
    char title[16] = "Tundel 0.81";
    char label[16] = "play";
    const char *labels[] = {label, "exit"};
    menu_ptr m(construct_menu(title, 2, labels));
    ASSERT_NE(m.m, nullptr);
    std::strcpy(title, "changed");
    std::strcpy(label, "changed");
    EXPECT_STREQ(m->title, "Tundel 0.81");
    EXPECT_STREQ(m->items[0], "play");
    EXPECT_STREQ(m->items[1], "exit");
    EXPECT_EQ(m->item_count, 2);
    EXPECT_EQ(m->hilite_index, 0);

    menu_ptr untitled(construct_menu(nullptr, 1, labels));
    ASSERT_NE(untitled.m, nullptr);
    EXPECT_EQ(untitled->title, nullptr);
}

TEST(MenuRecord, FailedAllocationReleasesWhatWasBuilt) {
    // Fail every allocation in turn, from the record itself to the last
    // label; each time nothing may be returned and nothing may be left.
    int step = 1;
    for (;; step++) {
        int before = live_blocks();
        fail_allocation(step);
        menu *m = construct_menu("title", 4, LABELS);
        fail_allocation(0);
        if (m) {
            destruct_menu(m);
            EXPECT_EQ(live_blocks(), before);
            break;
        }
        EXPECT_EQ(live_blocks(), before) << "allocation " << step << " failed";
    }
    // The loop must have failed at least one allocation to mean anything.
    EXPECT_GT(step, 1);
}

TEST(MenuRecord, HighlightWrapsBothWays) {
    struct {
        uint16_t count;
        uint16_t from;
        bool down;
        uint16_t expect;
    } cases[] = {
        {4, 0, false, 3}, {4, 3, true, 0}, {4, 1, true, 2}, {4, 2, false, 1},
        {1, 0, true, 0},  {1, 0, false, 0},
    };
    for (auto c : cases) {
        menu_ptr m(construct_menu(nullptr, c.count, LABELS));
        ASSERT_NE(m.m, nullptr);
        m->hilite_index = c.from;
        if (c.down)
            inc_hilite_index(m.m);
        else
            dec_hilite_index(m.m);
        EXPECT_EQ(m->hilite_index, c.expect)
            << c.count << " items, " << (c.down ? "down" : "up") << " from " << c.from;
    }
}

TEST(MenuRecord, ReplacedLabelIsACopy) {
    menu_ptr m(construct_menu(nullptr, 2, LABELS));
    ASSERT_NE(m.m, nullptr);
    char label[32] = "resolution: 640x480";
    set_item_label(m.m, 1, label);
    std::strcpy(label, "changed");
    EXPECT_STREQ(m->items[1], "resolution: 640x480");
    EXPECT_STREQ(m->items[0], "play");
}

TEST(MenuRecord, FailedLabelCopyKeepsTheOldLabel) {
    FILE *log = std::tmpfile();
    FILE *old_log = manager.log;
    manager.log = log;
    menu_ptr m(construct_menu(nullptr, 2, LABELS));
    ASSERT_NE(m.m, nullptr);
    int before = live_blocks();

    fail_allocation(1);
    set_item_label(m.m, 0, "a longer label");
    fail_allocation(0);

    EXPECT_STREQ(m->items[0], "play");
    EXPECT_EQ(live_blocks(), before);
    manager.log = old_log;

    char text[256] = {};
    std::rewind(log);
    std::fread(text, 1, sizeof text - 1, log);
    std::fclose(log);
    EXPECT_NE(std::strstr(text, "ERROR:  Could not"), nullptr) << text;
}

// ---- drawing ----------------------------------------------------------------

namespace {

constexpr int GAME_COLOUR = 5;   // stands for the game picture under a box

class MenuDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        offscreen = create_bitmap(320, 240);
        clear_to_color(offscreen, GAME_COLOUR);
        h = text_height(font) + 4;
    }
    void TearDown() override {
        destroy_bitmap(offscreen);
        offscreen = nullptr;
    }

    // Right edge R of the box, found on its top border line (y 8), which
    // runs from x 9 to R + 1.
    int box_right() {
        int x = 9;
        while (getpixel(offscreen, x + 1, 8) == 254) x++;
        return x - 1;
    }
    // Bottom edge B, found on the left border line (x 8), from y 9 to B + 1.
    int box_bottom() {
        int y = 9;
        while (getpixel(offscreen, 8, y + 1) == 254) y++;
        return y - 1;
    }
    // Whether colour c appears in the text line whose top is y.
    bool line_has(int y, int c) {
        for (int yy = y - 1; yy <= y + text_height(font); yy++)
            for (int x = 0; x < 320; x++)
                if (getpixel(offscreen, x, yy) == c) return true;
        return false;
    }
    int h = 0;
};

}  // namespace

TEST_F(MenuDrawing, FullScreenHasNoBoxAndColoursEachLine) {
    menu_ptr m(construct_menu("Tundel 0.81", 3, LABELS));
    ASSERT_NE(m.m, nullptr);
    m->hilite_index = 1;
    draw_menu(m.m, false);

    // The whole picture is cleared to 254: no game colour, no 255 ring.
    EXPECT_EQ(getpixel(offscreen, 319, 239), 254);
    EXPECT_EQ(getpixel(offscreen, 9, 9), 254);
    EXPECT_EQ(getpixel(offscreen, 8, 8), 254);

    // Title at y 20, items from the second line below it on.
    EXPECT_TRUE(line_has(20, 33));
    EXPECT_TRUE(line_has(20, 2));
    int item_y[] = {h * 2 + 20, h * 3 + 20, h * 4 + 20};
    EXPECT_TRUE(line_has(item_y[0], 255));
    EXPECT_TRUE(line_has(item_y[0], 12));
    EXPECT_FALSE(line_has(item_y[0], 39));
    EXPECT_TRUE(line_has(item_y[1], 39));   // highlighted
    EXPECT_TRUE(line_has(item_y[1], 7));
    EXPECT_FALSE(line_has(item_y[1], 255));
    EXPECT_TRUE(line_has(item_y[2], 12));
    // The empty line between the title and the first item stays empty.
    EXPECT_FALSE(line_has(20 + h, 255));
    // Texts start at x 20: their outline reaches x 19, nothing left of it.
    for (int y = 0; y < 240; y++)
        for (int x = 0; x < 19; x++) ASSERT_EQ(getpixel(offscreen, x, y), 254) << x << "," << y;
}

TEST_F(MenuDrawing, BoxOverTheGameFitsTheWidestText) {
    const char *labels[] = {"resume game", "options", "exit game"};
    menu_ptr m(construct_menu("PAUSED", 3, labels));
    ASSERT_NE(m.m, nullptr);
    draw_menu(m.m, true);

    int R = text_length(font, "resume game") + 40;
    int B = h * 5 + 30;
    EXPECT_EQ(box_right(), R);
    EXPECT_EQ(box_bottom(), B);

    // Border in 254 with open corners, a 255 ring, a 254 inside.
    struct {
        int x, y, colour;
    } pixels[] = {
        {8, 8, GAME_COLOUR},          {R + 2, 8, GAME_COLOUR},   {8, B + 2, GAME_COLOUR},
        {R + 2, B + 2, GAME_COLOUR},  {9, 8, 254},               {R + 1, B + 2, 254},
        {8, B + 1, 254},              {R + 2, 9, 254},           {9, 9, 255},
        {R + 1, B + 1, 255},          {10, 10, 254},             {R, B, 254},
        {R + 3, 50, GAME_COLOUR},     {50, B + 3, GAME_COLOUR},  {319, 239, GAME_COLOUR},
    };
    for (auto p : pixels)
        EXPECT_EQ(getpixel(offscreen, p.x, p.y), p.colour) << "at " << p.x << "," << p.y;
}

TEST_F(MenuDrawing, BoxGrowsWithTitleAndLongerLabels) {
    const char *short_labels[] = {"a", "b"};
    menu_ptr titled(construct_menu("a long title over short items", 2, short_labels));
    ASSERT_NE(titled.m, nullptr);
    draw_menu(titled.m, true);
    EXPECT_EQ(box_right(), text_length(font, "a long title over short items") + 40);

    clear_to_color(offscreen, GAME_COLOUR);
    menu_ptr m(construct_menu(nullptr, 2, short_labels));
    ASSERT_NE(m.m, nullptr);
    draw_menu(m.m, true);
    EXPECT_EQ(box_right(), text_length(font, "a") + 40);

    clear_to_color(offscreen, GAME_COLOUR);
    set_item_label(m.m, 1, "resolution: 1600x1200");
    draw_menu(m.m, true);
    EXPECT_EQ(box_right(), text_length(font, "resolution: 1600x1200") + 40);
}
