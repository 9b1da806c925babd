// The options menu and its video, gameplay and keyboard pages.
#pragma once
#include <cstdint>

// The prompts the pages ask keys with (get_scancode, show_options_prompt).
#include "menus/settings_page.h"

struct game_manager;
struct map;

uint8_t do_options(game_manager *m, map *level);
uint8_t do_video_options(game_manager *m, map *level);
uint8_t do_gameplay_options(game_manager *m, map *level);
uint8_t do_keyboard_options(game_manager *m, map *level);
