// The title screen's picture. The menu texts keep their place in the top
// left corner on the plain background; around them: the logo and the
// version on the right, a sea of the game's own water tiles with a strip of
// ice on it where the game plays itself in a short loop (breath, freeze,
// kick, a cube sunk into the water makes new ice), and at the bottom the
// keys as the player has set them.
#include "video/title_art.h"

#include <allegro.h>

#include <cstdio>

#include "base/manager.h"
#include "base/tundel.h"
#include "input/key_names.h"
#include "video/draw.h"
#include "video/sprite_pictures.h"
#include "video/text_wrap.h"
#include "video/video.h"

namespace {

// Palette indices (the menu's background, its title and item colours).
constexpr int COLOUR_SKY = 254;
constexpr int COLOUR_TITLE_OUTLINE = 2;
constexpr int COLOUR_TITLE_TEXT = 33;
constexpr int COLOUR_LINE_OUTLINE = 12;
constexpr int COLOUR_LINE_TEXT = 255;
constexpr int STAR_COLOURS[] = {255, 33, 17, 47};

// Places on the 320 x 240 picture.
constexpr int LOGO_RIGHT = 314;
constexpr int LOGO_TOP = 12;
constexpr int VERSION_GAP = 4;       // between the logo and the version line
constexpr int SEA_TOP = 112;
constexpr int SEA_BOTTOM = 208;      // first row below the sea
constexpr int KEYS_BOTTOM = 228;     // top of the last key line
constexpr int KEYS_WIDTH = 308;
constexpr int TEXT_STEP = 12;

// The little play on the ice: a strip of ice two squares deep across the
// sea with one square of open water in it. Tundel freezes a cube baddie
// with his breath, walks up and kicks the cube, which slides into the
// water and sinks; the water turns to ice and he walks over it to the bag
// on the far side. All of it is drawn from a script, with the game's own
// pictures; the rules do not run, so play's random numbers are untouched.
constexpr int SQUARE = 16;
constexpr int STRIP_LEFT = 16;
constexpr int STRIP_SQUARES = 18;
constexpr int STRIP_TOP = 144;        // the row the actors stand on
constexpr int GAP_SQUARE = 12;        // the open water, counted from the strip's left
constexpr int GAP_X = STRIP_LEFT + GAP_SQUARE * SQUARE;
constexpr int TILE_ICE = 0, TILE_NEW_ICE = 7, TILE_WATER = 8;

// The script, in logic ticks from the start of the loop.
constexpr int HERO_START = STRIP_LEFT + 1 * SQUARE;
constexpr int BADDIE_START = STRIP_LEFT + 10 * SQUARE;
constexpr int BADDIE_STOP = STRIP_LEFT + 7 * SQUARE;   // where the breath catches it
constexpr int T_BREATH = 24;                            // Tundel breathes
constexpr int BREATH_SPEED = 4;
constexpr int T_FROZEN = T_BREATH + (BADDIE_STOP - HERO_START - 2 * SQUARE) / BREATH_SPEED + 4;
constexpr int T_WALK = T_FROZEN + 14;                   // he walks up to the cube
constexpr int KICK_FROM = BADDIE_STOP - SQUARE;
constexpr int T_KICK = T_WALK + (KICK_FROM - HERO_START) / 2;
constexpr int T_SLIDE = T_KICK + 4;
constexpr int SLIDE_SPEED = 4;
constexpr int T_SINK = T_SLIDE + (GAP_X - BADDIE_STOP) / SLIDE_SPEED;
constexpr int SINK_TICKS = 20;
constexpr int T_NEW_ICE = T_SINK + SINK_TICKS;
constexpr int T_CROSS = T_NEW_ICE + 16;                 // he walks on, over the new ice
constexpr int BAG_X = STRIP_LEFT + 15 * SQUARE;
constexpr int T_BAG = T_CROSS + (BAG_X - KICK_FROM) / 2;
constexpr int T_LOOP = T_BAG + 80;                      // cheers, and all over again

// Hero statuses and baddie statuses of the datafile.
constexpr uint32_t HERO_STAND = 0, HERO_WALK = 1, HERO_BREATH = 2, HERO_KICK = 3, HERO_CHEER = 6;
constexpr uint32_t BADDIE_STAND = 0, BADDIE_FROZEN = 1, BADDIE_SLIDE = 3, BADDIE_WALK = 5, BADDIE_SINK = 9;

// Stars in the sky, clear of the menu texts and the logo.
struct star {
    int x, y;
};
constexpr star STARS[] = {
    {6, 6},     {52, 8},    {97, 4},    {114, 22},  {8, 40},    {116, 58},  {4, 88},
    {112, 96},  {30, 106},  {78, 104},  {130, 80},  {160, 96},  {196, 84},  {228, 102},
    {262, 88},  {300, 100}, {316, 78},  {146, 4},   {204, 3},   {270, 5},   {316, 40},
    {60, 36},   {12, 70},   {118, 6},
};

uint32_t ticks = 0;

void draw_sky() {
    clear_to_color(offscreen, COLOUR_SKY);
    constexpr int colours = sizeof STAR_COLOURS / sizeof STAR_COLOURS[0];
    int i = 0;
    for (const star &s : STARS) {
        // Each star twinkles at its own time.
        int colour = STAR_COLOURS[(ticks / 24 + static_cast<uint32_t>(i) * 3) % colours];
        putpixel(offscreen, s.x, s.y, colour);
        if (i % 5 == 0 && (ticks / 24 + i) % 4 == 0) {   // a few flash into a cross
            putpixel(offscreen, s.x - 1, s.y, colour);
            putpixel(offscreen, s.x + 1, s.y, colour);
            putpixel(offscreen, s.x, s.y - 1, colour);
            putpixel(offscreen, s.x, s.y + 1, colour);
        }
        i++;
    }
}

void draw_logo_and_version() {
    BITMAP *logo = named_picture("logo", ticks);
    int centre = LOGO_RIGHT - 95;
    int below = LOGO_TOP + 46;
    if (logo) {
        draw_picture(logo, LOGO_RIGHT - logo->w, LOGO_TOP);
        centre = LOGO_RIGHT - logo->w / 2;
        below = LOGO_TOP + logo->h;
    }
    char version[32];
    std::snprintf(version, sizeof version, "version %s", TUNDEL_VERSION);
    draw_outlined_text(offscreen, font_ingame, version, centre - text_length(font_ingame, version) / 2,
                       below + VERSION_GAP, COLOUR_TITLE_OUTLINE, COLOUR_TITLE_TEXT);
}

void tile_at(uint32_t graphic, uint32_t tick, int x, int y) {
    BITMAP *t = tile_picture(graphic, tick);
    if (t) blit(t, offscreen, 0, 0, x, y, t->w, t->h);
}

void draw_sea_and_strip(int t) {
    // Open water, the game's own animated tile.
    BITMAP *water = tile_picture(TILE_WATER, ticks);
    if (water && water->w > 0 && water->h > 0)
        for (int y = SEA_TOP; y < SEA_BOTTOM; y += water->h)
            for (int x = 0; x < OFFSCREEN_W; x += water->w) blit(water, offscreen, 0, 0, x, y, water->w, water->h);
    // The strip of ice, two squares deep; the gap in its upper row turns
    // to new ice once the cube has sunk there.
    for (int i = 0; i < STRIP_SQUARES; i++) {
        int x = STRIP_LEFT + i * SQUARE;
        for (int row = 0; row < 2; row++) {
            if (i == GAP_SQUARE && (row == 1 || t < T_NEW_ICE)) continue;
            bool fresh = i == GAP_SQUARE && t < T_NEW_ICE + 40;
            tile_at(fresh ? TILE_NEW_ICE : TILE_ICE, static_cast<uint32_t>(t - T_NEW_ICE), x,
                    STRIP_TOP + row * SQUARE);
        }
    }
}

// Where everyone is at tick t of the loop.
struct scene_state {
    int hero_x;
    uint32_t hero_status, hero_tick;
    int baddie_x;
    uint32_t baddie_status, baddie_tick;
    int8_t baddie_dx;
    bool baddie_shown;
    int breath_x;   // < 0: no breath in the air
    bool bag_shown;
};

scene_state scene_at(int t) {
    scene_state s = {HERO_START, HERO_STAND, 0, BADDIE_START, BADDIE_WALK, 0, -1, true, -1, true};
    auto since = [t](int from) { return static_cast<uint32_t>(t - from); };
    // The baddie walks towards Tundel until the breath stops it.
    if (t < T_BREATH) {
        s.baddie_x = BADDIE_START - (BADDIE_START - BADDIE_STOP) * t / T_BREATH;
        s.baddie_tick = since(0);
    } else if (t < T_FROZEN) {
        s.baddie_x = BADDIE_STOP;
        s.baddie_status = BADDIE_STAND;
    } else if (t < T_SLIDE) {
        s.baddie_x = BADDIE_STOP;
        s.baddie_status = BADDIE_FROZEN;
        s.baddie_dx = 0;
    } else if (t < T_SINK) {
        s.baddie_x = BADDIE_STOP + (t - T_SLIDE) * SLIDE_SPEED;
        s.baddie_status = BADDIE_SLIDE;
        s.baddie_dx = 1;
        s.baddie_tick = since(T_SLIDE);
    } else if (t < T_NEW_ICE) {
        s.baddie_x = GAP_X;
        s.baddie_status = BADDIE_SINK;
        s.baddie_dx = 0;
        s.baddie_tick = since(T_SINK);
    } else {
        s.baddie_shown = false;
    }
    // Tundel breathes, walks up to the cube, kicks it, and once the new
    // ice is there walks on to the bag and cheers.
    if (t >= T_BREATH && t < T_BREATH + 12) {
        s.hero_status = HERO_BREATH;
        s.hero_tick = since(T_BREATH);
    } else if (t >= T_WALK && t < T_KICK) {
        s.hero_x = HERO_START + (t - T_WALK) * 2;
        s.hero_status = HERO_WALK;
        s.hero_tick = since(T_WALK);
    } else if (t >= T_KICK && t < T_CROSS) {
        s.hero_x = KICK_FROM;
        s.hero_status = t < T_KICK + 10 ? HERO_KICK : HERO_STAND;
        s.hero_tick = since(T_KICK);
    } else if (t >= T_CROSS && t < T_BAG) {
        s.hero_x = KICK_FROM + (t - T_CROSS) * 2;
        s.hero_status = HERO_WALK;
        s.hero_tick = since(T_CROSS);
    } else if (t >= T_BAG) {
        s.hero_x = BAG_X;
        s.hero_status = HERO_CHEER;
        s.hero_tick = since(T_BAG);
    }
    if (t >= T_KICK) s.hero_x = s.hero_x < KICK_FROM ? KICK_FROM : s.hero_x;
    int breath_from = HERO_START + SQUARE;
    if (t >= T_BREATH + 2 && t < T_FROZEN) {
        s.breath_x = breath_from + (t - T_BREATH - 2) * BREATH_SPEED;
        if (s.breath_x > BADDIE_STOP - SQUARE / 2) s.breath_x = BADDIE_STOP - SQUARE / 2;
    }
    s.bag_shown = t < T_BAG;
    return s;
}

void draw_scene() {
    int t = static_cast<int>(ticks % T_LOOP);
    draw_sea_and_strip(t);
    scene_state s = scene_at(t);
    if (s.bag_shown) draw_picture(actor_picture(SPR_GOODIES, 0, 0, 0, 1, 0), BAG_X, STRIP_TOP);
    if (s.baddie_shown) {
        BITMAP *b = actor_picture(SPR_BADDIES, 0, s.baddie_status, s.baddie_dx, s.baddie_dx ? 0 : 1, s.baddie_tick);
        draw_picture(b, s.baddie_x, STRIP_TOP, s.baddie_dx < 0);
    }
    if (s.breath_x >= 0)
        draw_picture(actor_picture(SPR_PROJECTILES, 0, 1, 1, 0, static_cast<uint32_t>(t)), s.breath_x, STRIP_TOP);
    draw_picture(actor_picture(SPR_PLAYER, 0, s.hero_status, 1, 0, s.hero_tick), s.hero_x, STRIP_TOP);
}

void draw_keys_line() {
    char text[160];
    keys_reminder(&manager.keymap, text, sizeof text);
    char lines[3][WRAP_LINE_SIZE];
    int n = wrap_text(font_ingame, text, KEYS_WIDTH, true, lines, 3);
    for (int i = 0; i < n; i++) {
        int y = KEYS_BOTTOM - (n - 1 - i) * TEXT_STEP;
        int x = OFFSCREEN_W / 2 - text_length(font_ingame, lines[i]) / 2;
        draw_outlined_text(offscreen, font_ingame, lines[i], x, y, COLOUR_LINE_OUTLINE, COLOUR_LINE_TEXT);
    }
}

}  // namespace

void reset_title_art() { ticks = 0; }

void advance_title_art() { ticks++; }

void draw_title_art() {
    _textmode = -1;
    draw_sky();
    draw_logo_and_version();
    draw_scene();
    draw_keys_line();
}
