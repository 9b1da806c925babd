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

#include "video/game_icon.h"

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
    std::vector<unsigned char> rgba;
    if (!draw_game_icon(dat, size, &rgba)) {
        std::fprintf(stderr, "icon: %s has no palette or no 8-bit standing hero\n", argv[1]);
        unload_datafile(dat);
        return 1;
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
