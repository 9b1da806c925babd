// Breaking a text into lines that fit a width, for the screens that put
// their own texts on the picture (the title's key line, the help pages).
#pragma once
#include <allegro.h>

constexpr int WRAP_LINE_SIZE = 96;

// Breaks `text` into at most `max_lines` lines no wider than `width` pixels
// in font `f`, at spaces. With `at_commas`, a line only ends after a comma
// unless one comma-separated part alone is too wide. A word wider than the
// width gets a line of its own. Lines past `max_lines` are dropped. Returns
// the line count.
int wrap_text(FONT *f, const char *text, int width, bool at_commas, char (*lines)[WRAP_LINE_SIZE],
              int max_lines);
