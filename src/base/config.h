// The configuration file: settings read into the manager record and
// written back from it.
#pragma once
#include <cstdint>

struct game_manager;

// Reads every setting from `path` (defaults for what is missing), logs them,
// and makes `path` Allegro's current configuration file.
void load_config(const char *path, game_manager *m);

// Writes the settings the option pages edit to the current configuration
// file (the one load_config read); the cheats are left as the file has them.
void write_configs(game_manager *m);
