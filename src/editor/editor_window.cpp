// The level editor's window. The canvas is 480 by 360 pixels, shown in the
// middle of the window at the largest whole-number scale that fits, so
// every pixel of it is the same size: the level at the top left exactly as
// the game draws it (320 by 240), the palette to its right, and below them
// the level's texts, the last message, the warnings and the keys.
#include "editor/editor_window.h"

#include <allegro.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/log.h"
#include "base/game_paths.h"
#include "base/manager.h"
#include "base/safe_file.h"
#include "editor/edit_level.h"
#include "sim/baddie.h"
#include "sim/entity.h"
#include "sim/feature.h"
#include "sim/goodie.h"
#include "sim/player.h"
#include "input/window.h"
#include "play/play.h"
#include "video/draw.h"
#include "video/text_wrap.h"
#include "video/video.h"
#include "world/level_file.h"
#include "sim/map.h"
#include "sim/map_tiles.h"
#include "world/map_file.h"
#include "world/sprite_tables.h"

namespace {

constexpr int CANVAS_W = 480, CANVAS_H = 360;
constexpr int VIEW_W = OFFSCREEN_W, VIEW_H = OFFSCREEN_H;
constexpr int PALETTE_X = 326, PALETTE_Y = 4, CELL = 24, PALETTE_COLS = 6;
constexpr int TEXT_X = 4, TEXT_Y = 246, LINE = 10;
constexpr int MAX_WARNING_LINES = 5;
constexpr int MAX_HINT_LINES = 3;
constexpr int DEFAULT_COLS = 20, DEFAULT_ROWS = 14;

struct editor {
    edit_level level;
    edit_history history;
    std::string path;          // where "save" writes; empty: ask
    std::string opened;        // the file the level came from
    bool path_is_source = true;
    bool modified = false;
    int selected_item = 1;     // index into palette_items()
    int selected_actor = -1;   // index into level.actors
    int8_t dx = 0, dy = 1;     // heading of new actors
    bool linking = false;      // the next click on a hive links the selected baddie
    std::string message;
    std::vector<level_warning> warnings;
    map *view = nullptr;       // the level as a map, for drawing
    map *palette = nullptr;    // one actor per palette item, for their pictures
    BITMAP *canvas = nullptr;
    BITMAP *game_view = nullptr;   // the game's own 320 by 240 frame
    BITMAP *framed = nullptr;      // the canvas in the middle of a window-sized
                                   // picture, a whole-number part of the window
    int frame_x = 0, frame_y = 0, frame_scale = 1;
    bool quit = false, quit_asked = false;
    std::string recovered_from;   // the recovery file the level came from
    int colour_text = 0, colour_warning = 0, colour_select = 0, colour_back = 0, colour_dim = 0;
    int colour_rim = 0, colour_border = 0;
};

void say(editor &ed, const std::string &text) {
    ed.message = text;
    write_to_log(manager.log, 0, "Editor: %s\n", text.c_str());
}

// Where unsaved edits go when a termination signal ends the editor: beside
// the level's source ("NAME~"), or for a level with no source file yet
// beside the log ("untitled.txt~").
std::string recovery_path_for(const std::string &source) {
    if (!source.empty() && source.find('#') == std::string::npos) return source + "~";
    return game_path(GAME_FILE_STATE, "untitled.txt") + "~";
}

std::string recovery_path(const editor &ed) {
    return recovery_path_for(!ed.path.empty() ? ed.path : ed.opened);
}

void forget_recovery(editor &ed) {
    if (!ed.recovered_from.empty()) std::remove(ed.recovered_from.c_str());
    ed.recovered_from.clear();
}

// The editor at work, for the last words of a termination signal.
editor *running_editor = nullptr;

void write_recovery() {
    editor *ed = running_editor;
    if (ed == nullptr || !ed->modified) return;
    std::string path = recovery_path(*ed);
    std::string text = level_source(ed->level);
    if (!text.empty() && write_file_atomically(path.c_str(), text.data(), text.size()) == 0) {
        write_to_log(manager.log, 0, "Editor: unsaved edits kept in %s\n", path.c_str());
        std::fprintf(stderr, "tundel-edit: unsaved edits kept in %s\n", path.c_str());
    } else {
        write_to_log(manager.log, 1, "Editor: could not keep unsaved edits in %s:  %s\n", path.c_str(),
                     file_error_text(errno));
        std::fprintf(stderr, "tundel-edit: could not keep unsaved edits in %s: %s\n", path.c_str(),
                     file_error_text(errno));
    }
}

// After every change: the map to draw and the warnings follow the level.
void level_changed(editor &ed) {
    destruct_map(ed.view);
    ed.view = map_from_level(ed.level);
    std::vector<level_warning> before = ed.warnings;
    ed.warnings = check_level(ed.level);
    for (const level_warning &w : ed.warnings) {
        bool known = false;
        for (const level_warning &b : before) known = known || b.text == w.text;
        if (!known) write_to_log(manager.log, 0, "Editor: warning: %s\n", w.text.c_str());
    }
    if (ed.selected_actor >= static_cast<int>(ed.level.actors.size())) ed.selected_actor = -1;
}

// Runs one edit as one undo step; `change` returns whether it changed anything.
template <typename F>
bool edit(editor &ed, F change) {
    remember(ed.history, ed.level);
    if (!change()) {
        forget_last(ed.history);
        return false;
    }
    ed.modified = true;
    ed.quit_asked = false;
    level_changed(ed);
    return true;
}

void build_palette(editor &ed) {
    const std::vector<palette_item> &items = palette_items();
    ed.palette = construct_empty_map(nullptr, nullptr, static_cast<uint8_t>(items.size()), 1, 16, 16);
    if (ed.palette == nullptr) return;
    for (size_t i = 0; i < items.size(); i++) {
        const palette_item &it = items[i];
        uint8_t col = static_cast<uint8_t>(i);
        setup_tile(&ed.palette->tiles[0][i], it.tool == TOOL_TILE ? static_cast<int32_t>(it.kind) : TILE_ICE,
                   it.tool == TOOL_TILE && it.kind == TILE_WATER ? 8 : 0);
        if (it.tool != TOOL_ACTOR) continue;
        switch (it.cls) {
        case ACTOR_PLAYER: construct_player(0, col, 0, 1, it.status, ed.palette); break;
        case ACTOR_FEATURE: construct_feature(it.kind, 0, col, 0, 1, it.status, ed.palette); break;
        case ACTOR_BADDIE: construct_baddie(it.kind, 0, col, 0, 1, it.status, nullptr, ed.palette); break;
        default: construct_goodie(it.kind, 0, col, 0, 1, it.status, ed.palette); break;
        }
    }
}

// The picture of a palette item: the sprite of its actor on the palette map.
BITMAP *palette_sprite(const editor &ed, size_t i) {
    const palette_item &it = palette_items()[i];
    if (ed.palette == nullptr || it.tool != TOOL_ACTOR) return nullptr;
    if (it.cls == ACTOR_PLAYER) return ed.palette->player ? sprite_bitmap(ed.palette->player->entity->sprite) : nullptr;
    list *l = it.cls == ACTOR_FEATURE ? ed.palette->features
            : it.cls == ACTOR_BADDIE  ? ed.palette->baddies
                                      : ed.palette->goodies;
    for (list_node *n = get_iterator(l); n != nullptr; n = next_iterator(n)) {
        entity *e = *static_cast<entity **>(n->data);   // every actor record begins with its entity
        if (e->col == i) return sprite_bitmap(e->sprite);
    }
    return nullptr;
}

void cell_of(size_t i, int &x, int &y) {
    x = PALETTE_X + static_cast<int>(i % PALETTE_COLS) * CELL;
    y = PALETTE_Y + static_cast<int>(i / PALETTE_COLS) * CELL;
}

void text(editor &ed, int x, int y, int colour, const std::string &s) {
    textout_ex(ed.canvas, font, s.substr(0, static_cast<size_t>((CANVAS_W - x) / 8)).c_str(), x, y, colour, -1);
}

const char *heading_name(int8_t dx, int8_t dy) {
    if (dx < 0) return "left";
    if (dx > 0) return "right";
    if (dy < 0) return "up";
    if (dy > 0) return "down";
    return "none";
}

// A frame around a tile, `inset` pixels inside its edge, two pixels wide.
void outline_tile(editor &ed, int row, int col, int colour, int inset) {
    int x = col * ed.level.tile_w + inset, y = (row + 1) * ed.level.tile_h + inset;
    int x2 = x + ed.level.tile_w - 1 - 2 * inset, y2 = y + ed.level.tile_h - 1 - 2 * inset;
    rect(ed.canvas, x, y, x2, y2, colour);
    rect(ed.canvas, x + 1, y + 1, x2 - 1, y2 - 1, colour);
}

// The scale the canvas is shown at: the largest whole number at which it
// fits the window (1 in the usual 640 by 480 one, with a border round it);
// 0 when even 1 does not fit and the canvas is squeezed into the window.
int whole_scale() {
    if (SCREEN_W < CANVAS_W || SCREEN_H < CANVAS_H) return 0;
    int sx = SCREEN_W / CANVAS_W, sy = SCREEN_H / CANVAS_H;
    return sx < sy ? sx : sy;
}

// Makes the window-sized picture the canvas is framed in: the window's size
// divided by the scale, so the copy to the window only multiplies pixels.
void frame_canvas(editor &ed) {
    int k = whole_scale();
    if (k == 0) {
        if (ed.framed) destroy_bitmap(ed.framed);
        ed.framed = nullptr;
        ed.frame_x = ed.frame_y = 0;
        return;
    }
    int w = SCREEN_W / k, h = SCREEN_H / k;
    if (!ed.framed || ed.framed->w != w || ed.framed->h != h || ed.frame_scale != k) {
        if (ed.framed) destroy_bitmap(ed.framed);
        ed.framed = create_bitmap_ex(8, w, h);
    }
    ed.frame_scale = k;
    ed.frame_x = (w - CANVAS_W) / 2;
    ed.frame_y = (h - CANVAS_H) / 2;
}

bool mouse_on_canvas(const editor &ed, int &x, int &y) {
    if (ed.framed) {
        x = mouse_x / ed.frame_scale - ed.frame_x;
        y = mouse_y / ed.frame_scale - ed.frame_y;
    } else {
        x = mouse_x * CANVAS_W / (SCREEN_W > 0 ? SCREEN_W : CANVAS_W);
        y = mouse_y * CANVAS_H / (SCREEN_H > 0 ? SCREEN_H : CANVAS_H);
    }
    return x >= 0 && y >= 0 && x < CANVAS_W && y < CANVAS_H;
}

bool tile_under(const editor &ed, int x, int y, int &row, int &col) {
    if (x >= VIEW_W || y >= VIEW_H) return false;
    col = x / ed.level.tile_w;
    row = y / ed.level.tile_h - 1;
    return on_grid(ed.level, row, col);
}

void draw_editor(editor &ed, const std::string &prompt_line) {
    // The level, drawn by the game into its own frame.
    offscreen = ed.game_view;
    clear_to_color(ed.game_view, 0);
    if (ed.view != nullptr) draw_map(ed.view);
    offscreen = ed.canvas;
    clear_to_color(ed.canvas, ed.colour_back);
    blit(ed.game_view, ed.canvas, 0, 0, 0, 0, VIEW_W, VIEW_H);

    for (const level_warning &w : ed.warnings)
        if (w.row >= 0) outline_tile(ed, w.row, w.col, ed.colour_warning, 0);
    if (ed.selected_actor >= 0) {
        const edit_actor &a = ed.level.actors[ed.selected_actor];
        if (on_grid(ed.level, a.row, a.col)) outline_tile(ed, a.row, a.col, ed.colour_select, 2);
    }

    // The palette.
    const std::vector<palette_item> &items = palette_items();
    for (size_t i = 0; i < items.size(); i++) {
        int x, y;
        cell_of(i, x, y);
        if (items[i].tool == TOOL_TILE) {
            BITMAP *t = ed.palette ? sprite_bitmap(ed.palette->tiles[0][i].sprite) : nullptr;
            if (t) blit(t, ed.canvas, 0, 0, x + 4, y + 4, t->w, t->h);
        } else if (items[i].tool == TOOL_PICK) {
            // A small arrow, the pointer that picks actors up.
            for (int k = 0; k < 12; k++) hline(ed.canvas, x + 6, y + 4 + k, x + 6 + k / 2, ed.colour_text);
            line(ed.canvas, x + 9, y + 14, x + 14, y + 19, ed.colour_text);
        } else if (BITMAP *s = palette_sprite(ed, i)) {
            draw_sprite(ed.canvas, s, x + (CELL - s->w) / 2, y + (CELL - s->h) / 2);
        }
        if (static_cast<int>(i) == ed.selected_item)
            rect(ed.canvas, x, y, x + CELL - 1, y + CELL - 1, ed.colour_select);
    }
    int y = PALETTE_Y + static_cast<int>((items.size() + PALETTE_COLS - 1) / PALETTE_COLS) * CELL + 4;
    text(ed, PALETTE_X, y, ed.colour_text, items[ed.selected_item].label);
    text(ed, PALETTE_X, y += LINE, ed.colour_dim, std::string("facing ") + heading_name(ed.dx, ed.dy));
    if (ed.selected_actor >= 0) {
        const edit_actor &a = ed.level.actors[ed.selected_actor];
        text(ed, PALETTE_X, y += LINE, ed.colour_select,
             "picked: " + std::to_string(a.row) + "," + std::to_string(a.col));
        if (a.hive_row >= 0)
            text(ed, PALETTE_X, y += LINE, ed.colour_select,
                 "hive: " + std::to_string(a.hive_row) + "," + std::to_string(a.hive_col));
    }
    if (ed.linking) text(ed, PALETTE_X, y += LINE, ed.colour_warning, "click a hive");

    // The level's texts, the message, the warnings and the keys.
    int ty = TEXT_Y;
    text(ed, TEXT_X, ty, ed.colour_text,
         (!ed.path.empty()     ? ed.path
          : ed.opened.empty() ? std::string("(new level)")
                              : ed.opened + " (F2 asks where to save the source)") +
             (ed.modified ? " *" : ""));
    text(ed, TEXT_X, ty += LINE, ed.colour_text, "name: " + (ed.level.has_name ? ed.level.name : "-"));
    // A long hint goes on over a few lines, broken between words.
    std::string hint = "hint: " + (ed.level.has_note ? ed.level.note : "-");
    char hint_lines[MAX_HINT_LINES][WRAP_LINE_SIZE];
    int hint_count = wrap_text(font, hint.c_str(), CANVAS_W - 2 * TEXT_X, false, hint_lines, MAX_HINT_LINES);
    for (int i = 0; i < hint_count; i++) text(ed, TEXT_X, ty += LINE, ed.colour_text, hint_lines[i]);
    text(ed, TEXT_X, ty += LINE, ed.colour_text,
         "time " + std::to_string(ed.level.time) + " ticks, grid " + std::to_string(ed.level.cols) + " x " +
             std::to_string(ed.level.rows));
    text(ed, TEXT_X, ty += LINE, ed.colour_select, ed.message);
    // The hint's extra lines take the place of warnings.
    int warning_lines = MAX_WARNING_LINES - (hint_count > 1 ? hint_count - 1 : 0);
    for (size_t i = 0; i < ed.warnings.size() && static_cast<int>(i) < warning_lines; i++) {
        std::string w = "! " + ed.warnings[i].text;
        if (static_cast<int>(i) == warning_lines - 1 && ed.warnings.size() > i + 1)
            w = "! and " + std::to_string(ed.warnings.size() - i) + " more warnings";
        text(ed, TEXT_X, ty += LINE, ed.colour_warning, w);
    }
    ty = CANVAS_H - 2 * LINE - 2;
    text(ed, TEXT_X, ty, ed.colour_dim, "arrows facing  L link  K unlink  Del erase  ^Z ^Y  T time");
    text(ed, TEXT_X, ty + LINE, ed.colour_dim, "N name H hint G grid F2 save F3 as F4 map F5 play F6 open");
    if (!prompt_line.empty()) {
        rectfill(ed.canvas, 0, CANVAS_H - 3 * LINE - 4, CANVAS_W - 1, CANVAS_H - 1, ed.colour_back);
        text(ed, TEXT_X, CANVAS_H - 2 * LINE, ed.colour_text, prompt_line);
    }

    // The pointer: a white cross in a dark rim, seen on pale ice and on
    // dark water alike.
    int mx, my;
    if (mouse_on_canvas(ed, mx, my)) {
        rectfill(ed.canvas, mx - 5, my - 1, mx + 5, my + 1, ed.colour_rim);
        rectfill(ed.canvas, mx - 1, my - 5, mx + 1, my + 5, ed.colour_rim);
        line(ed.canvas, mx - 4, my, mx + 4, my, ed.colour_text);
        line(ed.canvas, mx, my - 4, mx, my + 4, ed.colour_text);
    }
    frame_canvas(ed);
    if (ed.framed) {
        clear_to_color(ed.framed, ed.colour_border);
        blit(ed.canvas, ed.framed, 0, 0, ed.frame_x, ed.frame_y, CANVAS_W, CANVAS_H);
        offscreen = ed.framed;
    }
    draw_to_screen();
    offscreen = ed.canvas;
}

// Asks for a line of text at the bottom of the window. False when Escape
// cancels it.
bool ask(editor &ed, const std::string &question, std::string &answer) {
    clear_keybuf();
    for (;;) {
        while (keypressed()) {
            int k = readkey();
            int scancode = k >> 8, c = k & 0xff;
            if (scancode == KEY_ESC) return false;
            if (scancode == KEY_ENTER || scancode == KEY_ENTER_PAD) return true;
            if (scancode == KEY_BACKSPACE) {
                if (!answer.empty()) answer.pop_back();
            } else if (c >= 0x20 && c < 0x7f && answer.size() < 255) {
                answer += static_cast<char>(c);
            }
        }
        draw_editor(ed, question + " " + answer + "_");
        if (close_requested()) return false;
        rest(10);
    }
}

bool open_level(editor &ed, const std::string &path) {
    std::string error;
    map *m = load_level_file(path.c_str(), error);
    if (m == nullptr) {
        say(ed, "cannot open: " + error);
        return false;
    }
    ed.level = level_from_map(m);
    destruct_map(m);
    ed.history = edit_history();
    ed.path = path;
    ed.opened = path;
    ed.path_is_source = level_file_kind_of(path.c_str()) == LEVEL_FILE_SOURCE;
    if (!ed.path_is_source) ed.path.clear();   // a map is not overwritten with a source
    ed.modified = false;
    ed.selected_actor = -1;
    level_changed(ed);
    say(ed, "opened " + path);
    return true;
}

// A name typed without an extension gets ".txt" (or ".map" for an export),
// so the saved file is found again by the game and the tools.
std::string with_extension(const std::string &path, const char *ext) {
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    bool has_ext = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    return has_ext ? path : path + ext;
}

void save_source(editor &ed, bool ask_name) {
    std::string path = ed.path;
    if (ask_name || path.empty()) {
        if (!ask(ed, "Save source as:", path) || path.empty()) {
            say(ed, "not saved: no file name given");
            return;
        }
        path = with_extension(path, ".txt");
    }
    std::string text = level_source(ed.level);
    if (text.empty()) {
        say(ed, "could not save " + path + ": the level could not be written out");
        return;
    }
    if (write_file_atomically(path.c_str(), text.data(), text.size()) != 0) {
        say(ed, "could not save " + path + ": " + file_error_text(errno) + " (the old file is unchanged)");
        return;
    }
    ed.path = path;
    ed.modified = false;
    forget_recovery(ed);
    say(ed, "saved " + path + (ed.warnings.empty() ? "" : " (with warnings)"));
}

void export_map(editor &ed) {
    std::string path = ed.path;
    size_t dot = path.find_last_of('.');
    if (dot != std::string::npos && path.find('/', dot) == std::string::npos) path.erase(dot);
    if (!path.empty()) path += ".map";
    if (!ask(ed, "Export map file as:", path) || path.empty()) {
        say(ed, "not exported: no file name given");
        return;
    }
    path = with_extension(path, ".map");
    map *m = map_from_level(ed.level);
    if (m == nullptr) {
        say(ed, "could not export " + path + ": not enough memory for the map");
        return;
    }
    bool ok = write_map_to_file(m, path.c_str(), 0) == 0;
    destruct_map(m);
    say(ed, ok ? "exported " + path
               : "could not export " + path + ": " + map_file_error() + " (the old file is unchanged)");
}

// Plays the level in the window with the game's own loop and rules, on a
// map of its own: the level itself is never touched.
void test_play(editor &ed) {
    map *m = map_from_level(ed.level);
    if (m == nullptr || m->player == nullptr) {
        destruct_map(m);
        say(ed, "test play needs a hero on the grid");
        return;
    }
    say(ed, "test play started (Escape stops it)");
    clear_keybuf();
    offscreen = ed.game_view;
    uint8_t result = play_map(m);
    offscreen = ed.canvas;
    destruct_map(m);
    clear_keybuf();
    switch (result) {
    case PLAY_CLEARED: say(ed, "test play: cleared, every bag collected"); break;
    case PLAY_OUT_OF_TIME: say(ed, "test play failed: the time ran out"); break;
    case PLAY_KILLED: say(ed, "test play failed: the hero was caught"); break;
    default: say(ed, "test play stopped"); break;
    }
}

void ask_number(editor &ed, const char *question, long current, bool (*apply)(edit_level &, long)) {
    std::string answer = std::to_string(current);
    if (!ask(ed, question, answer)) return;
    char *end = nullptr;
    long v = std::strtol(answer.c_str(), &end, 10);
    if (answer.empty() || *end != '\0' || !edit(ed, [&] { return apply(ed.level, v); }))
        say(ed, "unchanged: " + answer);
}

void on_key(editor &ed, int k) {
    int scancode = k >> 8;
    // Ctrl with a letter comes as its control code (Ctrl+Z is 26), which
    // holds even when Ctrl is let go before the key is read.
    int c = k & 0xff;
    auto ctrl_key = [&](int letter) { return c == letter - 'a' + 1; };
    int8_t dx = 0, dy = 0;
    switch (scancode) {
    case KEY_UP: dy = -1; break;
    case KEY_DOWN: dy = 1; break;
    case KEY_LEFT: dx = -1; break;
    case KEY_RIGHT: dx = 1; break;
    default: break;
    }
    if (dx != 0 || dy != 0) {
        ed.dx = dx;
        ed.dy = dy;
        if (ed.selected_actor >= 0) edit(ed, [&] { return set_heading(ed.level, ed.selected_actor, dx, dy); });
        return;
    }
    if (ctrl_key('z')) {
        if (undo(ed.history, ed.level)) {
            ed.modified = true;
            ed.selected_actor = -1;
            level_changed(ed);
            say(ed, "undone");
        }
        return;
    }
    if (ctrl_key('y')) {
        if (redo(ed.history, ed.level)) {
            ed.modified = true;
            ed.selected_actor = -1;
            level_changed(ed);
            say(ed, "redone");
        }
        return;
    }
    if (ctrl_key('s')) return save_source(ed, false);
    switch (scancode) {
    case KEY_F2: return save_source(ed, false);
    case KEY_F3: return save_source(ed, true);
    case KEY_F4: return export_map(ed);
    case KEY_F5: return test_play(ed);
    case KEY_F6: {
        std::string path = ed.path;
        if (ask(ed, "Open level file:", path) && !path.empty()) open_level(ed, path);
        return;
    }
    case KEY_DEL:
        if (edit(ed, [&] { return erase_actor(ed.level, ed.selected_actor); })) ed.selected_actor = -1;
        return;
    case KEY_L:
        if (ed.selected_actor >= 0 && ed.level.actors[ed.selected_actor].cls == ACTOR_BADDIE) {
            ed.linking = true;
            say(ed, "click the hive for this baddie");
        } else {
            say(ed, "pick a baddie first");
        }
        return;
    case KEY_K:
        if (edit(ed, [&] { return unlink_hive(ed.level, ed.selected_actor); })) say(ed, "hive link removed");
        return;
    case KEY_T:
        return ask_number(ed, "Time in ticks (40 a second):", ed.level.time, set_time);
    case KEY_N:
    case KEY_H: {
        bool note = scancode == KEY_H;
        std::string answer = note ? ed.level.note : ed.level.name;
        if (ask(ed, note ? "Hint:" : "Name:", answer)) edit(ed, [&] { return set_text(ed.level, note, answer); });
        return;
    }
    case KEY_G: {
        std::string answer = std::to_string(ed.level.cols) + " " + std::to_string(ed.level.rows);
        if (!ask(ed, "Grid columns and rows:", answer)) return;
        int cols = 0, rows = 0;
        if (std::sscanf(answer.c_str(), "%d %d", &cols, &rows) != 2 ||
            !edit(ed, [&] { return resize_level(ed.level, cols, rows); }))
            say(ed, "grid unchanged: " + answer);
        return;
    }
    case KEY_ESC:
        if (ed.linking) {
            ed.linking = false;
            return;
        }
        if (!ed.modified || ed.quit_asked) {
            ed.quit = true;
            return;
        }
        ed.quit_asked = true;
        say(ed, "unsaved changes: Escape again quits, F2 saves");
        return;
    default: return;
    }
}

// The mouse: a press on the palette picks an item; on the level, the left
// button paints, places or picks up (and drops where it is let go), the
// right button erases the topmost actor.
struct drag_state {
    bool left = false, right = false;
    bool stroke = false;           // a painting stroke is one undo step
    bool stroke_changed = false;
    int from_row = -1, from_col = -1;
};

void on_mouse(editor &ed, drag_state &d) {
    int x = 0, y = 0, row = -1, col = -1;
    bool inside = mouse_on_canvas(ed, x, y);
    bool left = mouse_b & 1, right = mouse_b & 2;
    bool on_level = inside && tile_under(ed, x, y, row, col);
    const palette_item &item = palette_items()[ed.selected_item];

    if (left && !d.left) {   // pressed
        d.stroke_changed = false;
        if (inside && x >= PALETTE_X && y >= PALETTE_Y) {
            size_t i = static_cast<size_t>((x - PALETTE_X) / CELL + ((y - PALETTE_Y) / CELL) * PALETTE_COLS);
            if ((x - PALETTE_X) / CELL < PALETTE_COLS && i < palette_items().size()) {
                ed.selected_item = static_cast<int>(i);
                ed.linking = false;
            }
        } else if (on_level && ed.linking) {
            ed.linking = false;
            if (edit(ed, [&] { return link_hive(ed.level, ed.selected_actor, row, col); }))
                say(ed, "baddie linked to the hive at " + std::to_string(row) + "," + std::to_string(col));
            else
                say(ed, "no hive there: not linked");
        } else if (on_level && item.tool == TOOL_TILE) {
            remember(ed.history, ed.level);
            d.stroke = true;
            d.stroke_changed = paint_tile(ed.level, row, col, static_cast<int32_t>(item.kind));
            if (d.stroke_changed) level_changed(ed);
        } else if (on_level && item.tool == TOOL_ACTOR) {
            int placed = -1;
            if (edit(ed, [&] { return (placed = place_actor(ed.level, item, row, col, ed.dx, ed.dy)) >= 0; }))
                ed.selected_actor = placed;
            else if (ed.level.actors.size() >= LEVEL_MAX_ACTORS)
                say(ed, "not placed: a level holds at most " + std::to_string(LEVEL_MAX_ACTORS) + " actors");
        } else if (on_level && item.tool == TOOL_PICK) {
            ed.selected_actor = actor_at(ed.level, row, col);
            d.from_row = row;
            d.from_col = col;
        }
    } else if (left && d.left && on_level && d.stroke) {   // painting on
        if (paint_tile(ed.level, row, col, static_cast<int32_t>(item.kind))) {
            d.stroke_changed = true;
            level_changed(ed);
        }
    } else if (!left && d.left) {   // let go
        if (d.stroke) {
            if (d.stroke_changed) {
                ed.modified = true;
                ed.quit_asked = false;
            } else {
                forget_last(ed.history);   // the stroke changed nothing
            }
            d.stroke = false;
        }
        if (item.tool == TOOL_PICK && ed.selected_actor >= 0 && on_level && d.from_row >= 0 &&
            (row != d.from_row || col != d.from_col))
            edit(ed, [&] { return move_actor(ed.level, ed.selected_actor, row, col); });
        d.from_row = d.from_col = -1;
    }
    if (right && !d.right && on_level) {
        int i = actor_at(ed.level, row, col);
        if (edit(ed, [&] { return erase_actor(ed.level, i); })) ed.selected_actor = -1;
    }
    d.left = left;
    d.right = right;
}

// Edits kept when a signal stopped the editor last time are offered back.
void offer_recovery(editor &ed, const std::string &source) {
    std::string kept = recovery_path_for(source);
    int fd = open_regular_file(kept.c_str());
    if (fd < 0) return;
    close(fd);
    std::string answer;
    if (!ask(ed, "Unsaved edits were kept in " + kept + ". Open them? (y/n)", answer) ||
        (answer != "y" && answer != "Y" && answer != "yes")) {
        say(ed, "recovery file " + kept + " left as it is");
        return;
    }
    std::string error;
    map *m = load_level_file(kept.c_str(), error);
    if (m == nullptr) {
        say(ed, "cannot open the recovery file: " + error);
        return;
    }
    ed.level = level_from_map(m);
    destruct_map(m);
    ed.history = edit_history();
    ed.modified = true;
    ed.recovered_from = kept;
    ed.selected_actor = -1;
    level_changed(ed);
    say(ed, "recovered the edits kept in " + kept + (ed.path.empty() ? "; F3 saves them" : "; F2 saves them"));
}

}  // namespace

void run_editor(const char *path) {
    editor ed;
    ed.game_view = offscreen;
    ed.canvas = create_bitmap_ex(8, CANVAS_W, CANVAS_H);
    if (ed.canvas == nullptr) {
        write_to_log(manager.log, 1, "Could not create the editor's canvas.\n");
        return;
    }
    ed.colour_back = makecol(24, 24, 40);
    ed.colour_text = makecol(255, 255, 255);
    ed.colour_dim = makecol(160, 160, 176);
    ed.colour_warning = makecol(255, 64, 32);
    ed.colour_select = makecol(255, 224, 0);
    ed.colour_rim = makecol(0, 0, 0);
    ed.colour_border = makecol(12, 12, 20);
    set_window_title("Tundel level editor");
    build_palette(ed);

    ed.level = empty_level(DEFAULT_COLS, DEFAULT_ROWS);
    if (path != nullptr) {
        // A file that cannot be read is never overwritten: saving then asks.
        if (exists(path) || std::string(path).find('#') != std::string::npos) {
            open_level(ed, path);
        } else {
            ed.path = path;
            say(ed, std::string("new level, saves to ") + path);
        }
    }
    level_changed(ed);
    running_editor = &ed;
    before_quit(write_recovery);
    write_to_log(manager.log, 0, "Editor ready.\n");
    offer_recovery(ed, path != nullptr ? path : "");

    drag_state drag;
    while (!ed.quit) {
        // The close button is Escape: it asks once when there are unsaved changes.
        if (take_close_request()) on_key(ed, KEY_ESC << 8);
        if (mouse_needs_poll()) poll_mouse();
        while (keypressed() && !ed.quit) on_key(ed, readkey());
        on_mouse(ed, drag);
        draw_editor(ed, "");
        rest(10);
    }
    before_quit(nullptr);
    running_editor = nullptr;
    write_to_log(manager.log, 0, "Editor closed.\n");
    offscreen = ed.game_view;
    destruct_map(ed.view);
    destruct_map(ed.palette);
    destroy_bitmap(ed.canvas);
    if (ed.framed) destroy_bitmap(ed.framed);
}
