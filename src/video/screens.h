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

// The pages drawn into the off-screen bitmap only; the show_ operations
// draw them and copy them to the screen.
void draw_help_page(int page);   // 1 to 4
void draw_game_over(uint32_t score);
void draw_won1();
void draw_won2(uint32_t score);

// One pass of the box-in: takes every pending logic tick, growing the bars
// by `step` pixels for each; true when they grew.
bool box_in_take_ticks(uint16_t *covered, uint16_t step);
// Draws both bars of the box-in, `covered` pixels in from each edge.
void draw_box_in_bars(uint16_t covered);
