// Recorded attempts: their file, and playing one back without the timer.
#include "play/replay_file.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "base/list.h"
#include "base/manager.h"
#include "base/safe_file.h"
#include "play/play_tick.h"
#include "sim/baddie.h"
#include "sim/entity.h"
#include "sim/feature.h"
#include "sim/goodie.h"
#include "sim/map.h"
#include "sim/player.h"
#include "world/level_file.h"
#include "world/map_file.h"

namespace {

// A running 64-bit hash that starts from a fixed value.
struct fnv {
    uint64_t h = 14695981039346656037ull;
    void add(uint64_t v, int bytes) {
        // Takes the low `bytes` bytes of v, lowest first. Each is xored in, then the hash is
        // multiplied by the fixed constant, wrapping. Higher bytes are dropped: add(time, 2)
        // hashes only the low 16 bits.
        for (int i = 0; i < bytes; ++i) h = (h ^ ((v >> (8 * i)) & 0xff)) * 1099511628211ull;
    }
    void add_entity(const entity *e) {
        add(e->row, 1);
        add(e->col, 1);
        // The signed directions are cast to their byte, so -1 hashes as 0xff.
        add(static_cast<uint8_t>(e->dx), 1);
        add(static_cast<uint8_t>(e->dy), 1);
    }
};

template <class T, class F>
void add_each(fnv *f, list *l, F each) {
    uint32_t n = 0;
    for (list_node *i = get_iterator(l); i != nullptr; i = next_iterator(i)) {
        each(static_cast<const T *>(i->data));
        ++n;
    }
    // The count follows the items, so an empty list still changes the hash and lists of different
    // lengths differ.
    f->add(n, 4);
}

}  // namespace

// Hashes size, time, the tiles row by row, then the player, baddies, features and goodies in list
// order. Changing anything added here changes every level's hash, so old replays are refused by
// load_replay_level and level files get new best names.
uint64_t level_hash(const map *m) {
    fnv f;
    f.add(m->rows, 1);
    f.add(m->cols, 1);
    f.add(m->tile_width, 1);
    f.add(m->tile_height, 1);
    f.add(m->time, 2);
    for (int r = 0; r < m->rows; ++r)
        for (int c = 0; c < m->cols; ++c) {
            const tile &t = m->tiles[r][c];
            f.add(static_cast<uint32_t>(t.type), 4);
            f.add(t.graphic, 1);
        }
    // A map without a player adds nothing for it.
    if (m->player != nullptr) {
        f.add(m->player->status, 4);
        f.add_entity(m->player->entity);
    }
    add_each<baddie>(&f, m->baddies, [&](const baddie *b) {
        f.add(b->kind, 4);
        f.add(b->status, 4);
        f.add_entity(b->entity);
    });
    add_each<feature>(&f, m->features, [&](const feature *x) {
        f.add(x->kind, 4);
        f.add(x->status, 4);
        f.add_entity(x->entity);
    });
    add_each<goodie>(&f, m->goodies, [&](const goodie *g) {
        f.add(g->kind, 4);
        f.add(g->status, 4);
        f.add(g->point_value, 2);
        f.add_entity(g->entity);
    });
    return f.h;
}

std::string replay_text(const replay &r) {
    std::string out = "tundel replay " + std::to_string(REPLAY_VERSION) + "\n";
    // A file name holding a newline would break the line format. begin_attempt_record never
    // records one.
    if (r.level >= 0) out += "level " + std::to_string(r.level) + "\n";
    else out += "file " + r.level_file + "\n";
    char hash[32];
    // Sixteen zero-padded hex digits, which parse_replay requires as a 20-character line.
    std::snprintf(hash, sizeof hash, "%016" PRIx64, r.map_hash);
    out += std::string("map ") + hash + "\n";
    out += "seed " + std::to_string(r.seed) + "\n";
    out += "balk " + std::to_string(r.balk) + " " + std::to_string(r.balk_x) + " " +
           std::to_string(r.balk_y) + "\n";
    out += "cheats " + std::to_string(r.ignore_time) + " " + std::to_string(r.invincibility) + "\n";
    out += "start " + std::to_string(r.start_score) + " " + std::to_string(r.start_lives) + "\n";
    out += "end " + std::to_string(r.result) + " " + std::to_string(r.ticks) + " " +
           std::to_string(r.score) + " " + std::to_string(r.lives) + "\n";
    std::string runs;
    uint32_t count = 0;
    // Consecutive equal inputs form one run. For inputs 0,0,0,5,5 the lines are "3 0" and "2 5",
    // and the count is 2.
    for (size_t i = 0; i < r.inputs.size();) {
        size_t j = i;
        while (j < r.inputs.size() && r.inputs[j] == r.inputs[i]) ++j;
        runs += std::to_string(j - i) + " " + std::to_string(r.inputs[i]) + "\n";
        ++count;
        i = j;
    }
    // The count line comes before the runs, so the reader knows how many run lines follow.
    return out + "runs " + std::to_string(count) + "\n" + runs;
}

namespace {

// One line of a replay: a word and whole numbers, each within its range.
struct line_reader {
    std::istringstream in;
    int number = 0;
    std::string *error;

    // Every error names the line counted by next.
    bool fail(const std::string &why) {
        *error = "line " + std::to_string(number) + ": " + why;
        return false;
    }
    bool next(std::string *line) {
        // Running out of text before an expected line is an error.
        if (!std::getline(in, *line)) {
            *error = "it ends at line " + std::to_string(number);
            return false;
        }
        ++number;
        return true;
    }
    // "<word> n1 n2 ...": each number a plain decimal up to its maximum.
    bool numbers(const char *word, std::initializer_list<std::pair<uint64_t *, uint64_t>> out) {
        std::string line;
        if (!next(&line)) return false;
        std::istringstream words(line);
        std::string w;
        if (!(words >> w) || w != word) return fail(std::string("\"") + word + "\" expected");
        for (auto &o : out) {
            if (!(words >> w)) return fail(std::string("too few numbers after \"") + word + "\"");
            if (!whole(w, o.second, o.first)) return fail("bad number \"" + w + "\"");
        }
        if (words >> w) return fail("unexpected \"" + w + "\"");
        return true;
    }
    // Only plain digits are accepted: no sign, space or "0x". The bound (UINT64_MAX - 9) / 10 is
    // checked before each step, so n * 10 + 9 can never wrap. On failure, *v is left untouched.
    static bool whole(const std::string &w, uint64_t max, uint64_t *v) {
        if (w.empty() || w.size() > 20) return false;
        uint64_t n = 0;
        for (char c : w) {
            if (c < '0' || c > '9') return false;
            if (n > (UINT64_MAX - 9) / 10) return false;
            n = n * 10 + static_cast<uint64_t>(c - '0');
        }
        if (n > max) return false;
        *v = n;
        return true;
    }
};

}  // namespace

bool parse_replay(const std::string &text, replay *r, std::string *error) {
    line_reader lr;
    lr.in.str(text);
    lr.error = error;
    std::string line;
    if (!lr.next(&line)) return false;
    // rfind with position 0 tests for a prefix.
    if (line.rfind("tundel replay ", 0) != 0) return lr.fail("not a replay file");
    uint64_t version = 0;
    // substr(14) is the text after "tundel replay ". Only exactly REPLAY_VERSION is accepted.
    if (!line_reader::whole(line.substr(14), 1000, &version) || version != REPLAY_VERSION)
        return lr.fail("replay version \"" + line.substr(14) + "\" is not " +
                       std::to_string(REPLAY_VERSION));

    replay out{};
    if (!lr.next(&line)) return false;
    uint64_t v = 0;
    if (line.rfind("level ", 0) == 0) {
        // The bound is 65535 because load_replay_level casts the level to uint16_t.
        if (!line_reader::whole(line.substr(6), 65535, &v)) return lr.fail("bad level number");
        out.level = static_cast<int32_t>(v);
    } else if (line.rfind("file ", 0) == 0 && line.size() > 5) {
        out.level = -1;
        out.level_file = line.substr(5);
    } else {
        return lr.fail("\"level\" or \"file\" expected");
    }

    if (!lr.next(&line)) return false;
    if (line.size() != 20 || line.rfind("map ", 0) != 0) return lr.fail("\"map\" and a hash expected");
    char *end = nullptr;
    errno = 0;
    out.map_hash = std::strtoull(line.c_str() + 4, &end, 16);
    // The isxdigit test on the first hash character refuses a sign or space that strtoull would
    // skip or accept.
    if (errno != 0 || *end != '\0' || !std::isxdigit(static_cast<unsigned char>(line[4])))
        return lr.fail("bad map hash");

    uint64_t seed, balk, bx, by, it, inv, s_score, s_lives, result, ticks, score, lives, runs;
    // Each maximum matches the width of its field, so none of the casts below loses bits.
    if (!lr.numbers("seed", {{&seed, UINT32_MAX}}) ||
        !lr.numbers("balk", {{&balk, 255}, {&bx, 65535}, {&by, 65535}}) ||
        !lr.numbers("cheats", {{&it, 255}, {&inv, 255}}) ||
        !lr.numbers("start", {{&s_score, UINT32_MAX}, {&s_lives, 255}}) ||
        !lr.numbers("end", {{&result, 255}, {&ticks, REPLAY_MAX_TICKS}, {&score, UINT32_MAX},
                            {&lives, 255}}) ||
        !lr.numbers("runs", {{&runs, REPLAY_MAX_TICKS}}))
        return false;
    out.seed = static_cast<uint32_t>(seed);
    out.balk = static_cast<uint8_t>(balk);
    out.balk_x = static_cast<uint16_t>(bx);
    out.balk_y = static_cast<uint16_t>(by);
    out.ignore_time = static_cast<uint8_t>(it);
    out.invincibility = static_cast<uint8_t>(inv);
    out.start_score = static_cast<uint32_t>(s_score);
    out.start_lives = static_cast<uint8_t>(s_lives);
    out.result = static_cast<uint8_t>(result);
    out.ticks = static_cast<uint32_t>(ticks);
    out.score = static_cast<uint32_t>(score);
    out.lives = static_cast<uint8_t>(lives);
    // Each run covers at least one tick, so more runs than ticks could never add up.
    if (runs > ticks) return lr.fail("more runs than ticks");

    // Safe to reserve because ticks is bounded by REPLAY_MAX_TICKS.
    out.inputs.reserve(ticks);
    for (uint64_t i = 0; i < runs; ++i) {
        if (!lr.next(&line)) return false;
        std::istringstream words(line);
        std::string a, b, extra;
        uint64_t n = 0, bits = 0;
        // A run is a count from 1 to REPLAY_MAX_TICKS and an input that fits in TICK_INPUT_BITS
        // bits, with nothing after.
        if (!(words >> a >> b) || (words >> extra) || !line_reader::whole(a, REPLAY_MAX_TICKS, &n) ||
            n == 0 || !line_reader::whole(b, (1u << TICK_INPUT_BITS) - 1, &bits))
            return lr.fail("a run \"<ticks> <input>\" expected");
        // This check keeps inputs.size() at or below ticks, so the subtraction cannot wrap.
        if (n > out.ticks - out.inputs.size()) return lr.fail("the runs add up to more than the ticks");
        out.inputs.insert(out.inputs.end(), n, static_cast<uint8_t>(bits));
    }
    if (out.inputs.size() != out.ticks) return lr.fail("the runs add up to fewer than the ticks");
    // Blank lines may trail the runs. Anything else is refused.
    while (std::getline(lr.in, line)) {
        ++lr.number;
        if (!line.empty()) return lr.fail("unexpected text after the runs");
    }
    *r = std::move(out);
    return true;
}

uint8_t write_replay_file(const replay &r, const char *path) {
    const std::string text = replay_text(r);
    // One the reader would refuse is not written.
    if (text.size() > REPLAY_FILE_MAX) {
        errno = EFBIG;
        return 1;
    }
    return write_file_atomically(path, text.data(), text.size());
}

bool read_replay_file(const char *path, replay *r, std::string *error) {
    std::string text;
    if (!read_small_file(path, REPLAY_FILE_MAX, &text)) {
        *error = std::string("cannot read it: ") + file_error_text(errno);
        return false;
    }
    return parse_replay(text, r, error);
}

replay_settings_saved settings_in_force() {
    return replay_settings_saved{manager.balk, manager.balk_x, manager.balk_y,
                                 manager.ignore_time, manager.invincibility};
}

// Puts the replay's settings in force and returns the previous ones for restore_settings.
replay_settings_saved use_replay_settings(const replay &r) {
    replay_settings_saved s = settings_in_force();
    restore_settings({r.balk, r.balk_x, r.balk_y, r.ignore_time, r.invincibility});
    return s;
}

void restore_settings(const replay_settings_saved &s) {
    manager.balk = s.balk;
    manager.balk_x = s.balk_x;
    manager.balk_y = s.balk_y;
    manager.ignore_time = s.ignore_time;
    manager.invincibility = s.invincibility;
}

map *load_replay_level(const replay &r, std::string *error) {
    map *m = nullptr;
    if (r.level >= 0) {
        m = get_map(static_cast<uint16_t>(r.level));
        if (m == nullptr) *error = "level " + std::to_string(r.level + 1) + " cannot be read";
    } else {
        // load_level_file fills `error`, which is then prefixed with the file name.
        m = load_level_file(r.level_file.c_str(), *error);
        if (m == nullptr) *error = "the level file " + r.level_file + ": " + *error;
    }
    if (m == nullptr) return nullptr;
    // Compared with a freshly loaded level, as begin_attempt_record hashed its fresh copy.
    if (m->player == nullptr || level_hash(m) != r.map_hash) {
        *error = m->player == nullptr ? "the level has no hero"
                                      : "the level is not the one recorded (it has changed)";
        // A refused map is freed here, so the caller owns only a map that is returned.
        destruct_map(m);
        return nullptr;
    }
    return m;
}

replay_run play_replay(map *m, const replay &r) {
    replay_settings_saved saved = use_replay_settings(r);
    // Rebuilds the generator exactly as begin_attempt_record left it.
    std::srand(r.seed);
    replay_run run{PLAY_ON, 0, 0, 0};
    if (m->player != nullptr) {
        // The attempt may have begun mid-run, so the recorded score and lives are put back first.
        m->player->score = r.start_score;
        m->player->lives = r.start_lives;
    }
    for (uint8_t bits : r.inputs) {
        // No pause test or recording here: the ticks are replayed exactly as they were played.
        run.result = play_tick(m, tick_input_from_bits(bits));
        ++run.ticks;
        // A replay recorded as left (PLAY_ON) plays all of its inputs and still ends as PLAY_ON.
        if (run.result != PLAY_ON) break;
    }
    if (m->player != nullptr) {
        run.score = m->player->score;
        run.lives = m->player->lives;
    }
    restore_settings(saved);
    return run;
}

// The run matches only if all four end values equal the recorded ones.
bool replay_matches(const replay &r, const replay_run &run) {
    return run.result == r.result && run.ticks == r.ticks && run.score == r.score &&
           run.lives == r.lives;
}
