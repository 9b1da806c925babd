// contact_sheet: draws every animation of a sprite datafile into one BMP,
// frame by frame at twice the size, each labelled with its path in the
// datafile in words (baddie/wanderer/frozen/left) and its timing. The first
// row puts the frozen baddies side by side, to check that each can be told
// from the others.
//
//   contact_sheet <sprites7.dat> <sheet.bmp>

#include <allegro.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "sim/baddie_kinds.h"

namespace {

// Colours of the sheet itself, as palette indices of the game palette.
constexpr int SHEET_BG = 254;      // dark navy
constexpr int SHEET_TEXT = 255;    // white
constexpr int SHEET_TIMING = 32;   // pale yellow
constexpr int FRAME_BG = 45;       // ice, behind actor frames
constexpr int SCALE = 2;
constexpr int COLUMN_W = 540;
constexpr int LABEL_H = 11;
constexpr int GAP = 6;

const char *const top_labels[] = {"baddie", "feature", "unused", "goodie", "tile",
                                  "life", "palette", "player", "projectile"};

// Names for the numbers of the datafile's paths, by top object: kinds, then
// statuses. A number with no name here is shown as it is.
const std::vector<const char *> baddie_kinds = [] {   // the game's table of kinds
    std::vector<const char *> v;
    for (uint32_t k = 0; k < baddie_kind_count(); k++) v.push_back(baddie_kind_of(k).label);
    return v;
}();
const char *const baddie_statuses[] = {"standing", "frozen",   "thawing",  "sliding", "sliding thawing",
                                       "walking",  "drowning", "shattering", "knocked", "sinking",
                                       "emerging", "kicking",  "gone"};
const char *const feature_kinds[] = {"pillar", "block", "hive", "pow", "bouncer", "low wall", "fence"};
const char *const feature_statuses[] = {"idle", "releasing", "bouncing", "removed"};
const char *const goodie_kinds[] = {"bag", "bonus", "extra life"};
const char *const goodie_statuses[] = {"resting", "moving", "collected"};
const char *const player_statuses[] = {"standing", "walking", "breathing", "kicking", "raising",
                                       "dying",    "cleared", "still",     "finished"};
const char *const projectile_kinds[] = {"breath"};
const char *const projectile_statuses[] = {"new", "flying", "spent"};
const char *const tile_graphics[] = {"ice",     "water 1", "water 2", "water 3", "water 4",
                                     "water 5", "water 6", "new ice", "water"};

struct name_table {
    const char *const *names;
    int count;
};
template <size_t N>
constexpr name_table table(const char *const (&names)[N]) {
    return {names, static_cast<int>(N)};
}

// The tables for each level below a top object (the player has no kinds).
struct top_names {
    name_table levels[2];
};
const top_names top_tables[] = {
    {{{baddie_kinds.data(), static_cast<int>(baddie_kinds.size())}, table(baddie_statuses)}},
    {{table(feature_kinds), table(feature_statuses)}},
    {{{nullptr, 0}, {nullptr, 0}}},
    {{table(goodie_kinds), table(goodie_statuses)}},
    {{table(tile_graphics), {nullptr, 0}}},
    {{{nullptr, 0}, {nullptr, 0}}},
    {{{nullptr, 0}, {nullptr, 0}}},
    {{table(player_statuses), {nullptr, 0}}},
    {{table(projectile_kinds), table(projectile_statuses)}},
};

// The heading objects' names in words: "=" or "==" up or down, "!" or "!="
// sideways at the first level; "+" down or right, "-" up or left at the
// second; a name beginning with d stands for any heading.
std::string heading_word(const std::string &first, const std::string &second) {
    if (!first.empty() && first[0] == 'd') return "any";
    bool sideways = first[0] == '!';
    bool plus = !second.empty() && second[0] == '+';
    if (!second.empty() && second[0] == 'd') return sideways ? "sideways" : "up/down";
    if (sideways) return plus ? "right" : "left";
    return plus ? "down" : "up";
}

// "baddie/2/1/!/-" becomes "baddie/wanderer/frozen/left".
std::string label_in_words(int top, const std::vector<std::string> &path) {
    std::string out = top_labels[top];
    size_t i = 0;
    for (const name_table &t : top_tables[top].levels) {
        if (!t.names || i >= path.size()) break;
        const std::string &n = path[i++];
        bool digits = !n.empty() && std::isdigit(static_cast<unsigned char>(n[0]));
        int number = std::atoi(n.c_str());
        out += "/" + (digits && number < t.count ? std::string(t.names[number]) : n);
    }
    if (path.size() == i + 2) return out + "/" + heading_word(path[i], path[i + 1]);
    for (; i < path.size(); i++) out += "/" + path[i];
    return out;
}

struct entry {
    std::string label, timing;
    DATAFILE *frames;   // nested datafile of bitmaps, or null for a lone bitmap
    BITMAP *single;
    bool opaque;        // tiles and the life icon are drawn without see-through
    std::vector<BITMAP *> row;   // pictures of several animations side by side
};

std::vector<entry> entries;

std::string prop(DATAFILE *d, const char *id) {
    const char *v = get_datafile_property(d, DAT_ID(id[0], id[1], id[2], id[3]));
    return v ? v : "";
}

bool all_bitmaps(DATAFILE *dat) {
    if (dat[0].type == DAT_END) return false;
    for (DATAFILE *d = dat; d->type != DAT_END; d++)
        if (d->type != DAT_BITMAP) return false;
    return true;
}

void collect(DATAFILE *obj, int top, const std::vector<std::string> &path, bool opaque) {
    std::string label = label_in_words(top, path);
    if (obj->type == DAT_BITMAP) {
        entries.push_back({label, "", nullptr, static_cast<BITMAP *>(obj->dat), opaque, {}});
        return;
    }
    if (obj->type != DAT_FILE) return;
    DATAFILE *inner = static_cast<DATAFILE *>(obj->dat);
    if (all_bitmaps(inner)) {
        std::string timing = "ntic " + prop(obj, "NTIC") + "  nfra " + prop(obj, "NFRA");
        std::string npla = prop(obj, "NPLA");
        if (!npla.empty()) timing += "  npla " + npla;
        for (DATAFILE *f = inner; f->type != DAT_END; f++) {
            std::string held = prop(f, "NTIC");
            if (!held.empty()) timing += "  f" + std::to_string(f - inner) + ":" + held;
        }
        entries.push_back({label, timing, inner, nullptr, opaque, {}});
        return;
    }
    // Numbered objects (kinds, statuses, graphics) in numeric order.
    std::vector<DATAFILE *> children;
    for (DATAFILE *d = inner; d->type != DAT_END; d++) children.push_back(d);
    auto key = [](DATAFILE *d) {
        std::string n = prop(d, "NAME");
        bool numeric = !n.empty() && std::isdigit(static_cast<unsigned char>(n[0]));
        return std::make_pair(numeric ? std::atoi(n.c_str()) : INT_MAX, n);
    };
    std::stable_sort(children.begin(), children.end(),
                     [&](DATAFILE *a, DATAFILE *b) { return key(a) < key(b); });
    for (DATAFILE *d : children) {
        std::vector<std::string> below = path;
        below.push_back(prop(d, "NAME"));
        collect(d, top, below, opaque);
    }
}

// Finds a nested object by its names, one level at a time; a level whose
// objects are all headings takes the first.
DATAFILE *find_path(DATAFILE *obj, const std::vector<std::string> &names) {
    for (const std::string &n : names) {
        if (!obj || obj->type != DAT_FILE) return nullptr;
        DATAFILE *found = nullptr;
        for (DATAFILE *d = static_cast<DATAFILE *>(obj->dat); d->type != DAT_END && !found; d++)
            if (n.empty() || prop(d, "NAME") == n) found = d;
        obj = found;
    }
    return obj;
}

// The first row: every baddie kind frozen, first frame, side by side.
void add_frozen_row(DATAFILE *baddies) {
    entry e = {"frozen:", "", nullptr, nullptr, false, {}};
    for (int kind = 0; kind < static_cast<int>(baddie_kinds.size()); kind++) {
        DATAFILE *anim = find_path(baddies, {std::to_string(kind), "1", "", ""});
        if (!anim || anim->type != DAT_FILE) continue;
        DATAFILE *first = static_cast<DATAFILE *>(anim->dat);
        if (first->type != DAT_BITMAP) continue;
        e.row.push_back(static_cast<BITMAP *>(first->dat));
        e.label += std::string(e.row.size() > 1 ? ", " : " ") + baddie_kinds[kind];
    }
    if (!e.row.empty()) entries.push_back(e);
}

int entry_height(const entry &e) {
    int h = e.single ? e.single->h : 0;
    for (BITMAP *b : e.row) h = std::max(h, b->h);
    if (e.frames)
        for (DATAFILE *f = e.frames; f->type != DAT_END; f++)
            h = std::max(h, static_cast<BITMAP *>(f->dat)->h);
    return LABEL_H + h * SCALE + GAP;
}

void draw_frame(BITMAP *sheet, BITMAP *frame, int x, int y, bool opaque) {
    BITMAP *big = create_bitmap_ex(8, frame->w * SCALE, frame->h * SCALE);
    stretch_blit(frame, big, 0, 0, frame->w, frame->h, 0, 0, big->w, big->h);
    if (opaque) {
        blit(big, sheet, 0, 0, x, y, big->w, big->h);
    } else {
        rectfill(sheet, x, y, x + big->w - 1, y + big->h - 1, FRAME_BG);
        draw_sprite(sheet, big, x, y);
    }
    destroy_bitmap(big);
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: contact_sheet <sprites7.dat> <sheet.bmp>\n");
        return 2;
    }
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 1;
    set_color_depth(8);
    DATAFILE *dat = load_datafile(argv[1]);
    if (!dat) {
        std::fprintf(stderr, "contact_sheet: cannot load %s\n", argv[1]);
        return 1;
    }
    int count = 0;
    while (dat[count].type != DAT_END) count++;
    if (count < 9 || dat[6].type != DAT_PALETTE) {
        std::fprintf(stderr, "contact_sheet: %s is not laid out like sprites7.dat\n", argv[1]);
        return 1;
    }
    add_frozen_row(&dat[0]);
    for (int i = 0; i < count && i < 9; i++) {
        if (i == 2 || i == 6) continue;
        collect(&dat[i], i, {}, i == 4 || i == 5);
    }

    // Fill columns of equal height, one after the other.
    int total = 0;
    for (const auto &e : entries) total += entry_height(e);
    int columns = 4;
    int column_h = total / columns + 64;
    std::vector<std::pair<int, int>> place;
    int col = 0, y = 4, height = 0;
    for (const auto &e : entries) {
        int h = entry_height(e);
        if (y + h > column_h && y > 4) {
            col++;
            y = 4;
        }
        place.push_back({4 + col * COLUMN_W, y});
        y += h;
        height = std::max(height, y);
    }
    BITMAP *sheet = create_bitmap_ex(8, (col + 1) * COLUMN_W, height + 4);
    clear_to_color(sheet, SHEET_BG);
    for (size_t i = 0; i < entries.size(); i++) {
        const entry &e = entries[i];
        int x = place[i].first, ey = place[i].second;
        textout_ex(sheet, font, e.label.c_str(), x, ey, SHEET_TEXT, -1);
        textout_ex(sheet, font, e.timing.c_str(), x + text_length(font, e.label.c_str()) + 12, ey,
                   SHEET_TIMING, -1);
        int fx = x;
        if (e.single) draw_frame(sheet, e.single, fx, ey + LABEL_H, e.opaque);
        for (BITMAP *b : e.row) {   // spaced well apart, each on its own ice
            draw_frame(sheet, b, fx, ey + LABEL_H, e.opaque);
            fx += b->w * SCALE + 8;
        }
        if (e.frames)
            for (DATAFILE *f = e.frames; f->type != DAT_END; f++) {
                BITMAP *b = static_cast<BITMAP *>(f->dat);
                draw_frame(sheet, b, fx, ey + LABEL_H, e.opaque);
                fx += b->w * SCALE + 2;
            }
    }
    // Written beside the sheet first, so a failed run leaves the old one.
    std::string temporary = std::string(argv[2]) + ".tmp";
    bool failed = save_bmp(temporary.c_str(), sheet, static_cast<RGB *>(dat[6].dat)) != 0;
    if (!failed) {
        int fd = open(temporary.c_str(), O_RDONLY);
        failed = fd < 0 || fsync(fd) != 0;
        if (fd >= 0 && close(fd) != 0) failed = true;
        if (!failed && std::rename(temporary.c_str(), argv[2]) != 0) failed = true;
    }
    if (failed) std::remove(temporary.c_str());
    destroy_bitmap(sheet);
    unload_datafile(dat);
    if (failed) {
        std::fprintf(stderr, "contact_sheet: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("contact_sheet: wrote %s (%zu animations)\n", argv[2], entries.size());
    return 0;
}
