// sound_sheet: lets a reviewer hear and see every sound of a sound datafile
// without the game. Writes each SAMP object as <name>.wav into the output
// folder, and sheet.bmp there: one row per sound with its name, length,
// peak level, integrated loudness and DC, and its waveform (the highest and
// lowest level of each column).
//
//   sound_sheet <sounds.dat> <output folder>

#include <allegro.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "sound_measure.h"

namespace {

constexpr int SHEET_W = 800;
constexpr int LABEL_W = 200;
constexpr int ROW_H = 40;
constexpr int WAVE_W = SHEET_W - LABEL_W - 10;
// A row spans this many seconds, so lengths compare at a glance; longer
// sounds (the tunes) are squeezed into one row and say so.
constexpr double ROW_SECONDS = 2.5;

// Level of sample i, from -1 to 1.
double level(const SAMPLE *s, unsigned long i) {
    if (s->bits == 8) return (static_cast<const unsigned char *>(s->data)[i] - 128) / 128.0;
    return (static_cast<const unsigned short *>(s->data)[i] - 32768) / 32768.0;
}

// Allegro reads WAV files but writes none: 16-bit mono PCM, written here.
bool write_wav(const std::string &path, const SAMPLE *s) {
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    auto put16 = [f](unsigned v) {
        std::fputc(v & 0xff, f);
        std::fputc((v >> 8) & 0xff, f);
    };
    auto put32 = [&](unsigned long v) {
        put16(v & 0xffff);
        put16((v >> 16) & 0xffff);
    };
    unsigned long bytes = s->len * 2;
    std::fputs("RIFF", f);
    put32(36 + bytes);
    std::fputs("WAVEfmt ", f);
    put32(16);
    put16(1);
    put16(1);
    put32(s->freq);
    put32(s->freq * 2UL);
    put16(2);
    put16(16);
    std::fputs("data", f);
    put32(bytes);
    for (unsigned long i = 0; i < s->len; i++) {
        long x = std::lround(level(s, i) * 32768);
        put16(static_cast<unsigned>(std::clamp(x, -32768L, 32767L)) & 0xffff);
    }
    return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: sound_sheet <sounds.dat> <output folder>\n");
        return 2;
    }
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        std::fprintf(stderr, "sound_sheet: cannot start Allegro\n");
        return 1;
    }
    DATAFILE *dat = load_datafile(argv[1]);
    if (!dat) {
        std::fprintf(stderr, "sound_sheet: cannot read %s\n", argv[1]);
        return 1;
    }
    std::string out = argv[2];
    mkdir(out.c_str(), 0777);

    std::vector<DATAFILE *> sounds;
    for (DATAFILE *d = dat; d->type != DAT_END; d++)
        if (d->type == DAT_SAMPLE) sounds.push_back(d);
    if (sounds.empty()) {
        std::fprintf(stderr, "sound_sheet: %s holds no samples\n", argv[1]);
        return 1;
    }

    set_color_depth(24);
    BITMAP *sheet = create_bitmap(SHEET_W, ROW_H * static_cast<int>(sounds.size()) + 4);
    if (!sheet) {
        std::fprintf(stderr, "sound_sheet: out of memory\n");
        return 1;
    }
    const int bg = makecol(16, 20, 40), text = makecol(255, 255, 255), grid = makecol(50, 60, 90),
              wave = makecol(120, 200, 255), loud = makecol(255, 80, 80);
    clear_to_color(sheet, bg);

    int row = 0;
    for (DATAFILE *d : sounds) {
        SAMPLE *s = static_cast<SAMPLE *>(d->dat);
        const char *name = get_datafile_property(d, DAT_ID('N', 'A', 'M', 'E'));
        std::string wav = out + "/" + name + ".wav";
        if (!write_wav(wav, s)) {
            std::fprintf(stderr, "sound_sheet: cannot write %s\n", wav.c_str());
            return 1;
        }
        double seconds = static_cast<double>(s->len) / s->freq, peak = 0;
        std::vector<double> all(s->len);
        for (unsigned long i = 0; i < s->len; i++) all[i] = level(s, i);
        peak = sound_measure::peak(all);
        double lufs = sound_measure::loudness(all, s->freq), dc = sound_measure::dc(all);

        int y = 2 + row * ROW_H, mid = y + ROW_H / 2;
        textprintf_ex(sheet, font, 4, y + 6, text, -1, "%s", name);
        textprintf_ex(sheet, font, 4, y + 18, text, -1, "%.2f s  peak %d%%", seconds,
                      static_cast<int>(peak * 100 + 0.5));
        textprintf_ex(sheet, font, 100, y + 6, text, -1, "%.1f LUFS", lufs);
        hline(sheet, LABEL_W, mid, SHEET_W - 10, grid);
        // The full-scale lines: a waveform touching them is clipped.
        hline(sheet, LABEL_W, y + 1, SHEET_W - 10, grid);
        hline(sheet, LABEL_W, y + ROW_H - 3, SHEET_W - 10, grid);
        double span = std::max(seconds, ROW_SECONDS);
        if (seconds > ROW_SECONDS) textprintf_ex(sheet, font, 4, y + 30, grid, -1, "(squeezed)");
        int cols = static_cast<int>(WAVE_W * seconds / span);
        for (int c = 0; c < cols; c++) {
            unsigned long a = static_cast<unsigned long>(static_cast<double>(c) / WAVE_W * span * s->freq);
            unsigned long b = static_cast<unsigned long>(static_cast<double>(c + 1) / WAVE_W * span * s->freq);
            b = std::min<unsigned long>(std::max(b, a + 1), s->len);
            double lo = 0, hi = 0;
            for (unsigned long i = a; i < b; i++) {
                lo = std::min(lo, level(s, i));
                hi = std::max(hi, level(s, i));
            }
            int half = ROW_H / 2 - 3;
            vline(sheet, LABEL_W + c, mid - static_cast<int>(hi * half), mid - static_cast<int>(lo * half),
                  (hi > 0.99 || lo < -0.99) ? loud : wave);
        }
        std::printf("%-12s %6.2f s  peak %3d%%  %6.1f LUFS  DC %+.4f  %s\n", name, seconds,
                    static_cast<int>(peak * 100 + 0.5), lufs, dc, wav.c_str());
        row++;
    }
    std::string bmp = out + "/sheet.bmp";
    if (save_bitmap(bmp.c_str(), sheet, nullptr) != 0) {
        std::fprintf(stderr, "sound_sheet: cannot write %s\n", bmp.c_str());
        return 1;
    }
    std::printf("sound_sheet: wrote %s\n", bmp.c_str());
    destroy_bitmap(sheet);
    unload_datafile(dat);
    return 0;
}
