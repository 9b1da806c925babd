// The level card: a full-screen page before the first attempt at a level,
// with its number, its name (the map's first text) and its hint (the
// second text).
#pragma once
#include <allegro.h>
#include <cstdint>

struct map;

// How long the card waits for a key, in seconds.
constexpr int LEVEL_CARD_SECONDS = 5;

// Draws the card of level `number` (from 0; shown from 1) into the
// off-screen bitmap.
void draw_level_card(const map *level, uint16_t number);
// Shows the card and waits for a key, a pad button or LEVEL_CARD_SECONDS;
// the level's clock starts only when play does, after it.
void do_level_card(const map *level, uint16_t number);

// The level's name and hint in a box at the foot of the off-screen picture,
// in the menus' colours, for the pause menu to show under its own box.
// Nothing when the level has neither.
void draw_level_notes(const map *level);

// How many characters of `text` go on one line `width` pixels wide: as many
// whole words as fit, or, for a word too long for any line, as many of its
// characters as fit (at least one).
int fitting_line(FONT *f, const char *text, int width);
