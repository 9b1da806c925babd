// Small all-ice levels for the feature, breath, power and tile-rule tests.
#pragma once
#include <cstdint>
#include <vector>

#include "test_sprites.h"

struct map;
struct list;

// A map of cols by rows ice tiles of `tile` pixels with a sprite datafile of
// the same tile size installed, and the balk settings at 6 pixels (on).
// Everything is put back when the world goes out of scope.
struct features_world {
    explicit features_world(uint8_t cols, uint8_t rows, uint8_t tile = 32);
    ~features_world();
    features_world(const features_world &) = delete;
    features_world &operator=(const features_world &) = delete;

    void set_type(uint8_t row, uint8_t col, int32_t type, uint8_t graphic = 0);
    // Graphics of the whole grid, row by row.
    std::vector<std::vector<int>> graphics() const;

    scoped_test_sprites sprites;
    map *m;
    uint8_t saved_balk;
    uint16_t saved_balk_x;
    uint16_t saved_balk_y;
    uint8_t saved_invincibility;
};

// Number of elements in a list.
int list_length(list *l);
// The n-th element of a list (0 first), or none.
void *list_element(list *l, int n);
