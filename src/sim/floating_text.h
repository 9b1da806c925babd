// Short texts that rise from where something happened and vanish.
#pragma once
#include <cstdint>

struct map;
struct entity;

struct floating_text {
    char *text;
    int16_t x;
    int16_t y;
    int16_t vx;
    int16_t vy;
    uint16_t life;
    uint16_t age;
};

constexpr uint16_t FLOATING_TEXT_LIFE = 30;

floating_text *construct_floating_text(const char *text, int16_t x, int16_t y, int16_t vx,
                                       int16_t vy, uint16_t life);
bool update_floating_text(floating_text *t);   // true when expired
void destruct_floating_text(floating_text *t);

// The one way points and goodie texts are shown: centred half a tile right
// of the entity's drawn left edge, rising one pixel a tick for 30 ticks,
// appended to the map's points list. A text that cannot be made is skipped.
void show_floating_text(map *m, entity *e, const char *text);
