// The fixed-rate play loop: every due tick before each frame.
#include "play/play.h"
#include "play/sound.h"

#include <allegro.h>

#include "base/log.h"
#include "base/manager.h"
#include "input/window.h"
#include "video/draw.h"
#include "video/event_feedback.h"
#include "video/video.h"
#include "sim/map.h"
#include "sim/map_logic.h"

uint8_t play_map(map *m) {
    write_to_log(manager.log, 0, "Playing map.\n");
    manager.fps_now = 0;
    manager.frames = 0;
    manager.fps_average = 0.0f;
    manager.tick_count = 0;
    manager.ticks = 1;   // one tick runs at once
    bool redraw = true;
    uint8_t result = PLAY_ON;
    sound_play_begins(m, m->time);
    reset_event_feedback();
    while (result == PLAY_ON) {
        // Every due tick runs before the next frame: a slow machine draws
        // fewer frames without slowing the game.
        int ran = 0;
        while (manager.ticks.load() > 0 && result == PLAY_ON) {
            redraw = true;
            result = play_tick(m);
            manager.ticks.fetch_sub(1);
            ran++;
            // A run of due ticks on a slow machine still answers a
            // termination signal at once (Escape and the close button are
            // looked at by every tick).
            act_on_quit_signal();
        }
        // The flashes and lines see the events before the sound player
        // takes them.
        watch_play_events(m, ran);
        update_sound();
        if (redraw) {
            draw_map(m);
            draw_event_feedback(m);
        }
        if (redraw || manager.draw_always) {
            draw_to_screen();
            redraw = false;
        }
        // The processor is given back until the next tick is due (with
        // draw_always on, for a moment on every pass).
        if (result == PLAY_ON) wait_for_tick(manager.draw_always);
    }
    sound_play_ends(m, m->time, result == PLAY_PAUSED);
    write_to_log(manager.log, 0, "Playing map paused or completed.  Average FPS:  %f.\n",
                 static_cast<double>(manager.fps_average.load()));
    return result;
}
