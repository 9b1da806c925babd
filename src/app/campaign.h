// A run through the seventeen levels, the tick interrupt and the small
// help, game-over and won sequences.
#pragma once
#include <cstdint>

constexpr uint16_t LAST_LEVEL = 16;
constexpr uint8_t START_LIVES = 3;

void run_maps();
void update_counters();
void do_help();
void do_game_over(uint32_t score);
void do_won(uint32_t score);
