// How far the player has got: the furthest level reached, kept in a small
// state file so that a later game can start there, and the level the next
// run starts at, as chosen on the title menu.
#pragma once
#include <cstdint>

// The number of the last of the levels a run goes through (from 0).
constexpr uint16_t LAST_LEVEL = 16;

constexpr const char *PROGRESS_FILE = "progress.txt";

// Reads the furthest level reached from `path`, which later records are
// written to; levels past `last_level` cannot have been reached. A missing
// file is nothing reached; a damaged one too, with an error line.
void load_progress(const char *path, uint16_t last_level);
// The furthest level reached (numbered from 0); 0 when none past the first.
uint16_t furthest_level();
// A run has reached `level`: when it is further than before, it is kept and
// the file rewritten whole, merged under a lock with what another copy of
// the game may have written since (the further level wins).
void reach_level(uint16_t level);
// True when the last save of the progress file failed (the log says why).
bool progress_save_failed();

// The level the next run starts at; taking it sets it back to the first.
void choose_start_level(uint16_t level);
uint16_t take_start_level();

// The text of a progress file, and its reading: true with the level when
// the text is whole and names a level up to `last_level`.
void progress_text(uint16_t level, char (&out)[64]);
bool parse_progress(const char *text, uint16_t last_level, uint16_t *level);
