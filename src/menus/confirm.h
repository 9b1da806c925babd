// A yes-or-no question asked as a small menu over the frozen game.
#pragma once

struct map;

// Asks `question` with the items "yes" and "no", "no" highlighted first;
// Escape means no. True for yes. Drawn over `level` when one is given.
bool do_confirm(const char *question, map *level);
