// A game: the levels in turn with lives and score carried, the pause menu
// between, and the closing sequences. Also the tick interrupt.
#include "app/campaign.h"

#include <allegro.h>

#include <cstdlib>
#include <string>

#include "app/high_score_entry.h"
#include "app/startup.h"
#include "base/comforts.h"
#include "base/log.h"
#include "base/manager.h"
#include "base/progress.h"
#include "sim/player.h"
#include "input/window.h"
#include "menus/menu.h"
#include "menus/notice.h"
#include "menus/title.h"
#include "play/attempt_record.h"
#include "play/play.h"
#include "play/sound.h"
#include "video/level_card.h"
#include "video/screens.h"
#include "world/level_file.h"
#include "sim/map.h"
#include "world/map_file.h"

// Restarting from the pause menu ends the attempt as a death does.
static bool life_lost(uint8_t result) {
    return result == PLAY_OUT_OF_TIME || result == PLAY_KILLED || result == PLAY_RESTARTED;
}

run_record run_levels(const campaign_steps *steps) {
    run_record run{RUN_QUIT, steps->first_level, 0, START_LIVES};
    if (run.level > steps->last_level) run.level = 0;
    for (;;) {
        map *level = steps->load_level(run.level);
        if (level == nullptr) {
            write_to_log(manager.log, 1, "Could not load level %u.  Ending the game.\n",
                         static_cast<unsigned>(run.level));
            run.outcome = RUN_FAILED;
            return run;
        }
        if (level->player == nullptr) {
            write_to_log(manager.log, 1, "Level %u has no player.  Ending the game.\n",
                         static_cast<unsigned>(run.level));
            destruct_map(level);
            run.outcome = RUN_FAILED;
            return run;
        }

        if (steps->before_level != nullptr) steps->before_level(level, run.level);

        // Every attempt plays a fresh copy of the untouched template.
        uint8_t result;
        do {
            map *attempt = clone_map(level);
            if (attempt == nullptr || attempt->player == nullptr) {
                write_to_log(manager.log, 1, "Could not copy level %u.  Ending the game.\n",
                             static_cast<unsigned>(run.level));
                destruct_map(attempt);
                destruct_map(level);
                run.outcome = RUN_FAILED;
                return run;
            }
            attempt->player->score = run.score;
            attempt->player->lives = run.lives;
            result = steps->play_attempt(attempt);
            // Points and lives won count even when the attempt ends in death.
            run.score = attempt->player->score;
            run.lives = attempt->player->lives;
            if (life_lost(result)) --run.lives;
            destruct_map(attempt);
            steps->after_attempt();
        } while (life_lost(result) && run.lives > 0);
        destruct_map(level);

        if (result == PLAY_CLEARED) {
            if (run.level >= steps->last_level) {
                run.outcome = RUN_WON;
                return run;
            }
            ++run.level;
            if (steps->level_reached != nullptr) steps->level_reached(run.level);
        } else if (life_lost(result)) {
            run.outcome = RUN_GAME_OVER;
            return run;
        } else {
            run.outcome = RUN_QUIT;
            return run;
        }
    }
}

// Why level `number` could not be played, in a box over the screen: the
// reason the log gives, and where the log is.
static void show_level_failure(uint16_t number) {
    const std::string &why = map_file_error();
    std::string reason = !why.empty() ? why : "it has no hero, or too little memory to copy it";
    write_to_log(manager.log, 0, "Level %u could not be played: %s.  Told the player.\n",
                 static_cast<unsigned>(number + 1), reason.c_str());
    show_notice({"Level " + std::to_string(number + 1) + " could not be played:", reason,
                 manager.log != nullptr ? "See log.txt.  Press a key." : "Press a key."});
}

static bool graphics_mode_set() {
    return screen != nullptr && gfx_driver != nullptr;
}

// Plays an attempt until it ends; a pause runs the pause menu, whose resume
// plays the same copy on. Leaving the game, or a failed menu, ends with 1.
static uint8_t play_pausing(map *attempt) {
    uint8_t result = play_map(attempt);
    while (result == PLAY_PAUSED) {
        uint8_t answer = do_pause_menu(&manager, attempt);
        if (answer == ANSWER_RESTART) return PLAY_RESTARTED;
        if (answer != ANSWER_PLAY) break;
        result = play_map(attempt);
    }
    return result;
}

// The level being played, for the replay of each attempt: the game's level
// from 0, or -1 with the level file's path.
static int32_t attempt_level = -1;
static const char *attempt_level_file = nullptr;

// Every attempt is recorded, and its replay kept once it has ended.
static uint8_t play_with_pauses(map *attempt) {
    begin_attempt_record(attempt, attempt_level, attempt_level_file);
    uint8_t result = play_pausing(attempt);
    end_attempt_record(attempt, result);
    return result;
}

static void level_card_before_level(map *level, uint16_t number) {
    attempt_level = number;
    if (comforts.level_card) do_level_card(level, number);
}

static void box_in_after_attempt() {
    // Saving settings from the pause menu may have left no graphics mode.
    if (graphics_mode_set()) do_box_in(5);
}

// A level reached is kept in the progress file; a save that fails is told
// to the player, once a game.
static bool progress_failure_told = false;

static void reach_level_and_tell(uint16_t level) {
    reach_level(level);
    if (!progress_save_failed() || progress_failure_told) return;
    progress_failure_told = true;
    show_notice({"Your progress could not be saved.", "The game goes on.",
                 manager.log != nullptr ? "See log.txt.  Press a key." : "Press a key."});
}

void run_maps() {
    campaign_steps steps{get_map, play_with_pauses, box_in_after_attempt};
    steps.before_level = level_card_before_level;
    attempt_level_file = nullptr;
    progress_failure_told = false;
    steps.level_reached = reach_level_and_tell;
    steps.first_level = take_start_level();
    run_record run = run_levels(&steps);
    switch (run.outcome) {
    case RUN_FAILED:
        // A level that cannot be played ends the run as a game over would,
        // after saying why.
        show_level_failure(run.level);
        [[fallthrough]];
    case RUN_GAME_OVER:
        hold_finished_run(run.score, static_cast<uint16_t>(run.level + 1));
        do_game_over(run.score);
        record_high_score(run.score, static_cast<uint16_t>(run.level + 1));
        break;
    case RUN_WON:
        hold_finished_run(run.score, HIGH_SCORE_LEVEL_WON);
        do_won(run.score);
        record_high_score(run.score, HIGH_SCORE_LEVEL_WON);
        break;
    default:
        break;
    }
    if (!graphics_mode_set()) {
        // The pause menu could not put any graphics mode into force: there
        // is no screen for the title menu, so the game ends here, cleanly.
        write_to_log(manager.log, 0, "\nExiting game.\n");
        cleanup();
        std::exit(0);
    }
}

// The file of run_level_file, read afresh as the template of its one level.
static const char *level_file_path = nullptr;
static std::string level_file_error;

static map *load_level_file_template(uint16_t) {
    map *m = load_level_file(level_file_path, level_file_error);
    if (m == nullptr)
        write_to_log(manager.log, 1, "Could not read the level file \"%s\": %s.\n", level_file_path,
                     level_file_error.c_str());
    return m;
}

uint8_t run_level_file(const char *path, std::string &error) {
    write_to_log(manager.log, 0, "\nPlaying the level file \"%s\".\n", path);
    level_file_path = path;
    attempt_level = -1;
    attempt_level_file = path;
    level_file_error.clear();
    campaign_steps steps{load_level_file_template, play_with_pauses, box_in_after_attempt};
    steps.last_level = 0;
    run_record run = run_levels(&steps);
    if (run.outcome == RUN_FAILED) {
        error = level_file_error.empty() ? "the level has no hero" : level_file_error;
        return 1;
    }
    if (run.outcome == RUN_GAME_OVER) do_game_over(run.score);
    if (run.outcome == RUN_WON)
        write_to_log(manager.log, 0, "Level file cleared with a score of %u.\n",
                     static_cast<unsigned>(run.score));
    return 0;
}

// A key, a press on the pad, or a click on the close button (the menu that
// follows acts on it) ends the wait.
static void wait_for_key() {
    menu_read_key();
}

void do_help() {
    void (*const pages[])() = {show_help1, show_help2, show_help3, show_help4};
    for (auto page : pages) {
        page();
        wait_for_key();
    }
    // (The illustrated guide has its own item on the title menu.)
    do_box_in(5);
}

void do_game_over(uint32_t score) {
    play_music(MUSIC_NONE);
    push_sound_event(SND_GAME_OVER);
    update_sound();
    show_game_over(score);
    wait_for_key();
    do_box_in(5);
}

void do_won(uint32_t score) {
    play_music(MUSIC_NONE);
    push_sound_event(SND_GAME_WON);
    update_sound();
    show_won1();
    wait_for_key();
    show_won2(score);
    wait_for_key();
    do_box_in(5);
}
