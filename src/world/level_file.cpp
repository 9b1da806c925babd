// Opening any level file by what it holds.
#include "world/level_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/safe_file.h"
#include "world/level_text.h"
#include "sim/map.h"
#include "world/map_file.h"

namespace {

// Compared with the file's first four bytes only after the map file magic has failed to match.
constexpr const char PACKED_MARK[] = "slh!";

bool starts_with(const std::string &text, const char *prefix, size_t n) {
    return text.size() >= n && std::memcmp(text.data(), prefix, n) == 0;
}

}  // namespace

level_file_kind level_file_kind_of(const char *path) {
    // Read without blocking: a FIFO named like a level is no level file,
    // and the source reader refuses it.
    int fd = open_regular_file(path);
    // When the file cannot be opened as a regular file, a path that does not exist on disk but
    // holds '#' is taken as a datafile object, e.g. "levels.dat#3". Anything else goes to the
    // source reader, which then reports the error.
    if (fd < 0) {
        struct stat st;
        bool on_disk = stat(path, &st) == 0;
        return !on_disk && std::strchr(path, '#') != nullptr ? LEVEL_FILE_MAP : LEVEL_FILE_SOURCE;
    }
    char head[MAP_MAGIC_LEN] = {};
    ssize_t n = read(fd, head, sizeof head);
    close(fd);
    // A failed read (n of -1) or an empty file gives empty text, which matches neither mark and so
    // is read as source.
    std::string text(head, n > 0 ? static_cast<size_t>(n) : 0);
    if (starts_with(text, MAP_MAGIC, MAP_MAGIC_LEN)) return LEVEL_FILE_MAP;
    if (starts_with(text, PACKED_MARK, 4)) return LEVEL_FILE_PACKED_MAP;
    return LEVEL_FILE_SOURCE;
}

map *load_level_file(const char *path, std::string &error) {
    level_file_kind kind = level_file_kind_of(path);
    if (kind != LEVEL_FILE_SOURCE) {
        map *m = construct_map_from_file(path, kind == LEVEL_FILE_PACKED_MAP ? 1 : 0);
        if (m == nullptr) error = std::string("cannot read the map file ") + path + ": " + map_file_error();
        return m;
    }
    std::string text;
    if (!read_small_file(path, LEVEL_SOURCE_MAX, &text)) {
        // errno is saved at once, before building the strings can change it; a value of 0 leaves
        // the message without a reason.
        int e = errno;
        error = std::string("cannot read ") + path + (e ? std::string(": ") + file_error_text(e) : "");
        return nullptr;
    }
    std::string why;
    map *m = parse_level_text(text, why);
    if (m == nullptr) error = std::string(path) + ": " + why;
    return m;
}
