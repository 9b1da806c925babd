// Putting saved settings into force: a changed graphics mode is set, then
// the settings are written back to the configuration file.
#include "video/video.h"

#include "base/config.h"
#include "base/log.h"
#include "base/manager.h"

uint8_t apply_configs(const char *path, game_manager *m) {
    // `path` is the file load_config made current; every write goes there.
    (void)path;
    write_to_log(m->log, 0, "\nUpdating configurations.\n");

    uint8_t failed = 0;
    if (m->fullscreen != m->cur_fullscreen || m->screen_width != m->cur_width ||
        m->screen_height != m->cur_height)
        failed = attempt_gfx_mode();

    uint8_t not_saved = write_configs(m);
    if (failed) return APPLY_NO_MODE;
    return not_saved ? APPLY_NOT_SAVED : APPLY_DONE;
}
