// The walk over a datafile's objects: every count, size and property is
// checked against the bytes really there, and the objects the library turns
// into pictures and palettes against what it will read for them.
//
//   datafile = "ALL." count object...
//   object   = ("prop" id size bytes)... type compressed-size size bytes
//
// Numbers are 32-bit big-endian. The game's datafiles hold nested datafiles,
// bitmaps, a palette, samples and plain data; objects stored compressed one
// by one and the kinds the game never uses (fonts, music, patches, RLE
// sprites) are refused rather than checked.
#include "base/datafile_check.h"

#include <allegro.h>

#include <cstdint>

#include "base/log.h"
#include "base/manager.h"

namespace {

constexpr uint32_t id(char a, char b, char c, char d) {
    return (static_cast<uint32_t>(static_cast<unsigned char>(a)) << 24) |
           (static_cast<uint32_t>(static_cast<unsigned char>(b)) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(c)) << 8) |
           static_cast<uint32_t>(static_cast<unsigned char>(d));
}

constexpr uint32_t ID_DATAFILE = id('A', 'L', 'L', '.');
constexpr uint32_t ID_PROPERTY = id('p', 'r', 'o', 'p');
constexpr uint32_t ID_FILE = id('F', 'I', 'L', 'E');
constexpr uint32_t ID_BITMAP = id('B', 'M', 'P', ' ');
constexpr uint32_t ID_C_SPRITE = id('C', 'M', 'P', ' ');
constexpr uint32_t ID_XC_SPRITE = id('X', 'C', 'M', 'P');
constexpr uint32_t ID_PALETTE = id('P', 'A', 'L', ' ');
constexpr uint32_t ID_END = 0xFFFFFFFFu;
constexpr uint32_t ID_SAMPLE = id('S', 'A', 'M', 'P');
constexpr uint32_t REFUSED_KINDS[] = {id('F', 'O', 'N', 'T'), id('M', 'I', 'D', 'I'),
                                      id('P', 'A', 'T', ' '), id('R', 'L', 'E', ' ')};

constexpr size_t PALETTE_BYTES = 256 * 4;
constexpr int MAX_DEPTH = 16;
constexpr size_t OBJECT_HEADER = 12;   // type, compressed size, size

struct reader {
    const unsigned char *data;
    size_t pos, end;

    size_t left() const { return end - pos; }
    uint32_t u32() {
        uint32_t v = (uint32_t{data[pos]} << 24) | (uint32_t{data[pos + 1]} << 16) |
                     (uint32_t{data[pos + 2]} << 8) | uint32_t{data[pos + 3]};
        pos += 4;
        return v;
    }
    uint16_t u16() {
        uint16_t v = static_cast<uint16_t>((data[pos] << 8) | data[pos + 1]);
        pos += 2;
        return v;
    }
};

}  // namespace

// Well-formed UTF-8 (the library's text functions walk strings by their
// lead bytes), without NUL.
bool utf8_is_sound(const unsigned char *s, size_t n) {
    size_t i = 0;
    while (i < n) {
        unsigned char c = s[i];
        size_t more;
        uint32_t cp;
        if (c == 0) return false;
        if (c < 0x80) { i++; continue; }
        if (c >= 0xC2 && c <= 0xDF) { more = 1; cp = c & 0x1F; }
        else if (c >= 0xE0 && c <= 0xEF) { more = 2; cp = c & 0x0F; }
        else if (c >= 0xF0 && c <= 0xF4) { more = 3; cp = c & 0x07; }
        else return false;
        if (n - i - 1 < more) return false;
        for (size_t k = 1; k <= more; k++) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        if ((more == 2 && cp < 0x800) || (more == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += more + 1;
    }
    return true;
}

namespace {

// A bitmap: depth, width and height, then exactly the pixels they call for.
const char *check_bitmap(reader r) {
    if (r.left() < 6) return "a bitmap is cut short";
    int bits = static_cast<int16_t>(r.u16());
    uint64_t w = r.u16(), h = r.u16();
    uint64_t bytes_per_pixel;
    switch (bits) {
        case 8: bytes_per_pixel = 1; break;
        case 15: case 16: bytes_per_pixel = 2; break;
        case 24: case 32: bytes_per_pixel = 3; break;
        case -32: bytes_per_pixel = 4; break;
        default: return "a bitmap has an unknown colour depth";
    }
    if (w == 0 || h == 0) return "a bitmap has no pixels";
    if (w * h * bytes_per_pixel != r.left()) return "a bitmap's pixels do not fill its object";
    return nullptr;
}

// A sample: bits (negative for stereo), frequency, length in samples per
// channel, then exactly that many 8- or 16-bit values per channel.
const char *check_sample(reader r) {
    if (r.left() < 8) return "a sample is cut short";
    int bits = static_cast<int16_t>(r.u16());
    r.u16();   // frequency
    uint64_t length = r.u32();
    uint64_t channels = bits < 0 ? 2 : 1;
    if (bits < 0) bits = -bits;
    if (bits != 8 && bits != 16) return "a sample has an unknown sample size";
    if (length * channels * static_cast<uint64_t>(bits / 8) != r.left())
        return "a sample's data do not fill its object";
    return nullptr;
}

const char *check_objects(reader r, int depth);

// One object and the properties before it; `r.pos` moves past it.
const char *check_object(reader *r, int depth) {
    for (;;) {
        if (r->left() < 4) return "an object is cut short";
        uint32_t type = r->u32();
        if (type == ID_PROPERTY) {
            if (r->left() < 8) return "a property is cut short";
            r->u32();   // the property's id: any four bytes
            uint32_t size = r->u32();
            if (size > r->left()) return "a property is longer than the file";
            if (!utf8_is_sound(r->data + r->pos, size)) return "a property is not text";
            r->pos += size;
            continue;
        }
        if (r->left() < 8) return "an object header is cut short";
        uint32_t stored = r->u32();
        int32_t size = static_cast<int32_t>(r->u32());
        if (type == ID_END) return "an object has the end marker as its type";
        if (size < 0) return "an object is stored compressed on its own";
        if (static_cast<uint32_t>(size) != stored) return "an object's two sizes differ";
        if (stored > r->left()) return "an object is longer than the file";
        reader body{r->data, r->pos, r->pos + stored};
        r->pos += stored;

        for (uint32_t refused : REFUSED_KINDS)
            if (type == refused) return "an object is of a kind the game does not use";
        if (type == ID_FILE) {
            if (depth >= MAX_DEPTH) return "datafiles are nested too deep";
            return check_objects(body, depth + 1);
        }
        if (type == ID_BITMAP || type == ID_C_SPRITE || type == ID_XC_SPRITE)
            return check_bitmap(body);
        if (type == ID_SAMPLE) return check_sample(body);
        if (type == ID_PALETTE && stored != PALETTE_BYTES) return "a palette is not 256 colours";
        return nullptr;   // plain data: the library only copies it
    }
}

// A count and that many objects, filling `r` exactly.
const char *check_objects(reader r, int depth) {
    if (r.left() < 4) return "an object count is cut short";
    uint32_t count = r.u32();
    if (count > r.left() / OBJECT_HEADER) return "the object count is larger than the file";
    for (uint32_t i = 0; i < count; i++)
        if (const char *why = check_object(&r, depth)) return why;
    if (r.left() != 0) return "a nested datafile holds bytes after its objects";
    return nullptr;
}

}  // namespace

const char *check_datafile_bytes(const unsigned char *data, size_t size) {
    reader r{data, 0, size};
    if (size < 4 || r.u32() != ID_DATAFILE) return "it is not a datafile";
    if (r.left() < 4) return "the object count is missing";
    // The top level may be followed by anything; only nested datafiles must
    // fill their objects.
    uint32_t count = r.u32();
    if (count > r.left() / OBJECT_HEADER) return "the object count is larger than the file";
    for (uint32_t i = 0; i < count; i++)
        if (const char *why = check_object(&r, 0)) return why;
    return nullptr;
}

bool datafile_is_sound(const char *path, std::string *why) {
    PACKFILE *f = pack_fopen(path, F_READ_PACKED);
    if (!f) {
        *why = "it cannot be opened as a datafile";
        return false;
    }
    std::string bytes;
    char buffer[16384];
    for (;;) {
        long n = pack_fread(buffer, sizeof buffer, f);
        if (n <= 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
        if (bytes.size() > DATAFILE_MAX_BYTES) break;
    }
    bool failed = pack_ferror(f) != 0;
    pack_fclose(f);
    if (failed) {
        *why = "it cannot be read";
        return false;
    }
    if (bytes.size() > DATAFILE_MAX_BYTES) {
        *why = "it is too large";
        return false;
    }
    const char *problem =
        check_datafile_bytes(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size());
    if (problem) *why = problem;
    return problem == nullptr;
}

DATAFILE *load_checked_datafile(const char *path) {
    std::string why;
    if (datafile_is_sound(path, &why)) return load_datafile(path);
    // A missing file says so in the caller's own error line.
    if (exists(path))
        write_to_log(manager.log, 0, "\"%s\" is damaged:  %s.\n", path, why.c_str());
    return nullptr;
}
