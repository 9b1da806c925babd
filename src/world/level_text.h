// Levels as text a person can read, edit and review: the grid of ice and
// water, the actors with kind, heading and status, hive links, the time and
// the two texts. The level compiler turns this text into a map (and so into
// a map file with the game's own writer), and turns any map back into it.
#pragma once
#include <cstdint>
#include <string>

struct map;

// The graphic a tile shows when it is drawn from the ice around it: ice 0;
// water by its left, upper and upper-left neighbours (edges 1 to 6, open
// water 8); any other type 0.
uint8_t shore_graphic(const map *m, int row, int col);
// The same rule on its own: the graphic of a tile of `type` whose left,
// upper and upper-left neighbours are ice or not.
uint8_t shore_graphic_for(int32_t type, bool left_ice, bool up_ice, bool up_left_ice);
constexpr uint8_t OPEN_WATER_GRAPHIC = 8;

// Builds the map a level text describes, actors included (their constructors
// run, so a sprite datafile may be in use (use_sprites); without one the
// actors simply have no pictures). Water graphics follow the ice unless
// the text picks one. On a mistake returns none and sets `error` to
// "line N: what is wrong".
map *parse_level_text(const std::string &text, std::string &error);

// The canonical level text of a map: what parse_level_text reads back into
// the same map, with a picture of the level that the parser skips.
std::string level_text(const map *m);
