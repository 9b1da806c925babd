// Full-screen pages of outlined text and the box-in transition.
#pragma once
#include <cstdint>

void show_help1();
void show_help2();
void show_help3();
void show_help4();
void show_game_over(uint32_t score);
void show_won1();
void show_won2(uint32_t score);
void do_box_in(uint16_t step);
