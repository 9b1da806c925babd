// Sound events: the game logic names what the player should hear by pushing
// an event here; the sound player of the play loop drains the queue once a
// frame. The logic itself never touches the sound hardware, so it runs and
// is tested without any.
#ifndef TUNDEL_SOUND_EVENTS_H
#define TUNDEL_SOUND_EVENTS_H

#include <cstdint>

enum sound_event : uint8_t {
    SND_BREATH,       // ice breath launched
    SND_FREEZE,       // a baddie frozen into a cube
    SND_KICK,         // a cube kicked
    SND_CRUSH,        // a sliding cube hits a baddie; step = place in the chain or combo
    SND_SHATTER,      // a frozen baddie shattered
    SND_SINK,         // a cube sinks into water
    SND_NEW_ICE,      // the water under it has become ice
    SND_DROWN,        // a baddie drowns
    SND_PILLAR_UP,    // an ice pillar raised
    SND_PILLAR_DOWN,  // an ice pillar taken away
    SND_POW,          // the pow set off
    SND_BOUNCER,      // a bouncer sends a cube back
    SND_HIVE,         // a hive lets a baddie out
    SND_BAG,          // a bag collected; step = the multiplier
    SND_BONUS,        // a bonus item collected
    SND_EXTRA_LIFE,   // an extra life
    SND_TIME_LOW,     // the level's time is running out
    SND_DIE,          // the hero dies
    SND_CLEARED,      // the level is cleared
    SND_GAME_OVER,    // the run is over
    SND_MENU_MOVE,    // a menu highlight moves
    SND_MENU_CHOOSE,  // a menu item chosen
    SND_EVENT_COUNT
};

// The object in sounds.dat that plays each event.
constexpr const char *sound_event_names[SND_EVENT_COUNT] = {
    "breath", "freeze", "kick", "crush", "shatter", "sink", "new_ice", "drown",
    "pillar_up", "pillar_down", "pow", "bouncer", "hive", "bag", "bonus", "extra_life",
    "time_low", "die", "cleared", "game_over", "menu_move", "menu_choose"};

// The tunes, played looped: one for the title, the others take turns in play.
enum music_tune : uint8_t { MUSIC_NONE, MUSIC_TITLE, MUSIC_PLAY1, MUSIC_PLAY2, MUSIC_TUNE_COUNT };
constexpr const char *music_tune_names[MUSIC_TUNE_COUNT] = {"", "title", "play1", "play2"};

struct sound_cue {
    sound_event event;
    uint8_t step;   // how far up to pitch it: 0 plays it as it is
};

// The level's remaining time (in ticks) at which the time-low warning sounds:
// within the last 1000 ticks, at every 200, and every 40 in the last 200.
bool is_time_low_tick(uint32_t time_left);

// Queues an event. A full queue (more events than a frame ever raises)
// drops the newest.
void push_sound_event(sound_event e, uint8_t step = 0);
// Takes the oldest queued event; false when there is none.
bool pop_sound_event(sound_cue &out);
void clear_sound_events();

#endif
