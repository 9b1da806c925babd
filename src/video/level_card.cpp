// The level card before the first attempt at each level.
#include "video/level_card.h"

#include <allegro.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/log.h"
#include "base/manager.h"
#include "input/controls.h"
#include "input/gamepad.h"
#include "input/window.h"
#include "video/backdrop.h"
#include "video/draw.h"
#include "video/video.h"
#include "sim/map.h"

namespace {

// The menus' colours: their background, title and highlight.
constexpr int COLOUR_BACKGROUND = 254;
constexpr int COLOUR_NUMBER_OUTLINE = 7;
constexpr int COLOUR_NUMBER_TEXT = 39;
constexpr int COLOUR_NAME_OUTLINE = 2;
constexpr int COLOUR_NAME_TEXT = 33;
constexpr int COLOUR_HINT_OUTLINE = 12;
constexpr int COLOUR_HINT_TEXT = 255;

constexpr int NUMBER_Y = 60;
constexpr int NAME_Y = 100;
constexpr int HINT_Y = 140;
constexpr int MARGIN = 10;

FONT *card_font() {
    return font_ingame ? font_ingame : font;
}

void centred(FONT *f, const char *text, int y, int outline, int colour) {
    int x = OFFSCREEN_W / 2 - text_length(f, text) / 2;
    draw_outlined_text(offscreen, f, text, x, y, outline, colour);
}

}  // namespace

int fitting_line(FONT *f, const char *text, int width) {
    int length = static_cast<int>(std::strlen(text));
    int last_break = 0;
    char buf[256];
    for (int n = 1; n <= length && n < static_cast<int>(sizeof buf); ++n) {
        std::memcpy(buf, text, static_cast<size_t>(n));
        buf[n] = '\0';
        if (text_length(f, buf) > width) return last_break > 0 ? last_break : (n > 1 ? n - 1 : 1);
        if (n == length || text[n] == ' ') last_break = n;
    }
    return last_break > 0 ? last_break : length;
}

void draw_level_card(const map *level, uint16_t number) {
    FONT *f = card_font();
    draw_backdrop(offscreen);   // the title's sky and ice
    _textmode = -1;
    char headline[32];
    std::snprintf(headline, sizeof headline, "Level %u", unsigned{number} + 1);
    centred(f, headline, NUMBER_Y, COLOUR_NUMBER_OUTLINE, COLOUR_NUMBER_TEXT);

    if (level == nullptr) return;
    if (level->text_1 != nullptr && level->text_1[0] != '\0') {
        // A name too wide for the card keeps what fits.
        std::string name = level->text_1;
        name.resize(static_cast<size_t>(fitting_line(f, name.c_str(), OFFSCREEN_W - 2 * MARGIN)));
        centred(f, name.c_str(), NAME_Y, COLOUR_NAME_OUTLINE, COLOUR_NAME_TEXT);
    }
    if (level->text_2 != nullptr) {
        // The hint runs over as many lines as it needs, to the foot of the card.
        int line_height = text_height(f) + 4;
        const char *rest = level->text_2;
        for (int y = HINT_Y; *rest != '\0' && y + line_height <= OFFSCREEN_H; y += line_height) {
            while (*rest == ' ') ++rest;
            if (*rest == '\0') break;
            int n = fitting_line(f, rest, OFFSCREEN_W - 2 * MARGIN);
            std::string line(rest, static_cast<size_t>(n));
            centred(f, line.c_str(), y, COLOUR_HINT_OUTLINE, COLOUR_HINT_TEXT);
            rest += n;
        }
    }
}

namespace {

// The notes' box: as wide as the menus' boxes allow, its foot a little
// above the picture's, and never up into the pause menu's box.
constexpr int NOTES_LEFT = 8;
constexpr int NOTES_RIGHT = OFFSCREEN_W - 9;
constexpr int NOTES_FOOT = OFFSCREEN_H - 9;
constexpr int NOTES_HIGHEST_TOP = 112;
constexpr int NOTES_PADDING = 10;
constexpr int NOTES_TEXT_WIDTH = NOTES_RIGHT - NOTES_LEFT - 2 * NOTES_PADDING;

struct note_line {
    std::string text;
    bool name;
};

}  // namespace

void draw_level_notes(const map *level) {
    if (level == nullptr) return;
    FONT *f = card_font();
    int line_height = text_height(f) + 4;
    int most = (NOTES_FOOT - NOTES_HIGHEST_TOP - 2 * NOTES_PADDING + 4) / line_height;
    std::vector<note_line> lines;
    if (level->text_1 != nullptr && level->text_1[0] != '\0') {
        std::string name = level->text_1;
        name.resize(static_cast<size_t>(fitting_line(f, name.c_str(), NOTES_TEXT_WIDTH)));
        lines.push_back({name, true});
    }
    for (const char *rest = level->text_2 ? level->text_2 : "";
         *rest != '\0' && static_cast<int>(lines.size()) < most;) {
        while (*rest == ' ') ++rest;
        if (*rest == '\0') break;
        int n = fitting_line(f, rest, NOTES_TEXT_WIDTH);
        lines.push_back({std::string(rest, static_cast<size_t>(n)), false});
        rest += n;
    }
    if (lines.empty()) return;

    int top = NOTES_FOOT - 2 * NOTES_PADDING - static_cast<int>(lines.size()) * line_height + 4;
    // The menus' box: a ring of 255 inside a border of 254, open corners.
    hline(offscreen, NOTES_LEFT + 1, top - 1, NOTES_RIGHT - 1, COLOUR_BACKGROUND);
    hline(offscreen, NOTES_LEFT + 1, NOTES_FOOT + 1, NOTES_RIGHT - 1, COLOUR_BACKGROUND);
    vline(offscreen, NOTES_LEFT, top, NOTES_FOOT, COLOUR_BACKGROUND);
    vline(offscreen, NOTES_RIGHT, top, NOTES_FOOT, COLOUR_BACKGROUND);
    rectfill(offscreen, NOTES_LEFT + 1, top, NOTES_RIGHT - 1, NOTES_FOOT, COLOUR_HINT_TEXT);
    rectfill(offscreen, NOTES_LEFT + 2, top + 1, NOTES_RIGHT - 2, NOTES_FOOT - 1, COLOUR_BACKGROUND);
    _textmode = -1;
    int y = top + NOTES_PADDING;
    for (const note_line &l : lines) {
        centred(f, l.text.c_str(), y, l.name ? COLOUR_NAME_OUTLINE : COLOUR_HINT_OUTLINE,
                l.name ? COLOUR_NAME_TEXT : COLOUR_HINT_TEXT);
        y += line_height;
    }
}

void do_level_card(const map *level, uint16_t number) {
    write_to_log(manager.log, 0, "Showing level card.\n");
    draw_level_card(level, number);
    draw_to_screen();

    // A key, a pad button or the time up ends the wait.
    gamepad_wait_start();
    clear_keybuf();
    manager.ticks = 0;
    const int32_t limit = static_cast<int32_t>(LEVEL_CARD_SECONDS) * manager.fps;
    bool pressed = false;
    // (A click on the close button ends it too; play then pauses on it.)
    while (manager.ticks.load() < limit && !close_requested()) {
        if (keypressed()) {
            readkey();
            pressed = true;
            break;
        }
        if (gamepad_new_button() != 0) {
            pressed = true;
            break;
        }
        idle_wait();
    }
    // Escape still held would pause the game on its first tick.
    while (pressed && key[KEY_ESC]) {
        poll_controls();
        idle_wait();
    }
    write_to_log(manager.log, 0, pressed ? "Level card closed.\n" : "Level card timed out.\n");
}
