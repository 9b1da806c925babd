// A recorded attempt: what decides it (the level, the seed of the random
// generator, the settings the rules read, the score and lives it began
// with), the input of every tick, and how it ended. Kept as a small text
// file, the inputs as runs of equal ticks:
//
//   tundel replay 1
//   level 3                 (the level's number from 0; or "file PATH")
//   map 0123456789abcdef    (level_hash of the level as loaded)
//   seed 1234567
//   balk 1 4 4              (balk, balk_x, balk_y)
//   cheats 0 0              (ignore_time, invincibility)
//   start 0 3               (score, lives)
//   end 2 1234 5600 3       (result, ticks, score, lives)
//   runs 2                  (then that many lines "<ticks> <input bits>")
//   1200 0
//   34 2
//
// The input bits are those of tick_input_bits. The runs add up to the
// ticks. A result of 0 is an attempt the player left (the game was left or
// the level restarted from the pause menu).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sim/tick_input.h"

struct map;

constexpr int REPLAY_VERSION = 1;
// No attempt runs longer (a day at the fastest tick rate the settings
// allow), and no replay file is read that is larger.
constexpr uint32_t REPLAY_MAX_TICKS = 24u * 60 * 60 * 200;
constexpr size_t REPLAY_FILE_MAX = 4u << 20;

struct replay {
    int32_t level;            // the campaign's level from 0; -1: a level file
    std::string level_file;   // that file, when level is -1
    uint64_t map_hash;
    uint32_t seed;
    uint8_t balk;
    uint16_t balk_x;
    uint16_t balk_y;
    uint8_t ignore_time;
    uint8_t invincibility;
    uint32_t start_score;
    uint8_t start_lives;
    uint8_t result;
    uint32_t ticks;
    uint32_t score;
    uint8_t lives;
    std::vector<uint8_t> inputs;   // tick_input_bits of every tick played
};

// A 64-bit hash of what a level holds before play: its size, tiles, time
// and every actor's kind, place, heading and status. A replay of a level
// that has since changed is refused by it.
uint64_t level_hash(const map *m);

std::string replay_text(const replay &r);
// Reads a replay's text; false with `error` saying what is wrong (the first
// bad line) when it is not a whole, sound replay of this version.
bool parse_replay(const std::string &text, replay *r, std::string *error);

// Writes `r` to `path` whole or not at all; 0 when written, 1 (errno set)
// when not.
uint8_t write_replay_file(const replay &r, const char *path);
// Reads the replay at `path`; false with `error` when it cannot be read or
// is damaged.
bool read_replay_file(const char *path, replay *r, std::string *error);

// The settings of `r` put into force for playing it back, and the ones
// they replaced put back.
struct replay_settings_saved {
    uint8_t balk;
    uint16_t balk_x;
    uint16_t balk_y;
    uint8_t ignore_time;
    uint8_t invincibility;
};
replay_settings_saved settings_in_force();
replay_settings_saved use_replay_settings(const replay &r);
void restore_settings(const replay_settings_saved &s);

// How a replay played back headlessly ended.
struct replay_run {
    uint8_t result;    // as recorded: 0 when the inputs ran out first
    uint32_t ticks;
    uint32_t score;
    uint8_t lives;
};

// Loads the level `r` was recorded on (the campaign's own level, or its
// file); none with `error` when it cannot be read or is no longer the level
// recorded.
map *load_replay_level(const replay &r, std::string *error);

// Plays `r` back on `m` (a fresh copy of its level) without the timer:
// its settings, seed, start score and lives, then one play_tick per
// recorded input until the attempt ends. The settings are put back
// afterwards.
replay_run play_replay(map *m, const replay &r);

// True when `run` ended as `r` says it did.
bool replay_matches(const replay &r, const replay_run &run);
