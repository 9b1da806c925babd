// The game's entry point: start-up, the title loop, shutdown.
#include <allegro.h>

#include <cstdio>
#include <string>

#include "app/campaign.h"
#include "app/command_line.h"
#include "app/replay_window.h"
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

namespace {

// A message box; where there is no system driver to show one (start-up
// failed before it, for want of a display) the text goes to the terminal,
// ending in a newline.
void show_message(const std::string &text) {
    if (system_driver) {
        allegro_message("%s", text.c_str());
        return;
    }
    std::fputs(text.c_str(), stdout);
    if (text.empty() || text.back() != '\n') std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::string identity() {
    return std::string(TUNDEL_NAME) + " " + TUNDEL_VERSION + ":  ";
}

}  // namespace

int main(int argc, char **argv) {
    // The command line is read before anything opens: --help and --version
    // answer in the terminal and leave; what the game does not know is
    // ignored with one warning.
    command_line cl;
    parse_command_line(argc, argv, &cl);
    if (cl.help) {
        std::fputs(command_line_usage(), stdout);
        return 0;
    }
    if (cl.version) {
        std::printf("%s %s\n", TUNDEL_NAME, TUNDEL_VERSION);
        return 0;
    }
    const std::string ignored = ignored_arguments_text(cl);
    if (!ignored.empty()) std::fprintf(stderr, "tundel: %s", ignored.c_str());
    set_ignored_arguments(ignored);
    choose_screen_for_run(cl.fullscreen);

    if (init_tundel()) {
        write_to_log(manager.log, 1, "Could not initialize game.\n\nTerminating game.\n");
        std::fputs(startup_failure_line().c_str(), stderr);
        show_message(identity() +
                     "There were errors initializing the game.\nAs a result, the game cannot be "
                     "started.\nSee log for details.");
        cleanup();
        return 1;
    }

    if (cl.replay_file != nullptr) {
        // A recorded attempt watched in the window, then back to the shell.
        std::string error;
        uint8_t failed = watch_replay(cl.replay_file, error);
        if (failed) {
            const std::string why = "The replay \"" + std::string(cl.replay_file) +
                                    "\" could not be played:  " + one_line(error) + ".";
            write_to_log(manager.log, 1, "%s\n", why.c_str());
            std::fprintf(stderr, "%s%s\n", identity().c_str(), why.c_str());
        }
        write_to_log(manager.log, 0, "\nExiting game.\n");
        cleanup();
        return failed;
    }

    if (cl.level_file != nullptr) {
        // One level from a file, then straight back to the command shell.
        // "maps.dat#5" names a level of the game's own datafile.
        const std::string level = datafile_object_path(cl.level_file);
        std::string error;
        uint8_t failed = run_level_file(level.c_str(), error);
        if (failed) {
            const std::string why = "The level file \"" + level + "\" could not be played:  " +
                                    one_line(error) + ".  " + log_reference();
            std::fprintf(stderr, "%s%s\n", identity().c_str(), why.c_str());
            show_message(identity() + "The level file could not be played.\n" + error + "\n" +
                         log_reference() + "\n");
        }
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
        case ANSWER_SETTINGS_SAVED:
            switch (apply_saved_settings(game_path(GAME_FILE_CONFIG, CONFIG_FILE).c_str(),
                                         &manager, answer == ANSWER_VIDEO_SAVED)) {
            case APPLY_NOT_SAVED:
                show_settings_not_saved();
                break;
            case APPLY_NO_MODE:
                write_to_log(manager.log, 1, "Unable to set graphics mode.  Game cannot be run.\n");
                show_message(identity() + "Unable to set graphics mode.\nAs a result, the game "
                                          "cannot be started.\nSee log for details.\n");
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
