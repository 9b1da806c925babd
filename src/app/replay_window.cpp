// Watching a recorded attempt in the window.
#include "app/replay_window.h"

#include <allegro.h>

#include <cstdio>
#include <cstdlib>

#include "base/log.h"
#include "base/manager.h"
#include "input/controls.h"
#include "input/window.h"
#include "play/play.h"
#include "play/replay_file.h"
#include "sim/map.h"
#include "sim/player.h"
#include "video/screens.h"

uint8_t watch_replay(const char *path, std::string &error) {
    write_to_log(manager.log, 0, "\nWatching the replay \"%s\".\n", path);
    replay r;
    // read_replay_file puts its own reason in `error`; nothing is loaded yet, so nothing needs
    // releasing.
    if (!read_replay_file(path, &r, &error)) return 1;
    map *m = load_replay_level(r, &error);
    if (m == nullptr) return 1;

    // The settings in force are kept aside, so that restore_settings can bring them back once
    // playback ends.
    replay_settings_saved saved = use_replay_settings(r);
    std::srand(r.seed);
    m->player->score = r.start_score;
    m->player->lives = r.start_lives;
    play_back(&r.inputs);
    uint8_t result = play_map(m);
    // A pause before the recorded inputs run out can only come from Escape or the close button, so
    // the run was left early.
    const bool left = result == PLAY_PAUSED && !playback_done();
    const uint32_t ticks = static_cast<uint32_t>(played_back());
    play_back(nullptr);
    restore_settings(saved);

    // The end stays on the screen a moment, as after an attempt; Escape
    // cuts it short.
    if (!left) {
        // At most 150 rests of 10 ms, about 1.5 seconds, polled so that Escape or a close request
        // ends it early.
        for (int waited = 0; waited < 150 && !key[KEY_ESC] && !close_requested(); ++waited) {
            poll_controls();
            rest(10);
        }
        do_box_in(5);
    }
    take_close_request();

    // A pause at the end is reported as PLAY_ON.
    const uint8_t ended = result == PLAY_PAUSED ? static_cast<uint8_t>(PLAY_ON) : result;
    const uint32_t score = m->player != nullptr ? m->player->score : 0;
    const unsigned lives = m->player != nullptr ? m->player->lives : 0;
    if (left) {
        std::printf("Replay left before its end.\n");
    } else {
        // Only a run that reached its end is compared, on all four of result, ticks, score and
        // lives; a mismatch is printed but still returns 0.
        const bool as_recorded =
            ended == r.result && ticks == r.ticks && score == r.score && lives == r.lives;
        std::printf("Replay: result %u ticks %u score %u lives %u%s.\n", ended, ticks, score,
                    lives, as_recorded ? ", as recorded" : ", NOT as recorded");
    }
    std::fflush(stdout);
    destruct_map(m);
    return 0;
}
