// The progress file: one line naming the furthest level reached, replaced
// whole on every change.
#include "base/progress.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/log.h"
#include "base/manager.h"
#include "base/safe_file.h"

namespace {

// While empty, reach_level keeps a new level in memory only.
std::string progress_path;   // empty until loaded: nothing is written then
uint16_t furthest = 0;
// The bound both for levels reach_level accepts and for numbers parse_progress takes from the
// file.
uint16_t last_allowed = 0;
uint16_t start_level = 0;
bool save_failed = false;

constexpr const char *HEADER = "Tundel progress\n";
constexpr size_t MAX_PROGRESS_SIZE = 256;

}  // namespace

// For level 3 this gives "Tundel progress\nfurthest_level = 3\n", well within 64 bytes.
void progress_text(uint16_t level, char (&out)[64]) {
    std::snprintf(out, sizeof out, "%sfurthest_level = %u\n", HEADER, unsigned{level});
}

// Only an exact header and key, at least one digit and a single final newline with nothing after
// it are accepted; leading zeros pass ("007" reads as 7).
bool parse_progress(const char *text, uint16_t last_level, uint16_t *level) {
    size_t header = std::strlen(HEADER);
    if (std::strncmp(text, HEADER, header) != 0) return false;
    const char *p = text + header;
    const char *key = "furthest_level = ";
    if (std::strncmp(p, key, std::strlen(key)) != 0) return false;
    p += std::strlen(key);
    unsigned value = 0;
    int digits = 0;
    for (; *p >= '0' && *p <= '9'; ++p, ++digits) {
        value = value * 10 + static_cast<unsigned>(*p - '0');
        // Checking the bound at each digit keeps the value from overflowing: with last_level 16,
        // "170" fails at 17, on its second digit.
        if (value > last_level) return false;
    }
    if (digits == 0 || std::strcmp(p, "\n") != 0) return false;
    *level = static_cast<uint16_t>(value);
    return true;
}

void load_progress(const char *path, uint16_t last_level) {
    progress_path = path;
    last_allowed = last_level;
    furthest = 0;
    struct stat st;
    // Only a file that is plainly absent counts as no progress without an error; any other stat
    // failure goes on to the read, which then fails and logs the file as damaged.
    if (stat(path, &st) != 0 && errno == ENOENT) {
        write_to_log(manager.log, 0, "No progress file.  No level reached yet.\n");
        return;
    }
    std::string text;
    uint16_t level = 0;
    if (!read_small_file(path, MAX_PROGRESS_SIZE, &text) ||
        text.find('\0') != std::string::npos || !parse_progress(text.c_str(), last_level, &level)) {
        write_to_log(manager.log, 1, "Progress file \"%s\" is damaged.  No level reached yet.\n",
                     path);
        return;
    }
    furthest = level;
    // Levels are numbered from 0 here, but the log shows them from 1.
    write_to_log(manager.log, 0, "Reading progress file.  Furthest level reached = %u.\n",
                 unsigned{furthest} + 1);
}

uint16_t furthest_level() {
    return furthest;
}

void reach_level(uint16_t level) {
    // Lower or equal levels and levels past the allowed last one are ignored, so furthest only
    // ever rises.
    if (level <= furthest || level > last_allowed) return;
    furthest = level;
    if (progress_path.empty()) return;
    // Another copy of the game may have got further since this one read the
    // file: under a lock on the folder the file is read again, and only a
    // level past what it holds is written. Progress never goes backwards.
    int lock = lock_folder_of(progress_path.c_str());
    std::string text;
    uint16_t on_file = 0;
    if (read_small_file(progress_path.c_str(), MAX_PROGRESS_SIZE, &text) &&
        text.find('\0') == std::string::npos && parse_progress(text.c_str(), last_allowed, &on_file) &&
        on_file >= level) {
        // The file is already at least as far, so its level is adopted and nothing is written; the
        // save counts as not failed, since the file holds that progress.
        furthest = on_file;
        save_failed = false;
        unlock_folder(lock);
        write_to_log(manager.log, 0, "Level %u reached.  Progress file already further (level %u).\n",
                     unsigned{level} + 1, unsigned{on_file} + 1);
        return;
    }
    char line[64];
    progress_text(level, line);
    uint8_t failed = write_file_atomically(progress_path.c_str(), line, std::strlen(line));
    // errno is taken right after the write, before unlocking can change it.
    int err = errno;
    unlock_folder(lock);
    save_failed = failed != 0;
    if (failed)
        write_to_log(manager.log, 1, "Could not write progress file \"%s\":  %s\n",
                     progress_path.c_str(), file_error_text(err));
    else
        write_to_log(manager.log, 0, "Level %u reached.  Progress saved.\n", unsigned{level} + 1);
}

bool progress_save_failed() {
    return save_failed;
}

void choose_start_level(uint16_t level) {
    start_level = level;
}

uint16_t take_start_level() {
    uint16_t level = start_level;
    // Taking the level clears it, so later runs start at the first level unless one is chosen
    // again.
    start_level = 0;
    return level;
}
