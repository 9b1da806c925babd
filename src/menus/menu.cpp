// The menu record, its drawing into the off-screen bitmap, and the one loop
// that every menu of the game runs.
#include "menus/menu.h"

#include <allegro.h>

#include <cstring>
#include <new>

#include "base/log.h"
#include "base/manager.h"
#include "input/controls.h"
#include "input/gamepad.h"
#include "input/window.h"
#include "play/sound.h"
#include "video/backdrop.h"
#include "video/draw.h"
#include "video/video.h"

namespace {

// Palette indices of the menu picture.
constexpr int COLOUR_BACKGROUND = 254;
constexpr int COLOUR_RING = 255;
constexpr int COLOUR_ITEM_OUTLINE = 12;
constexpr int COLOUR_ITEM_TEXT = 255;
constexpr int COLOUR_HILITE_OUTLINE = 7;
constexpr int COLOUR_HILITE_TEXT = 39;
constexpr int COLOUR_TITLE_OUTLINE = 2;
constexpr int COLOUR_TITLE_TEXT = 33;

// Where the texts start, and how far the box reaches past the widest one.
constexpr int TEXT_LEFT = 20;
constexpr int TEXT_TOP = 20;
constexpr int BOX_MARGIN_RIGHT = 40;
constexpr int BOX_MARGIN_BOTTOM = 30;

// A copy of `text` the menu owns, or none when it cannot be allocated.
char *copy_text(const char *text) {
    size_t size = std::strlen(text) + 1;
    char *copy = new (std::nothrow) char[size];
    if (copy) std::memcpy(copy, text, size);
    return copy;
}

}  // namespace

menu *construct_menu(const char *title, uint16_t count, const char *const *labels) {
    menu *m = new (std::nothrow) menu{count, 0, nullptr, nullptr};
    if (!m) return nullptr;

    // Every pointer starts out empty, so a failure half-way can hand the
    // menu to destruct_menu, which releases exactly what was built.
    m->items = new (std::nothrow) char *[count ? count : 1]();
    if (!m->items) {
        destruct_menu(m);
        return nullptr;
    }
    if (title) {
        m->title = copy_text(title);
        if (!m->title) {
            destruct_menu(m);
            return nullptr;
        }
    }
    for (uint16_t i = 0; i < count; i++) {
        m->items[i] = copy_text(labels[i]);
        if (!m->items[i]) {
            destruct_menu(m);
            return nullptr;
        }
    }
    return m;
}

void destruct_menu(menu *m) {
    if (!m) return;
    if (m->items) {
        for (uint16_t i = 0; i < m->item_count; i++) delete[] m->items[i];
        delete[] m->items;
    }
    delete[] m->title;
    delete m;
}

void inc_hilite_index(menu *m) {
    m->hilite_index++;
    if (m->hilite_index >= m->item_count) m->hilite_index = 0;
}

void dec_hilite_index(menu *m) {
    if (m->hilite_index == 0)
        m->hilite_index = m->item_count ? m->item_count - 1 : 0;
    else
        m->hilite_index--;
}

void set_item_label(menu *m, uint16_t index, const char *label) {
    if (index >= m->item_count) return;
    // Copy first: when the copy fails the old label stays, so the menu can
    // still be drawn, only with the outdated text.
    char *copy = copy_text(label);
    if (!copy) {
        write_to_log(manager.log, 1, "Could not copy menu label \"%s\".\n", label);
        return;
    }
    delete[] m->items[index];
    m->items[index] = copy;
}

void draw_menu(menu *m, bool over_map) {
    // Until the video module has chosen the menu font, the built-in one is
    // what it would choose.
    FONT *f = menu_font() ? menu_font() : font;
    uint8_t h = static_cast<uint8_t>(text_height(f) + 4);
    _textmode = -1;   // transparent text background

    if (!over_map) {
        clear_to_color(offscreen, COLOUR_BACKGROUND);
    } else {
        // A box just big enough for the widest text, over the game picture.
        int widest = m->title ? text_length(f, m->title) : 0;
        for (uint16_t i = 0; i < m->item_count; i++) {
            int w = text_length(f, m->items[i]);
            if (w > widest) widest = w;
        }
        uint16_t right = static_cast<uint16_t>(widest + BOX_MARGIN_RIGHT);
        uint16_t bottom = static_cast<uint16_t>(h * (m->item_count + 2) + BOX_MARGIN_BOTTOM);

        // The outer border leaves its four corner pixels open.
        hline(offscreen, 9, 8, right + 1, COLOUR_BACKGROUND);
        hline(offscreen, 9, bottom + 2, right + 1, COLOUR_BACKGROUND);
        vline(offscreen, 8, 9, bottom + 1, COLOUR_BACKGROUND);
        vline(offscreen, right + 2, 9, bottom + 1, COLOUR_BACKGROUND);
        rectfill(offscreen, 9, 9, right + 1, bottom + 1, COLOUR_RING);
        rectfill(offscreen, 10, 10, right, bottom, COLOUR_BACKGROUND);
    }

    draw_menu_texts(m);
}

void draw_menu_texts(menu *m) {
    FONT *f = menu_font() ? menu_font() : font;
    uint8_t h = static_cast<uint8_t>(text_height(f) + 4);
    _textmode = -1;
    if (m->title)
        draw_outlined_text(offscreen, f, m->title, TEXT_LEFT, TEXT_TOP, COLOUR_TITLE_OUTLINE,
                           COLOUR_TITLE_TEXT);

    // Items start two lines down, leaving an empty line under the title.
    for (uint16_t i = 0; i < m->item_count; i++) {
        bool lit = i == m->hilite_index;
        draw_outlined_text(offscreen, f, m->items[i], TEXT_LEFT, h * (i + 2) + TEXT_TOP,
                           lit ? COLOUR_HILITE_OUTLINE : COLOUR_ITEM_OUTLINE,
                           lit ? COLOUR_HILITE_TEXT : COLOUR_ITEM_TEXT);
    }
}

namespace {

// Starts a wait for a menu key: keys pressed during play or typed ahead
// during a redraw are dropped, and with a pad what it holds now (the
// button that paused the game, say) counts only once let go and pressed
// again. True when there is a pad.
bool start_menu_wait() {
    clear_keybuf();
    bool pad = gamepad_present();
    if (pad) gamepad_wait_start();
    return pad;
}

// The menu key pressed since the last look, 0 for none. The close button
// steps back through the menus as Escape does; the title menu then ends
// the game and the pause menu stays open.
int next_menu_key(bool pad) {
    if (keypressed()) return (readkey() >> 8) & 0xff;
    if (close_requested()) return SCAN_ESC;
    return pad ? gamepad_menu_key() : 0;
}

}  // namespace

int menu_read_key() {
    bool pad = start_menu_wait();
    for (;;) {
        int key = next_menu_key(pad);
        if (key != 0) return key;
        idle_wait();
    }
}

namespace {

void draw_over_backdrop(menu *m, const menu_backdrop *backdrop) {
    backdrop->draw();
    draw_menu_texts(m);
    draw_to_screen();
}

// The moving picture behind a menu is drawn every second tick, 20 times a
// second at the usual rate: smooth enough for a picture that waits for the
// player, and each frame sent to the display costs far more than making it.
constexpr int BACKDROP_TICKS_PER_FRAME = 2;

// Waits for a menu key (keyboard, close button or pad, as in every menu)
// while the backdrop moves on with the logic ticks, drawn again every
// BACKDROP_TICKS_PER_FRAME ticks.
int read_key_over_backdrop(menu *m, const menu_backdrop *backdrop) {
    if (!timer_driver) return menu_read_key();
    bool pad = start_menu_wait();
    manager.ticks = 0;
    int since_drawn = 0;
    for (;;) {
        int key = next_menu_key(pad);
        if (key != 0) return key;
        int due = manager.ticks.exchange(0);
        if (due <= 0) {
            // Keys are looked at once a tick, which is soon enough.
            wait_for_tick(false);
            continue;
        }
        // After a long stall the picture skips ahead instead of racing.
        for (int i = 0; i < due && i < 8; i++) backdrop->advance();
        since_drawn += due;
        if (since_drawn < BACKDROP_TICKS_PER_FRAME) continue;
        since_drawn = 0;
        draw_over_backdrop(m, backdrop);
    }
}

uint8_t menu_loop(const menu_def &def, map *level, const menu_backdrop *backdrop, menu_action act,
                  void *context) {
    menu *m = construct_menu(def.title, def.count, def.labels);
    if (!m) {
        write_to_log(manager.log, 1, "%s", def.failed_line);
        return def.failed_answer;
    }
    write_to_log(manager.log, 0, "%s", def.running_line);
    if (backdrop) backdrop->start();
    if (def.first_hilite < m->item_count) m->hilite_index = def.first_hilite;

    uint8_t answer = ANSWER_NONE;
    while (answer == ANSWER_NONE) {
        int key;
        if (backdrop) {
            draw_over_backdrop(m, backdrop);
            update_sound();
            key = read_key_over_backdrop(m, backdrop);
        } else {
            if (level) draw_map(level);
            draw_menu(m, level != nullptr);
            if (level && def.decorate) def.decorate(level);
            draw_to_screen();
            update_sound();
            key = menu_read_key();
        }
        if (key == SCAN_UP || key == SCAN_DOWN) push_sound_event(SND_MENU_MOVE);
        if (key == SCAN_ENTER) push_sound_event(SND_MENU_CHOOSE);
        if (key == SCAN_UP)
            dec_hilite_index(m);
        else if (key == SCAN_DOWN)
            inc_hilite_index(m);
        else
            answer = act(m, key, context);
    }
    destruct_menu(m);
    return answer;
}

}  // namespace

uint8_t run_menu(const menu_def &def, map *level, menu_action act, void *context) {
    // Without a game behind it a menu stands on the title's sky and ice,
    // as every full screen does.
    static constexpr menu_backdrop sky = {reset_backdrop, advance_backdrop, draw_backdrop_frame};
    return menu_loop(def, level, level ? nullptr : &sky, act, context);
}

uint8_t run_menu_over(const menu_def &def, const menu_backdrop *backdrop, menu_action act, void *context) {
    return menu_loop(def, nullptr, backdrop, act, context);
}
