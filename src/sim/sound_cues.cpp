#include "sim/sound_cues.h"

#include "base/sound_events.h"
#include "sim/actor_records.h"

namespace {

uint8_t knocks = 0;

bool sliding(uint32_t s) {
    return s == BADDIE_SLIDING || s == BADDIE_SLIDING_THAWING;
}

bool ice(uint32_t s) {
    return s == BADDIE_FROZEN || s == BADDIE_THAWING || sliding(s);
}

}  // namespace

uint8_t knock_chain_length() {
    return knocks;
}

void baddie_status_sound(uint32_t old_status, uint32_t new_status) {
    if (old_status == new_status) return;
    switch (new_status) {
    case BADDIE_FROZEN:
        // A cube coming to rest is no new freeze.
        push_sound_event(sliding(old_status) ? SND_CUBE_STOP : SND_FREEZE);
        break;
    case BADDIE_THAWING:
        push_sound_event(sliding(old_status) ? SND_CUBE_STOP : SND_THAW);
        break;
    case BADDIE_SLIDING:
    case BADDIE_SLIDING_THAWING:
        if (!sliding(old_status)) {
            knocks = 0;
            push_sound_event(SND_KICK);
        } else {
            push_sound_event(SND_THAW);   // the freeze running out mid-slide
        }
        break;
    case BADDIE_GONE:
        // An ice cube whose freeze has run out melts away; a sinking cube
        // or a drowned baddie has been heard already.
        if (ice(old_status)) push_sound_event(SND_VANISH);
        break;
    case BADDIE_KNOCKED:
        push_sound_event(SND_CRUSH, knocks);
        if (knocks < 255) knocks++;
        break;
    case BADDIE_SHATTERING:
        push_sound_event(SND_SHATTER);
        break;
    case BADDIE_SINKING:
        push_sound_event(SND_SINK);
        break;
    case BADDIE_DROWNING:
        push_sound_event(SND_DROWN);
        break;
    default:
        break;
    }
}
