// The level editor's model and every edit on it, without a window: a level
// as plain values (so an undo step is a copy), the palette, painting,
// erasing, moving, headings, hive links, texts, time, resizing, undo and
// redo, the checks a level designer wants while drawing, and the
// conversions to and from the game's map.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct map;

enum actor_class : uint8_t { ACTOR_PLAYER, ACTOR_FEATURE, ACTOR_BADDIE, ACTOR_GOODIE };

// One actor as a level file holds it. Rows and columns may lie outside the
// grid (after shrinking it); a hive link is a tile, -1 -1 for none.
struct edit_actor {
    uint8_t cls;
    uint32_t kind;
    int row, col;
    int8_t dx, dy;
    uint32_t status;
    int hive_row = -1, hive_col = -1;
};

struct edit_level {
    bool has_name = false, has_note = false;
    std::string name, note;
    uint16_t time = 2000;
    uint8_t tile_w = 16, tile_h = 16;
    int cols = 0, rows = 0;
    std::vector<int32_t> type;      // rows * cols, row by row
    std::vector<uint8_t> graphic;
    // In list order within each class; the classes in file order (player,
    // features, baddies, goodies) so that saving keeps every list's order.
    std::vector<edit_actor> actors;
};

// A new level of ice, `cols` by `rows` 16-pixel tiles, no actors.
edit_level empty_level(int cols, int rows);
// The level a map holds (hive links by the hive's tile).
edit_level level_from_map(const map *m);
// A map built from the level with the game's constructors. Actors outside
// the grid, hive links to no hive and every hero after the first are left
// out (the checks report them). None when memory runs out.
map *map_from_level(const edit_level &l);
// The canonical level source text (what `levelc format` writes).
std::string level_source(const edit_level &l);

// ---- the palette ----

enum palette_tool : uint8_t { TOOL_TILE, TOOL_ACTOR, TOOL_PICK };

struct palette_item {
    uint8_t tool;      // palette_tool
    uint8_t cls;       // actor_class, for TOOL_ACTOR
    uint32_t kind;     // tile type for TOOL_TILE
    uint32_t status;
    const char *label;
};

// Every tile and actor a level may start with, and the picking hand.
const std::vector<palette_item> &palette_items();

// ---- edits (each returns true when it changed the level) ----

int tile_index(const edit_level &l, int row, int col);   // -1 off the grid
bool on_grid(const edit_level &l, int row, int col);

// Sets a tile's type; its graphic and those of the water to its right and
// below follow the ice as the level compiler draws them (hand-picked
// graphics of the neighbours are kept).
bool paint_tile(edit_level &l, int row, int col, int32_t type);
// Adds an actor of the item on the tile with the heading (dx, dy); returns
// its index in `actors`, or -1 off the grid.
int place_actor(edit_level &l, const palette_item &item, int row, int col, int8_t dx, int8_t dy);
// The topmost actor on a tile as the game draws them (hero, baddies,
// goodies, features, later over earlier), or -1.
int actor_at(const edit_level &l, int row, int col);
// Removes the actor; links to a removed hive stay (and are reported).
bool erase_actor(edit_level &l, int index);
// Moves the actor to another tile; links to a moved hive follow it.
bool move_actor(edit_level &l, int index, int row, int col);
bool set_heading(edit_level &l, int index, int8_t dx, int8_t dy);
// Links a baddie to the hive on (row, col); false when either is not one.
bool link_hive(edit_level &l, int index, int row, int col);
bool unlink_hive(edit_level &l, int index);
bool set_time(edit_level &l, long ticks);                          // 0 to 65535
bool set_text(edit_level &l, bool note, const std::string &text);  // up to 255 bytes
// New size in tiles (1 to 255 each): the grid keeps its top-left corner,
// new tiles are water; actors keep their tiles, even outside.
bool resize_level(edit_level &l, int cols, int rows);

// ---- undo and redo ----

struct edit_history {
    std::vector<edit_level> undo, redo;
};
// Call before a change with the level as it stands; forgets the redo steps.
void remember(edit_history &h, const edit_level &before);
// Drops the last remembered step when the change it was taken for did
// nothing.
void forget_last(edit_history &h);
bool undo(edit_history &h, edit_level &l);
bool redo(edit_history &h, edit_level &l);

// ---- checks ----

struct level_warning {
    std::string text;
    int row, col;   // the tile to highlight, -1 -1 for the whole level
};

// No hero, more than one, no bags, bags that neither walking nor the cubes
// on the level can reach, actors outside the grid, hive links to no hive.
std::vector<level_warning> check_level(const edit_level &l);
