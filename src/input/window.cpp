// The close button and the waits between looks at the keyboard.
#include "input/window.h"

#include <allegro.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "base/manager.h"

namespace {

// Set by the library's close-button callback (its own thread), read and
// cleared by the main loop.
std::atomic<bool> close_clicked{false};

constexpr int KEY_WAIT_MS = 10;
constexpr int TICK_WAIT_LIMIT_MS = 100;

// The tick interrupt and the close button wake a loop that waits for the
// next tick.
std::mutex tick_mutex;
std::condition_variable tick_came;

}  // namespace

void wake_tick_waiters() {
    // Taking the lock keeps a wake-up from falling between a waiter's look
    // at what it waits for and its sleep.
    { std::lock_guard<std::mutex> lock(tick_mutex); }
    tick_came.notify_all();
}

namespace {

// A termination signal caught (0: none), and what the game does about it.
volatile sig_atomic_t quit_signal = 0;
void (*quit_handler)(int signal) = nullptr;
void (*last_words)() = nullptr;

// Runs on whatever thread the signal came to: it only marks it, and the
// main loop acts at its next wait.
void on_quit_signal(int signal) {
    quit_signal = signal;
}

void on_close_button() {
    close_clicked = true;
    wake_tick_waiters();
}
END_OF_FUNCTION(on_close_button)

}  // namespace

void init_window() {
    set_window_title("Tundel");
    LOCK_VARIABLE(close_clicked);
    LOCK_FUNCTION(on_close_button);
    set_close_button_callback(on_close_button);
}

void catch_quit_signals(void (*handler)(int signal)) {
    quit_handler = handler;
    struct sigaction action {};
    action.sa_handler = on_quit_signal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

void before_quit(void (*save)()) {
    last_words = save;
}

void act_on_quit_signal() {
    int signal = quit_signal;
    if (signal == 0 || !quit_handler) return;
    if (void (*save)() = last_words) {
        last_words = nullptr;   // once, even if saving itself meets the signal again
        save();
    }
    quit_handler(signal);
}

bool close_requested() {
    return close_clicked.load();
}

bool take_close_request() {
    return close_clicked.exchange(false);
}

namespace {

// A plain sleep: the keyboard and the tick interrupt run on the library's
// own threads, and this works without its timer too.
void sleep_ms(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace

namespace {

// Set by the keyboard callback (the library's thread), taken by the main
// thread.
std::atomic<bool> screenshot_asked{false};
std::atomic<bool> screenshot_key_held_back{false};
void (*screenshot_saver)() = nullptr;

// Any key can be given to an action: F12 given to one is that action's key,
// not the screenshot's. (F12 has the same code in the game's numbering.)
bool f12_is_an_action_key() {
    const controls &k = manager.keymap;
    for (uint8_t code : {k.up, k.right, k.down, k.left, k.spin, k.breath, k.pillar})
        if (code == KEY_F12) return true;
    return false;
}

int on_buffered_key(int key) {
    if ((key >> 8) != KEY_F12 || screenshot_key_held_back || f12_is_an_action_key()) return key;
    screenshot_asked = true;
    return 0;   // kept out of the buffer
}
END_OF_FUNCTION(on_buffered_key)

}  // namespace

void catch_screenshot_key(void (*save)()) {
    screenshot_saver = save;
    screenshot_asked = false;
    LOCK_VARIABLE(screenshot_asked);
    LOCK_FUNCTION(on_buffered_key);
    keyboard_callback = save ? on_buffered_key : nullptr;
}

void hold_back_screenshot_key(bool held_back) {
    screenshot_key_held_back = held_back;
}

void act_on_screenshot_key() {
    if (screenshot_asked.exchange(false) && screenshot_saver) screenshot_saver();
}

void idle_wait() {
    act_on_quit_signal();
    act_on_screenshot_key();
    // Long enough to cost nothing, short beside the keyboard's own pace.
    sleep_ms(KEY_WAIT_MS);
}

void wait_for_tick(bool one_moment) {
    act_on_quit_signal();
    act_on_screenshot_key();
    auto due = [] { return manager.ticks.load() > 0 || close_requested() || quit_signal != 0; };
    {
        std::unique_lock<std::mutex> lock(tick_mutex);
        if (one_moment) {
            tick_came.wait_for(lock, std::chrono::milliseconds(1), due);
        } else {
            // Looking again now and then, a stopped tick interrupt (or a
            // signal, which cannot wake it) does not hang it.
            while (!due()) tick_came.wait_for(lock, std::chrono::milliseconds(TICK_WAIT_LIMIT_MS), due);
        }
    }
    act_on_quit_signal();
}

int wait_key_or_close() {
    for (;;) {
        if (keypressed()) return readkey();
        if (close_requested()) return -1;
        idle_wait();
    }
}
