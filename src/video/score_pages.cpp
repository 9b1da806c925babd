// The high-score pages, on the menus' dark background with the menus'
// colours: a headline, then one row per run in five columns (place, name,
// score, level, date) that fit the 320 pixel width in the 8-pixel font.
#include "video/score_pages.h"

#include <allegro.h>

#include <cstdio>

#include "base/high_scores.h"
#include "video/backdrop.h"
#include "video/draw.h"
#include "video/sprite_pictures.h"
#include "video/video.h"

namespace {

constexpr int COLOUR_HEADLINE_OUTLINE = 7;
constexpr int COLOUR_HEADLINE_TEXT = 39;
constexpr int COLOUR_HEAD_OUTLINE = 2;
constexpr int COLOUR_HEAD_TEXT = 33;
constexpr int COLOUR_ROW_OUTLINE = 12;
constexpr int COLOUR_ROW_TEXT = 255;
constexpr int COLOUR_BOX = 33;

// Columns: the place, the score and the level are right-aligned to these
// edges, the name and the date start at theirs.
constexpr int PLACE_RIGHT = 19;
constexpr int NAME_LEFT = 26;
constexpr int SCORE_RIGHT = 196;
constexpr int LEVEL_RIGHT = 226;
constexpr int DATE_LEFT = 236;

constexpr int HEADLINE_Y = 12;
constexpr int COLUMNS_Y = 38;
constexpr int FIRST_ROW_Y = 56;
constexpr int ROW_STEP = 16;
constexpr int FOOT_Y = BACKDROP_SEA_TOP - 10;   // on the sky, just above the sea

FONT *page_font() { return font_ingame ? font_ingame : font; }

void text_at(const char *text, int x, int y, int outline, int colour) {
    draw_outlined_text(offscreen, page_font(), text, x, y, outline, colour);
}

void text_right(const char *text, int right, int y, int outline, int colour) {
    text_at(text, right - text_length(page_font(), text), y, outline, colour);
}

void text_centred(const char *text, int y, int outline, int colour) {
    text_at(text, OFFSCREEN_W / 2 - text_length(page_font(), text) / 2, y, outline, colour);
}

// The title's night sky and ice, as behind every full screen.
void begin_page() {
    draw_backdrop(offscreen);
    _textmode = -1;
}

}  // namespace

void high_score_level_text(uint16_t level, char (&out)[8]) {
    if (level >= HIGH_SCORE_LEVEL_WON)
        std::snprintf(out, sizeof out, "won");
    else
        std::snprintf(out, sizeof out, "%u", static_cast<unsigned>(level));
}

void draw_high_scores(const high_score_table *t, int highlight, const char *note) {
    begin_page();
    text_centred("HIGH SCORES", HEADLINE_Y, COLOUR_HEADLINE_OUTLINE, COLOUR_HEADLINE_TEXT);
    text_at("name", NAME_LEFT, COLUMNS_Y, COLOUR_HEAD_OUTLINE, COLOUR_HEAD_TEXT);
    text_right("score", SCORE_RIGHT, COLUMNS_Y, COLOUR_HEAD_OUTLINE, COLOUR_HEAD_TEXT);
    text_right("lvl", LEVEL_RIGHT, COLUMNS_Y, COLOUR_HEAD_OUTLINE, COLOUR_HEAD_TEXT);
    text_at("date", DATE_LEFT, COLUMNS_Y, COLOUR_HEAD_OUTLINE, COLOUR_HEAD_TEXT);
    hline(offscreen, 4, COLUMNS_Y + 11, OFFSCREEN_W - 5, COLOUR_HEAD_OUTLINE);

    if (t->count == 0)
        text_centred("No runs yet: the first one goes here.", FIRST_ROW_Y + 2 * ROW_STEP, COLOUR_ROW_OUTLINE,
                     COLOUR_ROW_TEXT);
    for (int i = 0; i < t->count && i < HIGH_SCORE_ENTRIES; i++) {
        const high_score &e = t->entries[i];
        bool lit = i == highlight;
        int outline = lit ? COLOUR_HEADLINE_OUTLINE : COLOUR_ROW_OUTLINE;
        int colour = lit ? COLOUR_HEADLINE_TEXT : COLOUR_ROW_TEXT;
        int y = FIRST_ROW_Y + i * ROW_STEP;
        char place[8], score[16], level[8];
        std::snprintf(place, sizeof place, "%d", i + 1);
        std::snprintf(score, sizeof score, "%u", static_cast<unsigned>(e.score));
        high_score_level_text(e.level, level);
        text_right(place, PLACE_RIGHT, y, outline, colour);
        text_at(e.name, NAME_LEFT, y, outline, colour);
        text_right(score, SCORE_RIGHT, y, outline, colour);
        text_right(level, LEVEL_RIGHT, y, outline, colour);
        text_at(e.date, DATE_LEFT, y, outline, colour);
    }
    if (note != nullptr) text_centred(note, FOOT_Y - 14, COLOUR_HEADLINE_OUTLINE, COLOUR_HEADLINE_TEXT);
    text_centred("press a key", FOOT_Y, COLOUR_HEAD_OUTLINE, COLOUR_HEAD_TEXT);
}

void show_high_scores(const high_score_table *t, int highlight, const char *note) {
    draw_high_scores(t, highlight, note);
    draw_to_screen();
}

void draw_name_entry(uint32_t score, int place, const char *name) {
    begin_page();
    // Tundel cheering, as when he clears a level.
    BITMAP *cheer = actor_picture(SPR_PLAYER, 0, 6, 0, 1, 8);
    if (cheer) draw_picture(cheer, OFFSCREEN_W / 2 - cheer->w / 2, 14);
    text_centred("A NEW HIGH SCORE!", 40, COLOUR_HEADLINE_OUTLINE, COLOUR_HEADLINE_TEXT);
    char line[48];
    std::snprintf(line, sizeof line, "score %010u", static_cast<unsigned>(score));
    text_centred(line, 68, COLOUR_HEAD_OUTLINE, COLOUR_HEAD_TEXT);
    std::snprintf(line, sizeof line, "place %d of %d", place + 1, HIGH_SCORE_ENTRIES);
    text_centred(line, 84, COLOUR_HEAD_OUTLINE, COLOUR_HEAD_TEXT);
    text_centred("Type your name:", 116, COLOUR_ROW_OUTLINE, COLOUR_ROW_TEXT);

    // A box as wide as the longest name, with the name and a cursor in it.
    int char_w = text_length(page_font(), "W");
    int box_w = (HIGH_SCORE_NAME_MAX + 1) * char_w + 12;
    int left = OFFSCREEN_W / 2 - box_w / 2;
    rect(offscreen, left, 132, left + box_w - 1, 151, COLOUR_BOX);
    std::snprintf(line, sizeof line, "%s_", name);
    text_at(line, left + 6, 138, COLOUR_ROW_OUTLINE, COLOUR_HEADLINE_TEXT);

    text_centred("Enter keeps it,", 176, COLOUR_ROW_OUTLINE, COLOUR_ROW_TEXT);
    text_centred("Escape signs it \"anonymous\".", 188, COLOUR_ROW_OUTLINE, COLOUR_ROW_TEXT);
}

void show_name_entry(uint32_t score, int place, const char *name) {
    draw_name_entry(score, place, name);
    draw_to_screen();
}
