// Scripted play on small levels drawn as text, for the play, hero, goodie
// and campaign tests.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "test_sprites.h"
#include "play/play_script.h"

struct map;
struct player;

// Builds a level from a picture, one string per row:
//   '.' ice   '~' water   'P' the hero (standing, facing down) on ice
//   'B' bag   '$' bonus   '+' extra life   (goodies, on ice)
//   'C' frozen ice cube   'S' standing baddie (kind 1)   (on ice)
//   '#' block feature   'F' fence feature   (on ice)
// Every tile gets graphic 0. Returns none when an actor cannot be made.
map *map_from_picture(const std::vector<std::string> &rows, uint8_t tile = 16,
                      uint16_t time = 2000);

// A test's world: test sprites of the given tile size, default gameplay
// settings (balk on at 6 pixels, default keys, no cheats), no key held,
// and the map from the picture. Everything is put back afterwards.
struct scenario {
    explicit scenario(const std::vector<std::string> &rows, uint8_t tile = 16,
                      uint16_t time = 2000);
    ~scenario();
    scenario(const scenario &) = delete;
    scenario &operator=(const scenario &) = delete;

    // Plays a script given as text ("16 right\n4 none"); fails the test on
    // a bad script.
    script_run play(const std::string &script);
    // Runs n ticks with exactly these keys held.
    script_run hold(uint32_t ticks, std::vector<uint8_t> keys = {});

    player *hero() const;

    scoped_test_sprites sprites;
    map *m;
    uint8_t saved_balk, saved_ignore_time, saved_invincibility;
    uint16_t saved_balk_x, saved_balk_y;
};

// Releases every key and forgets the last arrow pressed.
void release_all_keys();
