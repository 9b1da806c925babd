// The one global record of settings and process-wide state.
#pragma once
#include <allegro.h>
#include <atomic>
#include <cstdint>
#include <cstdio>

#include "base/keymap.h"

struct game_manager {
    // Settings (the part the option pages copy and edit).
    uint8_t vsync;
    uint8_t draw_always;
    uint8_t show_fps;
    uint8_t fullscreen;
    uint16_t screen_width;
    uint16_t screen_height;
    uint8_t balk;
    uint16_t balk_x;
    uint16_t balk_y;
    uint16_t fps;
    // The graphics mode to fall back to.
    uint8_t cur_fullscreen;
    uint16_t cur_width;
    uint16_t cur_height;
    // Counters shared with the tick interrupt.
    std::atomic<int32_t> ticks;
    std::atomic<uint16_t> tick_count;
    std::atomic<uint16_t> fps_now;
    std::atomic<uint16_t> frames;
    std::atomic<float> fps_average;
    // Cheats.
    uint8_t ignore_time;
    uint8_t invincibility;
    // Sound, in its own section of the configuration file: on/off and the
    // volumes of effects and music, 0 to 10.
    uint8_t sound_on;
    uint8_t sfx_volume;
    uint8_t music_volume;
    DATAFILE *sprites;
    DATAFILE *maps;
    FILE *log;
    controls keymap;
};

extern game_manager manager;
