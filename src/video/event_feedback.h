// What the player sees of the game's events besides the actors themselves:
// a flash when the pow goes off, a burst of gold where a frozen baddie
// shatters, a line that says why the hero died, and, the first time a
// kicked cube collects a bonus, what its "x2" means. It is all taken from
// the event queue the game logic fills for the sound player, and from the
// map as the rules left it; nothing here changes the game.
#pragma once
#include <cstdint>

struct map;

// Forgets whatever was showing: a new attempt starts clean.
void reset_event_feedback();

// Looks at the events queued since the sound player last took them, leaving
// them queued for it, notes what they show on `m`, and moves every effect on
// by `ticks` logic ticks. Called once a frame, just before the sound player.
void watch_play_events(map *m, int ticks);

// Draws the effects over the frame of play in the off-screen bitmap.
void draw_event_feedback(map *m);

// Why the hero of `m` is dying ("Time is up", "Drowned", "Caught"), or null
// while he is not.
const char *death_cause_text(const map *m);

// The two lines that explain a bonus multiplier the first time one shows.
void bonus_multiplier_lines(unsigned multiplier, char *first, char *second, int size);
