// The datafile check: the built sprite and level datafiles pass it, every
// cut copy is refused, and any byte-changed copy it lets through loads.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/datafile_check.h"
#include "base/manager.h"
#include "foundation_scratch.h"

namespace {

// The tests run in the build folder; the game's run folder is beside them.
const char *const BUILT[] = {"run/sprites7.dat", "run/maps.dat", "run/sounds.dat"};

std::string file_bytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The contents after the four-byte packfile magic.
const char *check_body(const std::string &file, size_t size) {
    return check_datafile_bytes(reinterpret_cast<const unsigned char *>(file.data()) + 4, size - 4);
}

// Loads a file the check let through, and walks it as the game does.
void load_and_walk(const std::string &bytes) {
    write_text("case.dat", bytes);
    std::string why;
    ASSERT_TRUE(datafile_is_sound("case.dat", &why)) << why;
    DATAFILE *d = load_datafile("case.dat");
    ASSERT_NE(d, nullptr);
    for (DATAFILE *o = d; o->type != DAT_END; o++) get_datafile_property(o, DAT_NAME);
    unload_datafile(d);
}

// A damaged copy is either refused by the check, or loads and is walked.
void refuse_or_load(const std::string &bytes, int *refused, int *loaded) {
    if (check_body(bytes, bytes.size())) {
        ++*refused;
        return;
    }
    ++*loaded;
    load_and_walk(bytes);
}

}  // namespace

TEST(DatafileCheck, TheBuiltDatafilesPassAndEveryCutCopyIsRefused) {
    for (const char *path : BUILT) {
        SCOPED_TRACE(path);
        std::string file = file_bytes(path);
        ASSERT_GT(file.size(), 100u) << "build the data targets first";
        std::string why;
        EXPECT_TRUE(datafile_is_sound(path, &why)) << why;
        EXPECT_EQ(check_body(file, file.size()), nullptr);
        size_t accepted = 0;
        for (size_t cut = 4; cut < file.size(); cut++)
            if (!check_body(file, cut)) accepted++;
        EXPECT_EQ(accepted, 0u);
    }
}

TEST(DatafileCheck, ByteChangedCopiesAreRefusedOrLoadSafely) {
    std::mt19937 rng(11);
    for (const char *path : BUILT) {
        SCOPED_TRACE(path);
        std::string file = file_bytes(path);
        ASSERT_GT(file.size(), 100u);
        scratch_dir dir;
        // Where the structure is: changes near the headers and properties
        // say more than changes among the pixels.
        std::vector<size_t> marks;
        for (const char *word : {"prop", "FILE", "BMP ", "PAL ", "DATA", "SAMP"})
            for (size_t at = file.find(word); at != std::string::npos; at = file.find(word, at + 1))
                marks.push_back(at);
        int refused = 0, loaded = 0;
        // Fewer rounds for the large sound file: most land among its samples.
        const int rounds = file.size() > (1u << 20) ? 100 : 600;
        for (int round = 0; round < rounds; round++) {
            std::string bytes = file;
            int changes = 1 + static_cast<int>(rng() % 3);
            for (int i = 0; i < changes; i++) {
                size_t at = rng() % 2 ? marks[rng() % marks.size()] + rng() % 16 : rng() % bytes.size();
                if (at >= bytes.size()) continue;
                bytes[at] = static_cast<char>(rng() % 4 ? rng() : bytes[at] ^ 0x80);
            }
            refuse_or_load(bytes, &refused, &loaded);
            if (HasFatalFailure()) return;
        }
        EXPECT_GT(refused, 0);
        EXPECT_GT(loaded, 0);
    }
}

TEST(DatafileCheck, FilesAreReadThroughThePackfileFunctions) {
    std::string maps = file_bytes("run/maps.dat");
    ASSERT_GT(maps.size(), 100u);
    scratch_dir dir;
    const std::string one = maps.substr(0, 8) + std::string("\0\0\0\1", 4);

    // A packed copy of a good datafile passes; cut copies of it are refused
    // (or, where the cut leaves the unpacked contents whole, pass).
    PACKFILE *f = pack_fopen("packed.dat", F_WRITE_PACKED);
    ASSERT_NE(f, nullptr);
    pack_fwrite(maps.data() + 4, static_cast<long>(maps.size() - 4), f);
    pack_fclose(f);
    std::string why;
    EXPECT_TRUE(datafile_is_sound("packed.dat", &why)) << why;
    std::string packed = file_bytes("packed.dat");
    for (size_t cut = 0; cut < packed.size(); cut += 13) {
        write_text("cut.dat", packed.substr(0, cut));
        if (datafile_is_sound("cut.dat", &why)) load_and_walk(packed.substr(0, cut));
    }

    const struct {
        const char *what;
        std::string bytes;
        const char *why;
    } refused[] = {
        {"no magic", "ALL." + maps.substr(8), "it cannot be opened as a datafile"},
        {"header alone", maps.substr(0, 8), "the object count is missing"},
        {"no objects past the count", maps.substr(0, 11) + "\x01", "the object count is larger than the file"},
        {"an endless property", one + "propNAME\x7f\xff\xff\xff" + std::string(12, 'x'),
         "a property is longer than the file"},
        {"a property that is not text",
         one + "propNAME" + std::string("\0\0\0\2\xfd\xbd", 6) + std::string(12, 'x'),
         "a property is not text"},
        {"a bitmap cut short", one + "BMP " + std::string("\0\0\0\x0a\0\0\0\x0a\0\x08\0\x04\0\x04", 14) +
         std::string(4, '\x01'), "a bitmap's pixels do not fill its object"},
        {"a short palette", one + "PAL " + std::string("\0\0\0\x04\0\0\0\x04", 8) + "abcd",
         "a palette is not 256 colours"},
        {"a compressed object that unpacks to less", one + "DATA" +
         std::string("\0\0\0\x04\xff\xff\xff\xf0", 8) + "abcd",
         "a compressed object does not unpack to its size"},
        {"a sample cut short", one + "SAMP" + std::string("\0\0\0\x0a\0\0\0\x0a\0\x10\x56\x22\0\0\0\x02", 16) + "ab",
         "a sample's data do not fill its object"},
        {"a font of no known format", one + "FONT" + std::string("\0\0\0\x04\0\0\0\x04", 8) + "abcd",
         "a font has an unknown format"},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.what);
        write_text("bad.dat", c.bytes);
        EXPECT_FALSE(datafile_is_sound("bad.dat", &why));
        EXPECT_EQ(why, c.why);
    }

    // A missing file is left to the caller's own line; a damaged one is
    // named in the log.
    captured_log log;
    EXPECT_EQ(load_checked_datafile("missing.dat"), nullptr);
    EXPECT_EQ(log.text(), "");
    EXPECT_EQ(load_checked_datafile("bad.dat"), nullptr);
    EXPECT_EQ(log.text(), "\"bad.dat\" is damaged:  a font has an unknown format.\n");
}

namespace {

// Runs Allegro's dat tool on `file` with `args`; true when it succeeds.
bool run_dat(const std::string &file, const std::string &args) {
    return std::system(("dat " + file + " " + args + " > dat.out 2>&1").c_str()) == 0;
}

// A 12 by 7 picture of holes (index 0) and runs of colours, as an 8-bit BMP.
void write_picture(const std::string &path) {
    BITMAP *b = create_bitmap_ex(8, 12, 7);
    clear_to_color(b, 0);
    for (int y = 0; y < 7; y++)
        for (int x = 0; x < 12; x++)
            if ((x + y) % 5 > 1) putpixel(b, x, y, 1 + (x * 7 + y) % 200);
    PALETTE pal;
    for (int i = 0; i < 256; i++) pal[i] = RGB{static_cast<unsigned char>(i % 64), 20, 40, 0};
    save_bitmap(path.c_str(), b, pal);
    destroy_bitmap(b);
}

std::string be16(unsigned v) {
    return std::string{static_cast<char>(v >> 8), static_cast<char>(v)};
}
std::string be32(uint32_t v) {
    return be16(v >> 16) + be16(v & 0xFFFF);
}

// One uncompressed datafile holding one object of `type` with `contents`.
std::string one_object(const std::string &type, const std::string &contents) {
    return "slh.ALL." + be32(1) + type + be32(static_cast<uint32_t>(contents.size())) +
           be32(static_cast<uint32_t>(contents.size())) + contents;
}

}  // namespace

// Everything the datafile format allows is checked rather than refused: the
// sprite datafile re-saved with each object compressed on its own, or with
// an RLE sprite (of any depth) where the game reads nothing, passes and
// loads; fonts and MIDI files pass when whole.
TEST(DatafileCheck, EveryKindOfObjectTheFormatAllowsIsCheckedAndLoads) {
    const std::string sprites = file_bytes("run/sprites7.dat");
    ASSERT_GT(sprites.size(), 100u);
    scratch_dir dir;
    write_picture("2_unused.bmp");
    const struct {
        const char *what, *args;
    } variants[] = {
        {"each object compressed", "-c1"},
        {"an 8-bit RLE sprite in slot 2", "-k -t RLE -bpp 8 -a 2_unused.bmp"},
        {"a 16-bit RLE sprite in slot 2", "-k -t RLE -bpp 16 -a 2_unused.bmp"},
        {"a 24-bit RLE sprite in slot 2", "-k -t RLE -bpp 24 -a 2_unused.bmp"},
        {"a 32-bit RLE sprite in slot 2", "-k -t RLE -bpp 32 -a 2_unused.bmp"},
        {"an RLE sprite, then everything compressed", "-k -t RLE -bpp 8 -a 2_unused.bmp -c1"},
    };
    for (const auto &v : variants) {
        SCOPED_TRACE(v.what);
        write_text("variant.dat", sprites);
        ASSERT_TRUE(run_dat("variant.dat", v.args)) << read_text("dat.out");
        const std::string bytes = file_bytes("variant.dat");
        ASSERT_NE(bytes, sprites);
        std::string why;
        EXPECT_TRUE(datafile_is_sound("variant.dat", &why)) << why;
        DATAFILE *d = load_checked_datafile("variant.dat");
        ASSERT_NE(d, nullptr);
        if (std::string(v.args).find("RLE") != std::string::npos) {
            EXPECT_EQ(d[2].type, DAT_RLE_SPRITE);
        }
        unload_datafile(d);
    }

    // The same RLE sprite with a run past its width, or cut short, is
    // refused: the loader would copy it past its end.
    write_text("variant.dat", sprites);
    ASSERT_TRUE(run_dat("variant.dat", "-k -t RLE -bpp 16 -a 2_unused.bmp"));
    std::string rle = file_bytes("variant.dat");
    const size_t at = rle.find("RLE ");
    ASSERT_NE(at, std::string::npos);
    std::string wide = rle, cut = rle;
    wide[at + 4 + 8 + 6 + 4] = 40;   // the first line's first count, low byte
    cut[at + 4 + 8 + 6 + 4] = 127;
    for (const std::string &bad : {wide, cut}) {
        write_text("bad.dat", bad);
        std::string why;
        EXPECT_FALSE(datafile_is_sound("bad.dat", &why));
        EXPECT_EQ(why.compare(0, 14, "an RLE sprite'"), 0) << why;
    }

    // Fonts in their ranges format and the old fixed one, and MIDI files.
    std::string glyphs8 = be16(0) + be16(1) + std::string(1, '\x08') + be32(65) + be32(66);
    glyphs8 += be16(3) + be16(2) + std::string(6, '\x07') + be16(2) + be16(2) + std::string(4, '\x07');
    std::string mono = be16(0) + be16(1) + std::string(1, '\x01') + be32(32) + be32(32) + be16(9) +
                       be16(3) + std::string(6, '\x55');
    std::string midi = be16(96);
    for (int track = 0; track < 32; track++)
        midi += track == 0 ? be32(4) + std::string("\x00\xff\x2f\x00", 4) : be32(0);
    const struct {
        const char *what;
        std::string bytes;
        const char *why;   // null: passes and loads
    } objects[] = {
        {"an 8-bit font", one_object("FONT", glyphs8), nullptr},
        {"a mono font", one_object("FONT", mono), nullptr},
        {"an old 8x8 font", one_object("FONT", be16(8) + std::string(95 * 8, '\x18')), nullptr},
        {"a MIDI file", one_object("MIDI", midi), nullptr},
        {"a font range cut short", one_object("FONT", glyphs8.substr(0, glyphs8.size() - 1)),
         "a font's character is cut short"},
        {"a font range backwards", one_object("FONT", be16(0) + be16(1) + "\x08" + be32(66) + be32(65)),
         "a font's range ends before it begins"},
        {"a font range of four billion", one_object("FONT", be16(0) + be16(1) + "\x08" + be32(0) +
                                                                be32(0xFFFFFFFF) + be16(1) + be16(1) + "x"),
         "a font's range holds more characters than the file"},
        {"a MIDI track too long", one_object("MIDI", be16(96) + be32(1000) + "abc"),
         "a MIDI track is longer than its object"},
    };
    for (const auto &o : objects) {
        SCOPED_TRACE(o.what);
        write_text("object.dat", o.bytes);
        std::string why;
        EXPECT_EQ(datafile_is_sound("object.dat", &why), o.why == nullptr);
        if (o.why) {
            EXPECT_EQ(why, o.why);
            continue;
        }
        DATAFILE *d = load_datafile("object.dat");
        ASSERT_NE(d, nullptr);
        unload_datafile(d);
    }
}

// Byte changes in a file of compressed objects and RLE sprites: the check
// unpacks every object, and whatever it lets through loads.
TEST(DatafileCheck, ByteChangedCompressedCopiesAreRefusedOrLoadSafely) {
    const std::string sprites = file_bytes("run/sprites7.dat");
    ASSERT_GT(sprites.size(), 100u);
    scratch_dir dir;
    write_picture("2_unused.bmp");
    write_text("variant.dat", sprites);
    ASSERT_TRUE(run_dat("variant.dat", "-k -t RLE -bpp 8 -a 2_unused.bmp -c1"));
    const std::string file = file_bytes("variant.dat");
    std::mt19937 rng(5);
    int refused = 0, loaded = 0;
    for (int round = 0; round < 300; round++) {
        std::string bytes = file;
        size_t at = 8 + rng() % (bytes.size() - 8);
        bytes[at] = static_cast<char>(rng());
        refuse_or_load(bytes, &refused, &loaded);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(loaded, 0);
}
