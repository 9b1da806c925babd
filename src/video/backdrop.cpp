// The backdrop of the full screens. Stars are scattered by a fixed rule (no
// random numbers, so the game's own sequence is never touched) and keep out
// of the sea; the sea and the ice edge are the game's own tiles.
#include "video/backdrop.h"

#include "video/sprite_pictures.h"
#include "video/video.h"

namespace {

// Palette indices: the menus' background as the sky, stars dimmer than the
// title's (texts stand on this sky, and a bright dot beside a word reads as
// a stop), the light edge of the ice and the dark water under it.
constexpr int COLOUR_SKY = 254;
constexpr int STAR_COLOURS[] = {2, 11, 53, 11};
constexpr int COLOUR_ICE_EDGE = 44;
constexpr int COLOUR_ICE_SHADE = 56;

constexpr int STAR_COUNT = 36;
constexpr int ICE_TOP = 232;   // the ice shelf's first row
constexpr int TILE_WATER = 8, TILE_ICE = 0;
constexpr int CUBE_X = 278, HERO_X = 298;

uint32_t ticks = 0;

// The n-th star's place: a fixed scramble of n spread over the sky.
void star_place(int n, int *x, int *y) {
    uint32_t h = static_cast<uint32_t>(n) * 2654435761u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    *x = static_cast<int>(h % 316) + 2;
    *y = static_cast<int>((h >> 9) % (BACKDROP_SEA_TOP - 6)) + 2;
}

void tile_row(BITMAP *bmp, uint32_t graphic, uint32_t tick, int y, int rows) {
    BITMAP *t = tile_picture(graphic, tick);
    if (!t || t->w <= 0) return;
    for (int x = 0; x < bmp->w; x += t->w) blit(t, bmp, 0, 0, x, y, t->w, rows < t->h ? rows : t->h);
}

}  // namespace

void draw_backdrop(BITMAP *bmp, uint32_t tick) {
    clear_to_color(bmp, COLOUR_SKY);
    constexpr int colours = sizeof STAR_COLOURS / sizeof STAR_COLOURS[0];
    for (int i = 0; i < STAR_COUNT; i++) {
        int x, y;
        star_place(i, &x, &y);
        int colour = STAR_COLOURS[(tick / 24 + static_cast<uint32_t>(i) * 3) % colours];
        putpixel(bmp, x, y, colour);
        if (i % 7 == 0 && (tick / 24 + i) % 4 == 0) {   // now and then one flashes into a cross
            putpixel(bmp, x - 1, y, colour);
            putpixel(bmp, x + 1, y, colour);
            putpixel(bmp, x, y - 1, colour);
            putpixel(bmp, x, y + 1, colour);
        }
    }
    // The sea, then the ice shelf with its light edge and the dark water
    // it shades.
    tile_row(bmp, TILE_WATER, tick, BACKDROP_SEA_TOP, ICE_TOP - BACKDROP_SEA_TOP);
    tile_row(bmp, TILE_ICE, 0, ICE_TOP, bmp->h - ICE_TOP);
    hline(bmp, 0, ICE_TOP - 1, bmp->w - 1, COLOUR_ICE_SHADE);
    hline(bmp, 0, ICE_TOP, bmp->w - 1, COLOUR_ICE_EDGE);
    // At the right end of the ice Tundel keeps watch beside a frozen cube,
    // clear of the texts, which are centred or on the left.
    BITMAP *cube = actor_picture(SPR_BADDIES, 0, 1, 0, 1, 0);
    BITMAP *hero = actor_picture(SPR_PLAYER, 0, 0, -1, 0, tick);
    if (cube) masked_blit(cube, bmp, 0, 0, CUBE_X, ICE_TOP + 4 - cube->h, cube->w, cube->h);
    if (hero) draw_sprite_h_flip(bmp, hero, HERO_X, ICE_TOP + 4 - hero->h);
}

void reset_backdrop() { ticks = 0; }

void advance_backdrop() { ticks++; }

void draw_backdrop_frame() { draw_backdrop(offscreen, ticks); }
