// The record of a loaded level: its tile grid, its lists of actors, its
// time. Plain data that the entity core, the actor index and the animation
// read; the tiles and the places of actors on it are in map_tiles.h, the
// making, copying and freeing of a whole map in map.h.
#pragma once
#include <cstdint>

#include "base/list.h"

struct player;

enum tile_type : int32_t { TILE_WATER = 0, TILE_ICE = 1 };
constexpr uint8_t NEW_ICE_GRAPHIC = 7;

struct tile {
    int32_t type;
    int16_t x;
    int16_t y;
    uint8_t graphic;
    const void *sprite;    // the picture shown, for the drawing code
    uint16_t anim_ticks;
};

struct map {
    char *text_1;
    char *text_2;
    tile **tiles;          // tiles[row][col]
    struct player *player;
    list *baddies;
    list *goodies;
    list *features;
    list *projectiles;
    list *points;          // floating texts
    uint8_t rows;
    uint8_t cols;
    uint8_t tile_height;
    uint8_t tile_width;
    uint16_t time;
    uint8_t snap_ahead_x;
    uint8_t snap_ahead_y;
};

constexpr uint16_t EMPTY_MAP_TIME = 2000;
