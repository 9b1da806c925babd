// The sprite datafile as the rules and the drawing code share it: the
// animation tables are read from it once, when it is loaded, and the
// pictures the rules hand on are its bitmaps.
#pragma once
#include <allegro.h>

// Makes `sprites` (null: none) the datafile in use: manager.sprites, and
// the rules' animation tables read from it. Call it again after changing
// the datafile in place.
void use_sprites(DATAFILE *sprites);

// Drops the animation tables when they were read from `sprites`, which is
// about to be freed.
void forget_sprites(const DATAFILE *sprites);

// The measures the rules take of the in-game font (the width of each
// character of a floating text), read from `f`.
void measure_ingame_font(FONT *f);

// The bitmap of a picture the rules hand on (an entity's or a tile's
// sprite); null for none.
inline BITMAP *sprite_bitmap(const void *picture) {
    return static_cast<BITMAP *>(const_cast<void *>(picture));
}
