// The options menu and its video, gameplay and keyboard pages.
#pragma once
#include <cstdint>

struct game_manager;
struct map;

uint8_t do_options(game_manager *m, map *level);
uint8_t do_video_options(game_manager *m, map *level);
uint8_t do_gameplay_options(game_manager *m, map *level);
uint8_t do_keyboard_options(game_manager *m, map *level);
uint8_t get_scancode();

// Two centred lines over the menu picture still in the off-screen bitmap,
// shown at once (the key and button prompts); the menu's next pass draws
// the menu without them.
void show_options_prompt(const char *line1, const char *line2);
