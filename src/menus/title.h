// The title and pause menus, and the settings copy the option pages edit.
#pragma once
#include <cstdint>

struct game_manager;
struct map;

uint8_t do_title(game_manager *m);
uint8_t do_pause_menu(game_manager *m, map *level);
void copy_manager(game_manager *dest, const game_manager *src);
