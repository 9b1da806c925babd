// The end of a run that entered the high-score table: the player types a
// name, the run goes into the table and the scores file, and the table is
// shown with the new entry lit.
#pragma once
#include <cstdint>

#include "base/high_scores.h"

// Offers the table to a run that ended on `level` (1 to 17, or
// HIGH_SCORE_LEVEL_WON) with `score`; does nothing when it does not enter.
void record_high_score(uint32_t score, uint16_t level);
// A run has ended with `score` on `level`: until record_high_score has
// saved it, a termination signal saves it first, signed "anonymous".
void hold_finished_run(uint32_t score, uint16_t level);

enum name_entry_state : uint8_t { NAME_TYPING, NAME_KEPT, NAME_ANONYMOUS };

// One key of the name entry (a readkey value: scancode in the high byte,
// character in the low byte) applied to the name typed so far: printable
// characters are added up to 12, Backspace takes the last one off, Enter
// keeps the name ("anonymous" when it is empty or blank), Escape gives
// "anonymous".
name_entry_state name_entry_key(char (&name)[HIGH_SCORE_NAME_MAX + 1], int key);
