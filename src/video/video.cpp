// Placeholder bodies: each is replaced by the real routine.
#include "video/video.h"
#include "app/not_built.h"

BITMAP *offscreen = nullptr;
FONT *font_ingame = nullptr;

FONT *menu_font() {
    NOT_BUILT();
}

uint8_t init_video(uint16_t width, uint16_t height) {
    NOT_BUILT();
}

uint8_t attempt_gfx_mode() {
    NOT_BUILT();
}

void draw_to_screen() {
    NOT_BUILT();
}

void clear_offscreen(int colour) {
    NOT_BUILT();
}

void take_screenshot() {
    NOT_BUILT();
}

void uninit_video() {
    NOT_BUILT();
}
