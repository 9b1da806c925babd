// The walk over a datafile's objects: every count, size and property is
// checked against the bytes really there, and every object the library
// turns into something (pictures, sprites, palettes, fonts, samples, music)
// against what its loader will read for it.
//
//   datafile = "ALL." count object...
//   object   = ("prop" id size bytes)... type stored-size size bytes
//
// Numbers are 32-bit big-endian. A negative size marks an object stored
// compressed on its own: it is unpacked through the library's packfile
// reader and its contents checked like any other. Kinds the library keeps
// as plain bytes (data, patches, animations, the grabber's info) need no
// more than their size.
#include "base/datafile_check.h"

#include <allegro.h>
#include <allegro/internal/aintern.h>
#include <sys/mman.h>
#include <unistd.h>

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
constexpr uint32_t ID_RLE_SPRITE = id('R', 'L', 'E', ' ');
constexpr uint32_t ID_FONT = id('F', 'O', 'N', 'T');
constexpr uint32_t ID_MIDI = id('M', 'I', 'D', 'I');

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

// What is unpacked while one file is checked, against DATAFILE_MAX_BYTES.
struct walk {
    uint64_t unpacked;
};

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

// An RLE sprite: depth, width, height and the size of its runs in memory,
// then the runs. Every line is runs (a positive count and that many pixels,
// or a negative count of pixels skipped) that stay inside the width, ended
// by the end-of-line marker. The loader rebuilds them into a buffer of the
// given size without looking, and the drawing code trusts them. Counts and
// pixels are in Intel byte order: one byte each at 8 bits a pixel, two at
// 15 and 16; above, four-byte counts and three-byte pixels (four with
// alpha) that take four bytes each in memory.
const char *check_rle_sprite(reader r) {
    if (r.left() < 10) return "an RLE sprite is cut short";
    int bits = static_cast<int16_t>(r.u16());
    int64_t w = r.u16(), h = r.u16();
    uint64_t size = r.u32();
    size_t unit, pixel;
    uint32_t end_of_line;
    switch (bits) {
        case 8: unit = 1; pixel = 1; end_of_line = 0; break;
        case 15: unit = 2; pixel = 2; end_of_line = MASK_COLOR_15; break;
        case 16: unit = 2; pixel = 2; end_of_line = MASK_COLOR_16; break;
        case 24: unit = 4; pixel = 3; end_of_line = MASK_COLOR_24; break;
        case 32: unit = 4; pixel = 3; end_of_line = MASK_COLOR_32; break;
        case -32: unit = 4; pixel = 4; end_of_line = MASK_COLOR_32; break;
        default: return "an RLE sprite has an unknown colour depth";
    }
    uint64_t in_memory = 0;
    for (int64_t y = 0; y < h; y++) {
        int64_t x = 0;
        for (;;) {
            if (r.left() < unit) return "an RLE sprite's line is cut short";
            uint32_t raw = 0;
            for (size_t k = unit; k-- > 0;) raw = (raw << 8) | r.data[r.pos + k];
            r.pos += unit;
            in_memory += unit;
            if (raw == end_of_line) break;
            int64_t n = unit == 1 ? static_cast<int8_t>(raw)
                        : unit == 2 ? static_cast<int16_t>(raw)
                                    : static_cast<int32_t>(raw);
            if (n < 0) {
                x -= n;
            } else {
                if (static_cast<uint64_t>(n) * pixel > r.left()) return "an RLE sprite's run is cut short";
                r.pos += static_cast<size_t>(n) * pixel;
                in_memory += static_cast<uint64_t>(n) * unit;
                x += n;
            }
            if (x > w) return "an RLE sprite's run goes past its width";
        }
    }
    if (r.left() != 0) return "an RLE sprite has bytes after its last line";
    if (in_memory > size) return "an RLE sprite's runs do not fit its size";
    return nullptr;
}

// A font: the old fixed formats (8 or 16 lines of 95 characters, or 95
// characters of their own size) or ranges of characters, each with its
// format (1 or 8 bits a pixel) and every character's size and pixels.
const char *check_font(reader r) {
    if (r.left() < 2) return "a font is cut short";
    int kind = static_cast<int16_t>(r.u16());
    constexpr uint64_t OLD_GLYPHS = 95;
    if (kind == 8 || kind == 16) {
        if (r.left() != OLD_GLYPHS * static_cast<uint64_t>(kind)) return "a font's size is wrong";
        return nullptr;
    }
    if (kind == -1) {
        for (uint64_t i = 0; i < OLD_GLYPHS; i++) {
            if (r.left() < 4) return "a font's character is cut short";
            uint64_t w = r.u16(), h = r.u16();
            if (w * h > r.left()) return "a font's character is cut short";
            r.pos += w * h;
        }
    } else if (kind == 0) {
        if (r.left() < 2) return "a font is cut short";
        uint32_t ranges = r.u16();
        for (uint32_t i = 0; i < ranges; i++) {
            if (r.left() < 9) return "a font's range is cut short";
            unsigned mono = r.data[r.pos++];
            uint32_t first = r.u32(), last = r.u32();
            if (mono != 1 && mono != 8) return "a font's range has an unknown format";
            if (last < first) return "a font's range ends before it begins";
            uint64_t glyphs = uint64_t{last} - first + 1;
            if (glyphs > r.left() / 4) return "a font's range holds more characters than the file";
            for (uint64_t g = 0; g < glyphs; g++) {
                if (r.left() < 4) return "a font's character is cut short";
                uint64_t w = r.u16(), h = r.u16();
                uint64_t bytes = mono == 1 ? (w + 7) / 8 * h : w * h;
                if (bytes > r.left()) return "a font's character is cut short";
                r.pos += bytes;
            }
        }
    } else {
        return "a font has an unknown format";
    }
    if (r.left() != 0) return "a font has bytes after its characters";
    return nullptr;
}

// A MIDI file: its beat divisions and 32 tracks, each its length and bytes.
const char *check_midi(reader r) {
    if (r.left() < 2) return "a MIDI object is cut short";
    r.u16();   // divisions
    for (int track = 0; track < 32; track++) {
        if (r.left() < 4) return "a MIDI track is cut short";
        uint64_t length = r.u32();
        if (length > r.left()) return "a MIDI track is longer than its object";
        r.pos += length;
    }
    if (r.left() != 0) return "a MIDI object has bytes after its tracks";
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

// ---------------------------------------------------------- unpacking

// Unpacks an object stored compressed on its own (`header` is its stored
// size and its negative size, then `stored` packed bytes) with the library's
// own packfile reader, as its loader does, into `out`; false when it does
// not give exactly its size from exactly its stored bytes. The reader
// wants a file: the bytes go into one that lives in memory.
bool unpack_object(const unsigned char *header, size_t stored, uint64_t size, std::string *out) {
    int fd = memfd_create("tundel-object", MFD_CLOEXEC);
    if (fd < 0) return false;
    size_t to_write = stored + 8, done = 0;
    while (done < to_write) {
        ssize_t n = write(fd, header + done, to_write - done);
        if (n <= 0) {
            close(fd);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    PACKFILE *f = nullptr;
    if (lseek(fd, 0, SEEK_SET) == 0) f = _pack_fdopen(fd, F_READ);
    if (!f) {
        close(fd);
        return false;
    }
    PACKFILE *chunk = pack_fopen_chunk(f, 0);
    bool ok = false;
    if (chunk) {
        out->assign(static_cast<size_t>(size) + 1, '\0');
        long got = pack_fread(&(*out)[0], static_cast<long>(size) + 1, chunk);
        ok = got >= 0 && static_cast<uint64_t>(got) == size;
        pack_fclose_chunk(chunk);
        // The loader reads the next object from wherever the unpacking
        // stopped: a stream that gives its size from fewer bytes than it
        // stores would leave the loader inside this object's packed bytes.
        ok = ok && pack_getc(f) == EOF;
        out->resize(ok ? static_cast<size_t>(size) : 0);
    }
    pack_fclose(f);   // closes fd
    return ok;
}

const char *check_objects(reader r, int depth, walk *w);

// What an object's contents must be, by its kind.
const char *check_contents(uint32_t type, reader body, int depth, walk *w) {
    if (type == ID_FILE) {
        if (depth >= MAX_DEPTH) return "datafiles are nested too deep";
        return check_objects(body, depth + 1, w);
    }
    if (type == ID_BITMAP || type == ID_C_SPRITE || type == ID_XC_SPRITE)
        return check_bitmap(body);
    if (type == ID_RLE_SPRITE) return check_rle_sprite(body);
    if (type == ID_FONT) return check_font(body);
    if (type == ID_MIDI) return check_midi(body);
    if (type == ID_SAMPLE) return check_sample(body);
    if (type == ID_PALETTE && body.left() != PALETTE_BYTES) return "a palette is not 256 colours";
    return nullptr;   // plain data: the library only copies it
}

// One object and the properties before it; `r.pos` moves past it.
const char *check_object(reader *r, int depth, walk *w) {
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
        const unsigned char *header = r->data + r->pos;
        uint32_t stored = r->u32();
        int32_t size = static_cast<int32_t>(r->u32());
        if (type == ID_END) return "an object has the end marker as its type";
        if (stored > r->left()) return "an object is longer than the file";
        if (size >= 0) {
            if (static_cast<uint32_t>(size) != stored) return "an object's two sizes differ";
            reader body{r->data, r->pos, r->pos + stored};
            r->pos += stored;
            return check_contents(type, body, depth, w);
        }
        uint64_t unpacked = -static_cast<int64_t>(size);
        w->unpacked += unpacked;
        if (w->unpacked > DATAFILE_MAX_BYTES) return "its compressed objects unpack to too much";
        std::string contents;
        if (!unpack_object(header, stored, unpacked, &contents))
            return "a compressed object does not unpack to its size";
        r->pos += stored;
        reader body{reinterpret_cast<const unsigned char *>(contents.data()), 0, contents.size()};
        return check_contents(type, body, depth, w);
    }
}

// A count and that many objects, filling `r` exactly.
const char *check_objects(reader r, int depth, walk *w) {
    if (r.left() < 4) return "an object count is cut short";
    uint32_t count = r.u32();
    if (count > r.left() / OBJECT_HEADER) return "the object count is larger than the file";
    for (uint32_t i = 0; i < count; i++)
        if (const char *why = check_object(&r, depth, w)) return why;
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
    walk w{0};
    for (uint32_t i = 0; i < count; i++)
        if (const char *why = check_object(&r, 0, &w)) return why;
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
