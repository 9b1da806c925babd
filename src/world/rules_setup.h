// The rules' own settings record filled from the game's settings.
#pragma once

// Copies the gameplay settings and cheats of manager into `rules`; play
// calls it before every tick, so a change made in the options counts from
// the next tick on.
void rules_from_manager();
