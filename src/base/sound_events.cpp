#include "base/sound_events.h"

namespace {

constexpr unsigned QUEUE_SIZE = 64;
sound_cue queue[QUEUE_SIZE];
unsigned head = 0, count = 0;

}  // namespace

bool is_time_low_tick(uint32_t time_left) {
    if (time_left == 0 || time_left > 1000) return false;
    return time_left % (time_left > 200 ? 200 : 40) == 0;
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
