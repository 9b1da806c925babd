// Small files the game writes (settings, progress, scores) are replaced
// whole or not at all, and read back with a size limit.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Writes `size` bytes to `path` through a temporary file in the same folder
// ("<path>.tmp-<pid>"), flushed and synced, then renamed over `path`.
// 0 on success; 1 on any failure, with errno set and the old file (if any)
// left byte-identical and the temporary file removed.
uint8_t write_file_atomically(const char *path, const void *data, size_t size);

// Reads the whole of `path` into `out` when it exists, is a regular file and
// holds at most `max_size` bytes; false otherwise (`out` is then empty).
bool read_small_file(const char *path, size_t max_size, std::string *out);

// For files another writer makes (a library's picture saver): the name to
// write to instead of `path`, and then the step that syncs that temporary
// file and renames it over `path`. 0 on success; 1 on failure, with errno
// set and the temporary file removed.
std::string temporary_name_for(const char *path);
uint8_t commit_temporary_file(const char *tmp, const char *path);
