// The game's entry point: start-up, the title loop, shutdown.
#include <allegro.h>

#include "app/campaign.h"
#include "app/startup.h"
#include "base/log.h"
#include "base/manager.h"
#include "base/tundel.h"
#include "menus/menu.h"
#include "menus/notice.h"
#include "menus/title.h"
#include "video/video.h"

int main() {
    if (init_tundel()) {
        write_to_log(manager.log, 1, "Could not initialize game.\n\nTerminating game.\n");
        allegro_message("%s %s:  There were errors initializing the game.\nAs a result, the game "
                        "cannot be started.\nSee log for details.",
                        TUNDEL_NAME, TUNDEL_VERSION);
        cleanup();
        return 1;
    }

    bool running = true;
    while (running) {
        switch (do_title(&manager)) {
        case ANSWER_PLAY:
            run_maps();
            break;
        case ANSWER_HELP:
            do_help();
            break;
        case ANSWER_VIDEO_SAVED:
        case ANSWER_GAMEPLAY_SAVED:
        case ANSWER_KEYBOARD_SAVED:
            switch (apply_configs(CONFIG_FILE, &manager)) {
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
