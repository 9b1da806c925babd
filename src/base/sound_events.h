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
    SND_THAW,         // a frozen baddie starts to thaw
    SND_VANISH,       // an ice cube melts away
    SND_CUBE_STOP,    // a sliding cube comes to rest
    SND_FAIL,         // an action that does nothing: no room for a pillar, no breath left
    SND_PAUSE,        // play paused
    SND_RESUME,       // play goes on after a pause
    SND_LEVEL_START,  // a level (or a new attempt at it) begins
    SND_GAME_WON,     // the last level cleared
    SND_EVENT_COUNT
};

// The object in sounds.dat that plays each event.
constexpr const char *sound_event_names[SND_EVENT_COUNT] = {
    "breath", "freeze", "kick", "crush", "shatter", "sink", "new_ice", "drown",
    "pillar_up", "pillar_down", "pow", "bouncer", "hive", "bag", "bonus", "extra_life",
    "time_low", "die", "cleared", "game_over", "menu_move", "menu_choose", "thaw", "vanish",
    "cube_stop", "fail", "pause", "resume", "level_start", "game_won"};

// How each event is mixed. Effects are the everyday sounds of play; cues
// tell the player something he must not miss and sit a little above them;
// jingles mark the turns of the game and lower the music while they sound.
enum sound_class : uint8_t { SOUND_EFFECT, SOUND_CUE, SOUND_JINGLE, SOUND_MUSIC };
constexpr sound_class sound_event_classes[SND_EVENT_COUNT] = {
    SOUND_EFFECT, SOUND_EFFECT, SOUND_CUE,    SOUND_EFFECT, SOUND_EFFECT, SOUND_EFFECT,  // breath .. sink
    SOUND_EFFECT, SOUND_EFFECT, SOUND_CUE,    SOUND_CUE,    SOUND_EFFECT, SOUND_EFFECT,  // new_ice .. bouncer
    SOUND_CUE,    SOUND_EFFECT, SOUND_EFFECT, SOUND_JINGLE, SOUND_CUE,    SOUND_JINGLE,  // hive .. die
    SOUND_JINGLE, SOUND_JINGLE, SOUND_EFFECT, SOUND_EFFECT, SOUND_CUE,    SOUND_EFFECT,  // cleared .. vanish
    SOUND_EFFECT, SOUND_CUE,    SOUND_CUE,    SOUND_CUE,    SOUND_JINGLE, SOUND_JINGLE}; // cube_stop ..

// The tunes, played looped: one for the title, the others take turns in play.
enum music_tune : uint8_t { MUSIC_NONE, MUSIC_TITLE, MUSIC_PLAY1, MUSIC_PLAY2, MUSIC_PLAY3, MUSIC_PLAY4,
                            MUSIC_TUNE_COUNT };
constexpr const char *music_tune_names[MUSIC_TUNE_COUNT] = {"", "title", "play1", "play2", "play3", "play4"};

struct sound_cue {
    sound_event event;
    uint8_t step;   // how far up to pitch it: 0 plays it as it is
};

// The level's remaining time (in ticks) at which the time-low warning sounds,
// called once for every tick the clock counts down. The warning comes in the
// last ten seconds, or the last fifth of the level's clock if that is
// shorter: at every whole second, and every half second in the last three.
// The clock is the one this count started from: a count that does not go on
// from the last call (a new level or attempt) starts a new clock. `second`
// is the number of ticks in a second.
bool is_time_low_tick(uint32_t time_left, uint32_t second);

// Queues an event. A full queue (more events than a frame ever raises)
// drops the newest.
void push_sound_event(sound_event e, uint8_t step = 0);
// Takes the oldest queued event; false when there is none.
bool pop_sound_event(sound_cue &out);
void clear_sound_events();

#endif
