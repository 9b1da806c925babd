// The game's icon, the hero standing and facing down, drawn from the sprite
// datafile; and the window's identity on the desktop (its class and icon).
#pragma once
#include <allegro.h>

#include <vector>

// Draws the icon as `size` by `size` pixels of red, green, blue and alpha
// (alpha 0 is see-through): the hero scaled up by whole pixels and centred.
// False when the datafile has no palette or no 8-bit standing hero.
bool draw_game_icon(DATAFILE *sprites, int size, std::vector<unsigned char> *rgba);

// Gives the windows the library opens from now on the running program's
// name as their class ("tundel", so desktops match them with the desktop
// entry) and the game's icon. Does nothing on a system without X11.
void set_window_identity(DATAFILE *sprites);
