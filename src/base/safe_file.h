// Every file the game and its tools write is replaced whole or not at all:
// written under a temporary name in the same folder, every write and the
// close checked, synced, then renamed over the old one. Files are read back
// only when they are regular files, with a size limit, and never in a way
// that could block (a FIFO or a device named like one of our files).
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

// The temporary name a replacement of `path` is written under:
// "<path>.tmp-<pid>". remove_stray_temp_files knows it by that.
std::string temp_path_for(const char *path);

// Writes `size` bytes to `path` through its temporary file, flushed and
// synced, then renamed over `path`. 0 on success; 1 on any failure, with
// errno set, the old file (if any) left byte-identical and the temporary
// file removed. A `path` that names something other than a regular file
// (a folder, a FIFO, a device) is never replaced (errno EINVAL); one that
// is a symbolic link has the file it points to replaced.
uint8_t write_file_atomically(const char *path, const void *data, size_t size);

// For writers that produce the file themselves (Allegro's pack files and
// bitmaps): the place to write to instead of `path`. False, with errno,
// when `path` may not be replaced (see write_file_atomically).
bool begin_replacement(const char *path, std::string *temp);
// Ends such a write: when `written` is true the temporary file is synced
// and renamed over `path` (0); otherwise, or when that fails, it is removed
// and the old file stays (1, with errno).
uint8_t finish_replacement(const std::string &temp, const char *path, bool written);

// Ends such a write with `size` bytes of `data` written into the temporary
// file (every write and the close checked), then as finish_replacement.
uint8_t finish_replacement_with(const std::string &temp, const char *path, const void *data,
                                size_t size);

// Opens `path` for reading when it is a regular file; -1 with errno
// otherwise (EINVAL for a FIFO, device, socket or folder). Never blocks.
int open_regular_file(const char *path);
// True when `path` exists and is a regular file, or names an object of one
// ("maps.dat#3": the part before '#' is checked when the whole is no file).
// For paths handed to a library that opens them itself.
bool is_regular_file(const char *path);

// Reads the whole of `path` into `out` when it exists, is a regular file and
// holds at most `max_size` bytes; false otherwise, with errno (EFBIG for a
// file over the limit, EINVAL for one that is no regular file), and `out`
// empty.
bool read_small_file(const char *path, size_t max_size, std::string *out);

// What went wrong, for messages: errno's text, with "not a regular file"
// for EINVAL.
const char *file_error_text(int err);

// Removes, from each folder, temporary files of our naming ("*.tmp-<pid>")
// whose writing copy is no longer running (a save killed at the wrong
// moment); an empty name is the working folder. The number removed.
int remove_stray_temp_files(std::initializer_list<std::string> folders);

// An advisory lock (flock) on the folder holding `path`, so that two copies
// of the game never interleave a read-merge-write of the same file. Waits
// up to two seconds for the other copy; -1 when no lock could be had (the
// caller goes on without it). Release with unlock_folder.
int lock_folder_of(const char *path);
void unlock_folder(int lock);
