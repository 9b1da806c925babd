// The in-game font. The video module sets it when it comes up; the logic
// measures texts with it (a floating text is centred on its goodie), and
// tools and tests without video leave it unset.
#pragma once
#include <allegro.h>

extern FONT *font_ingame;
