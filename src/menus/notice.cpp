// Notices drawn over the menus.
#include "menus/notice.h"

#include <allegro.h>

#include "input/window.h"
#include "video/draw.h"
#include "video/video.h"

namespace {

constexpr int NOTICE_BACKGROUND = 22;
constexpr int NOTICE_TEXT = 32;
constexpr int16_t NOTICE_X = 160;

}  // namespace

void show_settings_not_saved() {
    _textmode = NOTICE_BACKGROUND;
    draw_text(NOTICE_X, 180, NOTICE_TEXT, 1, "Your settings could not be saved.");
    draw_text(NOTICE_X, 200, NOTICE_TEXT, 1, "They stay in force until you quit.");
    draw_text(NOTICE_X, 220, NOTICE_TEXT, 1, "See log.txt.  Press a key.");
    _textmode = -1;
    draw_to_screen();
    clear_keybuf();
    wait_key_or_close();
}
