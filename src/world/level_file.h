// Opening any level file: a level source, a map file (plain or packed), or
// a level of a datafile named "FILE#N".
#pragma once
#include <cstddef>
#include <string>

struct map;

// A level source is small text: every reader refuses a larger one.
constexpr size_t LEVEL_SOURCE_MAX = 1 << 20;

enum level_file_kind { LEVEL_FILE_SOURCE, LEVEL_FILE_MAP, LEVEL_FILE_PACKED_MAP };

// What the file at `path` holds, judged by its first bytes: the map file
// magic, Allegro's packed-file mark, or else level source text. A path
// with '#' that is no file on disk names a datafile object (a map).
level_file_kind level_file_kind_of(const char *path);

// The level in `path`, or none with `error` saying why ("cannot read ...",
// "line N: ...", "not a valid map file").
map *load_level_file(const char *path, std::string &error);
