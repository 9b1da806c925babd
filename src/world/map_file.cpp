// Reading and writing map files: the magic, the sizes, the two texts, the
// time, the tiles and the actors, byte by byte through Allegro's pack files.
#include "world/map_file.h"

#include <allegro.h>
#include <allegro/lzss.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/game_paths.h"
#include "base/log.h"
#include "base/manager.h"
#include "base/safe_file.h"
#include "base/tundel.h"
#include "base/world_alloc.h"
#include "sim/baddie.h"
#include "sim/baddie_kinds.h"
#include "sim/entity.h"
#include "sim/feature.h"
#include "sim/goodie.h"
#include "sim/player.h"
#include "sim/map.h"
#include "sim/map_tiles.h"

namespace {

// Highest kind and status numbers an actor of each sort can have; a file
// naming anything else is refused, since nothing could show or run it.
constexpr uint8_t MAX_PLAYER_STATUS = PLAYER_FINISHED;
constexpr uint8_t MAX_FEATURE_KIND = FEATURE_FENCE;
constexpr uint8_t MAX_FEATURE_STATUS = FEATURE_REMOVED;
constexpr uint8_t MAX_BADDIE_STATUS = BADDIE_GONE;
constexpr uint8_t MAX_GOODIE_KIND = GOODIE_EXTRA_LIFE;
constexpr uint8_t MAX_GOODIE_STATUS = GOODIE_COLLECTED;

// Why the last read or write failed, in a few words, for messages.
std::string last_error;

// The input stream with the checks every read needs: a stream that ends
// early is noticed at once, and the first failed check is logged once.
struct reader {
    PACKFILE *f;
    const char *path;
    map *m;
    bool failed;
    size_t actors = 0;
};


__attribute__((format(printf, 2, 3))) void refuse(reader &rd, const char *format, ...) {
    if (rd.failed) return;
    rd.failed = true;
    char why[160];
    va_list args;
    va_start(args, format);
    std::vsnprintf(why, sizeof why, format, args);
    va_end(args);
    write_to_log(manager.log, 1, "Map file \"%s\" refused: %s", rd.path, why);
    last_error = why;
    if (!last_error.empty() && last_error.back() == '\n') last_error.pop_back();
}

// Counts one more actor; false (and logged) past the most a level may hold.
bool room_for_actor(reader &rd) {
    if (++rd.actors <= LEVEL_MAX_ACTORS) return true;
    refuse(rd, "it holds more than %u actors.\n", static_cast<unsigned>(LEVEL_MAX_ACTORS));
    return false;
}

// Reads `n` bytes into `out`; false (and logged) when the stream ends first.
bool read_bytes(reader &rd, uint8_t *out, int n, const char *what) {
    if (rd.failed) return false;
    if (n > 0 && pack_fread(out, n, rd.f) != n) {
        refuse(rd, "it ends inside the %s.\n", what);
        return false;
    }
    return true;
}

bool valid_heading(int8_t dx, int8_t dy) {
    bool dx_ok = dx >= -1 && dx <= 1, dy_ok = dy >= -1 && dy <= 1;
    return dx_ok && dy_ok && (dx == 0 || dy == 0);
}

// Checks an actor record before it is built: on the grid, a known kind and
// status, and a heading of single steps along one axis.
bool valid_actor(reader &rd, const char *what, uint8_t kind, uint8_t max_kind, uint8_t row,
                 uint8_t col, int8_t dx, int8_t dy, uint8_t status, uint8_t max_status) {
    if (kind > max_kind) {
        refuse(rd, "a %s has the unknown kind %i.\n", what, kind);
    } else if (row >= rd.m->rows || col >= rd.m->cols) {
        refuse(rd, "a %s lies outside the grid, at row %i col %i.\n", what, row, col);
    } else if (!valid_heading(dx, dy)) {
        refuse(rd, "a %s has the heading %i %i.\n", what, dx, dy);
    } else if (status > max_status) {
        refuse(rd, "a %s has the unknown status %i.\n", what, status);
    }
    return !rd.failed;
}

char *read_text(reader &rd, const char *what) {
    uint8_t len = 0;
    if (!read_bytes(rd, &len, 1, what)) return nullptr;
    char *text = static_cast<char *>(world_alloc(len + 1u));
    if (text == nullptr) {
        write_to_log(manager.log, 1, "Could not allocate map text memory.\n");
        last_error = "not enough memory";
        rd.failed = true;
        return nullptr;
    }
    if (!read_bytes(rd, reinterpret_cast<uint8_t *>(text), len, what)) {
        world_free(text);
        return nullptr;
    }
    text[len] = '\0';
    return text;
}

bool read_player(reader &rd) {
    uint8_t b[5];
    if (!read_bytes(rd, b, 1, "player")) return false;
    if (b[0] == MAP_END_MARK) return true;
    if (!read_bytes(rd, b + 1, 4, "player") || !room_for_actor(rd)) return false;
    int8_t dx = static_cast<int8_t>(b[2]), dy = static_cast<int8_t>(b[3]);
    if (!valid_actor(rd, "player", 0, 0, b[0], b[1], dx, dy, b[4], MAX_PLAYER_STATUS))
        return false;
    if (construct_player(b[0], b[1], dx, dy, b[4], rd.m) == nullptr) {
        write_to_log(manager.log, 1, "Could not construct player.\n");
        last_error = "could not build a player";
        rd.failed = true;
    }
    return !rd.failed;
}

bool read_features(reader &rd) {
    for (;;) {
        uint8_t b[6];
        if (!read_bytes(rd, b, 1, "feature list")) return false;
        if (b[0] == MAP_END_MARK) return true;
        if (!read_bytes(rd, b + 1, 5, "feature list") || !room_for_actor(rd)) return false;
        int8_t dx = static_cast<int8_t>(b[3]), dy = static_cast<int8_t>(b[4]);
        if (!valid_actor(rd, "feature", b[0], MAX_FEATURE_KIND, b[1], b[2], dx, dy, b[5],
                         MAX_FEATURE_STATUS))
            return false;
        if (construct_feature(b[0], b[1], b[2], dx, dy, b[5], rd.m) == nullptr) {
            write_to_log(manager.log, 1, "Could not construct feature.\n");
            last_error = "could not build a feature";
            rd.failed = true;
            return false;
        }
    }
}

bool read_baddies(reader &rd) {
    for (;;) {
        uint8_t b[8];
        if (!read_bytes(rd, b, 1, "baddie list")) return false;
        if (b[0] == MAP_END_MARK) return true;
        if (!read_bytes(rd, b + 1, 7, "baddie list") || !room_for_actor(rd)) return false;
        int8_t dx = static_cast<int8_t>(b[3]), dy = static_cast<int8_t>(b[4]);
        const uint8_t max_kind = static_cast<uint8_t>(baddie_kind_count() - 1);   // the kinds' table
        if (!valid_actor(rd, "baddie", b[0], max_kind, b[1], b[2], dx, dy, b[5],
                         MAX_BADDIE_STATUS))
            return false;
        // A link to anything but a hive (or to nothing) is no link.
        feature *hive = nullptr;
        if (b[6] != MAP_END_MARK && b[7] != MAP_END_MARK) {
            hive = feature_on_tile(rd.m, b[6], b[7]);
            if (hive != nullptr && hive->kind != FEATURE_HIVE) hive = nullptr;
        }
        if (construct_baddie(b[0], b[1], b[2], dx, dy, b[5], hive, rd.m) == nullptr) {
            write_to_log(manager.log, 1, "Could not construct baddie.\n");
            last_error = "could not build a baddie";
            rd.failed = true;
            return false;
        }
    }
}

bool read_goodies(reader &rd) {
    for (;;) {
        uint8_t b[6];
        if (!read_bytes(rd, b, 1, "goodie list")) return false;
        if (b[0] == MAP_END_MARK) return true;
        if (!read_bytes(rd, b + 1, 5, "goodie list") || !room_for_actor(rd)) return false;
        int8_t dx = static_cast<int8_t>(b[3]), dy = static_cast<int8_t>(b[4]);
        if (!valid_actor(rd, "goodie", b[0], MAX_GOODIE_KIND, b[1], b[2], dx, dy, b[5],
                         MAX_GOODIE_STATUS))
            return false;
        if (construct_goodie(b[0], b[1], b[2], dx, dy, b[5], rd.m) == nullptr) {
            write_to_log(manager.log, 1, "Could not construct goodie.\n");
            last_error = "could not build a goodie";
            rd.failed = true;
            return false;
        }
    }
}

void put_byte(PACKFILE *f, int value) { pack_putc(value & 0xff, f); }

// A played map can hold actors that have just left the grid (a cube slid
// off an edge) and that the map logic drops on its next pass. They are not
// written: the reader refuses a position off the grid, and a hero in row 255
// would read as "no player" and shift the rest of the stream.
bool on_grid(const map *m, const entity *e) { return e->row < m->rows && e->col < m->cols; }

void put_actor(PACKFILE *f, uint32_t kind, entity *e, uint32_t status) {
    put_byte(f, static_cast<int>(kind));
    put_byte(f, e->row);
    put_byte(f, e->col);
    put_byte(f, e->dx);
    put_byte(f, e->dy);
    put_byte(f, static_cast<int>(status));
}

void put_text(PACKFILE *f, const char *text) {
    if (text == nullptr) {
        put_byte(f, 0);
        return;
    }
    // One length byte: a longer text keeps its length modulo 256.
    uint8_t len = static_cast<uint8_t>(std::strlen(text));
    put_byte(f, len);
    pack_fwrite(text, len, f);
}

// A pack file that writes into a string, so the map can be made whole in
// memory before anything touches the disk.
int mem_close(void *) { return 0; }
int mem_getc(void *) { return EOF; }
int mem_ungetc(int, void *) { return EOF; }
long mem_fread(void *, long, void *) { return 0; }
int mem_putc(int c, void *out) {
    static_cast<std::string *>(out)->push_back(static_cast<char>(c));
    return c;
}
long mem_fwrite(AL_CONST void *p, long n, void *out) {
    static_cast<std::string *>(out)->append(static_cast<const char *>(p), static_cast<size_t>(n));
    return n;
}
int mem_fseek(void *, int) { return -1; }
int mem_feof(void *) { return 0; }
int mem_ferror(void *) { return 0; }
const PACKFILE_VTABLE MEMORY_OUT = {mem_close, mem_getc, mem_ungetc, mem_fread, mem_putc,
                                    mem_fwrite, mem_fseek, mem_feof, mem_ferror};

// What Allegro's packed mode writes for `plain`: the packed-file mark, then
// the data through its LZSS packer, fed in the buffer size the library uses.
bool pack_in_memory(const std::string &plain, std::string *out) {
    out->clear();
    PACKFILE *f = pack_fopen_vtable(&MEMORY_OUT, out);
    LZSS_PACK_DATA *lzss = create_lzss_pack_data();
    if (f == nullptr || lzss == nullptr) {
        if (f) pack_fclose(f);
        if (lzss) free_lzss_pack_data(lzss);
        return false;
    }
    pack_mputl(F_PACK_MAGIC, f);
    std::string chunk;
    size_t done = 0;
    do {
        size_t n = std::min<size_t>(F_BUF_SIZE, plain.size() - done);
        chunk.assign(plain, done, n);
        done += n;
        lzss_write(f, lzss, static_cast<int>(n), reinterpret_cast<unsigned char *>(&chunk[0]),
                   done == plain.size());
    } while (done < plain.size());
    free_lzss_pack_data(lzss);
    pack_fclose(f);
    return true;
}

}  // namespace

map *construct_map_from_file(const char *path, uint8_t packed) {
    // A FIFO or a device would block the open or never end: only regular
    // files (or objects of one) are read.
    if (!is_regular_file(path) && errno == EINVAL) {
        write_to_log(manager.log, 1, "Could not open map file \"%s\" for reading.  ", path);
        write_to_log(manager.log, 0, "%s.\n", file_error_text(EINVAL));
        last_error = file_error_text(EINVAL);
        return nullptr;
    }
    PACKFILE *f = pack_fopen(path, packed ? F_READ_PACKED : F_READ);
    if (f == nullptr) {
        int err = allegro_errno != nullptr ? *allegro_errno : errno;
        write_to_log(manager.log, 1, "Could not open map file \"%s\" for reading.  ", path);
        if (err == EDOM)
            write_to_log(manager.log, 0,
                         "File is uncompressed, but it was attempted to be opened in "
                         "compressed mode.\n");
        else
            write_to_log(manager.log, 0, "%s.\n", std::strerror(err));
        last_error = err == EDOM ? "the file is not packed" : std::strerror(err);
        return nullptr;
    }

    char magic[MAP_MAGIC_LEN];
    if (pack_fread(magic, MAP_MAGIC_LEN, f) != MAP_MAGIC_LEN ||
        std::memcmp(magic, MAP_MAGIC, MAP_MAGIC_LEN) != 0) {
        write_to_log(manager.log, 1, "File \"%s\" is not a valid map file.\n", path);
        last_error = "not a valid map file";
        pack_fclose(f);
        return nullptr;
    }

    reader rd{f, path, nullptr, false, 0};
    uint8_t size[4];
    if (!read_bytes(rd, size, 4, "sizes")) {
        pack_fclose(f);
        return nullptr;
    }
    // Sizes the game cannot divide by or index into are refused up front.
    if (size[0] == 0 || size[1] == 0) {
        refuse(rd, "its grid has no rows or no columns (%i by %i).\n", size[0], size[1]);
    } else if (size[2] == 0 || size[3] == 0) {
        refuse(rd, "its tiles are %i by %i pixels.\n", size[2], size[3]);
    }
    if (rd.failed) {
        pack_fclose(f);
        return nullptr;
    }
    rd.m = construct_empty_map(nullptr, nullptr, size[0], size[1], size[2], size[3]);
    if (rd.m == nullptr) {
        write_to_log(manager.log, 1, "Could not construct empty map.\n");
        last_error = "not enough memory for its grid";
        pack_fclose(f);
        return nullptr;
    }

    rd.m->text_1 = read_text(rd, "first text");
    if (!rd.failed) rd.m->text_2 = read_text(rd, "second text");
    uint8_t time[2];
    if (read_bytes(rd, time, 2, "time")) rd.m->time = static_cast<uint16_t>(time[0] | time[1] << 8);
    for (int r = 0; r < rd.m->rows && !rd.failed; r++) {
        for (int c = 0; c < rd.m->cols && !rd.failed; c++) {
            uint8_t t[2];
            if (read_bytes(rd, t, 2, "tiles")) setup_tile(&rd.m->tiles[r][c], t[0], t[1]);
        }
    }
    if (!rd.failed && read_player(rd) && read_features(rd) && read_baddies(rd))
        read_goodies(rd);

    pack_fclose(f);
    if (rd.failed) {
        destruct_map(rd.m);
        return nullptr;
    }
    last_error.clear();
    return rd.m;
}

const std::string &map_file_error() {
    return last_error;
}

uint8_t write_map_to_file(map *m, const char *path, uint8_t packed) {
    write_to_log(manager.log, 0, "Writing map to file \"%s\".\n", path);
    // The whole file is made in memory, then replaces the old one through a
    // temporary file: a full disk or a kill leaves the old file as it was.
    // (Allegro's packed writer also crashes on a failed write, so it never
    // meets the disk.)
    std::string temp, plain;
    errno = 0;
    PACKFILE *f = nullptr;
    if (begin_replacement(path, &temp)) {
        f = pack_fopen_vtable(&MEMORY_OUT, &plain);
        if (f == nullptr) finish_replacement(temp, path, false);
    }
    if (f == nullptr) {
        int err = errno != 0 ? errno : ENOMEM;
        write_to_log(manager.log, 1, "Could not open file \"%s\" for writing.  %s.", path,
                     file_error_text(err));
        last_error = file_error_text(err);
        errno = err;
        return 1;
    }
    pack_fwrite(MAP_MAGIC, MAP_MAGIC_LEN, f);
    write_to_log(manager.log, 0, "Wrote header.\n");

    put_byte(f, m->cols);
    put_byte(f, m->rows);
    put_byte(f, m->tile_width);
    put_byte(f, m->tile_height);
    put_text(f, m->text_1);
    put_text(f, m->text_2);
    put_byte(f, m->time);
    put_byte(f, m->time >> 8);
    for (int r = 0; r < m->rows; r++) {
        for (int c = 0; c < m->cols; c++) {
            put_byte(f, m->tiles[r][c].type);
            put_byte(f, m->tiles[r][c].graphic);
        }
    }

    if (m->player != nullptr && on_grid(m, m->player->entity)) {
        entity *e = m->player->entity;
        put_byte(f, e->row);
        put_byte(f, e->col);
        put_byte(f, e->dx);
        put_byte(f, e->dy);
        put_byte(f, static_cast<int>(m->player->status));
    } else {
        put_byte(f, MAP_END_MARK);
    }
    for (list_node *n = get_iterator(m->features); n != nullptr; n = next_iterator(n)) {
        feature *ft = static_cast<feature *>(n->data);
        if (on_grid(m, ft->entity)) put_actor(f, ft->kind, ft->entity, ft->status);
    }
    put_byte(f, MAP_END_MARK);
    for (list_node *n = get_iterator(m->baddies); n != nullptr; n = next_iterator(n)) {
        baddie *b = static_cast<baddie *>(n->data);
        if (!on_grid(m, b->entity)) continue;
        put_actor(f, b->kind, b->entity, b->status);
        put_byte(f, b->hive != nullptr ? b->hive->entity->row : MAP_END_MARK);
        put_byte(f, b->hive != nullptr ? b->hive->entity->col : MAP_END_MARK);
    }
    put_byte(f, MAP_END_MARK);
    for (list_node *n = get_iterator(m->goodies); n != nullptr; n = next_iterator(n)) {
        goodie *g = static_cast<goodie *>(n->data);
        if (on_grid(m, g->entity)) put_actor(f, g->kind, g->entity, g->status);
    }
    put_byte(f, MAP_END_MARK);
    pack_fclose(f);

    std::string bytes;
    if (!packed || !pack_in_memory(plain, &bytes)) bytes.swap(plain);
    if (finish_replacement_with(temp, path, bytes.data(), bytes.size()) != 0) {
        int err = errno;
        write_to_log(manager.log, 1, "Could not write map file \"%s\".  %s.  The old file is unchanged.\n",
                     path, file_error_text(err));
        last_error = file_error_text(err);
        errno = err;
        return 1;
    }
    last_error.clear();
    return 0;
}

map *get_map(uint16_t level) {
    // "maps.dat#N" names the object N inside the level datafile, wherever
    // that datafile is (in the working folder it is "maps.dat" itself).
    std::string name = game_path(GAME_FILE_DATA, MAPS_FILE) + "#" + std::to_string(level);
    return construct_map_from_file(name.c_str(), 0);
}
