#include "play/sound.h"

#include <allegro.h>

#include <chrono>
#include <cmath>
#include <cstdio>

#ifdef ALLEGRO_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

#include "base/datafile_check.h"
#include "base/game_paths.h"
#include "base/log.h"
#include "base/manager.h"

namespace {

constexpr const char *SOUNDS_FILE = "sounds.dat";
constexpr uint8_t MAX_STEP = 9;
constexpr int FADE_MS = 200;        // a tune fades in and out over this
constexpr int DUCK_MS = 120;        // the music dips this fast under a jingle,
constexpr int UNDUCK_MS = 600;      // and comes back this slowly after it
constexpr int DUCK_DIVISOR = 6;     // to a sixth (-16 dB)
constexpr int JINGLE_WAIT_MS = 160; // a jingle lets an effect just before it be heard first

using sound_clock = std::chrono::steady_clock;

bool installed = false;
DATAFILE *sounds = nullptr;
SAMPLE *effects[SND_EVENT_COUNT] = {};
SAMPLE *tunes[MUSIC_TUNE_COUNT] = {};
music_tune wanted = MUSIC_NONE;    // what should play when sound is on
music_tune playing = MUSIC_NONE;   // what the music voice is looping now
int music_voice = -1;
int music_target = -1;             // the volume the music voice was last sent to
unsigned levels_cleared = 0;
sound_clock::time_point ducked_until;
sound_clock::time_point last_effect;   // when an effect or cue last started

// Voices fading out, released once their fade is over.
struct fading {
    int voice;
    sound_clock::time_point done;
};
constexpr int MAX_FADING = 4;
fading fading_voices[MAX_FADING];
int fading_count = 0;

// Jingles waiting for their moment.
struct waiting {
    sound_event event;
    int frequency;
    sound_clock::time_point at;
};
constexpr int MAX_WAITING = 4;
waiting waiting_jingles[MAX_WAITING];
int waiting_count = 0;

// The attempt that play last left by a pause, to tell a resume from a start.
const void *paused_level = nullptr;
uint32_t paused_time = 0;

SAMPLE *find_sample(const char *name) {
    DATAFILE *d = find_datafile_object(sounds, name);
    return d && d->type == DAT_SAMPLE ? static_cast<SAMPLE *>(d->dat) : nullptr;
}

// Installs the digital driver. The system's sound library writes its own
// complaints to the standard error stream while it looks for a device;
// whether one was found is logged here instead.
int install_quietly() {
#ifdef ALLEGRO_UNIX
    std::fflush(stderr);
    int saved = dup(STDERR_FILENO);
    int null = open("/dev/null", O_WRONLY);
    if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
    int result = install_sound(DIGI_AUTODETECT, MIDI_NONE, nullptr);
    if (saved >= 0) {
        std::fflush(stderr);
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    return result;
#else
    return install_sound(DIGI_AUTODETECT, MIDI_NONE, nullptr);
#endif
}

int ms_until(sound_clock::time_point t) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(t - sound_clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

int sample_ms(const SAMPLE *s) {
    return s && s->freq ? static_cast<int>(s->len * 1000UL / static_cast<unsigned long>(s->freq)) : 0;
}

// Lets the music voice fade out and frees it when it is silent.
void fade_out_music() {
    if (music_voice < 0) return;
    if (fading_count == MAX_FADING) {
        deallocate_voice(fading_voices[0].voice);
        for (int i = 1; i < fading_count; i++) fading_voices[i - 1] = fading_voices[i];
        fading_count--;
    }
    voice_ramp_volume(music_voice, FADE_MS, 0);
    fading_voices[fading_count++] = {music_voice, sound_clock::now() + std::chrono::milliseconds(FADE_MS + 50)};
    music_voice = -1;
    music_target = -1;
}

void release_faded() {
    auto now = sound_clock::now();
    int kept = 0;
    for (int i = 0; i < fading_count; i++) {
        if (fading_voices[i].done <= now) deallocate_voice(fading_voices[i].voice);
        else fading_voices[kept++] = fading_voices[i];
    }
    fading_count = kept;
}

// Brings the looping tune in line with what is wanted, the settings and
// any jingle sounding over it. Tunes fade in and out; a volume change or a
// dip under a jingle is a ramp too, so the music never jumps.
void sync_music() {
    release_faded();
    music_tune now = sound_playing() && manager.music_volume > 0 ? wanted : MUSIC_NONE;
    if (now != playing) {
        fade_out_music();
        playing = MUSIC_NONE;
        if (now != MUSIC_NONE && tunes[now]) {
            music_voice = allocate_voice(tunes[now]);
            if (music_voice >= 0) {
                voice_set_playmode(music_voice, PLAYMODE_LOOP);
                voice_set_volume(music_voice, 0);
                voice_set_pan(music_voice, 128);
                voice_start(music_voice);
                playing = now;
            }
        }
    }
    if (music_voice < 0) return;
    bool ducked = ms_until(ducked_until) > 0;
    int target = sound_volume(manager.music_volume);
    if (ducked) target /= DUCK_DIVISOR;
    if (target != music_target) {
        int ms = music_target < 0 ? FADE_MS : target < music_target ? DUCK_MS : ducked ? DUCK_MS : UNDUCK_MS;
        voice_ramp_volume(music_voice, ms, target);
        music_target = target;
    }
}

void play_effect(sound_event e, int frequency) {
    if (!effects[e]) return;
    play_sample(effects[e], sound_volume(manager.sfx_volume), 128, frequency, 0);
    if (sound_event_classes[e] != SOUND_JINGLE) last_effect = sound_clock::now();
}

// A jingle lowers the music for as long as it sounds.
void duck_for(sound_event e, int delay_ms) {
    auto until = sound_clock::now() + std::chrono::milliseconds(delay_ms + sample_ms(effects[e]));
    if (until > ducked_until) ducked_until = until;
}

void play_waiting_jingles() {
    auto now = sound_clock::now();
    int kept = 0;
    for (int i = 0; i < waiting_count; i++) {
        if (waiting_jingles[i].at <= now) play_effect(waiting_jingles[i].event, waiting_jingles[i].frequency);
        else waiting_jingles[kept++] = waiting_jingles[i];
    }
    waiting_count = kept;
}

}  // namespace

int sound_volume(uint8_t setting) {
    if (setting == 0) return 0;
    if (setting > 10) setting = 10;
    return static_cast<int>(std::lround(255 * std::pow(10.0, -(10 - setting) * VOLUME_STEP_DB / 20)));
}

int sound_step_frequency(uint8_t step) {
    if (step > MAX_STEP) step = MAX_STEP;
    return static_cast<int>(std::lround(1000 * std::pow(2.0, step / 6.0)));
}

void init_sound() {
    write_to_log(manager.log, 0, "Installing sound.\n");
    // Every voice at the full level of its sample: the sounds are made with
    // room to spare for a tune and a few effects together.
    set_volume_per_voice(0);
    if (install_quietly() != 0) {
        write_to_log(manager.log, 0, "Sound is off: no sound device (%s).\n", allegro_error);
        return;
    }
    installed = true;
    // Finding nothing, the library settles for its silent driver.
    if (!digi_driver || digi_driver->id == DIGI_NONE) {
        write_to_log(manager.log, 0, "Sound is off: no sound device.\n");
        return;
    }
    sounds = load_checked_datafile(game_path(GAME_FILE_DATA, SOUNDS_FILE).c_str());
    if (!sounds) {
        write_to_log(manager.log, 0, "Sound is off: could not load \"%s\".\n", SOUNDS_FILE);
        return;
    }
    for (int e = 0; e < SND_EVENT_COUNT; e++) effects[e] = find_sample(sound_event_names[e]);
    for (int t = MUSIC_NONE + 1; t < MUSIC_TUNE_COUNT; t++) tunes[t] = find_sample(music_tune_names[t]);
    write_to_log(manager.log, 0, "Sound is %s: %s, effects volume %u, music volume %u.\n",
                 manager.sound_on ? "on" : "switched off in the options", digi_driver->name,
                 unsigned{manager.sfx_volume}, unsigned{manager.music_volume});
}

void uninit_sound() {
    if (installed) remove_sound();   // frees every voice
    installed = false;
    if (sounds) unload_datafile(sounds);
    sounds = nullptr;
    for (SAMPLE *&s : effects) s = nullptr;
    for (SAMPLE *&s : tunes) s = nullptr;
    playing = wanted = MUSIC_NONE;
    music_voice = music_target = -1;
    fading_count = waiting_count = 0;
}

bool sound_playing() {
    return installed && sounds && manager.sound_on;
}

void update_sound() {
    int step[SND_EVENT_COUNT];
    for (int &s : step) s = -1;
    sound_cue cue;
    while (pop_sound_event(cue))
        if (cue.step > step[cue.event]) step[cue.event] = cue.step;
    if (step[SND_CLEARED] >= 0) levels_cleared++;
    bool playable = sound_playing() && manager.sfx_volume > 0;
    // Effects and cues first, then the jingles.
    for (bool jingles : {false, true}) {
        for (int e = 0; e < SND_EVENT_COUNT; e++) {
            if (step[e] < 0 || !playable || !effects[e]) continue;
            if ((sound_event_classes[e] == SOUND_JINGLE) != jingles) continue;
            auto event = static_cast<sound_event>(e);
            int frequency = sound_step_frequency(static_cast<uint8_t>(step[e]));
            if (!jingles) {
                play_effect(event, frequency);
                continue;
            }
            // A jingle starts a moment after the last effect.
            int since = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(sound_clock::now() - last_effect).count());
            int wait = since >= 0 && since < JINGLE_WAIT_MS ? JINGLE_WAIT_MS - since : 0;
            duck_for(event, wait);
            if (wait == 0 || waiting_count == MAX_WAITING) {
                play_effect(event, frequency);
            } else {
                waiting_jingles[waiting_count++] = {event, frequency,
                                                    sound_clock::now() + std::chrono::milliseconds(wait)};
            }
        }
    }
    if (sound_playing()) play_waiting_jingles();
    else waiting_count = 0;
    sync_music();
}

music_tune play_tune() {
    constexpr int PLAY_TUNES = MUSIC_TUNE_COUNT - MUSIC_PLAY1;
    return static_cast<music_tune>(MUSIC_PLAY1 + levels_cleared % PLAY_TUNES);
}

void play_music(music_tune tune) {
    wanted = tune < MUSIC_TUNE_COUNT ? tune : MUSIC_NONE;
    sync_music();
}

void sound_play_begins(const void *level, uint32_t time_left) {
    bool resumed = level == paused_level && time_left == paused_time;
    paused_level = nullptr;
    push_sound_event(resumed ? SND_RESUME : SND_LEVEL_START);
    play_music(play_tune());
}

void sound_play_ends(const void *level, uint32_t time_left, bool paused) {
    paused_level = paused ? level : nullptr;
    paused_time = time_left;
    if (paused) push_sound_event(SND_PAUSE);
    update_sound();
}
