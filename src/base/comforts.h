// Settings of the comforts around the rules: the level card, the question
// before leaving a game, the name entry after a run, the roll-over of
// letter direction keys, and the gamepad's buttons. They live in their own
// sections of the configuration file ([Comforts] and [Gamepad]); a file
// without them reads as the defaults, which leave the game as it always
// played. The settings table reads and writes them.
#pragma once
#include <cstdint>

#include "base/high_scores.h"

// Gamepad buttons are numbered from 1, as the options page shows them;
// 0 leaves an action without a button.
struct comfort_settings {
    uint8_t level_card;   // show the level card before a level's first attempt
    uint8_t pad_breath;
    uint8_t pad_pillar;
    uint8_t pad_spin;
    uint8_t pad_pause;
    uint8_t confirm_exit;      // "exit game" in the pause menu asks first
    uint8_t name_entry;        // a run that enters the high scores asks for a name
    uint8_t letter_rollover;   // direction keys other than the arrows roll over too
    // The name a run is recorded under when no name is asked for; empty:
    // the player's login name.
    char player_name[HIGH_SCORE_NAME_MAX + 1];
};

constexpr comfort_settings DEFAULT_COMFORTS = {0, 1, 2, 3, 8, 0, 0, 0, ""};

extern comfort_settings comforts;

// The name a run is recorded under without the name entry: the settings'
// `player_name`, else the login name, else "anonymous"; cut to the table's
// width.
void recorded_player_name(const comfort_settings *s, char (&out)[HIGH_SCORE_NAME_MAX + 1]);
