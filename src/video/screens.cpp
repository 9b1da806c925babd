// Full-screen pages of outlined text (help, game over, winning) and the
// box-in transition that closes the picture with two bars.
#include "video/screens.h"

#include <allegro.h>

#include <cstdio>

#include "base/manager.h"
#include "input/window.h"
#include "video/draw.h"
#include "video/video.h"

namespace {

// Palette indices of the pages.
constexpr int COLOUR_HELP_BACKGROUND = 11;
constexpr int COLOUR_HELP_OUTLINE = 1;
constexpr int COLOUR_HELP_TEXT = 17;
constexpr int COLOUR_GAME_OVER_BACKGROUND = 12;
constexpr int COLOUR_WON_BACKGROUND = 8;
constexpr int COLOUR_HEADLINE_OUTLINE = 7;
constexpr int COLOUR_HEADLINE_TEXT = 39;
constexpr int COLOUR_SCORE_OUTLINE = 2;
constexpr int COLOUR_SCORE_TEXT = 33;
// The box-in bars are filled with this index, which matches the level card's and menus'
// background.
constexpr int COLOUR_BARS = 254;

constexpr int HELP_X = 5;
constexpr int HELP_TOP = 5;
// The won pages start lower than the help pages, 20 pixels from the top rather than 5.
constexpr int WON_TOP = 20;

// The help texts name the default keys; they do not follow reassigned keys.
constexpr const char *HELP_PAGE_1[] = {
    "Help Tundel rescue the Somethings-or",
    "Others stuck in red bags. Collect all",
    "on each level to proceed to the next",
    "one.",
    "These bags are often located across",
    "gaps in the ice.",
    "Tundel has two powers to help him cross",
    "these gaps.",
};
constexpr const char *HELP_PAGE_2[] = {
    "He can freeze the round, blue baddies",
    "with his ice breath (left Alt by",
    "default), turning the baddies into ice",
    "cubes.  Tundel can then kick these",
    "cubes into the water (left Alt again",
    "while standing next to the ice cube).",
    "When a cube lands in the water, it",
    "becomes ice.",
};
constexpr const char *HELP_PAGE_3[] = {
    "Tundel can also create ice pillars",
    "(left Ctrl by default).  He can use",
    "these to stop kicked ice cubes.  Using",
    "pillars Tundel can then control the",
    "movement of a kicked cube.",
    "But tundel can only create a pillar",
    "on ice.",
};
// Three groups of three lines: the last hint, who made the game and where
// it lives, and where its pictures and levels come from.
constexpr const char *HELP_PAGE_4[] = {
    "Tundel can freeze other baddies, too,",
    "but when he kicks them, they will",
    "shatter.",
    "Tundel (c) 2026 the Tundel team",
    "Home: tundel folder of this repository",
    "Contact: write to the Tundel team there",
    "The pictures and the seventeen levels",
    "were made for this game by the Tundel",
    "team.",
};

// draw_won1 loops over exactly 11 lines by hand, so adding or removing a line here means changing
// that count too.
constexpr const char *WON_PAGE_1[] = {
    "Good job.",
    "You've beaten the game,",
    "what little there is of it so far.",
    "I wish there were a cutscene",
    "or something here.",
    "So do you, probably.",
    "Sorry.",
    "Maybe next time.",
    "But at least you get a fancy",
    "background color change from the",
    "Game Over screen.",
};
// draw_won2 draws this group and the credits below as three lines each, with fixed counts.
constexpr const char *WON_PAGE_2_HOME[] = {
    "Visit the game's homepage at",
    "the tundel folder of this repository",
    "for (possible) updates and info.",
};
constexpr const char *WON_PAGE_2_CREDITS[] = {
    "Tundel (c) 2026 the Tundel team",
    "Pictures and levels were made",
    "for this game by the same team.",
};

// Uses font_ingame directly, with no fallback to the default font, so that font must be loaded
// before any page here is drawn.
void help_line(const char *text, int y) {
    draw_outlined_text(offscreen, font_ingame, text, HELP_X, y, COLOUR_HELP_OUTLINE, COLOUR_HELP_TEXT);
}

void centred_line(const char *text, int y, int outline, int colour) {
    // The text is centred on the bitmap's width: a 200-pixel line on a 320-pixel bitmap starts at
    // x 60.
    int x = offscreen->w / 2 - text_length(font_ingame, text) / 2;
    draw_outlined_text(offscreen, font_ingame, text, x, y, outline, colour);
}

void headline(const char *text, int y) {
    centred_line(text, y, COLOUR_HEADLINE_OUTLINE, COLOUR_HEADLINE_TEXT);
}

void score_line(uint32_t score, int y) {
    char text[32];
    // The score is zero-padded to ten digits, so 1234 reads "score 0000001234".
    std::snprintf(text, sizeof text, "score %010u", static_cast<unsigned>(score));
    centred_line(text, y, COLOUR_SCORE_OUTLINE, COLOUR_SCORE_TEXT);
}

// Line spacing of the help pages and of the won pages.
int help_spacing() { return static_cast<uint8_t>(text_height(font_ingame) + 4); }
int won_spacing() { return static_cast<uint8_t>(text_height(font_ingame) + 8); }

// N is deduced from the array, so each help page draws every line it holds, one spacing apart from
// HELP_TOP.
template <size_t N>
void help_lines(const char *const (&lines)[N]) {
    int h = help_spacing();
    for (size_t i = 0; i < N; i++) help_line(lines[i], HELP_TOP + static_cast<int>(i) * h);
}

// Setting _textmode to -1 draws text without a background box, so the outlined lines sit on the
// cleared colour.
void begin_page(int background) {
    clear_to_color(offscreen, background);
    _textmode = -1;
}

}  // namespace

void draw_help_page(int page) {
    begin_page(COLOUR_HELP_BACKGROUND);
    switch (page) {
    case 1:
        help_lines(HELP_PAGE_1);
        break;
    case 2:
        help_lines(HELP_PAGE_2);
        break;
    case 3:
        help_lines(HELP_PAGE_3);
        break;
    // Page 4 and any number outside 1 to 3 draw the last page. The loop's count of 9 must match
    // HELP_PAGE_4.
    default: {
        // Extra space between the groups: 20 pixels before the second, 15
        // more before the third.
        int h = help_spacing();
        for (int i = 0; i < 9; i++) {
            int gap = i < 3 ? 0 : i < 6 ? 20 : 35;
            help_line(HELP_PAGE_4[i], HELP_TOP + gap + i * h);
        }
        break;
    }
    }
}

// Each show_ function draws into the off-screen bitmap first and only then copies it to the
// screen.
void show_help1() {
    draw_help_page(1);
    draw_to_screen();
}

void show_help2() {
    draw_help_page(2);
    draw_to_screen();
}

void show_help3() {
    draw_help_page(3);
    draw_to_screen();
}

void show_help4() {
    draw_help_page(4);
    draw_to_screen();
}

void draw_game_over(uint32_t score) {
    begin_page(COLOUR_GAME_OVER_BACKGROUND);
    // On a 200-row bitmap, middle is 100, so the three lines sit at 60, 100 and 140.
    int middle = offscreen->h / 2;
    centred_line("You are beaten, sob, sob.", middle - 40, COLOUR_SCORE_OUTLINE, COLOUR_SCORE_TEXT);
    headline("GAME OVER", middle);
    score_line(score, middle + 40);
}

void show_game_over(uint32_t score) {
    draw_game_over(score);
    draw_to_screen();
}

void draw_won1() {
    begin_page(COLOUR_WON_BACKGROUND);
    int s = won_spacing();
    for (int i = 0; i < 11; i++) headline(WON_PAGE_1[i], WON_TOP + i * s);
}

void show_won1() {
    draw_won1();
    draw_to_screen();
}

void draw_won2(uint32_t score) {
    begin_page(COLOUR_WON_BACKGROUND);
    int s = won_spacing();
    for (int i = 0; i < 3; i++) headline(WON_PAGE_2_HOME[i], WON_TOP + i * s);
    // The credits follow the three homepage lines with 20 extra pixels. With s of 16 they start at
    // 20+20+48=88.
    for (int i = 0; i < 3; i++) headline(WON_PAGE_2_CREDITS[i], WON_TOP + 20 + (3 + i) * s);
    headline("Thanks for playing.", WON_TOP + 40 + 6 * s);
    // The score is placed from the foot: a 200-row bitmap with s of 16 puts it at 164.
    score_line(score, offscreen->h - s - 20);
}

void show_won2(uint32_t score) {
    draw_won2(score);
    draw_to_screen();
}

// Every pending tick is consumed, and each one grows covered by step. With step 4 and three ticks
// waiting, covered goes from 0 to 12 and the result is true.
bool box_in_take_ticks(uint16_t *covered, uint16_t step) {
    bool grew = false;
    while (manager.ticks > 0) {
        manager.ticks--;
        // Saturate: a long stall must not wrap the bars back open.
        uint32_t next = static_cast<uint32_t>(*covered) + step;
        *covered = static_cast<uint16_t>(next > UINT16_MAX ? UINT16_MAX : next);
        grew = true;
    }
    return grew;
}

void draw_box_in_bars(uint16_t covered) {
    int w = offscreen->w, h = offscreen->h;
    // Both bars span the full width and grow towards the middle from the top and bottom edges as
    // covered rises.
    rectfill(offscreen, 0, 0, w - 1, covered + 1, COLOUR_BARS);
    rectfill(offscreen, 0, h - covered - 1, w - 1, h - 1, COLOUR_BARS);
}

void do_box_in(uint16_t step) {
    // The frame-rate counters are cleared so that the transition's timing starts from nothing.
    manager.fps_now = 0;
    manager.frames = 0;
    manager.fps_average = 0.0f;
    manager.tick_count = 0;
    manager.ticks = 1;   // the first pass advances at once

    uint16_t covered = 0;
    bool changed = true;
    // The loop ends once each bar covers half the height. With 200 rows and a step of 4, that
    // takes 25 ticks.
    while (covered < offscreen->h / 2) {
        if (box_in_take_ticks(&covered, step)) changed = true;
        if (changed) draw_box_in_bars(covered);
        // With draw_always set, the screen is refreshed on every pass even when the bars did not
        // move.
        if (changed || manager.draw_always) {
            draw_to_screen();
            changed = false;
        }
        // The wait is skipped on the final pass, so the function returns as soon as the bars meet.
        if (covered < offscreen->h / 2) wait_for_tick(manager.draw_always);
    }
}
