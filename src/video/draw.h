// Composing a frame of play into the off-screen bitmap, and text helpers.
#pragma once
#include <allegro.h>
#include <cstdint>

// Only pointers cross this header, so the names suffice.
struct map;
struct tile;
struct baddie;
struct feature;
struct goodie;
struct player;
struct projectile;
struct floating_text;

void draw_map(map *m);
void draw_status_bar(map *m);
void draw_tile(tile *t);
void draw_baddie(baddie *b);
void draw_feature(feature *f);
void draw_goodie(goodie *g);
void draw_projectile(projectile *p);
void draw_player(player *p);
void draw_floating_text(floating_text *t);
// Writes to the off-screen bitmap in the default font, centred on x when centred is nonzero, over
// the current _textmode background.
void draw_text(int16_t x, int16_t y, int colour, uint8_t centred, const char *text);
// Four outline passes offset one pixel left, right, up and down, then the text once on top.
void draw_outlined_text(BITMAP *bmp, FONT *f, const char *text, int x, int y,
                        int outline_colour, int text_colour);
