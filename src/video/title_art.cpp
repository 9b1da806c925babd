// The title screen's picture. The menu texts keep their place in the top
// left corner on the plain background; around them: the logo and the
// version on the right, a sea of the game's own water tiles with an ice
// floe on it, the hero walking round the floe with four baddies after him
// (each with its own walking animation from the sprite datafile), a pillar
// and a frozen cube at the ends of the floe, and at the bottom the keys as
// the player has set them.
#include "video/title_art.h"

#include <allegro.h>

#include <algorithm>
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
constexpr int FLOE_X = 22;
constexpr int FLOE_Y = 124;
constexpr int KEYS_BOTTOM = 228;     // top of the last key line
constexpr int KEYS_WIDTH = 308;
constexpr int TEXT_STEP = 12;

// The round the walkers take: right along the back of the floe, down,
// left along the front, up again. Sprite top-left corners.
constexpr int WALK_LEFT = 44;
constexpr int WALK_RIGHT = 260;
constexpr int WALK_BACK = 126;
constexpr int WALK_FRONT = 146;
constexpr int WALK_ROUND = 2 * (WALK_RIGHT - WALK_LEFT) + 2 * (WALK_FRONT - WALK_BACK);

struct walker {
    int top;           // SPR_PLAYER or SPR_BADDIES
    uint32_t kind;
    uint32_t status;   // walking
    int behind;        // pixels behind the hero on the round
};
constexpr walker WALKERS[] = {
    {SPR_PLAYER, 0, 1, 0},      // Tundel
    {SPR_BADDIES, 3, 5, 44},    // the chaser, close on his heels
    {SPR_BADDIES, 2, 5, 88},    // wanderer
    {SPR_BADDIES, 0, 5, 132},   // cube baddie
    {SPR_BADDIES, 1, 5, 176},   // pusher
};
constexpr int WALKER_COUNT = sizeof WALKERS / sizeof WALKERS[0];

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

// Where a walker stands `along` pixels into the round, and its heading.
void place_on_round(int along, int *x, int *y, int *dx, int *dy) {
    int across = WALK_RIGHT - WALK_LEFT, down = WALK_FRONT - WALK_BACK;
    along %= WALK_ROUND;
    if (along < 0) along += WALK_ROUND;
    if (along < across) {
        *x = WALK_LEFT + along, *y = WALK_BACK, *dx = 1, *dy = 0;
    } else if ((along -= across) < down) {
        *x = WALK_RIGHT, *y = WALK_BACK + along, *dx = 0, *dy = 1;
    } else if ((along -= down) < across) {
        *x = WALK_RIGHT - along, *y = WALK_FRONT, *dx = -1, *dy = 0;
    } else {
        along -= across;
        *x = WALK_LEFT, *y = WALK_FRONT - along, *dx = 0, *dy = -1;
    }
}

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

void draw_sea_and_floe() {
    // Open water, the game's own animated tile (graphic 8).
    BITMAP *water = tile_picture(8, ticks);
    if (water && water->w > 0 && water->h > 0)
        for (int y = SEA_TOP; y < SEA_BOTTOM; y += water->h)
            for (int x = 0; x < OFFSCREEN_W; x += water->w) blit(water, offscreen, 0, 0, x, y, water->w, water->h);
    draw_picture(named_picture("floe", ticks), FLOE_X, FLOE_Y);
    // A pillar at the back end of the floe, a frozen cube at the front end.
    draw_picture(actor_picture(SPR_FEATURES, 0, 0, 0, 1, ticks), FLOE_X + 4, WALK_BACK + 10);
    draw_picture(actor_picture(SPR_BADDIES, 0, 1, 0, 1, ticks), WALK_RIGHT + 18, WALK_BACK + 10);
}

void draw_walkers() {
    struct placed {
        int x, y, dx, dy, which;
    } at[WALKER_COUNT];
    for (int i = 0; i < WALKER_COUNT; i++) {
        at[i].which = i;
        place_on_round(static_cast<int>(ticks % WALK_ROUND) - WALKERS[i].behind, &at[i].x, &at[i].y,
                       &at[i].dx, &at[i].dy);
    }
    // The ones further back are drawn first.
    std::sort(at, at + WALKER_COUNT, [](const placed &a, const placed &b) { return a.y < b.y; });
    for (const placed &p : at) {
        const walker &w = WALKERS[p.which];
        BITMAP *pic = actor_picture(w.top, w.kind, w.status, p.dx, p.dy, ticks + p.which * 5u);
        draw_picture(pic, p.x, p.y, p.dx < 0);
    }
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
    draw_sea_and_floe();
    draw_walkers();
    draw_keys_line();
}
