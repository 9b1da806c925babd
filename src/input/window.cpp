// The close button and the waits between looks at the keyboard.
#include "input/window.h"

#include <allegro.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "base/manager.h"

namespace {

// Set by the library's close-button callback (its own thread), read and
// cleared by the main loop.
std::atomic<bool> close_clicked{false};

void on_close_button() {
    close_clicked = true;
}
END_OF_FUNCTION(on_close_button)

}  // namespace

void init_window() {
    set_window_title("Tundel");
    LOCK_VARIABLE(close_clicked);
    LOCK_FUNCTION(on_close_button);
    set_close_button_callback(on_close_button);
}

bool close_requested() {
    return close_clicked.load();
}

bool take_close_request() {
    return close_clicked.exchange(false);
}

void request_close(bool on) {
    close_clicked = on;
}

void idle_wait() {
    // A plain sleep: the keyboard and the tick interrupt run on the
    // library's own threads, and this works without its timer too.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void wait_for_tick(bool one_moment) {
    while (manager.ticks.load() <= 0 && !close_requested()) {
        idle_wait();
        if (one_moment) return;
    }
}

int wait_key_or_close() {
    for (;;) {
        if (keypressed()) return readkey();
        if (close_requested()) return -1;
        idle_wait();
    }
}
