// One frame of play composed into the off-screen bitmap: status bar, tiles,
// actors, floating texts and the optional frame-rate lines. The pictures
// were chosen beforehand by the animation; nothing here changes the game.
#include "video/draw.h"

#include "base/list.h"
#include "base/manager.h"
#include "sim/baddie.h"
#include "sim/entity.h"
#include "sim/feature.h"
#include "sim/floating_text.h"
#include "sim/goodie.h"
#include "sim/player.h"
#include "sim/projectile.h"
#include "video/video.h"
#include "sim/anim.h"
#include "sim/map.h"
#include "world/sprite_tables.h"

namespace {

// Palette indices of the frame of play.
constexpr int COLOUR_STATUS_BAR = 1;
constexpr int COLOUR_STATUS_TEXT = 32;
constexpr int COLOUR_FLOAT_FIRST = 22;
constexpr int COLOUR_FLOAT_SECOND = 255;
constexpr int COLOUR_FLOAT_OUTLINE = 254;

constexpr int STATUS_BAR_ROWS = 16;
constexpr int SCORE_X = 20;
constexpr int TIME_X = 170;
constexpr int LIVES_X = 275;
// From this time down the clock blinks: shown while its units digit is 0-4.
constexpr uint16_t TIME_BLINK_FROM = 1000;

constexpr int TRANSPARENT = -1;
// What lies beyond a grid smaller than the screen: the colour of a fresh
// off-screen picture.
constexpr int COLOUR_OUTSIDE_GRID = 254;

BITMAP *life_icon() {
    DATAFILE *dat = manager.sprites;
    if (!dat) return nullptr;
    for (int i = 0; i < SPR_LIFE_ICON; i++)
        if (dat[i].type == DAT_END) return nullptr;
    if (dat[SPR_LIFE_ICON].type != DAT_BITMAP) return nullptr;
    return static_cast<BITMAP *>(dat[SPR_LIFE_ICON].dat);
}

// Every actor is drawn the same way: masked, mirrored when it faces left
// (the datafile holds right-facing pictures only). An actor whose picture
// could not be found yet is not drawn.
void draw_entity(const entity *e) {
    if (!e || !e->sprite) return;
    if (e->dx < 0)
        draw_sprite_h_flip(offscreen, sprite_bitmap(e->sprite), e->draw_x, e->draw_y);
    else
        draw_sprite(offscreen, sprite_bitmap(e->sprite), e->draw_x, e->draw_y);
}

// A grid smaller than the screen leaves the rest of the picture to whatever
// was drawn there last (a menu box, the last level): clear the strip to the
// right of the grid, the strip below it and any gap above it under the
// status bar. A full-size grid clears nothing.
void clear_outside_grid(const map *m) {
    int w = offscreen->w, h = offscreen->h;
    int grid_right = m->cols * m->tile_width;          // first column past the grid
    int grid_top = m->tile_height;                     // the status bar takes the first row
    int grid_bottom = (m->rows + 1) * m->tile_height;  // first row past the grid
    if (grid_right < w) rectfill(offscreen, grid_right, STATUS_BAR_ROWS, w - 1, h - 1, COLOUR_OUTSIDE_GRID);
    int left_w = grid_right < w ? grid_right : w;
    if (left_w <= 0) return;
    if (grid_bottom < h) rectfill(offscreen, 0, grid_bottom, left_w - 1, h - 1, COLOUR_OUTSIDE_GRID);
    if (grid_top > STATUS_BAR_ROWS)
        rectfill(offscreen, 0, STATUS_BAR_ROWS, left_w - 1, grid_top - 1, COLOUR_OUTSIDE_GRID);
}

template <typename T, typename F>
void for_each_in(list *l, F draw) {
    for (list_node *it = get_iterator(l); it; it = next_iterator(it)) draw(static_cast<T *>(it->data));
}

}  // namespace

void draw_map(map *m) {
    clear_outside_grid(m);
    draw_status_bar(m);
    for (uint8_t row = 0; row < m->rows; row++)
        for (uint8_t col = 0; col < m->cols; col++) draw_tile(&m->tiles[row][col]);
    for_each_in<feature>(m->features, draw_feature);
    for_each_in<goodie>(m->goodies, draw_goodie);
    for_each_in<baddie>(m->baddies, draw_baddie);
    for_each_in<projectile>(m->projectiles, draw_projectile);
    if (m->player) draw_player(m->player);
    for_each_in<floating_text>(m->points, draw_floating_text);

    if (manager.show_fps) {
        int white = makecol(255, 255, 255);
        textprintf_ex(offscreen, font, 0, 20, white, TRANSPARENT, "%i fps   ",
                      static_cast<int>(manager.fps_now.load()));
        textprintf_ex(offscreen, font, 0, 30, white, TRANSPARENT, "%f fps (average)  ",
                      static_cast<double>(manager.fps_average.load()));
    }
}

void draw_status_bar(map *m) {
    rectfill(offscreen, 0, 0, offscreen->w - 1, STATUS_BAR_ROWS - 1, COLOUR_STATUS_BAR);
    _textmode = TRANSPARENT;
    int text_y = m->tile_height / 2 - text_height(font_ingame) / 2;

    if (player *p = m->player) {
        textprintf_ex(offscreen, font_ingame, SCORE_X, text_y, COLOUR_STATUS_TEXT, TRANSPARENT,
                      "score %010u", static_cast<unsigned>(p->score));
        if (BITMAP *icon = life_icon()) {
            int icon_y = m->tile_height / 2 - icon->h / 2;
            for (int i = 0; i < p->lives; i++)
                blit(icon, offscreen, 0, 0, LIVES_X + i * icon->w, icon_y, icon->w, icon->h);
        }
    }

    uint16_t t = m->time;
    if (t > TIME_BLINK_FROM || t % 10 < 5)
        textprintf_ex(offscreen, font_ingame, TIME_X, text_y, COLOUR_STATUS_TEXT, TRANSPARENT,
                      "time %05u", static_cast<unsigned>(t - t % 10));
}

void draw_tile(tile *t) {
    if (BITMAP *b = sprite_bitmap(t->sprite)) blit(b, offscreen, 0, 0, t->x, t->y, b->w, b->h);
}

void draw_baddie(baddie *b) { draw_entity(b->entity); }

void draw_feature(feature *f) { draw_entity(f->entity); }

void draw_goodie(goodie *g) { draw_entity(g->entity); }

void draw_projectile(projectile *p) { draw_entity(p->entity); }

void draw_player(player *p) { draw_entity(p->entity); }

void draw_floating_text(floating_text *t) {
    // A text rises a pixel a tick, so its colour changes every two ticks;
    // the phase follows y, also above the top edge.
    int phase = ((t->y % 4) + 4) % 4;
    draw_outlined_text(offscreen, font_ingame, t->text, t->x, t->y, COLOUR_FLOAT_OUTLINE,
                       phase < 2 ? COLOUR_FLOAT_FIRST : COLOUR_FLOAT_SECOND);
}

void draw_text(int16_t x, int16_t y, int colour, uint8_t centred, const char *text) {
    // The background is whatever the caller last chose.
    if (centred)
        textout_centre_ex(offscreen, font, text, x, y, colour, _textmode);
    else
        textout_ex(offscreen, font, text, x, y, colour, _textmode);
}

void draw_outlined_text(BITMAP *bmp, FONT *f, const char *text, int x, int y,
                        int outline_colour, int text_colour) {
    textout_ex(bmp, f, text, x - 1, y, outline_colour, TRANSPARENT);
    textout_ex(bmp, f, text, x + 1, y, outline_colour, TRANSPARENT);
    textout_ex(bmp, f, text, x, y - 1, outline_colour, TRANSPARENT);
    textout_ex(bmp, f, text, x, y + 1, outline_colour, TRANSPARENT);
    textout_ex(bmp, f, text, x, y, text_colour, TRANSPARENT);
}
