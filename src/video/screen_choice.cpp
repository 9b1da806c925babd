// The command line's screen choice for one run.
#include "video/screen_choice.h"

#include "base/log.h"
#include "video/video.h"

namespace {

int8_t chosen = CMD_SCREEN_AS_SET;
uint8_t configured_fullscreen = 0;   // the file's value while a choice holds

}  // namespace

void choose_screen_for_run(int8_t choice) {
    chosen = choice;
}

void apply_screen_choice(game_manager *m) {
    if (chosen == CMD_SCREEN_AS_SET) return;
    configured_fullscreen = m->fullscreen;
    m->fullscreen = m->cur_fullscreen = chosen == CMD_SCREEN_FULLSCREEN ? 1 : 0;
}

void log_screen_choice(const game_manager *m) {
    if (chosen == CMD_SCREEN_AS_SET) return;
    write_to_log(m->log, 0, "Fullscreen %s for this run (command line).\n",
                 m->fullscreen ? "on" : "off");
}

uint8_t apply_saved_settings(const char *path, game_manager *m, bool video_page) {
    if (chosen == CMD_SCREEN_AS_SET || video_page) {
        chosen = CMD_SCREEN_AS_SET;
        return apply_configs(path, m);
    }
    // The mode on the screen is left as it is: only the file's value goes
    // back for the write.
    const uint8_t on_screen = m->fullscreen;
    const uint8_t fallback = m->cur_fullscreen;
    m->fullscreen = m->cur_fullscreen = configured_fullscreen;
    uint8_t failed = apply_configs(path, m);
    m->fullscreen = on_screen;
    m->cur_fullscreen = fallback;
    return failed;
}
