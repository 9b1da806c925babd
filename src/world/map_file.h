// The map file: a pack file that begins with "TuNdElMaPfIlE".
#pragma once
#include <cstdint>

struct map;

constexpr const char MAP_MAGIC[] = "TuNdElMaPfIlE";
constexpr int MAP_MAGIC_LEN = 13;
constexpr uint8_t MAP_END_MARK = 255;

// `packed` non-zero opens the stream in Allegro's packed mode.
map *construct_map_from_file(const char *path, uint8_t packed);
uint8_t write_map_to_file(map *m, const char *path, uint8_t packed);
