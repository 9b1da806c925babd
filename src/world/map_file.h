// The map file: a pack file that begins with "TuNdElMaPfIlE".
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct map;

constexpr const char MAP_MAGIC[] = "TuNdElMaPfIlE";
constexpr int MAP_MAGIC_LEN = 13;
constexpr uint8_t MAP_END_MARK = 255;

// The most actors (hero, features, baddies and goodies together) a level
// may hold: every reader refuses more. A tick of such a level on the
// largest grid (255 by 255, all the format allows) stays well inside the
// 25 ms of a frame (tickbench --crowd).
constexpr size_t LEVEL_MAX_ACTORS = 1024;

// Level `level` of the game's level datafile; null when it cannot be read.
map *get_map(uint16_t level);

// `packed` non-zero opens the stream in Allegro's packed mode.
map *construct_map_from_file(const char *path, uint8_t packed);
// Replaces `path` whole (a temporary file renamed over it once every write
// and the close succeeded): 0 when written; 1 when it could not be, with
// the old file untouched.
uint8_t write_map_to_file(map *m, const char *path, uint8_t packed);

// Why the last read or write of a map file failed, in a few words for a
// message ("it ends inside the tiles", "No space left on device"); the log
// has the whole line.
const std::string &map_file_error();
