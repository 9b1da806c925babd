// The level editor's model and its edits.
#include "editor/edit_level.h"

#include <algorithm>
#include <deque>
#include <list>
#include <string>

#include "base/list.h"
#include "sim/baddie.h"
#include "sim/baddie_kinds.h"
#include "sim/entity.h"
#include "sim/feature.h"
#include "sim/goodie.h"
#include "sim/player.h"
#include "world/level_text.h"
#include "sim/map.h"
#include "sim/map_tiles.h"
#include "sim/meetings.h"
#include "world/map_file.h"

namespace {

// map_from_level narrows cols and rows to uint8_t, so 255 is the largest side that survives the
// cast.
constexpr int MAX_SIDE = 255;

// Off the grid, tile_index gives -1, so a missing neighbour of an edge tile reads as not ice.
bool is_ice_at(const edit_level &l, int row, int col) {
    int i = tile_index(l, row, col);
    return i >= 0 && l.type[i] == TILE_ICE;
}

// The tile's graphic comes from its type and from whether its left, upper and upper-left
// neighbours are ice. The tile itself must be on the grid, because its own index is used
// unchecked.
uint8_t computed_graphic(const edit_level &l, int row, int col) {
    return shore_graphic_for(l.type[tile_index(l, row, col)], is_ice_at(l, row, col - 1),
                             is_ice_at(l, row - 1, col), is_ice_at(l, row - 1, col - 1));
}

// The hive link keeps its default of -1 -1; the baddie loop fills it in when the baddie has a
// hive.
edit_actor actor_of(uint8_t cls, uint32_t kind, const entity *e, uint32_t status) {
    edit_actor a;
    a.cls = cls;
    a.kind = kind;
    a.row = e->row;
    a.col = e->col;
    a.dx = e->dx;
    a.dy = e->dy;
    a.status = status;
    return a;
}

bool hive_at(const edit_level &l, int row, int col) {
    for (const edit_actor &a : l.actors)
        if (a.cls == ACTOR_FEATURE && a.kind == FEATURE_HIVE && a.row == row && a.col == col) return true;
    return false;
}

const char *class_name(uint8_t cls) {
    switch (cls) {
    case ACTOR_PLAYER: return "hero";
    case ACTOR_FEATURE: return "feature";
    case ACTOR_BADDIE: return "baddie";
    default: return "goodie";
    }
}

std::string at(int row, int col) {
    return std::to_string(row) + "," + std::to_string(col);
}

}  // namespace

// Tiles are stored row by row: with 20 columns, row 2 column 5 is index 45.
int tile_index(const edit_level &l, int row, int col) {
    return on_grid(l, row, col) ? row * l.cols + col : -1;
}

bool on_grid(const edit_level &l, int row, int col) {
    return row >= 0 && col >= 0 && row < l.rows && col < l.cols;
}

// Both sides are clamped to 1..255, so asking for 0 by 300 gives 1 by 255; every graphic starts at
// 0.
edit_level empty_level(int cols, int rows) {
    edit_level l;
    l.cols = std::clamp(cols, 1, MAX_SIDE);
    l.rows = std::clamp(rows, 1, MAX_SIDE);
    l.type.assign(static_cast<size_t>(l.cols * l.rows), TILE_ICE);
    l.graphic.assign(l.type.size(), 0);
    return l;
}

// The map must not be null. Actors are appended class by class (player, features, baddies,
// goodies), each class in its list's order, which is the order map_from_level builds them in.
edit_level level_from_map(const map *m) {
    edit_level l;
    l.has_name = m->text_1 != nullptr;
    l.has_note = m->text_2 != nullptr;
    if (l.has_name) l.name = m->text_1;
    if (l.has_note) l.note = m->text_2;
    l.time = m->time;
    l.tile_w = m->tile_width;
    l.tile_h = m->tile_height;
    l.cols = m->cols;
    l.rows = m->rows;
    for (int r = 0; r < l.rows; r++)
        for (int c = 0; c < l.cols; c++) {
            l.type.push_back(m->tiles[r][c].type);
            l.graphic.push_back(m->tiles[r][c].graphic);
        }
    if (m->player != nullptr)
        l.actors.push_back(actor_of(ACTOR_PLAYER, 0, m->player->entity, m->player->status));
    for (list_node *n = get_iterator(m->features); n != nullptr; n = next_iterator(n)) {
        const feature *f = static_cast<const feature *>(n->data);
        l.actors.push_back(actor_of(ACTOR_FEATURE, f->kind, f->entity, f->status));
    }
    for (list_node *n = get_iterator(m->baddies); n != nullptr; n = next_iterator(n)) {
        const baddie *b = static_cast<const baddie *>(n->data);
        edit_actor a = actor_of(ACTOR_BADDIE, b->kind, b->entity, b->status);
        // The link is kept as the hive's tile, a plain value that copies of the level carry
        // unchanged.
        if (b->hive != nullptr) {
            a.hive_row = b->hive->entity->row;
            a.hive_col = b->hive->entity->col;
        }
        l.actors.push_back(a);
    }
    for (list_node *n = get_iterator(m->goodies); n != nullptr; n = next_iterator(n)) {
        const goodie *g = static_cast<const goodie *>(n->data);
        l.actors.push_back(actor_of(ACTOR_GOODIE, g->kind, g->entity, g->status));
    }
    return l;
}

map *map_from_level(const edit_level &l) {
    // An absent name or note is passed as null, not as an empty string, so level_from_map reads it
    // back as absent.
    map *m = construct_empty_map(l.has_name ? l.name.c_str() : nullptr,
                                 l.has_note ? l.note.c_str() : nullptr, static_cast<uint8_t>(l.cols),
                                 static_cast<uint8_t>(l.rows), l.tile_w, l.tile_h);
    if (m == nullptr) return nullptr;
    m->time = l.time;
    for (int r = 0; r < l.rows; r++)
        for (int c = 0; c < l.cols; c++)
            setup_tile(&m->tiles[r][c], l.type[tile_index(l, r, c)], l.graphic[tile_index(l, r, c)]);
    bool ok = true;
    // Classes are built in file order. Features come before baddies so that each baddie's hive is
    // already on the map when feature_on_tile looks for it.
    for (uint8_t cls : {ACTOR_PLAYER, ACTOR_FEATURE, ACTOR_BADDIE, ACTOR_GOODIE}) {
        for (const edit_actor &a : l.actors) {
            // Actors off the grid are skipped without a word here; check_level is what reports
            // them.
            if (a.cls != cls || !on_grid(l, a.row, a.col)) continue;
            uint8_t row = static_cast<uint8_t>(a.row), col = static_cast<uint8_t>(a.col);
            switch (cls) {
            case ACTOR_PLAYER:
                // Later heroes are skipped, because the player pointer is set once the first hero
                // is built.
                if (m->player == nullptr)
                    ok = ok && construct_player(row, col, a.dx, a.dy, a.status, m) != nullptr;
                break;
            case ACTOR_FEATURE:
                ok = ok && construct_feature(a.kind, row, col, a.dx, a.dy, a.status, m) != nullptr;
                break;
            case ACTOR_BADDIE: {
                feature *hive = nullptr;
                // The link is kept only when its tile is on the grid and holds a hive; otherwise
                // the baddie is built with no hive.
                if (on_grid(l, a.hive_row, a.hive_col)) {
                    hive = feature_on_tile(m, static_cast<uint8_t>(a.hive_row), static_cast<uint8_t>(a.hive_col));
                    if (hive != nullptr && hive->kind != FEATURE_HIVE) hive = nullptr;
                }
                ok = ok && construct_baddie(a.kind, row, col, a.dx, a.dy, a.status, hive, m) != nullptr;
                break;
            }
            default:
                ok = ok && construct_goodie(a.kind, row, col, a.dx, a.dy, a.status, m) != nullptr;
                break;
            }
        }
    }
    // On any failure the partly built map goes to destruct_map, so the caller gets either a whole
    // map or none.
    if (!ok) {
        destruct_map(m);
        return nullptr;
    }
    return m;
}

std::string level_source(const edit_level &l) {
    map *m = map_from_level(l);
    if (m == nullptr) return std::string();
    std::string text = level_text(m);
    destruct_map(m);
    return text;
}

// The baddies of the palette, from the kinds' table: a kind that is a cube
// when frozen is placed as that cube; every other kind live and frozen.
void add_baddie_items(std::vector<palette_item> &items) {
    // This is a list rather than a vector because pushing onto it never moves earlier strings, so
    // the c_str pointers already stored in items stay valid.
    static std::list<std::string> labels;   // the items point into these
    for (uint32_t k = 0; k < baddie_kind_count(); k++) {
        const baddie_kind_row &row = baddie_kind_of(k);
        // A kind that slides gets a single frozen item under its name. Every other kind gets a
        // standing item and a frozen one labelled "frozen " plus its label.
        if (baddie_kind_slides(k)) {
            items.push_back({TOOL_ACTOR, ACTOR_BADDIE, k, BADDIE_FROZEN, row.name});
            continue;
        }
        labels.push_back(std::string("frozen ") + row.label);
        items.push_back({TOOL_ACTOR, ACTOR_BADDIE, k, BADDIE_STANDING, row.label});
        items.push_back({TOOL_ACTOR, ACTOR_BADDIE, k, BADDIE_FROZEN, labels.back().c_str()});
    }
}

const std::vector<palette_item> &palette_items() {
    // The items are built once, on the first call, in this order: the hand, the tiles, the hero,
    // the baddies from the kinds' table, the features, the goodies.
    static const std::vector<palette_item> items = [] {
        std::vector<palette_item> v = {
            {TOOL_PICK, 0, 0, 0, "pick up and move"},
            {TOOL_TILE, 0, TILE_ICE, 0, "ice"},
            {TOOL_TILE, 0, TILE_WATER, 0, "water"},
            {TOOL_ACTOR, ACTOR_PLAYER, 0, PLAYER_STANDING, "hero"},
        };
        add_baddie_items(v);
        v.insert(v.end(), {
        {TOOL_ACTOR, ACTOR_FEATURE, FEATURE_PILLAR, FEATURE_IDLE, "pillar"},
        {TOOL_ACTOR, ACTOR_FEATURE, FEATURE_BLOCK, FEATURE_IDLE, "block"},
        {TOOL_ACTOR, ACTOR_FEATURE, FEATURE_HIVE, FEATURE_IDLE, "hive"},
        {TOOL_ACTOR, ACTOR_FEATURE, FEATURE_POW, FEATURE_IDLE, "pow"},
        {TOOL_ACTOR, ACTOR_FEATURE, FEATURE_BOUNCER, FEATURE_IDLE, "bouncer"},
        {TOOL_ACTOR, ACTOR_FEATURE, FEATURE_LOW_WALL, FEATURE_IDLE, "low wall"},
        {TOOL_ACTOR, ACTOR_FEATURE, FEATURE_FENCE, FEATURE_IDLE, "fence"},
        {TOOL_ACTOR, ACTOR_GOODIE, GOODIE_BAG, GOODIE_RESTING, "bag"},
        {TOOL_ACTOR, ACTOR_GOODIE, GOODIE_BONUS, GOODIE_RESTING, "bonus"},
        {TOOL_ACTOR, ACTOR_GOODIE, GOODIE_EXTRA_LIFE, GOODIE_RESTING, "extra life"},
        });
        return v;
    }();
    return items;
}

// Only the right, lower and lower-right neighbours are touched, because computed_graphic reads
// left, up and up-left: painting (2,3) may redraw (2,3), (2,4), (3,3) and (3,4).
bool paint_tile(edit_level &l, int row, int col, int32_t type) {
    int i = tile_index(l, row, col);
    if (i < 0) return false;
    // The tile itself and the three whose look depends on it.
    const int near[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    // A neighbour follows only if its graphic now equals the computed one, that is, it was not
    // hand-picked. This is judged before the type changes, since the new type would make every
    // neighbour differ.
    bool follows[4];
    for (int k = 0; k < 4; k++) {
        int r = row + near[k][0], c = col + near[k][1];
        follows[k] = k == 0 || (on_grid(l, r, c) && l.graphic[tile_index(l, r, c)] == computed_graphic(l, r, c));
    }
    uint8_t before = l.graphic[i];
    bool changed = l.type[i] != type;
    l.type[i] = type;
    for (int k = 0; k < 4; k++) {
        int r = row + near[k][0], c = col + near[k][1];
        if (!follows[k] || !on_grid(l, r, c)) continue;
        uint8_t g = computed_graphic(l, r, c);
        uint8_t &now = l.graphic[tile_index(l, r, c)];
        changed = changed || now != g;
        now = g;
    }
    // Painting ice on ice whose graphics are already right changes nothing and returns false.
    return changed || before != l.graphic[i];
}

int place_actor(edit_level &l, const palette_item &item, int row, int col, int8_t dx, int8_t dy) {
    if (item.tool != TOOL_ACTOR || !on_grid(l, row, col)) return -1;
    if (l.actors.size() >= LEVEL_MAX_ACTORS) return -1;   // the game would refuse the level
    edit_actor a;
    a.cls = item.cls;
    a.kind = item.kind;
    a.row = row;
    a.col = col;
    a.dx = dx;
    a.dy = dy;
    a.status = item.status;
    // After the last actor of its class, so every list keeps its order.
    size_t at = 0;
    while (at < l.actors.size() && l.actors[at].cls <= item.cls) at++;
    // This relies on the actors being sorted by class already (player 0, feature 1, baddie 2,
    // goodie 3). With classes [0,1,1,2,3], a new baddie goes in at 4, and every later index shifts
    // up by one.
    l.actors.insert(l.actors.begin() + static_cast<long>(at), a);
    return static_cast<int>(at);
}

// Classes are searched hero, baddies, goodies, features, each from its last actor back, so the
// first match is the one drawn on top: a baddie wins over the hive beneath it.
int actor_at(const edit_level &l, int row, int col) {
    for (uint8_t cls : {ACTOR_PLAYER, ACTOR_BADDIE, ACTOR_GOODIE, ACTOR_FEATURE})
        for (int i = static_cast<int>(l.actors.size()) - 1; i >= 0; i--) {
            const edit_actor &a = l.actors[i];
            if (a.cls == cls && a.row == row && a.col == col) return i;
        }
    return -1;
}

// Later indexes shift down by one; baddies linked to an erased hive keep their link.
bool erase_actor(edit_level &l, int index) {
    if (index < 0 || index >= static_cast<int>(l.actors.size())) return false;
    l.actors.erase(l.actors.begin() + index);
    return true;
}

bool move_actor(edit_level &l, int index, int row, int col) {
    if (index < 0 || index >= static_cast<int>(l.actors.size()) || !on_grid(l, row, col)) return false;
    edit_actor &a = l.actors[index];
    if (a.row == row && a.col == col) return false;
    // A moved hive takes along every baddie linked to its old tile. This reads the old position,
    // so it must run before a.row and a.col change.
    if (a.cls == ACTOR_FEATURE && a.kind == FEATURE_HIVE)
        for (edit_actor &b : l.actors)
            if (b.cls == ACTOR_BADDIE && b.hive_row == a.row && b.hive_col == a.col) {
                b.hive_row = row;
                b.hive_col = col;
            }
    a.row = row;
    a.col = col;
    return true;
}

bool set_heading(edit_level &l, int index, int8_t dx, int8_t dy) {
    if (index < 0 || index >= static_cast<int>(l.actors.size())) return false;
    edit_actor &a = l.actors[index];
    if (a.dx == dx && a.dy == dy) return false;
    a.dx = dx;
    a.dy = dy;
    return true;
}

bool link_hive(edit_level &l, int index, int row, int col) {
    if (index < 0 || index >= static_cast<int>(l.actors.size())) return false;
    edit_actor &a = l.actors[index];
    // Fails unless the actor is a baddie and a hive stands on the tile; relinking to the same hive
    // counts as no change.
    if (a.cls != ACTOR_BADDIE || !hive_at(l, row, col)) return false;
    if (a.hive_row == row && a.hive_col == col) return false;
    a.hive_row = row;
    a.hive_col = col;
    return true;
}

bool unlink_hive(edit_level &l, int index) {
    if (index < 0 || index >= static_cast<int>(l.actors.size())) return false;
    edit_actor &a = l.actors[index];
    if (a.hive_row < 0 && a.hive_col < 0) return false;
    a.hive_row = a.hive_col = -1;
    return true;
}

bool set_time(edit_level &l, long ticks) {
    // The range matches the uint16_t field, and setting the current value counts as no change.
    if (ticks < 0 || ticks > 65535 || ticks == l.time) return false;
    l.time = static_cast<uint16_t>(ticks);
    return true;
}

bool set_text(edit_level &l, bool note, const std::string &text) {
    if (text.size() > 255) return false;
    bool &has = note ? l.has_note : l.has_name;
    std::string &value = note ? l.note : l.name;
    // An absent text set to "" is still a change, because it becomes present and empty.
    if (has && value == text) return false;
    has = true;
    value = text;
    return true;
}

bool resize_level(edit_level &l, int cols, int rows) {
    if (cols < 1 || rows < 1 || cols > MAX_SIDE || rows > MAX_SIDE) return false;
    if (cols == l.cols && rows == l.rows) return false;
    edit_level old = l;
    l.cols = cols;
    l.rows = rows;
    l.type.assign(static_cast<size_t>(cols * rows), TILE_WATER);
    l.graphic.assign(l.type.size(), OPEN_WATER_GRAPHIC);
    for (int r = 0; r < rows; r++)
        for (int c = 0; c < cols; c++)
            if (on_grid(old, r, c)) {
                l.type[tile_index(l, r, c)] = old.type[tile_index(old, r, c)];
                l.graphic[tile_index(l, r, c)] = old.graphic[tile_index(old, r, c)];
            }
    // New water takes its look from the ice beside it.
    for (int r = 0; r < rows; r++)
        for (int c = 0; c < cols; c++)
            if (!on_grid(old, r, c))
                l.graphic[tile_index(l, r, c)] = computed_graphic(l, r, c);
    return true;
}

void remember(edit_history &h, const edit_level &before) {
    // A new step drops the redo steps, which no longer follow from the level.
    h.undo.push_back(before);
    h.redo.clear();
}

void forget_last(edit_history &h) {
    if (!h.undo.empty()) h.undo.pop_back();
}

bool undo(edit_history &h, edit_level &l) {
    if (h.undo.empty()) return false;
    // The current level goes onto the other stack before it is replaced, so undo and redo mirror
    // each other; each step is a whole copy of the level.
    h.redo.push_back(l);
    l = h.undo.back();
    h.undo.pop_back();
    return true;
}

bool redo(edit_history &h, edit_level &l) {
    if (h.redo.empty()) return false;
    h.undo.push_back(l);
    l = h.redo.back();
    h.redo.pop_back();
    return true;
}

std::vector<level_warning> check_level(const edit_level &l) {
    std::vector<level_warning> out;
    int heroes = 0, bags = 0, cubes = 0;
    bool hive = false;
    const edit_actor *hero = nullptr;
    for (const edit_actor &a : l.actors) {
        // An actor off the grid is reported at the nearest tile on it and counted for nothing
        // else: row 30 in a 20-row level is highlighted at row 19.
        if (!on_grid(l, a.row, a.col)) {
            out.push_back({std::string(class_name(a.cls)) + " at " + at(a.row, a.col) + " lies outside the grid",
                           std::clamp(a.row, 0, l.rows - 1), std::clamp(a.col, 0, l.cols - 1)});
            continue;
        }
        // The first hero on the grid is the route's start. The second hero raises the warning
        // once, and a third raises nothing more.
        if (a.cls == ACTOR_PLAYER && ++heroes == 1) hero = &a;
        if (a.cls == ACTOR_PLAYER && heroes == 2)
            out.push_back({"more than one hero (only the first plays)", a.row, a.col});
        if (a.cls == ACTOR_GOODIE && a.kind == GOODIE_BAG) bags++;
        if (a.cls == ACTOR_BADDIE) cubes++;
        if (a.cls == ACTOR_FEATURE && a.kind == FEATURE_HIVE) hive = true;
        // A link is checked when either of its coordinates is set, so half-set links are reported
        // too.
        if (a.cls == ACTOR_BADDIE && (a.hive_row >= 0 || a.hive_col >= 0) && !hive_at(l, a.hive_row, a.hive_col))
            out.push_back({"baddie at " + at(a.row, a.col) + " is linked to no hive at " +
                               at(a.hive_row, a.hive_col),
                           a.row, a.col});
    }
    if (heroes == 0) out.push_back({"no hero", -1, -1});
    if (bags == 0) out.push_back({"no bags: the level cannot be cleared", -1, -1});
    if (hero == nullptr || bags == 0) return out;

    // Fewest water tiles to fill on the way from the hero to each tile: the
    // hero walks over ice that no feature blocks, and every cube (each
    // baddie may be frozen into one) that sinks in water makes one tile of
    // new ice. A hive gives cubes without end.
    std::vector<uint8_t> blocked(l.type.size(), 0);
    // Features that stop a walking hero, as player_feature_coll judges them, block their tile.
    for (const edit_actor &a : l.actors)
        if (a.cls == ACTOR_FEATURE && on_grid(l, a.row, a.col) &&
            player_feature_coll(PLAYER_WALKING, a.kind, a.status))
            blocked[tile_index(l, a.row, a.col)] = 1;
    // This is a 0-1 breadth-first search. Ice costs 0 and goes to the front of the deque, water
    // costs 1 and goes to the back, so each tile ends with the fewest water tiles on any path. The
    // hero's own tile costs 0 whatever it is.
    const int unreached = 1 << 30;
    std::vector<int> cost(l.type.size(), unreached);
    std::deque<int> queue;
    cost[tile_index(l, hero->row, hero->col)] = 0;
    queue.push_back(tile_index(l, hero->row, hero->col));
    while (!queue.empty()) {
        int i = queue.front();
        queue.pop_front();
        int r = i / l.cols, c = i % l.cols;
        const int steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        for (const auto &s : steps) {
            int j = tile_index(l, r + s[0], c + s[1]);
            if (j < 0 || blocked[j]) continue;
            int step;
            if (l.type[j] == TILE_ICE) step = 0;
            else if (l.type[j] == TILE_WATER) step = 1;
            else continue;
            // Only a strictly lower cost is taken, so the search ends once no tile improves; a
            // tile may be queued more than once.
            if (cost[i] + step >= cost[j]) continue;
            cost[j] = cost[i] + step;
            if (step == 0) queue.push_front(j);
            else queue.push_back(j);
        }
    }
    // For example, with the hero on ice, two water tiles, then a bag on ice, the bag costs 2. That
    // gives a warning when there is no hive and fewer than 2 baddies.
    for (const edit_actor &a : l.actors) {
        if (a.cls != ACTOR_GOODIE || a.kind != GOODIE_BAG || !on_grid(l, a.row, a.col)) continue;
        int need = cost[tile_index(l, a.row, a.col)];
        // A bag the search never reached has no route at all. Otherwise, unless a hive gives cubes
        // without end, it may need no more new ice than there are baddies.
        if (need == unreached)
            out.push_back({"bag at " + at(a.row, a.col) + ": no route reaches it", a.row, a.col});
        else if (!hive && need > cubes)
            out.push_back({"bag at " + at(a.row, a.col) + ": needs " + std::to_string(need) +
                               " new ice, the level has " + std::to_string(cubes) + " cubes",
                           a.row, a.col});
    }
    return out;
}
