// The title menu, the pause menu over the frozen game, and the copy of the
// settings that the option pages edit.
#include "menus/title.h"

#include <allegro.h>

#include <cstdio>

#include "base/comforts.h"
#include "base/game_paths.h"
#include "base/high_scores.h"
#include "base/log.h"
#include "base/manager.h"
#include "base/progress.h"
#include "base/tundel.h"
#include "input/controls.h"
#include "menus/confirm.h"
#include "input/window.h"
#include "menus/menu.h"
#include "menus/notice.h"
#include "menus/options.h"
#include "play/sound.h"
#include "video/help_pages.h"
#include "video/level_card.h"
#include "video/score_pages.h"
#include "video/title_art.h"
#include "video/screen_choice.h"
#include "video/video.h"

namespace {

// Items added to the game come after "exit", so the first four keep their
// places and keys. "continue" is there only once a level past the first
// has been reached; it is last, one Up from "play".
enum title_item : uint16_t {
    TITLE_PLAY,
    TITLE_OPTIONS,
    TITLE_HELP,
    TITLE_EXIT,
    TITLE_SCORES,
    TITLE_GUIDE,
    TITLE_CONTINUE,
    TITLE_ITEMS
};

constexpr size_t LABEL_SIZE = 64;

void continue_label(char (&out)[LABEL_SIZE], uint16_t level, uint16_t furthest) {
    std::snprintf(out, sizeof out, "continue at level %u of %u", unsigned{level} + 1,
                  unsigned{furthest} + 1);
}

// The title menu is drawn over the title picture, which moves.
constexpr menu_backdrop TITLE_BACKDROP = {reset_title_art, advance_title_art, draw_title_art};

// The table as it stands in the scores file, until a key is pressed.
void show_score_table() {
    high_score_table table;
    load_high_scores(game_path(GAME_FILE_STATE, HIGH_SCORE_FILE).c_str(), &table);
    show_high_scores(&table, -1);
    menu_read_key();
}

// "restart level" came after the three items of the game's pause menu.
enum pause_item : uint16_t { PAUSE_RESUME, PAUSE_OPTIONS, PAUSE_EXIT, PAUSE_RESTART, PAUSE_ITEMS };
constexpr const char *PAUSE_LABELS[PAUSE_ITEMS] = {"resume game", "options", "exit game",
                                                   "restart level"};

// What the title and pause menus act with.
struct title_context {
    game_manager *m;
    map *level;
    uint16_t furthest;   // the furthest level reached (title)
    uint16_t level_to_continue;
};

// Left and Right on "continue" go through the levels reached, round.
void step_continue(menu *mn, title_context *c, int scancode) {
    uint16_t count = static_cast<uint16_t>(c->furthest + 1);
    c->level_to_continue = static_cast<uint16_t>(
        (c->level_to_continue + (scancode == SCAN_LEFT ? count - 1 : 1)) % count);
    char label[LABEL_SIZE];
    continue_label(label, c->level_to_continue, c->furthest);
    set_item_label(mn, TITLE_CONTINUE, label);
}

uint8_t title_key(menu *mn, int scancode, void *context) {
    title_context *c = static_cast<title_context *>(context);
    game_manager *m = c->m;
    // The window's close button ends the game, as Escape on "exit" does.
    if (take_close_request()) {
        write_to_log(manager.log, 0, "Window closed.\n");
        return ANSWER_BACK;
    }
    if (scancode == SCAN_ESC) {
        if (mn->hilite_index == TITLE_EXIT) return ANSWER_BACK;
        mn->hilite_index = TITLE_EXIT;
        return ANSWER_NONE;
    }
    if (mn->hilite_index == TITLE_CONTINUE && (scancode == SCAN_LEFT || scancode == SCAN_RIGHT)) {
        step_continue(mn, c, scancode);
        return ANSWER_NONE;
    }
    if (scancode != SCAN_ENTER) return ANSWER_NONE;

    switch (mn->hilite_index) {
        case TITLE_PLAY:
            write_to_log(manager.log, 0, "Play selected.\n");
            choose_start_level(0);
            return ANSWER_PLAY;
        case TITLE_OPTIONS: {
            write_to_log(manager.log, 0, "Options selected.\n");
            // A saved page ends the title menu; the top-level loop puts the
            // settings into force and shows the title menu again.
            uint8_t answer = do_options(m, nullptr);
            return answer == ANSWER_BACK ? uint8_t{ANSWER_NONE} : answer;
        }
        case TITLE_HELP:
            write_to_log(manager.log, 0, "Help selected.\n");
            return ANSWER_HELP;
        case TITLE_EXIT:
            write_to_log(manager.log, 0, "Exit selected.\n");
            return ANSWER_BACK;
        case TITLE_SCORES:
            write_to_log(manager.log, 0, "High scores selected.\n");
            show_score_table();
            return ANSWER_NONE;
        case TITLE_GUIDE:
            write_to_log(manager.log, 0, "Guide selected.\n");
            show_guide();
            return ANSWER_NONE;
        case TITLE_CONTINUE:
            write_to_log(manager.log, 0, "Continue selected.\nStarting at level %u.\n",
                         unsigned{c->level_to_continue} + 1);
            choose_start_level(c->level_to_continue);
            return ANSWER_PLAY;
    }
    return ANSWER_NONE;
}

// Restarting ends the attempt as a death does: the campaign takes a life.
uint8_t restart_chosen() {
    write_to_log(manager.log, 0, "Restarting level.\n");
    return ANSWER_RESTART;
}

// Leaving throws the run away: at once, or, with "confirm exit" on, only
// once the player says so.
uint8_t exit_chosen(map *level) {
    if (!comforts.confirm_exit) return ANSWER_BACK;
    return do_confirm("exit game?", level) ? uint8_t{ANSWER_BACK} : uint8_t{ANSWER_NONE};
}

uint8_t pause_key(menu *mn, int scancode, void *context) {
    title_context *c = static_cast<title_context *>(context);
    // The close button brought the game here from play (or stepped back
    // here from the options): the pause menu is where it stops.
    if (take_close_request()) return ANSWER_NONE;
    if (scancode == SCAN_ESC) {
        if (mn->hilite_index != PAUSE_RESUME) {
            mn->hilite_index = PAUSE_RESUME;
            return ANSWER_NONE;
        }
        // The play loop pauses while Escape is down: wait for its release,
        // or the game would pause again at once.
        for (poll_controls(); key[KEY_ESC]; poll_controls()) idle_wait();
        return ANSWER_PLAY;
    }
    if (scancode != SCAN_ENTER) return ANSWER_NONE;

    switch (mn->hilite_index) {
        case PAUSE_RESUME:
            write_to_log(manager.log, 0, "Resume game selected.\n");
            return ANSWER_PLAY;
        case PAUSE_RESTART:
            return restart_chosen();
        case PAUSE_OPTIONS: {
            write_to_log(manager.log, 0, "Options selected.\n");
            uint8_t answer = do_options(c->m, c->level);
            if (!answer_saves_settings(answer)) return ANSWER_NONE;
            // Saved settings are in force, and on disk, before play resumes
            // (a screen chosen on the command line stays out of the file).
            uint8_t applied = apply_saved_settings(CONFIG_FILE, c->m, answer == ANSWER_VIDEO_SAVED);
            if (applied == APPLY_NOT_SAVED) show_settings_not_saved();
            if (applied == APPLY_NO_MODE) {
                write_to_log(manager.log, 1, "Unable to set graphics mode.\n");
                allegro_message("%s %s:  Unable to set graphics mode.\nSee log for details.\n",
                                TUNDEL_NAME, TUNDEL_VERSION);
                return ANSWER_ERROR;
            }
            return ANSWER_NONE;
        }
        case PAUSE_EXIT:
            write_to_log(manager.log, 0, "Exit selected.\n");
            return exit_chosen(c->level);
    }
    return ANSWER_NONE;
}

}  // namespace

uint8_t do_title(game_manager *m) {
    char title[64];
    std::snprintf(title, sizeof title, "%s %s", TUNDEL_NAME, TUNDEL_VERSION);
    menu_def def = {title,
                          TITLE_ITEMS,
                          nullptr,
                          "\nRunning title menu.\n",
                          "\nCould not construct title menu.\n",
                          ANSWER_ERROR};
    uint16_t furthest = furthest_level();
    title_context context = {m, nullptr, furthest, furthest};
    char continue_at[LABEL_SIZE];
    continue_label(continue_at, furthest, furthest);
    const char *labels[TITLE_ITEMS] = {"play", "options", "help", "exit", "high scores", "guide",
                                       continue_at};
    def.labels = labels;
    // Nothing reached past the first level: nothing to continue.
    if (furthest == 0) def.count = TITLE_CONTINUE;
    play_music(MUSIC_TITLE);
    return run_menu_over(def, &TITLE_BACKDROP, title_key, &context);
}

uint8_t do_pause_menu(game_manager *m, map *level) {
    menu_def def = {"PAUSED",
                          PAUSE_ITEMS,
                          PAUSE_LABELS,
                          "\nRunning pause menu.\n",
                          "\nCould not construct pause menu.\n",
                          ANSWER_ERROR};
    title_context context = {m, level, 0, 0};
    // The level's name and hint stand below the menu.
    def.decorate = draw_level_notes;
    return run_menu(def, level, pause_key, &context);
}

void copy_manager(game_manager *dest, const game_manager *src) {
    dest->vsync = src->vsync;
    dest->draw_always = src->draw_always;
    dest->show_fps = src->show_fps;
    dest->fullscreen = src->fullscreen;
    dest->screen_width = src->screen_width;
    dest->screen_height = src->screen_height;
    dest->balk = src->balk;
    dest->balk_x = src->balk_x;
    dest->balk_y = src->balk_y;
    dest->fps = src->fps;
    dest->keymap.up = src->keymap.up;
    dest->keymap.right = src->keymap.right;
    dest->keymap.down = src->keymap.down;
    dest->keymap.left = src->keymap.left;
    dest->keymap.spin = src->keymap.spin;
    dest->keymap.breath = src->keymap.breath;
    dest->keymap.pillar = src->keymap.pillar;
    dest->ignore_time = src->ignore_time;
    dest->invincibility = src->invincibility;
}
