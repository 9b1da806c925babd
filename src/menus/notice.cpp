// Notices drawn over the menus.
#include "menus/notice.h"

#include <allegro.h>

#include "base/manager.h"
#include "input/window.h"
#include "video/draw.h"
#include "video/video.h"

namespace {

constexpr int NOTICE_BACKGROUND = 22;
constexpr int NOTICE_TEXT = 32;
constexpr int16_t NOTICE_X = 160;

}  // namespace

void show_settings_not_saved() {
    // Without a log (a read-only folder, say) there is nothing to look in.
    show_notice({"Your settings could not be saved.", "They stay in force until you quit.",
                 manager.log != nullptr ? "See log.txt.  Press a key." : "Press a key."});
}

void show_notice(std::initializer_list<std::string> lines) {
    _textmode = NOTICE_BACKGROUND;
    int y = 240 - 20 * static_cast<int>(lines.size());
    // A box of its own, so the notice reads clearly over any picture.
    rectfill(offscreen, 4, y - 8, 315, 237, NOTICE_BACKGROUND);
    rect(offscreen, 4, y - 8, 315, 237, NOTICE_TEXT);
    for (const std::string &line : lines) {
        // Cut to what the picture holds rather than drawn past its edges.
        draw_text(NOTICE_X, static_cast<int16_t>(y), NOTICE_TEXT, 1, line.substr(0, 38).c_str());
        y += 20;
    }
    _textmode = -1;
    draw_to_screen();
    clear_keybuf();
    wait_key_or_close();
}
