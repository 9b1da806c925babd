// Opening any level file by what it holds.
#include "world/level_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/safe_file.h"
#include "world/level_text.h"
#include "world/map.h"
#include "world/map_file.h"

namespace {

// A level source is small text; anything larger is not one.
constexpr size_t MAX_LEVEL_FILE = 1 << 20;
constexpr const char PACKED_MARK[] = "slh!";

bool starts_with(const std::string &text, const char *prefix, size_t n) {
    return text.size() >= n && std::memcmp(text.data(), prefix, n) == 0;
}

bool is_plain_file(const char *path) {
    FILE *f = std::fopen(path, "rb");
    if (f == nullptr) return false;
    std::fclose(f);
    return true;
}

}  // namespace

level_file_kind level_file_kind_of(const char *path) {
    if (!is_plain_file(path) && std::strchr(path, '#') != nullptr) return LEVEL_FILE_MAP;
    FILE *f = std::fopen(path, "rb");
    if (f == nullptr) return LEVEL_FILE_SOURCE;
    char head[MAP_MAGIC_LEN] = {};
    size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    std::string text(head, n);
    if (starts_with(text, MAP_MAGIC, MAP_MAGIC_LEN)) return LEVEL_FILE_MAP;
    if (starts_with(text, PACKED_MARK, 4)) return LEVEL_FILE_PACKED_MAP;
    return LEVEL_FILE_SOURCE;
}

map *load_level_file(const char *path, std::string &error) {
    level_file_kind kind = level_file_kind_of(path);
    if (kind != LEVEL_FILE_SOURCE) {
        map *m = construct_map_from_file(path, kind == LEVEL_FILE_PACKED_MAP ? 1 : 0);
        if (m == nullptr) error = std::string("cannot read the map file ") + path + " (see the log)";
        return m;
    }
    std::string text;
    if (!read_small_file(path, MAX_LEVEL_FILE, &text)) {
        int e = errno;
        error = std::string("cannot read ") + path + (e ? std::string(": ") + std::strerror(e) : "");
        return nullptr;
    }
    std::string why;
    map *m = parse_level_text(text, why);
    if (m == nullptr) error = std::string(path) + ": " + why;
    return m;
}
