// The picture behind the title menu: the logo, the version, a short loop of
// play on a strip of ice (Tundel freezes a baddie, kicks the cube into the
// water and walks over the new ice), and a line with the keys as set.
#pragma once
#include <cstdint>

// Starts the loop from the beginning.
void reset_title_art();
// One logic tick of the picture.
void advance_title_art();
// Draws the whole picture into the off-screen bitmap; the menu's texts go
// over it, top left, where the sky is left plain.
void draw_title_art();
