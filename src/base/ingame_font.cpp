// The in-game font handle, shared by the logic that measures text and the
// drawing that writes it.
#include "base/ingame_font.h"

FONT *font_ingame = nullptr;
