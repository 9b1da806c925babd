// The hero as the game's icon, for the desktop's files and for the window.
#include "video/game_icon.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/program.h"

#ifdef ALLEGRO_WITH_XWINDOWS
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <xalleg.h>
#endif

namespace {

constexpr int PALETTE_OBJECT = 6;
constexpr int PLAYER_OBJECT = 7;

const char *name_of(const DATAFILE *d) {
    const char *v = get_datafile_property(d, DAT_ID('N', 'A', 'M', 'E'));
    return v ? v : "";
}

// The first frame of the hero standing and facing down: status 0, then the
// heading choice for no horizontal step ("=") and a step down ("+"); a level
// without that name (an animation that shows every heading alike) gives its
// first object.
BITMAP *standing_facing_down(DATAFILE *player) {
    const char *const path[] = {"0", "=", "+"};
    DATAFILE *obj = player;
    for (int level = 0; obj && obj->type == DAT_FILE; level++) {
        DATAFILE *inner = static_cast<DATAFILE *>(obj->dat);
        if (inner[0].type == DAT_END) return nullptr;
        DATAFILE *pick = inner;
        if (level < 3)
            for (DATAFILE *d = inner; d->type != DAT_END; d++)
                if (std::string(name_of(d)) == path[level]) pick = d;
        obj = pick;
    }
    return obj && obj->type == DAT_BITMAP ? static_cast<BITMAP *>(obj->dat) : nullptr;
}

}  // namespace

bool draw_game_icon(DATAFILE *sprites, int size, std::vector<unsigned char> *rgba) {
    int count = 0;
    while (sprites[count].type != DAT_END) count++;
    BITMAP *hero = count > PLAYER_OBJECT ? standing_facing_down(&sprites[PLAYER_OBJECT]) : nullptr;
    if (count <= PALETTE_OBJECT || sprites[PALETTE_OBJECT].type != DAT_PALETTE || !hero ||
        bitmap_color_depth(hero) != 8 || size < 1)
        return false;
    const RGB *pal = static_cast<const RGB *>(sprites[PALETTE_OBJECT].dat);

    // Whole-pixel scaling keeps the pixel art sharp; what is left over is an
    // even see-through border.
    const int longest = hero->w > hero->h ? hero->w : hero->h;
    const int scale = size / longest > 0 ? size / longest : 1;
    const int left = (size - hero->w * scale) / 2, top = (size - hero->h * scale) / 2;
    rgba->assign(static_cast<size_t>(size) * size * 4, 0);
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) {
            int sx = (x - left) / scale, sy = (y - top) / scale;
            if (x < left || y < top || sx >= hero->w || sy >= hero->h) continue;
            int c = getpixel(hero, sx, sy);
            if (c == 0) continue;   // index 0 is see-through in every sprite
            unsigned char *p = &(*rgba)[(static_cast<size_t>(y) * size + x) * 4];
            p[0] = static_cast<unsigned char>(pal[c].r * 255 / 63);
            p[1] = static_cast<unsigned char>(pal[c].g * 255 / 63);
            p[2] = static_cast<unsigned char>(pal[c].b * 255 / 63);
            p[3] = 255;
        }
    return true;
}

#ifdef ALLEGRO_WITH_XWINDOWS

namespace {

// The sizes given to the window manager, largest first.
constexpr int WINDOW_ICON_SIZES[] = {48, 32, 16};

// The library reads its window's class and icon before the settings and
// the sprites are loaded, and sets the class on an inner window that window
// managers never look at. So the game sets them itself on the window the
// manager handles, through the X library the Allegro library has loaded
// (looked up at run time: the game links no X library of its own).
template <typename F>
F x_function(const char *name) {
    return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

// XPM text of an RGBA picture: one two-letter code per colour, "None" for
// see-through pixels. `lines` keeps the text the returned pointers point to.
std::vector<char *> make_xpm(const std::vector<unsigned char> &rgba, int size,
                             std::vector<std::string> *lines) {
    std::vector<unsigned> colours;   // 0xRRGGBB, in order of first use
    std::vector<int> code_of(static_cast<size_t>(size) * size, 0);
    for (size_t i = 0; i < code_of.size(); i++) {
        const unsigned char *p = &rgba[i * 4];
        if (p[3] == 0) continue;
        unsigned rgb = (unsigned{p[0]} << 16) | (unsigned{p[1]} << 8) | p[2];
        size_t c = std::find(colours.begin(), colours.end(), rgb) - colours.begin();
        if (c == colours.size()) colours.push_back(rgb);
        code_of[i] = static_cast<int>(c) + 1;
    }
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const int base = sizeof letters - 1;
    auto code = [&](int n) {   // n 0 is see-through
        return std::string{letters[n / base], letters[n % base]};
    };
    lines->clear();
    char line[64];
    std::snprintf(line, sizeof line, "%d %d %zu 2", size, size, colours.size() + 1);
    lines->push_back(line);
    lines->push_back(code(0) + " c None");
    for (size_t c = 0; c < colours.size(); c++) {
        std::snprintf(line, sizeof line, " c #%06X", colours[c]);
        lines->push_back(code(static_cast<int>(c) + 1) + line);
    }
    for (int y = 0; y < size; y++) {
        std::string row;
        for (int x = 0; x < size; x++) row += code(code_of[static_cast<size_t>(y) * size + x]);
        lines->push_back(row);
    }
    std::vector<char *> text;
    for (std::string &l : *lines) text.push_back(&l[0]);
    return text;
}

// The old-style icon of the window manager's hints, for managers that do
// not read _NET_WM_ICON.
void set_icon_hint(Display *display, Window window, const std::vector<unsigned char> &rgba,
                   int size) {
    auto create = x_function<int (*)(Display *, Drawable, char **, Pixmap *, Pixmap *, void *)>(
        "XpmCreatePixmapFromData");
    auto get_hints = x_function<decltype(&XGetWMHints)>("XGetWMHints");
    auto set_hints = x_function<decltype(&XSetWMHints)>("XSetWMHints");
    auto free_x = x_function<decltype(&XFree)>("XFree");
    if (!create || !get_hints || !set_hints || !free_x) return;
    std::vector<std::string> lines;
    std::vector<char *> xpm = make_xpm(rgba, size, &lines);
    Pixmap icon = 0, mask = 0;
    if (create(display, window, xpm.data(), &icon, &mask, nullptr) != 0) return;
    XWMHints *hints = get_hints(display, window);
    XWMHints fresh{};
    XWMHints *h = hints ? hints : &fresh;
    h->flags |= IconPixmapHint | (mask ? IconMaskHint : 0);
    h->icon_pixmap = icon;
    h->icon_mask = mask;
    set_hints(display, window, h);
    if (hints) free_x(hints);
}

}  // namespace

void set_window_identity(DATAFILE *sprites) {
    // Windows the library opens later carry the name too.
    xwin_set_window_name(program_name(), program_name());

    Display *display = _xwin.display;
    Window window = _xwin.wm_window;
    auto set_class = x_function<decltype(&XSetClassHint)>("XSetClassHint");
    auto intern = x_function<decltype(&XInternAtom)>("XInternAtom");
    auto change = x_function<decltype(&XChangeProperty)>("XChangeProperty");
    auto flush = x_function<decltype(&XFlush)>("XFlush");
    if (!display || window == None || !set_class || !intern || !change || !flush) return;

    std::string name = program_name();
    XClassHint hint{&name[0], &name[0]};
    set_class(display, window, &hint);

    // _NET_WM_ICON: for each size, its width and height, then its pixels as
    // ARGB, one to a long.
    std::vector<long> icons;
    std::vector<unsigned char> rgba;
    for (int size : WINDOW_ICON_SIZES) {
        if (!sprites || !draw_game_icon(sprites, size, &rgba)) break;
        if (size == WINDOW_ICON_SIZES[0]) set_icon_hint(display, window, rgba, size);
        icons.push_back(size);
        icons.push_back(size);
        for (size_t i = 0; i < rgba.size(); i += 4) {
            unsigned long argb = (static_cast<unsigned long>(rgba[i + 3]) << 24) |
                                 (static_cast<unsigned long>(rgba[i]) << 16) |
                                 (static_cast<unsigned long>(rgba[i + 1]) << 8) | rgba[i + 2];
            icons.push_back(static_cast<long>(argb));
        }
    }
    if (!icons.empty())
        change(display, window, intern(display, "_NET_WM_ICON", False), XA_CARDINAL, 32,
               PropModeReplace, reinterpret_cast<unsigned char *>(icons.data()),
               static_cast<int>(icons.size()));
    flush(display);
}

#else

void set_window_identity(DATAFILE *) {}

#endif
