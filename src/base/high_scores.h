// The table of the ten best runs and its file, "scores.txt" beside the
// other files the game keeps. One line per run, best first:
//
//   <score> <level> <date> <name>
//   12500 7 2026-12-16 Ada
//
// The level is the one the run ended on, 1 to 17, or 18 for a run that
// cleared every level (shown as "won"); the date is year-month-day; the
// name is the rest of the line, at most 12 characters. Lines that begin
// with # are comments. A damaged or hand-edited file is read as far as it
// is sound: every line is checked on its own, and one bad line costs only
// itself.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

constexpr int HIGH_SCORE_ENTRIES = 10;
constexpr int HIGH_SCORE_NAME_MAX = 12;
constexpr uint16_t HIGH_SCORE_LEVEL_WON = 18;
constexpr const char *HIGH_SCORE_FILE = "scores.txt";
constexpr const char *HIGH_SCORE_NOBODY = "anonymous";

struct high_score {
    uint32_t score;
    uint16_t level;                        // 1 to 17, or HIGH_SCORE_LEVEL_WON
    char date[11];                         // "YYYY-MM-DD"
    char name[HIGH_SCORE_NAME_MAX + 1];
};

struct high_score_table {
    int count;                             // 0 to HIGH_SCORE_ENTRIES
    high_score entries[HIGH_SCORE_ENTRIES];   // best first
};

// The place (0 = best) a run with `score` would take, or -1 when it does
// not enter the table. A run without points never does; a run that ties
// an entry goes below it, so the earlier run keeps its place.
int high_score_place(const high_score_table *t, uint32_t score);
// Puts the run into the table at its place, pushing the tenth out; the
// place, or -1 when it does not enter.
int insert_high_score(high_score_table *t, const high_score *run);

// Makes a name fit for the table: printable characters only (others become
// '?'), at most 12, spaces trimmed at both ends; "anonymous" when nothing
// is left.
void clean_high_score_name(const char *text, size_t length, char (&out)[HIGH_SCORE_NAME_MAX + 1]);

// One line of the file (without its newline) into `out`; false when the
// line is not a sound entry.
bool parse_high_score_line(const char *line, high_score *out);
// Reads a table from an open file: every sound line enters as a run would,
// so the best ten are kept whatever the order and number of lines.
void read_high_scores(FILE *f, high_score_table *t);
// The file's text for a table.
size_t format_high_scores(const high_score_table *t, char *out, size_t size);

// The table in `path` (empty when there is none, or none of it is sound).
void load_high_scores(const char *path, high_score_table *t);
// Enters `run` into the table kept in `path`, merged with what other copies
// of the game saved meanwhile: under a lock on the folder the file is read
// afresh, the run inserted and the file replaced. `t` is then the table as
// it now stands; the result is the run's place, or -1 when it did not enter.
// `kept` is false when the file could not be written (errno says why): the
// run is in `t` but not in the file.
int add_high_score(const char *path, const high_score *run, high_score_table *t, bool *kept);
// Replaces `path` with the table: a temporary file renamed over it, so a
// failed save leaves the old file as it was. 0 on success.
uint8_t save_high_scores(const char *path, const high_score_table *t);
