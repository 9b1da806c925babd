// Floating texts: points and goodie messages that rise and vanish.
#include "sim/floating_text.h"

#include <cstdlib>
#include <cstring>

namespace {

// The width of each character of the in-game font. Until the font is
// measured (tools and tests without video), the widths of Allegro's
// built-in font, eight pixels each, which is also the game's font.
uint8_t widths[256] = {};
bool measured = false;

}  // namespace

void set_text_widths(const uint8_t w[256]) {
    std::memcpy(widths, w, sizeof widths);
    measured = true;
}

int text_width(const char *text) {
    int n = 0;
    for (const unsigned char *c = reinterpret_cast<const unsigned char *>(text); *c; c++)
        n += measured ? widths[*c] : 8;
    return n;
}

floating_text *construct_floating_text(const char *text, int16_t x, int16_t y, int16_t vx,
                                       int16_t vy, uint16_t life) {
    if (text == nullptr) return nullptr;
    floating_text *t = static_cast<floating_text *>(std::malloc(sizeof(floating_text)));
    if (t == nullptr) return nullptr;
    size_t len = std::strlen(text);
    t->text = static_cast<char *>(std::malloc(len + 1));
    if (t->text == nullptr) {
        std::free(t);
        return nullptr;
    }
    std::memcpy(t->text, text, len + 1);
    t->x = x;
    t->y = y;
    t->vx = vx;
    t->vy = vy;
    t->life = life;
    t->age = 0;
    return t;
}

bool update_floating_text(floating_text *t) {
    t->x = static_cast<int16_t>(t->x + t->vx);
    t->y = static_cast<int16_t>(t->y + t->vy);
    t->age = static_cast<uint16_t>(t->age + 1);
    return t->age > t->life;
}

void destruct_floating_text(floating_text *t) {
    if (t == nullptr) return;
    std::free(t->text);
    std::free(t);
}
