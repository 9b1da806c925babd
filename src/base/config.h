// The configuration file: settings read into the manager record and
// written back from it.
#pragma once
#include <cstddef>
#include <cstdint>

struct game_manager;

// Reads every setting of the settings table from `path` (defaults for what
// is missing), logs them, and makes `path` the configuration file later
// writes go to. The table's fields are those of the one manager record and
// of the comforts; `m` gives the log and the fallback mode. The file is
// read as the library reads it. A file the library's reader could not take
// safely (NUL, control characters other than tab, CR and LF, invalid UTF-8)
// or that is absurdly long is set aside as "<path>.bad" and the defaults are
// used.
void load_config(const char *path, game_manager *m);

// Writes the settings of the table to the configuration file that
// load_config read; the cheats are left as the file has them, and the
// extensions' sections hold only the settings that differ from their
// defaults or that the file already had. The file is replaced whole through
// a temporary file, keeping every line it does not set. 0 when the file
// was written; 1 when it could not be (the old file is
// then untouched and an error line is in the log).
uint8_t write_configs(game_manager *m);

// One setting of the current configuration file, read as the library's
// get_config_int reads it (`def` when it is missing or empty) or set for the
// next write. Every section goes through these, the game's own and those
// added beside them; the default given when reading is what a setting of
// an added section is compared with when writing.
int config_read_int(const char *section, const char *key, int def);
void config_write_int(const char *section, const char *key, int value);

struct setting_row;
// Reads each row from the current configuration file (see load_config).
void read_settings(const setting_row *rows, size_t count);
// Sets each written row for the next write of the configuration file.
void write_settings(const setting_row *rows, size_t count);

// What the configuration file is replaced with; write_file_atomically
// unless a test puts a failing or interrupted writer in its place. Null
// restores the real one.
using config_file_writer = uint8_t (*)(const char *path, const void *data, size_t size);
void set_config_file_writer(config_file_writer writer);

// Largest configuration file the game reads.
constexpr size_t CONFIG_MAX_BYTES = 64 * 1024;
