// The sound player: plays the effects the game logic raises and loops the
// tunes, through Allegro's digital sound driver, at the volumes of the
// sound settings. Tunes fade in and out, and the music dips under the
// jingles (a death, a level cleared, the end of a run). Without a sound
// device, a driver or the sound datafile the game logs one line and plays
// on in silence.
#pragma once
#include <cstdint>

#include "base/sound_events.h"

// Installs the driver and loads "sounds.dat". Never fails the game.
void init_sound();
void uninit_sound();
// True while effects and tunes can be heard (installed, loaded, switched on).
bool sound_playing();

// Drains the event queue: every event raised since the last call is played
// once (several of a kind in one frame sound once, at the highest step), and
// the settings in force are applied to the tune. A jingle raised with other
// sounds, or just after one, waits a moment for it. Without sound the
// events are dropped.
void update_sound();

// The play tune of the level being played: the play tunes take turns, the
// next one after every level cleared.
music_tune play_tune();

// Loops `tune` from its start, or stops the music for MUSIC_NONE. Asking for
// the tune already playing lets it go on.
void play_music(music_tune tune);

// Play of `level` begins (with the time left on its clock) and ends: the
// level-start jingle, or the resume cue when it goes on from a pause, and
// its tune; the pause cue when it ends in one.
void sound_play_begins(const void *level, uint32_t time_left);
void sound_play_ends(const void *level, uint32_t time_left, bool paused);

// The driver's volume (0 to 255) for a volume setting of 0 to 10: each step
// down from 10 is VOLUME_STEP_DB quieter, and 0 is silent.
constexpr double VOLUME_STEP_DB = 1.5;
int sound_volume(uint8_t setting);

// The playback rate for an event raised at `step`: a whole tone higher per
// step, at most an octave and a half (1000 plays the sample as it is).
int sound_step_frequency(uint8_t step);
