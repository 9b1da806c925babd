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

// One setting of the current configuration file, read (`def` when it is
// missing) or set for the next write. Every section goes through these, the
// game's own and those added beside them.
int config_read_int(const char *section, const char *key, int def);
void config_write_int(const char *section, const char *key, int value);
