// The high-score table and the page on which a run that entered it is
// given a name.
#pragma once
#include <cstdint>

struct high_score_table;

// The table, best first; the entry at `highlight` (a place, or -1 for
// none) in the highlighted colours; `note`, when given, a line above the
// foot (a run that could not be saved says so there).
void draw_high_scores(const high_score_table *t, int highlight, const char *note = nullptr);
void show_high_scores(const high_score_table *t, int highlight, const char *note = nullptr);

// The name being typed for a run with `score` that takes `place` (0 best).
void draw_name_entry(uint32_t score, int place, const char *name);
void show_name_entry(uint32_t score, int place, const char *name);

// How a table entry's level reads: "1" to "17", or "won".
void high_score_level_text(uint16_t level, char (&out)[8]);
