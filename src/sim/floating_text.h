// Short texts that rise from where something happened and vanish.
#pragma once
#include <cstdint>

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

// The in-game font's width of each character (by its byte value): the
// texts are centred with them. Measured when the font is loaded
// (world/sprite_tables); text_width adds them up.
void set_text_widths(const uint8_t widths[256]);
int text_width(const char *text);

