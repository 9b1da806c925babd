/*
 * Hands out values from the C library's rand, so the srand seed fixes the whole sequence.
 */
#include "sim/game_rand.h"

#include <cstdlib>

int game_rand() { return std::rand(); }
