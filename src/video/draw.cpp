// Placeholder bodies: each is replaced by the real routine.
#include "video/draw.h"
#include "app/not_built.h"

void draw_map(map *m) {
    NOT_BUILT();
}

void draw_status_bar(map *m) {
    NOT_BUILT();
}

void draw_tile(tile *t) {
    NOT_BUILT();
}

void draw_baddie(baddie *b) {
    NOT_BUILT();
}

void draw_feature(feature *f) {
    NOT_BUILT();
}

void draw_goodie(goodie *g) {
    NOT_BUILT();
}

void draw_projectile(projectile *p) {
    NOT_BUILT();
}

void draw_player(player *p) {
    NOT_BUILT();
}

void draw_floating_text(floating_text *t) {
    NOT_BUILT();
}

void draw_text(int16_t x, int16_t y, int colour, uint8_t centred, const char *text) {
    NOT_BUILT();
}

void draw_outlined_text(BITMAP *bmp, FONT *f, const char *text, int x, int y, int outline_colour, int text_colour) {
    NOT_BUILT();
}
