// The illustrated guide. A page is a headline and a column of items on the
// title's night sky; an item shows one or two pictures from the sprite
// datafile, each on the ground it is met on (ice, water, new ice), and
// beside them a few lines on what the thing does. Texts name keys with
// {breath}-style marks, filled in from the keys as set, so the pages follow
// the player's own settings. A footer gives the page number and the keys
// that turn the pages.
#include "video/help_pages.h"

#include <allegro.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/manager.h"
#include "input/controls.h"
#include "input/gamepad.h"
#include "input/key_names.h"
#include "input/window.h"
#include "sim/baddie.h"
#include "sim/baddie_kinds.h"
#include "video/backdrop.h"
#include "video/draw.h"
#include "video/screens.h"
#include "video/sprite_pictures.h"
#include "video/text_wrap.h"
#include "video/video.h"

namespace {

// The help pages' text colours, the headline in the highlight colours, the
// footer in the menu title's.
constexpr int COLOUR_OUTLINE = 1;
constexpr int COLOUR_TEXT = 17;
constexpr int COLOUR_HEADLINE_OUTLINE = 7;
constexpr int COLOUR_HEADLINE_TEXT = 39;
constexpr int COLOUR_FOOTER_OUTLINE = 254;
constexpr int COLOUR_FOOTER_TEXT = 33;
constexpr int FOOTER_Y = BACKDROP_SEA_TOP - 12;   // on the sky, just above the sea

constexpr int HEADLINE_Y = 6;
constexpr int FIRST_ITEM_Y = 26;
constexpr int PICTURE_X = 6;
constexpr int PICTURE_STEP = 18;
constexpr int TEXT_X = 46;
constexpr int TEXT_WIDTH = 316 - TEXT_X;
constexpr int LINE_STEP = 12;
constexpr int ITEM_GAP = 6;
constexpr int TILE = 16;

enum picture_kind : uint8_t { PIC_NONE, PIC_PLAYER, PIC_BADDIE, PIC_FEATURE, PIC_GOODIE, PIC_SHOT, PIC_TILE, PIC_LIFE };
constexpr uint8_t NO_GROUND = 255;
constexpr uint8_t ICE = 0, NEW_ICE = 7, WATER = 8;

struct picture {
    picture_kind what;
    uint8_t kind;       // tile graphic for PIC_TILE
    uint8_t status;
    int8_t dx, dy;      // heading
    uint8_t ground;     // tile drawn under it
    uint8_t tick;       // how far into its animation
};

struct item {
    picture pictures[2];
    const char *text;
};

constexpr picture NONE = {PIC_NONE, 0, 0, 0, 0, NO_GROUND, 0};

// Stand-ins for lines made from the kinds' table: one line for every
// baddie kind, and the line naming the kinds a kick shatters.
const char *const EVERY_KIND = "(every baddie kind)";
const char *const SHATTERING_KINDS = "(the kinds a kick shatters)";

constexpr picture hero(uint8_t status, int8_t dx, int8_t dy, uint8_t tick = 0) {
    return {PIC_PLAYER, 0, status, dx, dy, ICE, tick};
}
constexpr picture baddie(uint8_t kind, uint8_t status, uint8_t ground = ICE, uint8_t tick = 0) {
    return {PIC_BADDIE, kind, status, 0, 1, ground, tick};
}
constexpr picture thing(picture_kind what, uint8_t kind, uint8_t status = 0, uint8_t tick = 0) {
    return {what, kind, status, 0, 1, ICE, tick};
}

struct page {
    const char *headline;
    item items[8];
};

const page PAGES[ILLUSTRATED_HELP_PAGES] = {
    {"Tundel and his powers",
     {{{hero(1, 1, 0, 4), NONE}, "{walk}: walk on the ice. Water stops Tundel."},
      {{hero(2, 1, 0), thing(PIC_SHOT, 0)}, "{breath}: ice breath. It freezes the first live baddie it meets."},
      {{hero(3, 1, 0), baddie(0, 1)}, "{breath} next to an ice cube kicks it: the cube slides until stopped."},
      {{hero(4, 1, 0), thing(PIC_FEATURE, 0)}, "{pillar}: raise an ice pillar in front, or take it away."},
      {{hero(0, 0, -1), hero(0, 1, 0)}, "{spin} held with a direction: turn on the spot."},
      {{hero(5, 0, 1, 20), NONE}, "Touch a live baddie or run out of time, and a life is lost."},
      {{NONE, NONE}, nullptr}}},
    {"Baddies, live and frozen",
     {{{NONE, NONE}, EVERY_KIND},
      {{baddie(BADDIE_WANDERER, 7, ICE, 6), NONE}, SHATTERING_KINDS},
      {{NONE, NONE}, nullptr}}},
    {"Ice cubes and new ice",
     {{{baddie(2, 2, ICE, 3), baddie(0, 2, ICE, 9)},
       "Frozen baddies, and the cubes a level starts with, thaw after a while. Cube baddies melt away."},
      {{{PIC_BADDIE, 0, 3, 1, 0, ICE, 0}, baddie(2, 8)},
       "A kicked cube knocks baddies away and shatters frozen ones."},
      {{baddie(3, 1), NONE}, "A kick only wakes a frozen chaser. No points for that."},
      {{baddie(0, 9, WATER, 0), {PIC_TILE, NEW_ICE, 0, 0, 0, NO_GROUND, 0}},
       "A sliding cube that reaches water sinks, and the water becomes ice."},
      {{{PIC_BADDIE, 0, 3, 1, 0, ICE, 0}, baddie(0, 1)},
       "A cube kicked against a cube that touches it pushes both; both sink into one water tile."},
      {{baddie(2, 6, WATER, 0), NONE}, "A baddie knocked into the water drowns."},
      {{NONE, NONE}, nullptr}}},
    {"Things on the ice",
     {{{thing(PIC_FEATURE, 0), NONE}, "Ice pillar: stops sliding cubes. Tundel raises and removes it."},
      {{thing(PIC_FEATURE, 1), NONE}, "Block: stops cubes like a pillar, but it stays for good."},
      {{thing(PIC_FEATURE, 2), NONE}, "Hive: lets out a new baddie for each one of its own that is gone."},
      {{thing(PIC_FEATURE, 3), NONE}, "Pow: {breath} in front of it freezes every baddie at once."},
      {{thing(PIC_FEATURE, 4), NONE}, "Bouncer: sends a cube that slides into it straight back."},
      {{thing(PIC_FEATURE, 5), NONE}, "Low wall: stops walkers; cubes and breath pass over it."},
      {{thing(PIC_FEATURE, 6), NONE}, "Fence: stops cube baddies; Tundel and other baddies pass."},
      {{NONE, NONE}, nullptr}}},
    {"Things to collect",
     {{{thing(PIC_GOODIE, 0), NONE}, "Red bag: collect them all to finish the level. 1000 points."},
      {{thing(PIC_GOODIE, 1), NONE}, "Bonus: 3200 points, more for each one a sliding cube collects."},
      {{thing(PIC_GOODIE, 2), NONE}, "Extra life: one more try."},
      {{thing(PIC_GOODIE, 0), baddie(2, 5)}, "Baddies cannot walk through bags and bonuses."},
      {{{PIC_LIFE, 0, 0, 0, 0, NO_GROUND, 0}, NONE},
       "The bar on top shows the score, the time and the lives left."},
      {{NONE, NONE}, nullptr}}},
    {"Your keys",
     {{{hero(1, 0, -1, 4), hero(1, 1, 0, 4)}, "Walk: {up}, {down}, {left}, {right}."},
      {{hero(2, 1, 0), NONE}, "{breath}: ice breath; kick a cube or a pow."},
      {{hero(4, 1, 0), NONE}, "{pillar}: raise or remove an ice pillar."},
      {{hero(0, 0, 1), NONE}, "{spin} with a direction: turn on the spot."},
      {{NONE, NONE}, "Escape: pause, for options or to leave the game."},
      {{NONE, NONE}, "Change the keys in options > keyboard."},
      {{NONE, NONE}, nullptr}}},
};

// "Frozen pusher, wanderer and shore walker shatter when kicked."
const char *shattering_text() {
    static const std::string text = [] {
        std::vector<const char *> labels;
        for (uint32_t k = 0; k < baddie_kind_count(); k++)
            if (baddie_kind_of(k).kick == KICK_SHATTERS) labels.push_back(baddie_kind_of(k).label);
        std::string s = "Frozen";
        for (size_t i = 0; i < labels.size(); i++)
            s += std::string(i == 0 ? " " : i + 1 < labels.size() ? ", " : " and ") + labels[i];
        return s + (labels.size() == 1 ? " shatters when kicked." : " shatter when kicked.");
    }();
    return text.c_str();
}

// A page's lines, with the stand-ins made from the kinds' table: every kind
// walking and frozen, with its help line.
std::vector<item> page_items(const page &pg) {
    std::vector<item> out;
    for (const item &it : pg.items) {
        if (!it.text) break;
        if (it.text == EVERY_KIND) {
            for (uint32_t k = 0; k < baddie_kind_count(); k++) {
                const uint8_t kind = static_cast<uint8_t>(k);
                out.push_back({{baddie(kind, BADDIE_WALKING), baddie(kind, BADDIE_FROZEN)}, baddie_kind_of(k).help});
            }
        } else if (it.text == SHATTERING_KINDS) {
            out.push_back({{it.pictures[0], it.pictures[1]}, shattering_text()});
        } else {
            out.push_back(it);
        }
    }
    return out;
}

// The text with every {mark} replaced by the name of the key it stands for.
std::string with_keys(const char *text) {
    const controls &k = manager.keymap;
    char walk[80];
    walk_keys_text(&k, walk, sizeof walk);
    struct mark {
        const char *name;
        std::string value;
    } marks[] = {{"{walk}", walk},
                 {"{breath}", key_name(k.breath)},
                 {"{pillar}", key_name(k.pillar)},
                 {"{spin}", key_name(k.spin)},
                 {"{up}", key_name(k.up)},
                 {"{down}", key_name(k.down)},
                 {"{left}", key_name(k.left)},
                 {"{right}", key_name(k.right)}};
    std::string s = text;
    for (const mark &m : marks)
        for (size_t at = s.find(m.name); at != std::string::npos; at = s.find(m.name, at + m.value.size()))
            s.replace(at, std::string(m.name).size(), m.value);
    return s;
}

BITMAP *picture_bitmap(const picture &p) {
    uint32_t tick = p.tick;
    switch (p.what) {
    case PIC_PLAYER:
        return actor_picture(SPR_PLAYER, 0, p.status, p.dx, p.dy, tick);
    case PIC_BADDIE:
        return actor_picture(SPR_BADDIES, p.kind, p.status, p.dx, p.dy, tick);
    case PIC_FEATURE:
        return actor_picture(SPR_FEATURES, p.kind, p.status, p.dx, p.dy, tick);
    case PIC_GOODIE:
        return actor_picture(SPR_GOODIES, p.kind, p.status, p.dx, p.dy, tick);
    case PIC_SHOT:
        return actor_picture(SPR_PROJECTILES, p.kind, p.status, 1, 0, tick);
    case PIC_TILE:
        return tile_picture(p.kind, tick);
    case PIC_LIFE: {
        DATAFILE *d = manager.sprites;
        for (int i = 0; d && i <= SPR_LIFE_ICON; i++)
            if (d[i].type == DAT_END) return nullptr;
        return d && d[SPR_LIFE_ICON].type == DAT_BITMAP ? static_cast<BITMAP *>(d[SPR_LIFE_ICON].dat)
                                                         : nullptr;
    }
    case PIC_NONE:
        break;
    }
    return nullptr;
}

// Draws one picture on its ground; false when the datafile lacks either.
bool draw_one(const picture &p, int x, int y) {
    if (p.what == PIC_NONE) return true;
    bool found = true;
    if (p.ground != NO_GROUND) {
        BITMAP *ground = tile_picture(p.ground, 0);
        if (ground)
            blit(ground, offscreen, 0, 0, x, y, ground->w, ground->h);
        else
            found = false;
    }
    BITMAP *pic = picture_bitmap(p);
    if (!pic) return false;
    // Pictures smaller than a square sit in its middle.
    int px = x + (TILE - pic->w) / 2, py = y + (TILE - pic->h) / 2;
    if (p.what == PIC_TILE || p.what == PIC_LIFE)
        blit(pic, offscreen, 0, 0, px, py, pic->w, pic->h);
    else
        draw_picture(pic, px, py, p.dx < 0);
    return found;
}

FONT *page_font() { return font_ingame ? font_ingame : font; }

}  // namespace

help_page_report draw_illustrated_help(int number) {
    draw_backdrop(offscreen);
    _textmode = -1;
    help_page_report report = {0, 0};
    if (number < 1 || number > ILLUSTRATED_HELP_PAGES) return report;
    const page &pg = PAGES[number - 1];
    FONT *f = page_font();
    draw_outlined_text(offscreen, f, pg.headline, OFFSCREEN_W / 2 - text_length(f, pg.headline) / 2, HEADLINE_Y,
                       COLOUR_HEADLINE_OUTLINE, COLOUR_HEADLINE_TEXT);

    // The items are measured first: a page of many (the baddies', a line a
    // kind) closes up the gaps between them to stay clear of the footer.
    struct laid_out {
        item it;
        char lines[4][WRAP_LINE_SIZE];
        int n, text_h, height;
    };
    std::vector<laid_out> items;
    int total = 0;
    for (const item &it : page_items(pg)) {
        laid_out l;
        l.it = it;
        l.n = wrap_text(f, with_keys(it.text).c_str(), TEXT_WIDTH, false, l.lines, 4);
        l.text_h = (l.n - 1) * LINE_STEP + text_height(f);
        bool pictured = it.pictures[0].what != PIC_NONE;
        l.height = pictured && TILE > l.text_h ? TILE : l.text_h;
        total += l.height;
        items.push_back(l);
    }
    int gap = ITEM_GAP;
    const int room = FOOTER_Y - 4 - FIRST_ITEM_Y;
    if (items.size() > 1 && total + gap * static_cast<int>(items.size() - 1) > room)
        gap = std::max(0, (room - total) / static_cast<int>(items.size() - 1));

    int y = FIRST_ITEM_Y;
    report.bottom = HEADLINE_Y + text_height(f);
    for (const laid_out &l : items) {
        bool pictured = l.it.pictures[0].what != PIC_NONE;
        for (int i = 0; i < 2; i++)
            if (!draw_one(l.it.pictures[i], PICTURE_X + i * PICTURE_STEP, y)) report.missing_pictures++;
        // One line stands beside the middle of the pictures.
        int text_y = pictured && l.text_h < TILE ? y + (TILE - l.text_h) / 2 : y;
        for (int i = 0; i < l.n; i++)
            draw_outlined_text(offscreen, f, l.lines[i], TEXT_X, text_y + i * LINE_STEP, COLOUR_OUTLINE, COLOUR_TEXT);
        report.bottom = y + l.height;
        y += l.height + gap;
    }
    return report;
}

namespace {

// A small arrow head pointing left or right, its tip at (x, y).
void arrow(int x, int y, int dir, int colour) {
    for (int i = 0; i < 4; i++) vline(offscreen, x - dir * i, y - i, y + i, colour);
}

}  // namespace

void draw_guide_footer(int number) {
    FONT *f = page_font();
    char pages[16];
    std::snprintf(pages, sizeof pages, "%d/%d", number, ILLUSTRATED_HELP_PAGES);
    const char *leave = "Esc";
    constexpr int ARROWS_W = 22, GAP = 12;
    int w = text_length(f, pages) + GAP + ARROWS_W + GAP + text_length(f, leave);
    int x = OFFSCREEN_W / 2 - w / 2;
    _textmode = -1;
    draw_outlined_text(offscreen, f, pages, x, FOOTER_Y, COLOUR_FOOTER_OUTLINE, COLOUR_FOOTER_TEXT);
    x += text_length(f, pages) + GAP;
    // The arrows, outlined as the text is: a shade a pixel round, then the
    // colour. The one that leads nowhere on the first or last page is dim.
    int mid = FOOTER_Y + text_height(f) / 2;
    for (int side = 0; side < 2; side++) {
        int dir = side ? 1 : -1, tip = side ? x + ARROWS_W - 1 : x;
        bool open = side ? number < ILLUSTRATED_HELP_PAGES : number > 1;
        for (int dx = -1; dx <= 1; dx++)
            for (int dy = -1; dy <= 1; dy++)
                if (dx || dy) arrow(tip + dx, mid + dy, dir, COLOUR_FOOTER_OUTLINE);
        arrow(tip, mid, dir, open ? COLOUR_FOOTER_TEXT : COLOUR_OUTLINE);
    }
    x += ARROWS_W + GAP;
    draw_outlined_text(offscreen, f, leave, x, FOOTER_Y, COLOUR_FOOTER_OUTLINE, COLOUR_FOOTER_TEXT);
}

void draw_guide_page(int number) {
    draw_illustrated_help(number);
    draw_guide_footer(number);
}

void show_illustrated_help(int number) {
    draw_guide_page(number);
    draw_to_screen();
}

int guide_turn(int page, int scancode) {
    switch (scancode) {
    case SCAN_ESC:
        return 0;
    case SCAN_LEFT:
        return page > 1 ? page - 1 : page;
    case SCAN_RIGHT:
        return page < ILLUSTRATED_HELP_PAGES ? page + 1 : page;
    case SCAN_ENTER:
    case KEY_SPACE:
    case KEY_ENTER_PAD:
        // Reading on: past the last page the guide is done.
        return page < ILLUSTRATED_HELP_PAGES ? page + 1 : 0;
    default:
        return page;   // any other key leaves the page as it is
    }
}

namespace {

// The next key (the pad's directions and buttons count as their keys), or
// -1 when the window's close button was clicked.
int read_guide_key() {
    clear_keybuf();
    bool pad = gamepad_present();
    if (pad) gamepad_wait_start();
    for (;;) {
        if (keypressed()) return (readkey() >> 8) & 0xff;
        if (close_requested()) return -1;
        if (pad) {
            int k = gamepad_menu_key();
            if (k) return k;
        }
        idle_wait();
    }
}

}  // namespace

void show_guide() {
    int page = 1;
    while (page != 0) {
        show_illustrated_help(page);
        int key = read_guide_key();
        // The close button leaves the guide and is left for the title menu.
        if (key < 0) return;
        page = guide_turn(page, key);
    }
    do_box_in(5);
}
