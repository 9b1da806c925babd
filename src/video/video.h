// The graphics mode, the off-screen bitmap and its copy to the screen.
#pragma once
#include <allegro.h>
#include <cstdint>

#include "base/ingame_font.h"

constexpr int OFFSCREEN_W = 320;
constexpr int OFFSCREEN_H = 240;

extern BITMAP *offscreen;
FONT *menu_font();   // the menu font (private to the video module)

uint8_t init_video(uint16_t width, uint16_t height);   // 0 on success
uint8_t attempt_gfx_mode();                            // 1 when no mode could be set
void draw_to_screen();
void clear_offscreen(int colour);
void take_screenshot();
void uninit_video();

struct game_manager;
// Puts a changed graphics mode into force and writes the settings back.
// APPLY_NO_MODE when no graphics mode at all could be set (the settings are
// written all the same), APPLY_NOT_SAVED when the mode is fine but the file
// could not be written, else 0.
enum : uint8_t { APPLY_DONE = 0, APPLY_NO_MODE = 1, APPLY_NOT_SAVED = 2 };
uint8_t apply_configs(const char *path, game_manager *m);
