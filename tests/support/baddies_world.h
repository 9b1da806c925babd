// Small levels drawn as text for the baddie tests: '.' is ice, '~' water.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "test_sprites.h"

struct map;
struct baddie;
struct player;

struct baddies_world {
    // One string per row, all of the same length; tiles are 16 by 16.
    explicit baddies_world(std::vector<std::string> rows);
    ~baddies_world();
    baddies_world(const baddies_world &) = delete;
    baddies_world &operator=(const baddies_world &) = delete;

    // A baddie placed as the map file would place it: the status is stored,
    // its side effects are not applied.
    baddie *add(uint32_t kind, uint8_t row, uint8_t col, uint32_t status, int8_t dx = 0,
                int8_t dy = 1);
    player *add_player(uint8_t row, uint8_t col);

    // Sets a resting kind-0 cube (or any frozen baddie) sliding as a kick does.
    void kick(baddie *b, int8_t dx, int8_t dy, uint8_t speed, uint8_t by_player);

    // The baddie pass of one logic tick: finished or strayed baddies are
    // removed, the others run their logic, in list order.
    void tick();
    void ticks(int n);

    int baddie_count() const;
    uint32_t score() const;
    // Texts of the floating texts on the map, oldest first.
    std::vector<std::string> texts() const;

    scoped_test_sprites sprites;
    map *m;
    uint8_t saved_invincibility;
};
