// Settings of the comforts around the rules: the level card and the
// gamepad's buttons. They live in their own sections of the configuration
// file ([Comforts] and [Gamepad]); a file without them reads as the
// defaults.
#pragma once
#include <cstdint>

// Gamepad buttons are numbered from 1, as the options page shows them;
// 0 leaves an action without a button.
struct comfort_settings {
    uint8_t level_card;   // show the level card before a level's first attempt
    uint8_t pad_breath;
    uint8_t pad_pillar;
    uint8_t pad_spin;
    uint8_t pad_pause;
};

constexpr comfort_settings DEFAULT_COMFORTS = {1, 1, 2, 3, 8};

extern comfort_settings comforts;

// Reads the two sections from the current configuration file; load_config
// calls it. (The gamepad logs its buttons when it finds a pad.)
void read_comfort_settings(comfort_settings *s);
// Sets the two sections for the next write; write_configs calls it.
void write_comfort_settings(const comfort_settings *s);
