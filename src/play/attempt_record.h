// Every attempt is recorded as it is played and kept, once it has ended,
// in the replays folder of the state folder: the last REPLAYS_KEPT attempts
// ("attempt-<n>.replay", the highest n the latest) and the best clear of
// each level ("best-level-<nn>.replay" for the game's levels, from 01;
// "best-<map hash>.replay" for a level file), best being the most points
// won, then the fewest ticks. Recording is silent: only a failure to keep
// a replay is logged, once a game.
#pragma once
#include <cstdint>
#include <string>

#include "sim/tick_input.h"

struct map;
struct replay;

constexpr const char *REPLAYS_FOLDER = "replays";
constexpr int REPLAYS_KEPT = 20;

// An attempt on `attempt` (a fresh copy of its level, with the run's score
// and lives) begins: `level` is the game's level from 0, or -1 for the
// level file `level_file`. The random generator is started from a seed
// drawn from it, which the replay keeps.
void begin_attempt_record(const map *attempt, int32_t level, const char *level_file);
// The input of a tick of the attempt being recorded (none: nothing).
void record_tick(const tick_input &in);
// The attempt has ended with `result` (a play result; paused or restarted
// count as left) on `attempt`: its replay is kept.
void end_attempt_record(const map *attempt, uint8_t result);
// Stops recording without keeping anything (a replay being watched).
void cancel_attempt_record();

// Keeps `r` in the replays folder as the latest attempt (and as the best
// clear of its level when it is one); 0 when written, 1 otherwise with
// `error` saying why.
uint8_t keep_replay(const replay &r, std::string *error);

// The folder the replays are kept in, made when missing; "" (errno set)
// when it cannot be made.
std::string replays_folder();
