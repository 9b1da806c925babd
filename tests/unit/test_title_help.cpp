// The title's key line and the illustrated help pages follow the keys as
// set, and fit the 320 x 240 picture whatever the keys are called.
#include <gtest/gtest.h>

#include <allegro.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "base/manager.h"
#include "input/controls.h"
#include "input/key_names.h"
#include "video/backdrop.h"
#include "video/help_pages.h"
#include "video/text_wrap.h"
#include "video/video.h"

namespace {

// up, right, down, left, spin, breath, pillar
const controls DEFAULT_KEYS = {84, 83, 85, 82, 26, 107, 105, 0, 0};
const controls WASD_KEYS = {23, 4, 19, 1, 75, 106, 103, 0, 0};
// The longest names there are, on every key.
const controls LONG_KEYS = {104, 106, 98, 91, 110, 97, 109, 0, 0};

}  // namespace

TEST(TitleKeys, ReminderNamesTheKeysAsSetAndFitsInThreeLines) {
    const struct {
        const char *what;
        controls keys;
        const char *line;
    } cases[] = {
        {"default keys", DEFAULT_KEYS, "arrows walk, Alt breathes, Ctrl raises a pillar"},
        {"letters, Space and the right-hand modifiers", WASD_KEYS,
         "W/A/S/D walk, right Ctrl breathes, Shift raises a pillar"},
        {"one arrow moved: no longer \"arrows\"", {84, 83, 85, 1, 26, 107, 105, 0, 0},
         "Up/A/Down/Right walk, Alt breathes, Ctrl raises a pillar"},
        {"codes without a name", {84, 83, 85, 82, 26, 0, 200, 0, 0},
         "arrows walk, no key breathes, key 200 raises a pillar"},
        {"long names", LONG_KEYS,
         "right Shift/pad Enter/NoConvert/right Ctrl walk, Convert breathes, left Win raises a pillar"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        char line[160];
        keys_reminder(&c.keys, line, sizeof line);
        EXPECT_STREQ(line, c.line);

        char lines[3][WRAP_LINE_SIZE];
        int n = wrap_text(font, line, 308, true, lines, 3);
        std::string joined;
        for (int i = 0; i < n; i++) {
            EXPECT_LE(text_length(font, lines[i]), 308) << lines[i];
            joined += (i ? " " : "") + std::string(lines[i]);
        }
        EXPECT_EQ(joined, line);   // nothing lost to the three lines
    }
    // The default line breaks after a comma, not inside a clause.
    char lines[3][WRAP_LINE_SIZE];
    ASSERT_EQ(wrap_text(font, "arrows walk, Alt breathes, Ctrl raises a pillar", 308, true, lines, 3), 2);
    EXPECT_STREQ(lines[0], "arrows walk, Alt breathes,");
    EXPECT_STREQ(lines[1], "Ctrl raises a pillar");
}

// Every page, with the default keys and with the longest key names: every
// picture is found in the built sprite datafile, and nothing runs off the
// bottom or the right edge.
TEST(IllustratedHelp, PagesFitAndFindEveryPicture) {
    DATAFILE *sprites = load_datafile("run/sprites7.dat");
    ASSERT_NE(sprites, nullptr) << "build the sprites target first";
    DATAFILE *old_sprites = manager.sprites;
    controls old_keys = manager.keymap;
    manager.sprites = sprites;
    offscreen = create_bitmap(320, 240);
    font_ingame = font;
    BITMAP *ground = create_bitmap(320, 240);
    draw_backdrop(ground);
    for (const controls &keys : {DEFAULT_KEYS, LONG_KEYS}) {
        manager.keymap = keys;
        for (int page = 1; page <= ILLUSTRATED_HELP_PAGES; page++) {
            SCOPED_TRACE(page);
            help_page_report r = draw_illustrated_help(page);
            EXPECT_EQ(r.missing_pictures, 0);
            EXPECT_GT(r.bottom, 40);
            EXPECT_LE(r.bottom, BACKDROP_SEA_TOP - 16) << "into the footer";
            int ink = 0;
            for (int y = 0; y < 240; y++)
                for (int x = 318; x < 320; x++) ink += getpixel(offscreen, x, y) != getpixel(ground, x, y);
            EXPECT_EQ(ink, 0) << "text runs into the right edge";
        }
    }
    destroy_bitmap(ground);
    destroy_bitmap(offscreen);
    offscreen = nullptr;
    manager.keymap = old_keys;
    manager.sprites = old_sprites;
    unload_datafile(sprites);
}

// The guide's keys: Left and Right turn the pages and stop at either end,
// Enter and Space read on and end the guide after the last page, Escape
// ends it anywhere, and any other key leaves the page as it is.
TEST(IllustratedHelp, GuideKeysTurnThePages) {
    const int last = ILLUSTRATED_HELP_PAGES;
    const struct {
        int page, key, next;
    } cases[] = {
        {1, SCAN_RIGHT, 2}, {3, SCAN_LEFT, 2},   {1, SCAN_LEFT, 1},  {last, SCAN_RIGHT, last},
        {2, SCAN_ENTER, 3}, {2, KEY_SPACE, 3},   {last, SCAN_ENTER, 0}, {1, SCAN_ESC, 0},
        {4, SCAN_ESC, 0},   {3, SCAN_UP, 3},     {3, SCAN_Z, 3},     {3, SCAN_ALT, 3},
    };
    for (const auto &c : cases)
        EXPECT_EQ(guide_turn(c.page, c.key), c.next) << "page " << c.page << " key " << c.key;
}

namespace {

// The guide driven by scripted keys through Allegro's keyboard hooks: the
// next key is typed each time a new frame has gone to the screen, and the
// page that frame showed is noted first.
std::deque<int> guide_script;
std::vector<int> pages_seen;
std::vector<BITMAP *> page_pictures;
unsigned fed_frame = ~0u;

int page_on_screen() {
    for (size_t i = 0; i < page_pictures.size(); i++) {
        bool same = true;
        for (int y = 0; y < 240 && same; y++)
            for (int x = 0; x < 320 && same; x++) same = getpixel(offscreen, x, y) == getpixel(page_pictures[i], x, y);
        if (same) return static_cast<int>(i) + 1;
    }
    return 0;
}

int guide_keypressed() {
    if (!guide_script.empty() && manager.frames != fed_frame) {
        fed_frame = manager.frames;
        pages_seen.push_back(page_on_screen());
        simulate_keypress(guide_script.front() << 8);
        guide_script.pop_front();
    }
    return FALSE;
}

// Reached only when the guide waits for a key the script does not have.
int guide_readkey() {
    ADD_FAILURE() << "the guide waited for a key the script does not have";
    return SCAN_ESC << 8;
}

}  // namespace

// Right and Left turn the pages, stopping at either end; other keys keep
// the page; Escape, or Enter on the last page, leaves through the box-in.
TEST(IllustratedHelp, GuideTurnsPagesWithTheKeysAndLeaves) {
    DATAFILE *sprites = load_datafile("run/sprites7.dat");
    ASSERT_NE(sprites, nullptr) << "build the sprites target first";
    DATAFILE *old_sprites = manager.sprites;
    controls old_keys = manager.keymap;
    manager.sprites = sprites;
    manager.keymap = DEFAULT_KEYS;
    offscreen = create_bitmap(320, 240);
    BITMAP *fake_screen = create_bitmap(320, 240);
    screen = fake_screen;
    font_ingame = font;
    for (int p = 1; p <= ILLUSTRATED_HELP_PAGES; p++) {
        draw_guide_page(p);
        page_pictures.push_back(create_bitmap(320, 240));
        blit(offscreen, page_pictures.back(), 0, 0, 0, 0, 320, 240);
    }
    const int last = ILLUSTRATED_HELP_PAGES;
    const struct {
        std::vector<int> keys;
        std::vector<int> pages;
    } runs[] = {
        {{SCAN_LEFT, SCAN_RIGHT, SCAN_RIGHT, SCAN_Z, SCAN_LEFT, SCAN_ESC}, {1, 1, 2, 3, 3, 2}},
        {{SCAN_ENTER, SCAN_ENTER, SCAN_ENTER, SCAN_ENTER, SCAN_RIGHT, SCAN_RIGHT, SCAN_ENTER},
         {1, 2, 3, 4, 5, last, last}},
    };
    install_keyboard_hooks(guide_keypressed, guide_readkey);
    for (const auto &run : runs) {
        guide_script.assign(run.keys.begin(), run.keys.end());
        pages_seen.clear();
        // No timer here: a thread makes the box-in's ticks until it is done.
        std::atomic<bool> done{false};
        std::thread clock([&done] {
            while (!done.load()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                manager.ticks.fetch_add(1);
            }
        });
        show_guide();
        done = true;
        clock.join();
        EXPECT_EQ(pages_seen, run.pages);
        EXPECT_TRUE(guide_script.empty()) << guide_script.size() << " keys left: the guide ended early";
        EXPECT_EQ(getpixel(offscreen, 160, 120), 254) << "no box-in after the guide";
    }
    install_keyboard_hooks(nullptr, nullptr);
    for (BITMAP *b : page_pictures) destroy_bitmap(b);
    page_pictures.clear();
    screen = nullptr;
    destroy_bitmap(fake_screen);
    destroy_bitmap(offscreen);
    offscreen = nullptr;
    manager.ticks = 0;
    manager.keymap = old_keys;
    manager.sprites = old_sprites;
    unload_datafile(sprites);
}
