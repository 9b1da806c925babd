// spritec: builds the sprite datafile sprites7.dat from the text sources in
// data/sprites.
//
//   spritec <source dir> <output .dat> <work dir> <path of Allegro's dat tool>
//
// Sources:
//   palette.txt  one line per colour: "<index> <r> <g> <b> [<char>]" with
//                components 0-255; the optional character names the colour in
//                pixel grids. "ramp <name> <chars>" lists colours dark to light
//                for the tint operation. Unlisted indices get a colour cube.
//   *.anim       one animation each (named after the file, without folder or
//                extension). Lines:
//                  ntic <value>          ticks per frame ("d" = first frame only)
//                  npla <value>          plays before done ("i" = loop for ever)
//                  heading any|down|up|right
//                                        starts the frames of one heading
//                  frame [hold|ntic=<n>] starts a frame; "hold" keeps it for ever,
//                                        ntic=<n> shows it n ticks
//                  layer <anim> <heading> <frame> [ops]
//                                        draws a frame of another animation
//                  at <x> <y>            places the pixel rows that follow
//                  <pixel row>           rows of characters from the palette
//                Layers and pixel rows are drawn in order; '.' (index 0) is
//                see-through. The canvas is the size of the first layer.
//                Layer ops: tint=<ramp> dx=<n> dy=<n> flip flipv
//                rot=90|180|270 clip=<rows> keep=<x0>,<y0>,<x1>,<y1>
//                swap=<ab>[,<cd>...]
//                "$name" anywhere is replaced by the value given in layout.txt.
//   layout.txt   which animation goes where in the datafile:
//                  baddie|feature|goodie|projectile <kinds> <statuses> <anim> [k=v...]
//                  player <statuses> <anim> [k=v...]
//                  tile <graphics> <anim> [k=v...]
//                  life <anim>
//                  picture <name> <anim>
//                Numbers are lists like "0,2,5-8". "ntic=" and "npla=" override
//                the animation's own values; other k=v pairs fill in "$k",
//                with "*" in the value standing for the kind. Baddie kinds
//                "*" stand for every kind file; on such a line an animation
//                or a value "$k" is that kind's value of k. A picture (the
//                title's logo, the ice floe) goes by its name into the object
//                after the projectiles, looked up and cycled like a tile.
//
//   kinds/*.txt  one baddie kind each, named as the game names the kind:
//                  kind <number>
//                  <k>=<v> ...           its values for the "baddie *" lines
//                  ramp <name> <chars>   a tint ramp, as in palette.txt
//
// The tool writes every frame as an 8-bit BMP into a folder tree that mirrors
// the datafile, lets `dat` pack the tree, sets the timing properties and
// finally gives the heading objects their names ("=", "==", "!=" cannot be
// used while the tree is being addressed, since dat reads "a=b" as a property).

#include <allegro.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dat_tool.h"

namespace {

[[noreturn]] void fail(const char *fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::fprintf(stderr, "spritec: ");
    std::vfprintf(stderr, fmt, ap);
    std::fprintf(stderr, "\n");
    va_end(ap);
    std::exit(1);
}

std::vector<std::string> split(const std::string &s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

bool starts_with(const std::string &s, const char *p) { return s.rfind(p, 0) == 0; }

// ---------------------------------------------------------------- palette

PALETTE game_pal;
std::map<char, int> legend;                       // grid character -> index
std::map<std::string, std::vector<int>> ramps;    // tint ramps, dark to light

int luminance(int idx) {
    const RGB &c = game_pal[idx];
    return c.r * 30 + c.g * 59 + c.b * 11;
}

// A "ramp <name> <chars>" line, of the palette or of a baddie kind's file.
void add_ramp(const std::vector<std::string> &w, const std::string &where) {
    if (w.size() != 3) fail("%s: ramp needs a name and its characters", where.c_str());
    if (ramps.count(w[1])) fail("%s: ramp %s is given twice", where.c_str(), w[1].c_str());
    std::vector<int> r;
    for (char c : w[2]) {
        if (!legend.count(c)) fail("%s: ramp uses unknown colour '%c'", where.c_str(), c);
        r.push_back(legend[c]);
    }
    ramps[w[1]] = r;
}

void load_palette(const std::string &path) {
    std::ifstream in(path);
    if (!in) fail("cannot read %s", path.c_str());
    bool set[PAL_SIZE] = {};
    std::string line;
    int lineno = 0;
    while (std::getline(in, line)) {
        lineno++;
        if (line.empty() || line[0] == '#') continue;
        auto w = split(line);
        if (w.empty()) continue;
        if (w[0] == "ramp") {
            add_ramp(w, path + ":" + std::to_string(lineno));
            continue;
        }
        if (w.size() < 4) fail("%s:%d: expected <index> <r> <g> <b> [<char>]", path.c_str(), lineno);
        int idx = std::atoi(w[0].c_str());
        if (idx < 0 || idx >= PAL_SIZE) fail("%s:%d: index out of range", path.c_str(), lineno);
        if (set[idx]) fail("%s:%d: index %d given twice", path.c_str(), lineno, idx);
        set[idx] = true;
        game_pal[idx].r = static_cast<unsigned char>(std::atoi(w[1].c_str()) >> 2);
        game_pal[idx].g = static_cast<unsigned char>(std::atoi(w[2].c_str()) >> 2);
        game_pal[idx].b = static_cast<unsigned char>(std::atoi(w[3].c_str()) >> 2);
        // A fifth word of one character names the colour; longer words are
        // a description.
        if (w.size() >= 5 && w[4].size() == 1) {
            char c = w[4][0];
            if (c == '#' || legend.count(c)) fail("%s:%d: character '%c' unusable or taken", path.c_str(), lineno, c);
            legend[c] = idx;
        }
    }
    // Fill the unused entries with an even spread of colours, so that colour
    // matching (e.g. the frame-rate lines' white) finds something close.
    int n = 0;
    for (int i = 0; i < PAL_SIZE; i++) {
        if (set[i]) continue;
        int r = n % 6, g = (n / 6) % 6, b = (n / 36) % 6;
        game_pal[i].r = static_cast<unsigned char>(r * 63 / 5);
        game_pal[i].g = static_cast<unsigned char>(g * 63 / 5);
        game_pal[i].b = static_cast<unsigned char>(b * 63 / 5);
        n++;
    }
    if (!legend.count('.') || legend['.'] != 0) fail("%s: '.' must name index 0", path.c_str());
}

// --------------------------------------------------------------- pictures

struct picture {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    unsigned char at(int x, int y) const { return px[y * w + x]; }
};

struct frame_pic {
    picture pic;
    std::string ntic;   // this frame's own time: "" (the animation's), a number, or "i"
};

struct anim {
    std::string ntic, npla;
    std::map<std::string, std::vector<frame_pic>> headings;
};

std::map<std::string, std::string> anim_paths;    // name -> file
std::map<std::string, anim> built;                 // name + params -> animation
std::set<std::string> building;

const anim &get_anim(const std::string &name, const std::map<std::string, std::string> &params);

const std::vector<frame_pic> &heading_frames(const anim &a, const std::string &heading,
                                             const std::string &who) {
    auto it = a.headings.find(heading);
    if (it == a.headings.end()) it = a.headings.find("any");
    if (it == a.headings.end()) fail("%s has no frames for heading %s", who.c_str(), heading.c_str());
    return it->second;
}

picture transform(picture p, const std::vector<std::string> &ops, const std::string &where) {
    for (const auto &op : ops) {
        if (op == "flip" || op == "flipv") {
            picture q = p;
            for (int y = 0; y < p.h; y++)
                for (int x = 0; x < p.w; x++)
                    q.px[y * p.w + x] = op == "flip" ? p.at(p.w - 1 - x, y) : p.at(x, p.h - 1 - y);
            p = q;
        } else if (starts_with(op, "rot=")) {
            int turns = std::atoi(op.c_str() + 4) / 90;
            for (int t = 0; t < turns % 4; t++) {   // a quarter turn clockwise
                picture q;
                q.w = p.h;
                q.h = p.w;
                q.px.resize(p.px.size());
                for (int y = 0; y < q.h; y++)
                    for (int x = 0; x < q.w; x++) q.px[y * q.w + x] = p.at(y, p.h - 1 - x);
                p = q;
            }
        } else if (starts_with(op, "dx=") || starts_with(op, "dy=")) {
            int d = std::atoi(op.c_str() + 3);
            bool horiz = op[1] == 'x';
            picture q = p;
            std::fill(q.px.begin(), q.px.end(), 0);
            for (int y = 0; y < p.h; y++)
                for (int x = 0; x < p.w; x++) {
                    int nx = horiz ? x + d : x, ny = horiz ? y : y + d;
                    if (nx >= 0 && ny >= 0 && nx < p.w && ny < p.h) q.px[ny * p.w + nx] = p.at(x, y);
                }
            p = q;
        } else if (starts_with(op, "clip=")) {
            int rows = std::atoi(op.c_str() + 5);
            for (int y = std::max(rows, 0); y < p.h; y++)
                for (int x = 0; x < p.w; x++) p.px[y * p.w + x] = 0;
        } else if (starts_with(op, "keep=")) {
            int x0, y0, x1, y1;
            if (std::sscanf(op.c_str() + 5, "%d,%d,%d,%d", &x0, &y0, &x1, &y1) != 4)
                fail("%s: keep=<x0>,<y0>,<x1>,<y1>", where.c_str());
            for (int y = 0; y < p.h; y++)
                for (int x = 0; x < p.w; x++)
                    if (x < x0 || x > x1 || y < y0 || y > y1) p.px[y * p.w + x] = 0;
        } else if (starts_with(op, "tint=")) {
            auto it = ramps.find(op.substr(5));
            if (it == ramps.end()) fail("%s: unknown ramp in %s", where.c_str(), op.c_str());
            const auto &r = it->second;
            int lo = luminance(r.front()), hi = luminance(r.back());
            for (auto &c : p.px) {
                if (!c) continue;
                // Spread the picture's own lightness over the whole ramp.
                int l = luminance(c) * 12 / 10;
                int i = hi > lo ? (l - lo) * static_cast<int>(r.size()) / (hi - lo + 1) : 0;
                c = static_cast<unsigned char>(r[std::clamp(i, 0, static_cast<int>(r.size()) - 1)]);
            }
        } else if (starts_with(op, "swap=")) {
            std::map<int, int> sw;
            std::string pairs = op.substr(5);
            std::replace(pairs.begin(), pairs.end(), ',', ' ');
            for (const auto &pr : split(pairs)) {
                if (pr.size() != 2 || !legend.count(pr[0]) || !legend.count(pr[1]))
                    fail("%s: bad colour pair '%s'", where.c_str(), pr.c_str());
                sw[legend[pr[0]]] = legend[pr[1]];
            }
            for (auto &c : p.px)
                if (sw.count(c)) c = static_cast<unsigned char>(sw[c]);
        } else {
            fail("%s: unknown layer operation '%s'", where.c_str(), op.c_str());
        }
    }
    return p;
}

// Draws a layer over the frame with its top-left corner at (x, y). The first
// layer of a frame sets the frame's size; a smaller layer needs a place.
void draw_over(picture &canvas, const picture &layer, int x, int y, const std::string &where) {
    if (canvas.w == 0) {
        if (x || y) fail("%s: the first layer of a frame sets its size and cannot be placed", where.c_str());
        canvas = layer;
        return;
    }
    if (x < 0 || y < 0 || x + layer.w > canvas.w || y + layer.h > canvas.h)
        fail("%s: layer of %dx%d at %d,%d leaves the %dx%d frame", where.c_str(), layer.w, layer.h, x, y,
             canvas.w, canvas.h);
    for (int ly = 0; ly < layer.h; ly++)
        for (int lx = 0; lx < layer.w; lx++)
            if (layer.at(lx, ly)) canvas.px[(y + ly) * canvas.w + x + lx] = layer.at(lx, ly);
}

std::string substitute(const std::string &line, const std::map<std::string, std::string> &params,
                       const std::string &where) {
    std::string out;
    for (size_t i = 0; i < line.size(); i++) {
        if (line[i] != '$') {
            out += line[i];
            continue;
        }
        size_t j = i + 1;
        while (j < line.size() && (std::isalnum(static_cast<unsigned char>(line[j])) || line[j] == '_')) j++;
        std::string key = line.substr(i + 1, j - i - 1);
        auto it = params.find(key);
        if (it == params.end()) fail("%s: no value given for $%s", where.c_str(), key.c_str());
        out += it->second;
        i = j - 1;
    }
    return out;
}

anim parse_anim(const std::string &name, const std::map<std::string, std::string> &params) {
    const std::string &path = anim_paths[name];
    std::ifstream in(path);
    if (!in) fail("cannot read %s", path.c_str());
    anim a;
    std::string heading;
    frame_pic *cur = nullptr;
    picture grid;   // pixel rows being collected
    int grid_x = 0, grid_y = 0;   // where they go
    int lineno = 0;
    std::string where;

    auto flush_grid = [&]() {
        if (grid.h == 0) return;
        draw_over(cur->pic, grid, grid_x, grid_y, where);
        grid = picture();
        grid_x = grid_y = 0;
    };

    std::string raw;
    while (std::getline(in, raw)) {
        lineno++;
        where = path + ":" + std::to_string(lineno);
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        if (raw.empty() || raw[0] == '#') continue;
        std::string line = substitute(raw, params, where);
        auto w = split(line);
        if (w.empty()) continue;
        bool directive = line.find(' ') != std::string::npos || w[0] == "frame";
        if (directive && (w[0] == "ntic" || w[0] == "npla")) {
            if (w.size() != 2) fail("%s: %s takes one value", where.c_str(), w[0].c_str());
            (w[0] == "ntic" ? a.ntic : a.npla) = w[1];
        } else if (directive && w[0] == "heading") {
            if (cur) flush_grid();
            if (w.size() != 2 || (w[1] != "any" && w[1] != "down" && w[1] != "up" && w[1] != "right"))
                fail("%s: heading is any, down, up or right", where.c_str());
            heading = w[1];
            if (a.headings.count(heading)) fail("%s: heading %s given twice", where.c_str(), heading.c_str());
            a.headings[heading];
            cur = nullptr;
        } else if (directive && w[0] == "frame") {
            if (heading.empty()) fail("%s: frame before any heading", where.c_str());
            if (cur) flush_grid();
            a.headings[heading].push_back(frame_pic());
            cur = &a.headings[heading].back();
            for (size_t i = 1; i < w.size(); i++) {
                if (w[i] == "hold") cur->ntic = "i";
                else if (starts_with(w[i], "ntic=") && std::atoi(w[i].c_str() + 5) > 0) cur->ntic = w[i].substr(5);
                else fail("%s: unknown frame option '%s'", where.c_str(), w[i].c_str());
            }
        } else if (directive && w[0] == "layer") {
            if (!cur) fail("%s: layer outside a frame", where.c_str());
            flush_grid();
            if (w.size() < 4) fail("%s: layer <anim> <heading> <frame> [ops]", where.c_str());
            if (!anim_paths.count(w[1])) fail("%s: unknown animation '%s'", where.c_str(), w[1].c_str());
            // An animation may reuse its own frames drawn further up.
            const anim &other = w[1] == name ? a : get_anim(w[1], params);
            const auto &frames = heading_frames(other, w[2], where);
            size_t idx = static_cast<size_t>(std::atoi(w[3].c_str()));
            if (idx >= frames.size()) fail("%s: %s has no frame %zu", where.c_str(), w[1].c_str(), idx);
            std::vector<std::string> ops(w.begin() + 4, w.end());
            draw_over(cur->pic, transform(frames[idx].pic, ops, where), 0, 0, where);
        } else if (directive && w[0] == "at") {
            if (!cur) fail("%s: at outside a frame", where.c_str());
            flush_grid();
            if (w.size() != 3) fail("%s: at <x> <y>", where.c_str());
            grid_x = std::atoi(w[1].c_str());
            grid_y = std::atoi(w[2].c_str());
        } else if (!directive) {
            if (!cur) fail("%s: pixel row outside a frame", where.c_str());
            if (grid.h && static_cast<int>(line.size()) != grid.w)
                fail("%s: row is %zu wide, the rows above are %d", where.c_str(), line.size(), grid.w);
            grid.w = static_cast<int>(line.size());
            grid.h++;
            for (char c : line) {
                auto it = legend.find(c);
                if (it == legend.end()) fail("%s: unknown colour '%c'", where.c_str(), c);
                grid.px.push_back(static_cast<unsigned char>(it->second));
            }
        } else {
            fail("%s: cannot read '%s'", where.c_str(), line.c_str());
        }
    }
    if (cur) flush_grid();
    if (a.headings.empty()) fail("%s: no frames", path.c_str());
    for (auto &h : a.headings) {
        if (h.second.empty()) fail("%s: heading %s has no frames", path.c_str(), h.first.c_str());
        for (auto &f : h.second)
            if (f.pic.w != h.second[0].pic.w || f.pic.h != h.second[0].pic.h)
                fail("%s: frames of heading %s differ in size", path.c_str(), h.first.c_str());
    }
    if (a.headings.count("any") && a.headings.size() > 1)
        fail("%s: \"any\" cannot be mixed with other headings", path.c_str());
    if (!a.headings.count("any") && a.headings.size() != 3)
        fail("%s: give either \"any\" or all of down, up and right", path.c_str());
    // Turning round keeps the frame number and the draw position: every
    // heading needs as many frames, of one size.
    for (auto &h : a.headings) {
        const auto &first = a.headings.begin()->second;
        if (h.second.size() != first.size() || h.second[0].pic.w != first[0].pic.w ||
            h.second[0].pic.h != first[0].pic.h)
            fail("%s: every heading needs as many frames, of the same size", path.c_str());
    }
    return a;
}

const anim &get_anim(const std::string &name, const std::map<std::string, std::string> &params) {
    std::string key = name;
    for (const auto &p : params) key += " " + p.first + "=" + p.second;
    auto it = built.find(key);
    if (it != built.end()) return it->second;
    if (building.count(key)) fail("animation %s uses itself", name.c_str());
    building.insert(key);
    anim a = parse_anim(name, params);
    building.erase(key);
    return built[key] = a;
}

void find_anims(const std::string &dir) {
    DIR *d = opendir(dir.c_str());
    if (!d) fail("cannot open %s", dir.c_str());
    while (dirent *e = readdir(d)) {
        std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        std::string p = dir + "/" + n;
        struct stat st;
        if (stat(p.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            find_anims(p);
        } else if (n.size() > 5 && n.compare(n.size() - 5, 5, ".anim") == 0) {
            std::string name = n.substr(0, n.size() - 5);
            if (anim_paths.count(name)) fail("two animations named %s", name.c_str());
            anim_paths[name] = p;
        }
    }
    closedir(d);
}

// The baddie kinds' files: kind number -> its values.
std::map<int, std::map<std::string, std::string>> baddie_kinds;

void read_kinds(const std::string &dir) {
    DIR *d = opendir(dir.c_str());
    if (!d) fail("cannot open %s", dir.c_str());
    std::vector<std::string> files;
    while (dirent *e = readdir(d)) {
        std::string n = e->d_name;
        if (n.size() > 4 && n.compare(n.size() - 4, 4, ".txt") == 0) files.push_back(dir + "/" + n);
    }
    closedir(d);
    for (const std::string &path : files) {
        std::ifstream in(path);
        if (!in) fail("cannot read %s", path.c_str());
        int kind = -1;
        std::map<std::string, std::string> values;
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            auto w = split(line);
            if (!w.empty() && w[0] == "ramp") {
                add_ramp(w, path);
                continue;
            }
            if (w.size() == 2 && w[0] == "kind") {
                kind = std::atoi(w[1].c_str());
                if (!std::isdigit(static_cast<unsigned char>(w[1][0])) || kind > 255)
                    fail("%s: bad kind number '%s'", path.c_str(), w[1].c_str());
                continue;
            }
            for (const auto &word : w) {
                size_t eq = word.find('=');
                if (eq == std::string::npos) fail("%s: expected key=value, got '%s'", path.c_str(), word.c_str());
                values[word.substr(0, eq)] = word.substr(eq + 1);
            }
        }
        if (kind < 0) fail("%s: no \"kind <number>\" line", path.c_str());
        if (baddie_kinds.count(kind)) fail("%s: kind %d has another file too", path.c_str(), kind);
        baddie_kinds[kind] = values;
    }
    if (baddie_kinds.empty()) fail("no baddie kinds in %s", dir.c_str());
}

// ------------------------------------------------------------ output tree

void make_dirs(const std::string &path) {
    for (size_t i = 1; i <= path.size(); i++) {
        if (i == path.size() || path[i] == '/') {
            std::string p = path.substr(0, i);
            if (mkdir(p.c_str(), 0777) != 0 && errno != EEXIST) fail("cannot create %s", p.c_str());
        }
    }
}

void remove_tree(const std::string &path) {
    DIR *d = opendir(path.c_str());
    if (!d) {
        std::remove(path.c_str());
        return;
    }
    while (dirent *e = readdir(d)) {
        std::string n = e->d_name;
        if (n != "." && n != "..") remove_tree(path + "/" + n);
    }
    closedir(d);
    rmdir(path.c_str());
}

void save_picture(const picture &p, const std::string &file) {
    BITMAP *bmp = create_bitmap_ex(8, p.w, p.h);
    if (!bmp) fail("out of memory");
    for (int y = 0; y < p.h; y++)
        for (int x = 0; x < p.w; x++) _putpixel(bmp, x, y, p.at(x, y));
    if (save_bitmap(file.c_str(), bmp, game_pal) != 0) fail("cannot write %s", file.c_str());
    destroy_bitmap(bmp);
}

// Properties to set once the tree is packed: property -> value -> objects.
std::map<std::string, std::map<std::string, std::vector<std::string>>> props;
// Final names of the heading placeholders: name -> objects.
std::map<std::string, std::vector<std::string>> renames;
std::set<std::string> placed;   // datafile paths already given an animation

void add_prop(const std::string &obj, const std::string &id, const std::string &value) {
    if (!value.empty()) props[id][value].push_back(obj);
}

// Writes the frames of one animation object into dir (a datafile path below
// the tree root) and records its timing.
void write_frames(const std::string &root, const std::string &obj, const std::vector<frame_pic> &frames,
                  const std::string &ntic, const std::string &npla, bool cycle) {
    if (ntic.empty()) fail("%s: no ntic", obj.c_str());
    bool first_only = ntic[0] == 'd';
    if (cycle && !first_only && std::atoi(ntic.c_str()) <= 0) fail("%s: needs a positive ntic or d", obj.c_str());
    if (!cycle && frames.size() > 1 && std::atoi(ntic.c_str()) <= 0 && ntic[0] != 'i')
        fail("%s: several frames but ntic %s never advances them", obj.c_str(), ntic.c_str());
    if (frames.size() > 99) fail("%s: too many frames", obj.c_str());
    make_dirs(root + "/" + obj);
    for (size_t i = 0; i < frames.size(); i++) {
        char name[32];
        std::snprintf(name, sizeof name, "f%02u.bmp", static_cast<unsigned>(i));
        save_picture(frames[i].pic, root + "/" + obj + "/" + name);
        if (!frames[i].ntic.empty()) {
            if (cycle) fail("%s: frames of their own time are not possible here", obj.c_str());
            add_prop(obj + "/" + name, "NTIC", frames[i].ntic);
        }
    }
    add_prop(obj, "NTIC", ntic);
    add_prop(obj, "NFRA", std::to_string(frames.size()));
    if (!cycle) add_prop(obj, "NPLA", npla);
}

// Writes a status object (two levels of heading below it).
void write_status(const std::string &root, const std::string &obj, const anim &a, const std::string &ntic,
                  const std::string &npla, bool projectile) {
    if (!placed.insert(obj).second) fail("%s is given twice in the layout", obj.c_str());
    bool cycle = projectile;
    if (a.headings.count("any")) {
        write_frames(root, obj + "/d/d", a.headings.at("any"), ntic, npla, cycle);
        return;
    }
    std::string vert = projectile ? "EQEQ" : "EQ";
    std::string horiz = projectile ? "EXEQ" : "!";
    write_frames(root, obj + "/" + vert + "/+", a.headings.at("down"), ntic, npla, cycle);
    write_frames(root, obj + "/" + vert + "/-", a.headings.at("up"), ntic, npla, cycle);
    write_frames(root, obj + "/" + horiz + "/d", a.headings.at("right"), ntic, npla, cycle);
    renames[projectile ? "==" : "="].push_back(obj + "/" + vert);
    if (projectile) renames["!="].push_back(obj + "/" + horiz);
}

std::vector<int> number_list(const std::string &s, const std::string &where) {
    std::vector<int> out;
    std::string t = s;
    std::replace(t.begin(), t.end(), ',', ' ');
    for (const auto &part : split(t)) {
        size_t dash = part.find('-');
        int a = std::atoi(part.c_str());
        int b = dash == std::string::npos ? a : std::atoi(part.c_str() + dash + 1);
        if (part.empty() || !std::isdigit(static_cast<unsigned char>(part[0])) || b < a || b > 255)
            fail("%s: bad number list '%s'", where.c_str(), s.c_str());
        for (int i = a; i <= b; i++) out.push_back(i);
    }
    return out;
}

// The game addresses the top-level objects by position. Objects added later
// go after the first nine, so the positions the game relies on never move.
const char *const top_names[] = {"0_baddies", "1_features", "2_unused", "3_goodies", "4_tiles",
                                 "5_life", "6_palette", "7_player", "8_projectiles", "9_pictures"};
constexpr int TOP_OBJECTS = sizeof top_names / sizeof top_names[0];

bool life_done = false;

void read_layout(const std::string &path, const std::string &root) {
    std::ifstream in(path);
    if (!in) fail("cannot read %s", path.c_str());
    std::string line;
    int lineno = 0;
    while (std::getline(in, line)) {
        lineno++;
        std::string where = path + ":" + std::to_string(lineno);
        if (line.empty() || line[0] == '#') continue;
        auto w = split(line);
        if (w.empty()) continue;
        const std::string &what = w[0];
        if (what == "picture") {
            if (w.size() != 3) fail("%s: picture <name> <anim>", where.c_str());
            const std::string &pic = w[1];
            for (char c : pic)
                if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
                    fail("%s: a picture name is letters, digits and _", where.c_str());
            if (!anim_paths.count(w[2])) fail("%s: unknown animation '%s'", where.c_str(), w[2].c_str());
            const anim &a = get_anim(w[2], {});
            std::string obj = std::string(top_names[9]) + "/" + pic;
            if (!placed.insert(obj).second) fail("%s: picture %s given twice", where.c_str(), pic.c_str());
            if (!a.headings.count("any")) fail("%s: pictures have no headings", where.c_str());
            write_frames(root, obj, a.headings.at("any"), a.ntic, "", true);
            continue;
        }
        size_t numbers = what == "player" || what == "tile" ? 1 : what == "life" ? 0 : 2;
        if (what != "player" && what != "tile" && what != "life" && what != "baddie" && what != "feature" &&
            what != "goodie" && what != "projectile")
            fail("%s: unknown object '%s'", where.c_str(), what.c_str());
        if (w.size() < numbers + 2) fail("%s: too few words", where.c_str());
        std::vector<int> kinds{-1}, statuses;
        const bool every_kind = what == "baddie" && w[1] == "*";
        if (every_kind) {
            kinds.clear();
            for (const auto &k : baddie_kinds) kinds.push_back(k.first);
        } else if (numbers == 2) kinds = number_list(w[1], where);
        if (numbers >= 1) statuses = number_list(w[numbers], where);
        // On a line for every kind, "$k" is the kind's own value of k.
        auto of_kind = [&](int kind, const std::string &v) -> std::string {
            if (!every_kind || v.empty() || v[0] != '$') return v;
            const auto &values = baddie_kinds.at(kind);
            auto it = values.find(v.substr(1));
            if (it == values.end())
                fail("%s: the file of baddie kind %d gives no %s", where.c_str(), kind, v.substr(1).c_str());
            return it->second;
        };
        const std::string &name = w[numbers + 1];
        for (int k : kinds)
            if (!anim_paths.count(of_kind(k, name)))
                fail("%s: unknown animation '%s'", where.c_str(), of_kind(k, name).c_str());
        std::map<std::string, std::string> params;
        std::string ntic, npla;
        bool has_ntic = false, has_npla = false;
        for (size_t i = numbers + 2; i < w.size(); i++) {
            size_t eq = w[i].find('=');
            if (eq == std::string::npos) fail("%s: expected key=value, got '%s'", where.c_str(), w[i].c_str());
            std::string k = w[i].substr(0, eq), v = w[i].substr(eq + 1);
            if (k == "ntic") ntic = v, has_ntic = true;
            else if (k == "npla") npla = v, has_npla = true;
            else params[k] = v;
        }
        // A "*" in a value stands for the kind, so one line can serve every
        // kind with its own pictures.
        auto anim_for = [&](int kind) -> const anim & {
            std::map<std::string, std::string> p = params;
            for (auto &kv : p) {
                kv.second = of_kind(kind, kv.second);
                size_t star;
                while (kind >= 0 && (star = kv.second.find('*')) != std::string::npos)
                    kv.second.replace(star, 1, std::to_string(kind));
            }
            return get_anim(of_kind(kind, name), p);
        };
        if (what == "life") {
            const anim &a = anim_for(-1);
            if (life_done) fail("%s: the life icon is given twice", where.c_str());
            life_done = true;
            save_picture(heading_frames(a, "any", where)[0].pic, root + "/5_life.bmp");
            continue;
        }
        for (int s : statuses) {
            if (what == "tile") {
                const anim &a = anim_for(-1);
                if (!has_ntic) ntic = a.ntic;
                std::string obj = std::string(top_names[4]) + "/" + std::to_string(s);
                if (!placed.insert(obj).second) fail("%s: tile %d given twice", where.c_str(), s);
                if (!a.headings.count("any")) fail("%s: tiles have no headings", where.c_str());
                write_frames(root, obj, a.headings.at("any"), ntic, "", true);
                continue;
            }
            for (int k : kinds) {
                std::string obj;
                if (what == "player") obj = std::string(top_names[7]);
                else if (what == "baddie") obj = std::string(top_names[0]);
                else if (what == "feature") obj = std::string(top_names[1]);
                else if (what == "goodie") obj = std::string(top_names[3]);
                else obj = std::string(top_names[8]);
                if (k >= 0) obj += "/" + std::to_string(k);
                obj += "/" + std::to_string(s);
                const anim &ak = anim_for(k);
                write_status(root, obj, ak, has_ntic ? of_kind(k, ntic) : ak.ntic,
                             has_npla ? of_kind(k, npla) : ak.npla, what == "projectile");
            }
        }
    }
    if (!life_done) fail("%s: no life icon", path.c_str());
}

// ---------------------------------------------------------------- the dat tool

std::string dat_tool;

void run_dat(const std::vector<std::string> &args) {
    std::string command;
    if (!run_dat_tool(dat_tool, args, &command)) fail("%s failed", command.c_str());
}

// The dat tool grabs the palette into memory it never clears, and stores
// the unused fourth byte of every colour as it finds it: the same sources
// would give a different file on every build. Those bytes are set to 0 in
// the finished (unpacked) datafile, whose top-level objects are walked by
// their stored sizes.
uint32_t big_endian(const std::string &s, size_t at) {
    if (at + 4 > s.size()) fail("datafile ends inside an object header");
    return (uint32_t{static_cast<unsigned char>(s[at])} << 24) |
           (uint32_t{static_cast<unsigned char>(s[at + 1])} << 16) |
           (uint32_t{static_cast<unsigned char>(s[at + 2])} << 8) |
           uint32_t{static_cast<unsigned char>(s[at + 3])};
}

void clear_palette_padding(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fail("cannot read %s", path.c_str());
    std::string d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (d.compare(0, 8, "slh.ALL.") != 0) fail("%s is not an unpacked datafile", path.c_str());
    uint32_t objects = big_endian(d, 8);
    size_t at = 12;
    for (uint32_t i = 0; i < objects; i++) {
        while (d.compare(at, 4, "prop") == 0) at += 12 + big_endian(d, at + 8);
        std::string type = d.substr(at, 4);
        uint32_t size = big_endian(d, at + 4);
        at += 12;
        if (at + size > d.size()) fail("%s: object %u runs past the end", path.c_str(), i);
        if (type == "PAL ")
            for (size_t b = 3; b < size; b += 4) d[at + b] = 0;
        at += size;
    }
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(d.data(), 1, d.size(), f) != d.size() || std::fflush(f) != 0 ||
        fsync(fileno(f)) != 0 || std::fclose(f) != 0)
        fail("cannot write %s", path.c_str());
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: spritec <source dir> <output .dat> <work dir> <dat tool>\n");
        return 2;
    }
    std::string src = argv[1], out = argv[2], work = argv[3];
    dat_tool = argv[4];
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) fail("cannot start Allegro");
    set_color_depth(8);

    load_palette(src + "/palette.txt");
    find_anims(src);
    read_kinds(src + "/kinds");

    // Only what this tool put there is cleared out of the work folder.
    std::string root = work + "/tree";
    remove_tree(root);
    std::remove((work + "/sprites.dat").c_str());
    make_dirs(root);
    read_layout(src + "/layout.txt", root);

    // Object 2 is never read by the game; a one-pixel bitmap holds its place.
    picture dot;
    dot.w = dot.h = 1;
    dot.px = {0};
    save_picture(dot, root + "/2_unused.bmp");
    // The palette object is grabbed from a bitmap that carries the palette.
    save_picture(dot, root + "/6_palette.bmp");

    std::string tmp = work + "/sprites.dat";
    // Objects are kept sorted by name: the top-level names begin with their
    // position and the frames are numbered f00, f01, ... so both come out in
    // the order the game addresses them by.
    std::vector<std::string> add = {"-k", "-n1", "-bpp", "8", "-t", "BMP", "-a", "-r", tmp};
    for (int i = 0; i < TOP_OBJECTS; i++) {
        if (i == 6) continue;
        std::string p = root + "/" + top_names[i];
        if (i == 2 || i == 5) p += ".bmp";
        struct stat st;
        if (i == 9 && stat(p.c_str(), &st) != 0) continue;   // no pictures in the layout
        add.push_back(p);
    }
    run_dat(add);
    run_dat({"-k", "-n1", "-t", "PAL", "-a", tmp, root + "/6_palette.bmp"});
    for (const auto &prop : props)
        for (const auto &value : prop.second) {
            std::vector<std::string> args = {"-n1", tmp};
            args.insert(args.end(), value.second.begin(), value.second.end());
            args.push_back(prop.first + "=" + value.first);
            run_dat(args);
        }
    for (const auto &r : renames) {
        std::vector<std::string> args = {"-n1", tmp};
        args.insert(args.end(), r.second.begin(), r.second.end());
        args.push_back("NAME=" + r.first);
        run_dat(args);
    }
    // Drop the grabber's file names and dates: the result depends on the
    // sources alone.
    run_dat({"-s1", "-n1", tmp});
    clear_palette_padding(tmp);
    if (std::rename(tmp.c_str(), out.c_str()) != 0) fail("cannot write %s", out.c_str());
    std::printf("spritec: wrote %s\n", out.c_str());
    return 0;
}
