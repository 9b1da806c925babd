// Recording the attempts and keeping their replays.
#include "play/attempt_record.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/game_paths.h"
#include "base/log.h"
#include "base/manager.h"
#include "base/safe_file.h"
#include "play/replay_file.h"
#include "sim/map.h"
#include "sim/map_logic.h"
#include "sim/player.h"

namespace {

// True only while an attempt's replay is being built: set by begin_attempt_record, and cleared by
// cancel, by end_attempt_record, or once the attempt outgrows REPLAY_MAX_TICKS. record_tick and
// end_attempt_record do nothing while it is false.
bool recording = false;
// Set the first time keep_replay fails at the end of an attempt, so the log gets that line once
// for the life of the process.
bool failure_told = false;
// The replay being built: settings and start at begin, one input byte per tick, then result and
// end state. It is emptied after end or cancel.
replay current;

// False when any of the five settings differs from the manager's settings in force now.
bool same_settings(const replay &r) {
    return r.balk == manager.balk && r.balk_x == manager.balk_x && r.balk_y == manager.balk_y &&
           r.ignore_time == manager.ignore_time && r.invincibility == manager.invincibility;
}

// The numbers of the kept attempts, lowest first.
std::vector<uint64_t> kept_attempts(const std::string &folder) {
    // A folder that is missing or cannot be opened gives an empty list, so keep_replay numbers the
    // next attempt 1.
    std::vector<uint64_t> found;
    DIR *d = opendir(folder.c_str());
    if (d == nullptr) return found;
    while (dirent *e = readdir(d)) {
        unsigned long long n = 0;
        int used = 0;
        // %n is only stored if the literal ".replay" matched, and `used` stays 0 otherwise.
        // Requiring the name to end there refuses both "attempt-7.tmp" and "attempt-7.replay.old".
        // "attempt-000007.replay" gives 7.
        if (std::sscanf(e->d_name, "attempt-%llu.replay%n", &n, &used) == 1 &&
            e->d_name[used] == '\0')
            found.push_back(n);
    }
    closedir(d);
    // Sorted so back() is the highest number and the front entries are the oldest ones to remove.
    std::sort(found.begin(), found.end());
    return found;
}

std::string attempt_name(const std::string &folder, uint64_t n) {
    char name[48];
    // Padded to six digits, so 42 gives "attempt-000042.replay". Numbers past 999999 simply print
    // wider.
    std::snprintf(name, sizeof name, "attempt-%06" PRIu64 ".replay", n);
    return folder + "/" + name;
}

std::string best_name(const std::string &folder, const replay &r) {
    char name[48];
    // The level index counts from 0 and the name counts from 1, so level 0 gives
    // "best-level-01.replay". A level file is keyed by its map hash, so an edited file starts a
    // new best.
    if (r.level >= 0) std::snprintf(name, sizeof name, "best-level-%02d.replay", r.level + 1);
    else std::snprintf(name, sizeof name, "best-%016" PRIx64 ".replay", r.map_hash);
    return folder + "/" + name;
}

// The points an attempt won, counted wide: a death can never take any.
int64_t points_won(const replay &r) {
    return static_cast<int64_t>(r.score) - static_cast<int64_t>(r.start_score);
}

bool better_clear(const replay &a, const replay &than) {
    // More points wins. On equal points, fewer ticks wins. A full tie gives false, so the old best
    // stays.
    if (points_won(a) != points_won(than)) return points_won(a) > points_won(than);
    return a.ticks < than.ticks;
}

}  // namespace

std::string replays_folder() {
    std::string folder = game_path(GAME_FILE_STATE, REPLAYS_FOLDER);
    // The folder is made owner-only. A folder that already exists is fine. Any other failure
    // returns "" with mkdir's errno, which keep_replay reports.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return "";
    return folder;
}

void begin_attempt_record(const map *attempt, int32_t level, const char *level_file) {
    // The generator goes on from where the clock's seed left it, but from a
    // seed of its own, so the attempt can be played again.
    const uint32_t seed = static_cast<uint32_t>(std::rand());
    std::srand(seed);
    current = replay{};
    current.level = level;
    // A null level_file gives "", which leaves recording off below.
    current.level_file = level < 0 && level_file != nullptr ? level_file : "";
    current.map_hash = level_hash(attempt);
    current.seed = seed;
    current.balk = manager.balk;
    current.balk_x = manager.balk_x;
    current.balk_y = manager.balk_y;
    current.ignore_time = manager.ignore_time;
    current.invincibility = manager.invincibility;
    // With no player, the start score and lives are recorded as 0.
    current.start_score = attempt->player != nullptr ? attempt->player->score : 0;
    current.start_lives = attempt->player != nullptr ? attempt->player->lives : 0;
    // A level file whose name cannot stand on one line is played unrecorded.
    recording = current.level >= 0 ||
                (!current.level_file.empty() && current.level_file.find('\n') == std::string::npos);
}

void record_tick(const tick_input &in) {
    if (!recording) return;
    // Reaching the limit stops recording for good, so end_attempt_record keeps nothing.
    // parse_replay refuses more ticks than this anyway.
    if (current.inputs.size() >= REPLAY_MAX_TICKS) {
        recording = false;   // longer than any replay may be
        return;
    }
    current.inputs.push_back(tick_input_bits(in));
}

void cancel_attempt_record() {
    recording = false;
    current = replay{};
}

void end_attempt_record(const map *attempt, uint8_t result) {
    if (!recording) return;
    recording = false;
    // Settings changed from the pause menu mid-attempt: the replay could not
    // play it again, so it is not kept.
    if (!same_settings(current)) return;
    // Any other code, such as paused or restarted, is stored as PLAY_ON, meaning the attempt was
    // left.
    current.result = result == PLAY_CLEARED || result == PLAY_OUT_OF_TIME || result == PLAY_KILLED
                         ? result
                         : static_cast<uint8_t>(PLAY_ON);
    // Ticks are taken from the inputs, so the two always agree, which parse_replay demands.
    current.ticks = static_cast<uint32_t>(current.inputs.size());
    current.score = attempt->player != nullptr ? attempt->player->score : 0;
    current.lives = attempt->player != nullptr ? attempt->player->lives : 0;
    std::string error;
    if (keep_replay(current, &error) != 0 && !failure_told) {
        failure_told = true;
        write_to_log(manager.log, 1, "Could not keep the replay of an attempt: %s.\n",
                     error.c_str());
    }
    current = replay{};
}

uint8_t keep_replay(const replay &r, std::string *error) {
    const std::string folder = replays_folder();
    if (folder.empty()) {
        *error = std::string("cannot make the folder ") + REPLAYS_FOLDER + ": " + std::strerror(errno);
        return 1;
    }
    // Two copies of the game never number two attempts alike.
    const int lock = lock_folder_of((folder + "/x").c_str());
    std::vector<uint64_t> kept = kept_attempts(folder);
    // The number after the highest: kept 3 and 7 give 8. Gaps are not refilled.
    const uint64_t next = kept.empty() ? 1 : kept.back() + 1;
    uint8_t failed = 0;
    const std::string path = attempt_name(folder, next);
    if (write_replay_file(r, path.c_str()) != 0) {
        *error = path + ": " + file_error_text(errno);
        failed = 1;
    } else {
        kept.push_back(next);
        // After a write, only the newest REPLAYS_KEPT numbers survive. With 21 numbers and 20
        // kept, only kept[0] is removed. Failed removals are ignored.
        for (size_t i = 0; i + REPLAYS_KEPT < kept.size(); ++i)
            std::remove(attempt_name(folder, kept[i]).c_str());
    }
    // The best file is tried even if the attempt file failed. `error` then holds the last failure.
    if (r.result == PLAY_CLEARED) {
        const std::string best = best_name(folder, r);
        replay old;
        std::string why;
        // The old best is replaced when it is unreadable or missing, is not a clear, was recorded
        // on another map hash, or is beaten.
        if (!read_replay_file(best.c_str(), &old, &why) || old.result != PLAY_CLEARED ||
            old.map_hash != r.map_hash || better_clear(r, old)) {
            if (write_replay_file(r, best.c_str()) != 0) {
                *error = best + ": " + file_error_text(errno);
                failed = 1;
            }
        }
    }
    unlock_folder(lock);
    return failed;
}
