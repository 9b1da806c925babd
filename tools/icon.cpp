// icon: draws the game's icon, the hero standing, from the sprite datafile,
// scaled up by whole pixels and centred on a see-through square of the given
// size, as a PAM picture with transparency (ImageMagick's convert turns it
// into the PNG the desktop wants).
//
//   icon <sprites7.dat> <size> <out.pam>

#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int PALETTE_OBJECT = 6;
constexpr int PLAYER_OBJECT = 7;

std::string name_of(DATAFILE *d) {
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
                if (name_of(d) == path[level]) pick = d;
        obj = pick;
    }
    return obj && obj->type == DAT_BITMAP ? static_cast<BITMAP *>(obj->dat) : nullptr;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: icon <sprites7.dat> <size> <out.pam>\n");
        return 2;
    }
    const int size = std::atoi(argv[2]);
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "icon: size %s is not between 16 and 1024\n", argv[2]);
        return 2;
    }
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 1;
    set_color_depth(8);
    set_color_conversion(COLORCONV_NONE);
    DATAFILE *dat = load_datafile(argv[1]);
    if (!dat) {
        std::fprintf(stderr, "icon: cannot load %s\n", argv[1]);
        return 1;
    }
    int count = 0;
    while (dat[count].type != DAT_END) count++;
    BITMAP *hero = count > PLAYER_OBJECT ? standing_facing_down(&dat[PLAYER_OBJECT]) : nullptr;
    if (count <= PALETTE_OBJECT || dat[PALETTE_OBJECT].type != DAT_PALETTE || !hero ||
        bitmap_color_depth(hero) != 8) {
        std::fprintf(stderr, "icon: %s has no palette or no 8-bit standing hero\n", argv[1]);
        unload_datafile(dat);
        return 1;
    }
    const RGB *pal = static_cast<const RGB *>(dat[PALETTE_OBJECT].dat);

    // Whole-pixel scaling keeps the pixel art sharp; what is left over is an
    // even see-through border.
    const int longest = hero->w > hero->h ? hero->w : hero->h;
    const int scale = size / longest > 0 ? size / longest : 1;
    const int left = (size - hero->w * scale) / 2, top = (size - hero->h * scale) / 2;
    std::vector<unsigned char> rgba(static_cast<size_t>(size) * size * 4, 0);
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) {
            int sx = (x - left) / scale, sy = (y - top) / scale;
            if (x < left || y < top || sx >= hero->w || sy >= hero->h) continue;
            int c = getpixel(hero, sx, sy);
            if (c == 0) continue;   // index 0 is see-through in every sprite
            unsigned char *p = &rgba[(static_cast<size_t>(y) * size + x) * 4];
            p[0] = static_cast<unsigned char>(pal[c].r * 255 / 63);
            p[1] = static_cast<unsigned char>(pal[c].g * 255 / 63);
            p[2] = static_cast<unsigned char>(pal[c].b * 255 / 63);
            p[3] = 255;
        }
    unload_datafile(dat);

    FILE *out = std::fopen(argv[3], "wb");
    if (!out) {
        std::fprintf(stderr, "icon: cannot write %s: %s\n", argv[3], std::strerror(errno));
        return 1;
    }
    std::fprintf(out, "P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n",
                 size, size);
    bool ok = std::fwrite(rgba.data(), 1, rgba.size(), out) == rgba.size();
    ok = std::fclose(out) == 0 && ok;
    if (!ok) {
        std::fprintf(stderr, "icon: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
