// Where a new game starts: at the first level, or, once a later level has
// been reached, at any level reached, chosen on a small menu.
#pragma once
#include <cstdint>

// After "play" on the title menu: with no level reached past the first,
// chooses the first and answers play at once; otherwise runs the start
// level menu. Answers play (the level chosen for the next run) or, when
// the player backs out, no decision (the title menu stays).
uint8_t choose_where_to_start();

// The start level menu itself, offering the levels 0 to `furthest`:
// answers play, back, or error when it cannot be built.
uint8_t do_start_level_menu(uint16_t furthest);
