// The datafile check: the built sprite and level datafiles pass it, every
// cut copy is refused, and any byte-changed copy it lets through loads.
#include <allegro.h>
#include <gtest/gtest.h>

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
            if (check_body(bytes, bytes.size())) {
                refused++;
                continue;
            }
            loaded++;
            load_and_walk(bytes);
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
        {"a compressed object", one + "DATA" + std::string("\0\0\0\x04\xff\xff\xff\xf0", 8) + "abcd",
         "an object is stored compressed on its own"},
        {"a sample cut short", one + "SAMP" + std::string("\0\0\0\x0a\0\0\0\x0a\0\x10\x56\x22\0\0\0\x02", 16) + "ab",
         "a sample's data do not fill its object"},
        {"a font", one + "FONT" + std::string("\0\0\0\x04\0\0\0\x04", 8) + "abcd",
         "an object is of a kind the game does not use"},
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
    EXPECT_EQ(log.text(), "\"bad.dat\" is damaged:  an object is of a kind the game does not use.\n");
}
