// contact_sheet: draws every animation of a sprite datafile into one BMP,
// frame by frame at twice the size, each labelled with its path in the
// datafile (kind/status/heading) and its timing.
//
//   contact_sheet <sprites7.dat> <sheet.bmp>

#include <allegro.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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

struct entry {
    std::string label, timing;
    DATAFILE *frames;   // nested datafile of bitmaps, or null for a lone bitmap
    BITMAP *single;
    bool opaque;        // tiles and the life icon are drawn without see-through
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

void collect(DATAFILE *obj, const std::string &label, bool opaque) {
    if (obj->type == DAT_BITMAP) {
        entries.push_back({label, "", nullptr, static_cast<BITMAP *>(obj->dat), opaque});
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
        entries.push_back({label, timing, inner, nullptr, opaque});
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
    for (DATAFILE *d : children) collect(d, label + "/" + prop(d, "NAME"), opaque);
}

int entry_height(const entry &e) {
    int h = e.single ? e.single->h : 0;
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
    for (int i = 0; i < count && i < 9; i++) {
        if (i == 2 || i == 6) continue;
        collect(&dat[i], top_labels[i], i == 4 || i == 5);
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
        if (e.frames)
            for (DATAFILE *f = e.frames; f->type != DAT_END; f++) {
                BITMAP *b = static_cast<BITMAP *>(f->dat);
                draw_frame(sheet, b, fx, ey + LABEL_H, e.opaque);
                fx += b->w * SCALE + 2;
            }
    }
    int failed = save_bitmap(argv[2], sheet, static_cast<RGB *>(dat[6].dat));
    destroy_bitmap(sheet);
    unload_datafile(dat);
    if (failed) {
        std::fprintf(stderr, "contact_sheet: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("contact_sheet: wrote %s (%zu animations)\n", argv[2], entries.size());
    return 0;
}
