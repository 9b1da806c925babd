// The game's entry point: start-up, the title loop, shutdown.
#include <allegro.h>

#include <cstdio>
#include <string>

#include "app/campaign.h"
#include "app/command_line.h"
#include "video/screen_choice.h"
#include "app/startup.h"
#include "base/game_paths.h"
#include "base/log.h"
#include "base/manager.h"
#include "base/tundel.h"
#include "menus/menu.h"
#include "menus/notice.h"
#include "menus/title.h"
#include "video/video.h"

int main(int argc, char **argv) {
    // The command line is read before anything opens: --help and --version
    // answer in the terminal and leave, a bad option leaves with code 2.
    command_line cl;
    const char *bad = nullptr;
    if (parse_command_line(argc, argv, &cl, &bad) != 0) {
        std::fprintf(stderr, "tundel: unknown or incomplete option '%s'\n\n%s", bad,
                     command_line_usage());
        return 2;
    }
    if (cl.help) {
        std::fputs(command_line_usage(), stdout);
        return 0;
    }
    if (cl.version) {
        std::printf("%s %s\n", TUNDEL_NAME, TUNDEL_VERSION);
        return 0;
    }
    choose_screen_for_run(cl.fullscreen);

    if (init_tundel()) {
        write_to_log(manager.log, 1, "Could not initialize game.\n\nTerminating game.\n");
        allegro_message("%s %s:  There were errors initializing the game.\nAs a result, the game "
                        "cannot be started.\nSee log for details.",
                        TUNDEL_NAME, TUNDEL_VERSION);
        cleanup();
        return 1;
    }

    if (cl.level_file != nullptr) {
        // One level from a file, then straight back to the command shell.
        std::string error;
        uint8_t failed = run_level_file(cl.level_file, error);
        if (failed)
            allegro_message("%s %s:  The level file could not be played.\n%s\n", TUNDEL_NAME,
                            TUNDEL_VERSION, error.c_str());
        write_to_log(manager.log, 0, "\nExiting game.\n");
        cleanup();
        return failed;
    }

    bool running = true;
    while (running) {
        const int answer = do_title(&manager);
        switch (answer) {
        case ANSWER_PLAY:
            run_maps();
            break;
        case ANSWER_HELP:
            do_help();
            break;
        case ANSWER_VIDEO_SAVED:
        case ANSWER_GAMEPLAY_SAVED:
        case ANSWER_KEYBOARD_SAVED:
            switch (apply_saved_settings(game_path(GAME_FILE_CONFIG, CONFIG_FILE).c_str(),
                                         &manager, answer == ANSWER_VIDEO_SAVED)) {
            case APPLY_NOT_SAVED:
                show_settings_not_saved();
                break;
            case APPLY_NO_MODE:
                write_to_log(manager.log, 1, "Unable to set graphics mode.  Game cannot be run.\n");
                allegro_message("%s %s:  Unable to set graphics mode.\nAs a result, the game cannot "
                                "be started.\nSee log for details.\n",
                                TUNDEL_NAME, TUNDEL_VERSION);
                running = false;
                break;
            }
            break;
        case ANSWER_BACK:
            running = false;
            break;
        case ANSWER_ERROR:
            write_to_log(manager.log, 1, "There was an error running the title menu.\n");
            allegro_message("%s %s:  There was an error running the title menu.\nAs a result, the "
                            "game cannot be started.\nSee log for details.\n",
                            TUNDEL_NAME, TUNDEL_VERSION);
            running = false;
            break;
        default:   // nothing chosen yet
            break;
        }
    }

    write_to_log(manager.log, 0, "\nExiting game.\n");
    cleanup();
    return 0;
}
END_OF_MAIN()
