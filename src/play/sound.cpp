#include "play/sound.h"

#include <allegro.h>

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

bool installed = false;
DATAFILE *sounds = nullptr;
SAMPLE *effects[SND_EVENT_COUNT] = {};
SAMPLE *tunes[MUSIC_TUNE_COUNT] = {};
music_tune wanted = MUSIC_NONE;    // what should play when sound is on
music_tune playing = MUSIC_NONE;   // what the driver is looping now
unsigned levels_cleared = 0;
int playing_volume = -1;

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

// A setting of 0 to 10 as the driver's 0 to 255.
int volume(uint8_t setting) {
    return (setting > 10 ? 10 : setting) * 255 / 10;
}

// Brings the looping tune in line with what is wanted and the settings.
void sync_music() {
    music_tune now = sound_playing() && manager.music_volume > 0 ? wanted : MUSIC_NONE;
    int vol = volume(manager.music_volume);
    if (now != playing) {
        if (playing != MUSIC_NONE && tunes[playing]) stop_sample(tunes[playing]);
        playing = MUSIC_NONE;
        if (now != MUSIC_NONE && tunes[now] && play_sample(tunes[now], vol, 128, 1000, 1) >= 0)
            playing = now;
        playing_volume = vol;
    } else if (playing != MUSIC_NONE && vol != playing_volume) {
        adjust_sample(tunes[playing], vol, 128, 1000, 1);
        playing_volume = vol;
    }
}

}  // namespace

int sound_step_frequency(uint8_t step) {
    if (step > MAX_STEP) step = MAX_STEP;
    return static_cast<int>(std::lround(1000 * std::pow(2.0, step / 6.0)));
}

void init_sound() {
    write_to_log(manager.log, 0, "Installing sound.\n");
    // Each voice at up to half the full level: a tune and a few effects
    // together stay clear of clipping.
    set_volume_per_voice(1);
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
    if (installed) remove_sound();
    installed = false;
    if (sounds) unload_datafile(sounds);
    sounds = nullptr;
    for (SAMPLE *&s : effects) s = nullptr;
    for (SAMPLE *&s : tunes) s = nullptr;
    playing = wanted = MUSIC_NONE;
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
    sync_music();
    if (!sound_playing() || manager.sfx_volume == 0) return;
    for (int e = 0; e < SND_EVENT_COUNT; e++)
        if (step[e] >= 0 && effects[e])
            play_sample(effects[e], volume(manager.sfx_volume), 128,
                        sound_step_frequency(static_cast<uint8_t>(step[e])), 0);
}

music_tune play_tune() {
    return levels_cleared % 2 ? MUSIC_PLAY2 : MUSIC_PLAY1;
}

void play_music(music_tune tune) {
    wanted = tune < MUSIC_TUNE_COUNT ? tune : MUSIC_NONE;
    sync_music();
}
