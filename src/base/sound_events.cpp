/*
 * A 64-slot ring of cues shared by push, pop and clear, plus the counters that is_time_low_tick
 * keeps between calls.
 */
#include "base/sound_events.h"

namespace {

constexpr unsigned QUEUE_SIZE = 64;
sound_cue queue[QUEUE_SIZE];
unsigned head = 0, count = 0;
uint32_t clock_start = 0, last_left = 0;   // the count the time-low warning follows

}  // namespace

bool is_time_low_tick(uint32_t time_left, uint32_t second) {
    // A time_left that is not one below the last call's starts a new clock of time_left + 1: a
    // first call with 999 gives 1000.
    if (time_left + 1 != last_left) clock_start = time_left + 1;
    last_left = time_left;
    // The window is a fifth of the clock, at most ten seconds: 1000 ticks at 60 a second give 200.
    uint32_t from = clock_start / 5 < 10 * second ? clock_start / 5 : 10 * second;
    if (time_left == 0 || time_left > from) return false;
    if (time_left % second == 0) return true;
    return time_left <= 3 * second && second >= 2 && time_left % (second / 2) == 0;
}

void push_sound_event(sound_event e, uint8_t step) {
    if (count == QUEUE_SIZE || e >= SND_EVENT_COUNT) return;
    queue[(head + count) % QUEUE_SIZE] = {e, step};
    count++;
}

bool pop_sound_event(sound_cue &out) {
    if (count == 0) return false;
    out = queue[head];
    head = (head + 1) % QUEUE_SIZE;
    count--;
    return true;
}

void clear_sound_events() {
    head = count = 0;
}
