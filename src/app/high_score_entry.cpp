// The high-score entry after a game over or a win.
#include "app/high_score_entry.h"

#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "base/comforts.h"
#include "base/game_paths.h"
#include "base/log.h"
#include "base/manager.h"
#include "base/safe_file.h"
#include "input/controls.h"
#include "input/window.h"
#include "video/score_pages.h"
#include "video/screens.h"

namespace {

// Allegro's scancodes for the keys the entry knows besides characters.
constexpr int SCAN_BACKSPACE = KEY_BACKSPACE;
constexpr int SCAN_ENTER_PAD = KEY_ENTER_PAD;

void today(char (&out)[11]) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr ||
        std::strftime(out, sizeof out, "%Y-%m-%d", &local) != 10)
        std::snprintf(out, sizeof out, "2026-01-01");
}

// A finished run waiting for its name: saved as "anonymous" if a
// termination signal ends the game before the player has named it.
high_score pending_run{};

void save_pending_run() {
    std::string path = game_path(GAME_FILE_STATE, HIGH_SCORE_FILE);
    high_score_table table;
    bool kept = false;
    std::snprintf(pending_run.name, sizeof pending_run.name, "%s", HIGH_SCORE_NOBODY);
    int place = add_high_score(path.c_str(), &pending_run, &table, &kept);
    if (place >= 0 && kept)
        write_to_log(manager.log, 0, "High score %u kept as \"%s\" before stopping.\n",
                     static_cast<unsigned>(pending_run.score), pending_run.name);
    else if (place >= 0)
        write_to_log(manager.log, 1, "Could not save the high scores to %s:  %s\n", path.c_str(),
                     file_error_text(errno));
}

}  // namespace

void hold_finished_run(uint32_t score, uint16_t level) {
    pending_run = high_score{};
    pending_run.score = score;
    pending_run.level = level;
    today(pending_run.date);
    before_quit(score > 0 ? save_pending_run : nullptr);
}

name_entry_state name_entry_key(char (&name)[HIGH_SCORE_NAME_MAX + 1], int key) {
    int scancode = (key >> 8) & 0xff, c = key & 0xff;
    size_t length = std::strlen(name);
    if (scancode == SCAN_ESC) {
        std::snprintf(name, sizeof name, "%s", HIGH_SCORE_NOBODY);
        return NAME_ANONYMOUS;
    }
    if (scancode == SCAN_ENTER || scancode == SCAN_ENTER_PAD) {
        char kept[HIGH_SCORE_NAME_MAX + 1];
        clean_high_score_name(name, length, kept);
        std::memcpy(name, kept, sizeof kept);
        return std::strcmp(name, HIGH_SCORE_NOBODY) == 0 ? NAME_ANONYMOUS : NAME_KEPT;
    }
    if (scancode == SCAN_BACKSPACE) {
        if (length > 0) name[length - 1] = 0;
        return NAME_TYPING;
    }
    if (c >= 32 && c < 127 && length < HIGH_SCORE_NAME_MAX) {
        name[length] = static_cast<char>(c);
        name[length + 1] = 0;
    }
    return NAME_TYPING;
}

void record_high_score(uint32_t score, uint16_t level) {
    std::string path = game_path(GAME_FILE_STATE, HIGH_SCORE_FILE);
    high_score_table table;
    load_high_scores(path.c_str(), &table);
    int place = high_score_place(&table, score);
    if (place < 0) {
        before_quit(nullptr);
        return;
    }

    hold_finished_run(score, level);   // a signal from here on keeps it unnamed
    high_score run = pending_run;
    run.name[0] = 0;
    // Without the name entry the run goes in under the settings' name, and
    // no screen follows the game-over or won pages.
    bool ask = comforts.name_entry != 0;
    if (!ask) recorded_player_name(&comforts, run.name);
    if (ask) write_to_log(manager.log, 0, "\nRunning high-score entry.\n");
    clear_keybuf();
    name_entry_state state = ask ? NAME_TYPING : NAME_KEPT;
    while (state == NAME_TYPING) {
        show_name_entry(score, place, run.name);
        // The close button signs the run as Escape does; the request stays
        // for the title menu, which then ends the game.
        int key = wait_key_or_close();
        state = name_entry_key(run.name, key < 0 ? SCAN_ESC << 8 : key);
    }
    // Entered into the file as it is now: another copy may have added runs.
    bool kept = false;
    place = add_high_score(path.c_str(), &run, &table, &kept);
    before_quit(nullptr);
    if (kept) {
        write_to_log(manager.log, 0, "High score %u entered at place %d.\n", static_cast<unsigned>(score),
                     place + 1);
    } else {
        write_to_log(manager.log, 1, "Could not save the high scores to %s:  %s\n", path.c_str(),
                     file_error_text(errno));
    }

    // Without the name entry the table is shown only to say that the run
    // could not be kept.
    if (!ask && kept) return;
    show_high_scores(&table, place, kept ? nullptr : "Could not save: score not kept.");
    clear_keybuf();
    wait_key_or_close();
    do_box_in(5);
}
