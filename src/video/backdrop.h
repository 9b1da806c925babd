// The picture behind the full screens that are not play: the title's night
// sky, stars twinkling on the menus' background colour, with the sea and
// the edge of the ice along the bottom. The options pages, the guide, the
// high scores and the level card all stand on it, so they look like one
// game with the title.
#pragma once
#include <allegro.h>
#include <cstdint>

// The first row of the sea along the bottom; texts above it stand on the
// plain sky.
constexpr int BACKDROP_SEA_TOP = 222;

// Draws the whole backdrop into `bmp` (a 320 x 240 picture) as it is
// `tick` logic ticks after it appeared; the stars twinkle with the ticks.
void draw_backdrop(BITMAP *bmp, uint32_t tick = 0);

// The same as a moving picture behind a menu, drawn into the off-screen
// bitmap: back to its start, one logic tick on, and drawn.
void reset_backdrop();
void advance_backdrop();
void draw_backdrop_frame();
