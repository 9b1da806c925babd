// Floating texts: points and goodie messages that rise and vanish.
#include "sim/floating_text.h"

#include <allegro.h>

#include <cstdlib>
#include <cstring>

#include "base/ingame_font.h"
#include "base/list.h"
#include "sim/entity.h"
#include "sim/map.h"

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

void show_floating_text(map *m, entity *e, const char *text) {
    if (m == nullptr || e == nullptr || text == nullptr || m->points == nullptr) return;
    // Without the game's font (tools, tests) Allegro's built-in one measures.
    FONT *f = font_ingame != nullptr ? font_ingame : font;
    int16_t half_text = static_cast<int16_t>(text_length(f, text) / 2);
    int16_t x = static_cast<int16_t>(e->draw_x + m->tile_width / 2 - half_text);
    floating_text *t = construct_floating_text(text, x, e->draw_y, 0, -1, FLOATING_TEXT_LIFE);
    if (t == nullptr) return;
    if (append_to_list(m->points, t, 0) == nullptr) destruct_floating_text(t);
}
