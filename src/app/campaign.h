// A run through the seventeen levels and the small
// help, game-over and won sequences.
#pragma once
#include <cstdint>
#include <string>

#include "base/progress.h"

struct map;

constexpr uint8_t START_LIVES = 3;

void run_maps();
void do_help();
void do_game_over(uint32_t score);
void do_won(uint32_t score);

// The rules of a run, apart from the screens: run_maps plays the levels
// through these steps, and tests give their own.
struct campaign_steps {
    map *(*load_level)(uint16_t level);   // the level's template, or none
    uint8_t (*play_attempt)(map *attempt); // one attempt, pauses included: 1 to 4
    void (*after_attempt)();               // the transition after every attempt
    uint16_t last_level = LAST_LEVEL;      // clearing it wins the run
    // Optional steps around the rules (none: left out).
    void (*before_level)(map *level, uint16_t number) = nullptr;   // before its first attempt
    void (*level_reached)(uint16_t level) = nullptr;               // the run got this far
    uint16_t first_level = 0;                                      // where the run starts
};

enum run_outcome : uint8_t {
    RUN_GAME_OVER = 0,
    RUN_WON = 1,
    RUN_QUIT = 2,      // left from the pause menu
    RUN_FAILED = 3,    // a level could not be read, copied, or has no hero
};

struct run_record {
    uint8_t outcome;
    uint16_t level;    // the level the run ended on
    uint32_t score;
    uint8_t lives;
};

run_record run_levels(const campaign_steps *steps);

// One level from a file (a level source, a map file or "maps.dat#N") played
// as a run of its own: three lives, the game-over screen when they are
// gone. 0 when the level could be read and played, 1 when it could not be
// read (the reason is in the log and in `error`).
uint8_t run_level_file(const char *path, std::string &error);
