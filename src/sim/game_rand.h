// The rules' one source of chance: the C library's rand, so that a game is
// the same game again for the same srand seed.
#pragma once

int game_rand();
