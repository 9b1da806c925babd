// Drawing a frame of play into the off-screen bitmap: status bar, layers,
// mirroring, floating texts and the text helpers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/manager.h"
#include "sim/baddie.h"
#include "sim/entity.h"
#include "sim/feature.h"
#include "sim/floating_text.h"
#include "sim/goodie.h"
#include "sim/player.h"
#include "sim/projectile.h"
#include "test_sprites.h"
#include "base/list.h"
#include "video/draw.h"
#include "video/video.h"
#include "sim/map.h"

namespace {

constexpr int BACKGROUND = 5;

// A bare map with no tiles and empty lists, on a fresh off-screen bitmap.
struct draw_fixture : testing::Test {
    scoped_test_sprites sprites;   // life icon: 8 by 8 in colour 40
    list baddies{}, features{}, goodies{}, projectiles{}, points{};
    map m{};
    player hero{};
    entity hero_e{};

    void SetUp() override {
        offscreen = create_bitmap(320, 240);
        clear_to_color(offscreen, BACKGROUND);
        font_ingame = font;
        manager.show_fps = 0;
        m.tile_width = m.tile_height = 16;
        m.baddies = &baddies;
        m.features = &features;
        m.goodies = &goodies;
        m.projectiles = &projectiles;
        m.points = &points;
        m.time = 2000;
        hero.entity = &hero_e;
    }
    void TearDown() override {
        destroy_bitmap(offscreen);
        offscreen = nullptr;
    }

    // Whether `text` in `colour` on `ground` stands at (x, y) pixel for pixel.
    bool shows_text(int x, int y, int colour, int ground, const std::string &text) {
        int w = text_length(font, text.c_str()), h = text_height(font);
        BITMAP *ref = create_bitmap(w, h);
        clear_to_color(ref, ground);
        textout_ex(ref, font, text.c_str(), 0, 0, colour, -1);
        bool same = true;
        for (int j = 0; j < h && same; j++)
            for (int i = 0; i < w && same; i++) same = getpixel(offscreen, x + i, y + j) == getpixel(ref, i, j);
        destroy_bitmap(ref);
        return same;
    }

    int count_colour(int x0, int y0, int x1, int y1, int colour) {
        int n = 0;
        for (int y = y0; y <= y1; y++)
            for (int x = x0; x <= x1; x++) n += getpixel(offscreen, x, y) == colour;
        return n;
    }
};

// A 16 by 16 sprite: left half `left`, right half `right`, with one pixel of
// the transparent index 0 in the left half.
BITMAP *two_tone(int left, int right) {
    BITMAP *b = create_bitmap(16, 16);
    rectfill(b, 0, 0, 7, 15, left);
    rectfill(b, 8, 0, 15, 15, right);
    putpixel(b, 2, 2, 0);
    return b;
}

using DrawTest = draw_fixture;

}  // namespace

TEST_F(DrawTest, TimeIsRoundedAndBlinksFromOneThousandDown) {
    struct row {
        uint16_t time;
        const char *shown;   // null: hidden
    } rows[] = {{1001, "time 01000"}, {1000, "time 01000"}, {995, nullptr}, {999, nullptr},
                {994, "time 00990"}, {0, "time 00000"}, {2000, "time 02000"}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.time);
        clear_to_color(offscreen, BACKGROUND);
        m.time = r.time;
        draw_status_bar(&m);
        if (r.shown)
            EXPECT_TRUE(shows_text(170, 4, 32, 1, r.shown));
        else
            EXPECT_EQ(count_colour(0, 0, 319, 15, 32), 0);
    }
}

TEST_F(DrawTest, StatusBarScoreAndLives) {
    // Without a hero: the band and the time only.
    m.time = 1500;
    draw_status_bar(&m);
    EXPECT_EQ(count_colour(0, 0, 319, 15, 1) + count_colour(0, 0, 319, 15, 32), 320 * 16);
    EXPECT_EQ(getpixel(offscreen, 0, 16), BACKGROUND);
    EXPECT_TRUE(shows_text(170, 4, 32, 1, "time 01500"));
    EXPECT_EQ(count_colour(0, 0, 169, 15, 32), 0);
    EXPECT_EQ(count_colour(0, 0, 319, 15, 40), 0);

    m.player = &hero;
    hero.score = 1500;
    for (uint8_t lives : {0, 3}) {
        SCOPED_TRACE(static_cast<int>(lives));
        hero.lives = lives;
        draw_status_bar(&m);
        EXPECT_TRUE(shows_text(20, 4, 32, 1, "score 0000001500"));
        // Icons 8 by 8 side by side from x 275, centred in the 16-pixel band.
        EXPECT_EQ(count_colour(0, 0, 319, 15, 40), lives * 64);
        EXPECT_EQ(count_colour(275, 4, 275 + lives * 8 - 1, 11, 40), lives * 64);
    }
}

// Facing left mirrors the picture; every other heading draws it as it is.
// Index 0 is transparent for actors, opaque for tiles.
TEST_F(DrawTest, ActorsMaskedAndMirroredByHeadingTilesOpaque) {
    BITMAP *pic = two_tone(20, 21);
    struct row {
        int8_t dx, dy;
        bool mirrored;
    } rows[] = {{-1, 0, true}, {1, 0, false}, {0, 1, false}, {0, -1, false}};
    for (const row &r : rows) {
        SCOPED_TRACE(testing::Message() << int(r.dx) << "," << int(r.dy));
        clear_to_color(offscreen, BACKGROUND);
        entity e{};
        e.sprite = pic;
        e.draw_x = 40;
        e.draw_y = 50;
        e.dx = r.dx;
        e.dy = r.dy;
        baddie b{};
        b.entity = &e;
        draw_baddie(&b);
        EXPECT_EQ(getpixel(offscreen, 40, 50), r.mirrored ? 21 : 20);
        EXPECT_EQ(getpixel(offscreen, 55, 65), r.mirrored ? 20 : 21);
        // The transparent pixel at (2, 2), or (13, 2) when mirrored.
        EXPECT_EQ(getpixel(offscreen, r.mirrored ? 53 : 42, 52), BACKGROUND);
    }

    tile t{TILE_ICE, 100, 16, 0, pic, 0};
    draw_tile(&t);
    EXPECT_EQ(getpixel(offscreen, 102, 18), 0);
    EXPECT_EQ(getpixel(offscreen, 115, 31), 21);

    // An actor without a picture is skipped.
    entity none{};
    none.dx = -1;
    player p{};
    p.entity = &none;
    clear_to_color(offscreen, BACKGROUND);
    draw_player(&p);
    EXPECT_EQ(count_colour(0, 0, 319, 239, BACKGROUND), 320 * 240);
    destroy_bitmap(pic);
}

// Layers: tiles, features, goodies, baddies, projectiles, the hero, then
// floating texts. The actors stand in a staircase 2 pixels apart, so each
// later layer must show where it overlaps the earlier ones.
TEST_F(DrawTest, MapLayersInOrder) {
    BITMAP *pics[6];
    for (int i = 0; i < 6; i++) {
        pics[i] = create_bitmap(16, 16);
        clear_to_color(pics[i], 60 + i);
    }
    tile grid[1] = {{TILE_ICE, 100, 100, 0, pics[0], 0}};
    tile *rows[1] = {grid};
    m.tiles = rows;
    m.rows = 1;
    m.cols = 1;

    entity es[5] = {};
    for (int i = 0; i < 5; i++) {
        es[i].sprite = pics[i + 1];
        es[i].draw_x = static_cast<int16_t>(102 + 2 * i);
        es[i].draw_y = 100;
    }
    feature f{};
    f.entity = &es[0];
    goodie g{};
    g.entity = &es[1];
    baddie b{};
    b.entity = &es[2];
    projectile j{};
    j.entity = &es[3];
    hero.entity = &es[4];
    m.player = &hero;
    list_node fn{nullptr, &f, 0}, gn{nullptr, &g, 0}, bn{nullptr, &b, 0}, jn{nullptr, &j, 0};
    features.head = features.tail = &fn;
    goodies.head = goodies.tail = &gn;
    baddies.head = baddies.tail = &bn;
    projectiles.head = projectiles.tail = &jn;
    char text[] = "100";
    floating_text ft{text, 110, 104, 0, -1, 30, 0};
    list_node tn{nullptr, &ft, 0};
    points.head = points.tail = &tn;

    draw_map(&m);
    for (int i = 0; i < 6; i++) EXPECT_EQ(getpixel(offscreen, 101 + 2 * i, 115), 60 + i) << "layer " << i;
    // The text (colour 22 at y 104) is over the hero.
    EXPECT_GT(count_colour(110, 104, 125, 111, 22), 0);
    EXPECT_GT(count_colour(110, 103, 125, 112, 254), 0);
    for (BITMAP *p : pics) destroy_bitmap(p);
}

// Floating texts alternate colour every two pixels of height, above the top
// edge too; the outline stays 254.
TEST_F(DrawTest, FloatingTextColourFollowsItsHeight) {
    struct row {
        int16_t y;
        int colour;
    } rows[] = {{40, 22}, {41, 22}, {42, 255}, {43, 255}, {-1, 255}, {-4, 22}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.y);
        clear_to_color(offscreen, BACKGROUND);
        char text[] = "OK!";
        floating_text ft{text, 30, r.y, 0, -1, 30, 0};
        draw_floating_text(&ft);
        int other = r.colour == 22 ? 255 : 22;
        EXPECT_GT(count_colour(29, 0, 60, 60, r.colour), 0);
        EXPECT_EQ(count_colour(29, 0, 60, 60, other), 0);
        EXPECT_GT(count_colour(29, 0, 60, 60, 254), 0);
    }
}

// Outlined text: every glyph pixel in the text colour, every pixel next to
// the glyph (left, right, above, below) in the outline colour, nothing else.
TEST_F(DrawTest, OutlinedTextHasAOnePixelOutline) {
    const char *text = "Tundel 0.81";
    int x = 50, y = 60, w = text_length(font, text), h = text_height(font);
    BITMAP *glyph = create_bitmap(w + 4, h + 4);
    clear_to_color(glyph, 0);
    textout_ex(glyph, font, text, 2, 2, 1, -1);
    auto in_glyph = [&](int i, int j) { return getpixel(glyph, i + 2, j + 2) == 1; };

    draw_outlined_text(offscreen, font, text, x, y, 7, 39);
    int wrong = 0;
    for (int j = -2; j < h + 2; j++)
        for (int i = -2; i < w + 2; i++) {
            int expected = BACKGROUND;
            if (in_glyph(i, j))
                expected = 39;
            else if (in_glyph(i - 1, j) || in_glyph(i + 1, j) || in_glyph(i, j - 1) || in_glyph(i, j + 1))
                expected = 7;
            wrong += getpixel(offscreen, x + i, y + j) != expected;
        }
    EXPECT_EQ(wrong, 0);
    destroy_bitmap(glyph);
}

TEST_F(DrawTest, DrawTextPlacesAndUsesTheChosenBackground) {
    const char *text = "Press the key";
    int w = text_length(font, text);
    _textmode = -1;
    draw_text(10, 20, 33, 0, text);
    EXPECT_TRUE(shows_text(10, 20, 33, BACKGROUND, text));
    draw_text(160, 40, 33, 1, text);
    EXPECT_TRUE(shows_text(160 - w / 2, 40, 33, BACKGROUND, text));
    _textmode = 9;
    draw_text(10, 60, 33, 0, text);
    EXPECT_TRUE(shows_text(10, 60, 33, 9, text));
    _textmode = -1;
}

// The two frame-rate lines come last, over everything else.
TEST_F(DrawTest, FrameRateLinesOnRequest) {
    int white = makecol(255, 255, 255);
    BITMAP *pic = create_bitmap(200, 32);
    clear_to_color(pic, 61);
    hero_e.sprite = pic;
    hero_e.draw_y = 18;
    m.player = &hero;
    manager.fps_now = 40;
    manager.fps_average = 39.5f;

    draw_map(&m);
    EXPECT_EQ(count_colour(0, 20, 200, 37, white), 0);
    manager.show_fps = 1;
    draw_map(&m);
    manager.show_fps = 0;
    EXPECT_TRUE(shows_text(0, 20, white, 61, "40 fps"));
    EXPECT_TRUE(shows_text(0, 30, white, 61, "39.500000 fps (average)"));
    destroy_bitmap(pic);
}

// A grid smaller than the screen: whatever the last picture left around it
// (here a menu box covering the whole frame) is cleared, the grid itself is
// drawn, and a full-size grid needs no clearing at all.
TEST_F(DrawTest, PictureOutsideASmallGridIsCleared) {
    constexpr int STALE = 77, ICE = 60, OUTSIDE = 254;
    BITMAP *ice = create_bitmap(16, 16);
    clear_to_color(ice, ICE);
    struct row {
        uint8_t cols, rows;
    } sizes[] = {{20, 14}, {12, 9}, {20, 6}, {7, 14}, {1, 1}};
    for (const row &r : sizes) {
        SCOPED_TRACE(testing::Message() << int(r.cols) << " by " << int(r.rows));
        std::vector<tile> cells(r.cols * r.rows);
        std::vector<tile *> grid(r.rows);
        for (int y = 0; y < r.rows; y++) {
            grid[y] = &cells[y * r.cols];
            for (int x = 0; x < r.cols; x++)
                grid[y][x] = tile{TILE_ICE, static_cast<int16_t>(16 * x), static_cast<int16_t>(16 * (y + 1)), 0, ice, 0};
        }
        m.tiles = grid.data();
        m.cols = r.cols;
        m.rows = r.rows;
        clear_to_color(offscreen, STALE);
        draw_map(&m);
        int grid_area = r.cols * r.rows * 256;
        EXPECT_EQ(count_colour(0, 16, 319, 239, STALE), 0);
        EXPECT_EQ(count_colour(0, 16, r.cols * 16 - 1, (r.rows + 1) * 16 - 1, ICE), grid_area);
        EXPECT_EQ(count_colour(0, 16, 319, 239, OUTSIDE), 320 * 224 - grid_area);
    }
    m.tiles = nullptr;
    destroy_bitmap(ice);
}
