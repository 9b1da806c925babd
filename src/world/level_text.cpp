// Level sources: parsing the text into a map, and writing a map as text.
#include "world/level_text.h"

#include <algorithm>
#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "base/list.h"
#include "sim/baddie.h"
#include "sim/baddie_kinds.h"
#include "sim/entity.h"
#include "sim/feature.h"
#include "sim/goodie.h"
#include "sim/player.h"
#include "sim/map.h"
#include "sim/map_tiles.h"
#include "world/map_file.h"

namespace {

// Names of kinds, statuses and headings, indexed by their numbers. A number
// without a name (none here) is written and read as the number itself.
const std::vector<const char *> PLAYER_STATUSES = {
    "standing", "walking", "breathing", "kicking", "raising", "dying", "cleared", nullptr, "finished"};
// Position in each list is the number written to and read from sources, so inserting or reordering
// names changes the meaning of existing level text.
const std::vector<const char *> BADDIE_STATUSES = {
    "standing", "frozen",   "thawing",    "sliding", "sliding-thawing", "walking", "drowning",
    "shattering", "knocked", "sinking", "emerging", "kicking", "gone"};
const std::vector<const char *> FEATURE_KINDS = {"pillar",  "block",    "hive", "pow",
                                                 "bouncer", "low-wall", "fence"};
const std::vector<const char *> FEATURE_STATUSES = {"idle", "releasing", "bouncing", "removed"};
const std::vector<const char *> GOODIE_KINDS = {"bag", "bonus", "extra-life"};
const std::vector<const char *> GOODIE_STATUSES = {"resting", "moving", "collected"};

struct heading_name {
    int8_t dx, dy;
    const char *name;
};
// Searched in order both ways: parse_heading maps a name to a step, and heading_text maps an
// entity's step back to its name.
constexpr heading_name HEADINGS[] = {
    {0, -1, "up"}, {0, 1, "down"}, {-1, 0, "left"}, {1, 0, "right"}, {0, 0, "none"}};

// Picture of the level: tiles, then actors in drawing order.
constexpr char ICE_CHAR = '.', WATER_CHAR = '~', OTHER_CHAR = '?';
// Indexed by kind number, in the order of FEATURE_KINDS and GOODIE_KINDS; kind_char gives '?' for
// a kind past the string's end.
constexpr const char *FEATURE_CHARS = "I#H!O=:";
constexpr const char *GOODIE_CHARS = "$*+";

// Baddie kinds by name and by letter come from the kinds' table.
const std::vector<const char *> &baddie_kind_names() {
    // Built once, on the first call, from the kinds' table and holding the table's name pointers,
    // so parse_name and name_of treat baddie kinds the same way as the fixed lists.
    static const std::vector<const char *> names = [] {
        std::vector<const char *> v;
        for (uint32_t k = 0; k < baddie_kind_count(); k++) v.push_back(baddie_kind_of(k).name);
        return v;
    }();
    return names;
}

// The comment that opens every source. Its legend of baddie letters follows
// the kinds' table, wrapped within 72 columns.
std::string header() {
    std::string out =
        "# Tundel level source, compiled by levelc. Grid: . ice, ~ water, ? other\n"
        "# type (see the type lines). The view is drawn by levelc and not read:\n";
    // Each kind adds a piece made of its letter and its name with dashes turned to blanks. A piece
    // that would push the line past 72 columns starts a new line opened by '#'. The last piece
    // ends the sentence with the capitals note instead of a comma.
    std::string line = "# @ hero, $ bag, * bonus, + extra life; baddies";
    const uint32_t kinds = baddie_kind_count();
    for (uint32_t k = 0; k < kinds; k++) {
        std::string words = baddie_kind_of(k).name;
        std::replace(words.begin(), words.end(), '-', ' ');
        std::string piece = std::string(1, baddie_kind_of(k).letter) + " " + words +
                            (k + 1 < kinds ? "," : " (capitals: frozen or thawing);");
        if (line.size() + 1 + piece.size() > 72) {
            out += line + "\n";
            line = "#";
        }
        line += " " + piece;
    }
    out += line + "\n";
    out += "# features I pillar, # block, H hive, ! pow, O bouncer, = low wall, : fence.\n";
    return out;
}

// A missing or null name falls back to the decimal number, which parse_name accepts when it is
// below the list's size.
std::string name_of(const std::vector<const char *> &names, uint32_t n) {
    if (n < names.size() && names[n] != nullptr) return names[n];
    return std::to_string(n);
}

// Cells outside the map count as not ice, so tiles in row 0 or column 0 see no shore beyond the
// edge.
bool is_ice(const map *m, int row, int col) {
    return row >= 0 && col >= 0 && row < m->rows && col < m->cols &&
           m->tiles[row][col].type == TILE_ICE;
}

// ---- reading ----

struct parse_state {
    int line = 0;
    std::string error;

    // Only the first failure is kept, tagged with the current line; returning false lets every
    // caller end with return st.fail(...).
    bool fail(const std::string &what) {
        if (error.empty()) error = "line " + std::to_string(line) + ": " + what;
        return false;
    }
};

// Splits a line into words; a word in double quotes may hold blanks and the
// escapes \" \\ \n \t and \xNN.
bool split_words(const std::string &line, std::vector<std::string> &words, parse_state &st) {
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            i++;
            continue;
        }
        std::string word;
        if (line[i] != '"') {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') word += line[i++];
            words.push_back(word);
            continue;
        }
        // A quoted word is stored with a leading quote mark and without its closing one, so
        // callers can tell quoted text from a bare word and take its value with substr(1). An
        // empty pair of quotes yields a word that is just the mark.
        word = "\"";   // marks a quoted word
        for (i++;; i++) {
            if (i >= line.size()) return st.fail("text without its closing quote");
            char c = line[i];
            if (c == '"') break;
            if (c != '\\') {
                word += c;
                continue;
            }
            if (++i >= line.size()) return st.fail("text without its closing quote");
            switch (line[i]) {
            case '"': word += '"'; break;
            case '\\': word += '\\'; break;
            case 'n': word += '\n'; break;
            case 't': word += '\t'; break;
            case 'x': {
                // Exactly two hex digits: strtol alone would take a sign or
                // a space before them ("\\x-1", "\\x f").
                std::string hex = line.substr(i + 1, 2);
                bool digits = hex.size() == 2 && std::isxdigit(static_cast<unsigned char>(hex[0])) &&
                              std::isxdigit(static_cast<unsigned char>(hex[1]));
                // A value of 0 is refused along with bad digits, since both leave v at 0, so the
                // decoded text never holds a NUL byte.
                long v = digits ? std::strtol(hex.c_str(), nullptr, 16) : 0;
                if (v == 0) return st.fail("bad \\x escape in text");
                word += static_cast<char>(v);
                // Steps over the two digits; the for loop's i++ then moves past the second one.
                i += 2;
                break;
            }
            default: return st.fail(std::string("unknown escape \\") + line[i] + " in text");
            }
        }
        // Moves past the closing quote; a character right after it starts the next word, so "ab"cd
        // splits into two words.
        i++;
        words.push_back(word);
    }
    return true;
}

bool parse_number(const std::string &word, long lo, long hi, long &out, parse_state &st,
                  const char *what) {
    char *end = nullptr;
    // strtol with an end pointer rejects trailing junk such as 12x. A leading '+' and the
    // quoted-word mark are refused by hand, while a '-' passes on to the range check, so -1 as a
    // row fails as not between 0 and 254. An overflowing number comes back clamped and fails the
    // range check too.
    long v = word.empty() ? 0 : std::strtol(word.c_str(), &end, 10);
    if (word.empty() || *end != '\0' || word[0] == '+' || word[0] == '"')
        return st.fail(std::string(what) + " \"" + word + "\" is not a number");
    if (v < lo || v > hi)
        return st.fail(std::string(what) + " " + word + " is not between " + std::to_string(lo) +
                       " and " + std::to_string(hi));
    out = v;
    return true;
}

bool parse_name(const std::string &word, const std::vector<const char *> &names, uint32_t &out,
                parse_state &st, const char *what) {
    // Names are matched exactly, and case matters. Only after that is a bare decimal tried, which
    // reaches entries without a name, e.g. player status 7.
    for (size_t i = 0; i < names.size(); i++) {
        if (names[i] != nullptr && word == names[i]) {
            out = static_cast<uint32_t>(i);
            return true;
        }
    }
    long v = 0;
    char *end = nullptr;
    if (!word.empty() && word[0] >= '0' && word[0] <= '9') v = std::strtol(word.c_str(), &end, 10);
    // end stays null when the word does not start with a digit, so -1 or x fail. The number must
    // also be a valid index into names.
    if (end == nullptr || *end != '\0' || v < 0 || v >= static_cast<long>(names.size()))
        return st.fail("unknown " + std::string(what) + " \"" + word + "\"");
    out = static_cast<uint32_t>(v);
    return true;
}

bool parse_heading(const std::string &word, int8_t &dx, int8_t &dy, parse_state &st) {
    for (const heading_name &h : HEADINGS) {
        if (word == h.name) {
            dx = h.dx;
            dy = h.dy;
            return true;
        }
    }
    return st.fail("unknown heading \"" + word + "\" (up, down, left, right or none)");
}

// An actor line, kept until the grid is known and features are built.
struct actor_line {
    int line;
    std::vector<std::string> words;
};

struct level_source {
    // name and note stay unset without their lines. This differs from a line with empty quotes:
    // the map then gets null instead of empty text.
    bool has_name = false, has_note = false;
    std::string name, note;
    // These defaults are used when the time or tiles line is absent. An empty grid also means no
    // grid line was seen.
    long time = EMPTY_MAP_TIME;
    long tile_w = 16, tile_h = 16;
    long cols = 0, rows = 0;
    std::vector<std::string> grid;
    // Actor lines are kept raw and built only after the grid is known, so their places can be
    // checked against it and features can be built before baddies that name a hive.
    std::vector<actor_line> players, features, baddies, goodies;
    struct cell_value {
        int line;
        long row, col, value;
    };
    std::vector<cell_value> graphics, types;
};

bool read_cell_value(const actor_line &l, std::vector<level_source::cell_value> &out,
                     parse_state &st, long max) {
    // Row and column are only checked against 254 here; build_tiles checks them against the grid.
    if (l.words.size() != 4) return st.fail(l.words[0] + " needs a row, a column and a number");
    level_source::cell_value v{l.line, 0, 0, 0};
    if (!parse_number(l.words[1], 0, 254, v.row, st, "row") ||
        !parse_number(l.words[2], 0, 254, v.col, st, "column") ||
        !parse_number(l.words[3], 0, max, v.value, st, "value"))
        return false;
    out.push_back(v);
    return true;
}

bool read_source(const std::string &text, level_source &src, parse_state &st) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // Lines are numbered from 1 by position so error messages and grid offsets agree. A trailing
    // carriage return is dropped so that CRLF line ends read alike.
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(l);
    }
    bool seen_view = false;
    for (size_t i = 0; i < lines.size(); i++) {
        st.line = static_cast<int>(i + 1);
        const std::string &line = lines[i];
        size_t first = line.find_first_not_of(" \t");
        // Blank lines and lines whose first non-blank character is '#' are comments; a '#' later
        // on a line is not.
        if (first == std::string::npos || line[first] == '#') continue;
        std::vector<std::string> w;
        if (!split_words(line, w, st)) return false;
        const std::string &key = w[0];
        if (key == "name" || key == "note") {
            // A bare word would not start with the quote mark, so this makes sure the value is
            // quoted text.
            if (w.size() != 2 || w[1][0] != '"') return st.fail(key + " needs one text in quotes");
            std::string value = w[1].substr(1);
            if (value.size() > 255) return st.fail(key + " is longer than 255 bytes");
            (key == "name" ? src.name : src.note) = value;
            (key == "name" ? src.has_name : src.has_note) = true;
        } else if (key == "time") {
            if (w.size() != 2) return st.fail("time needs one number");
            if (!parse_number(w[1], 0, 65535, src.time, st, "time")) return false;
        } else if (key == "tiles") {
            if (w.size() != 3) return st.fail("tiles needs a width and a height in pixels");
            if (!parse_number(w[1], 1, 255, src.tile_w, st, "tile width") ||
                !parse_number(w[2], 1, 255, src.tile_h, st, "tile height"))
                return false;
        } else if (key == "grid") {
            if (!src.grid.empty()) return st.fail("a second grid");
            if (w.size() != 3) return st.fail("grid needs a number of columns and of rows");
            if (!parse_number(w[1], 1, 255, src.cols, st, "columns") ||
                !parse_number(w[2], 1, 255, src.rows, st, "rows"))
                return false;
            for (long r = 0; r < src.rows; r++) {
                st.line = static_cast<int>(i + 2 + r);
                if (i + 1 + r >= lines.size()) return st.fail("the grid ends early");
                std::string row = lines[i + 1 + r];
                if (!row.empty() && row.back() == '\r') row.pop_back();
                if (static_cast<long>(row.size()) != src.cols)
                    return st.fail("grid row of " + std::to_string(row.size()) + " tiles, not " +
                                   std::to_string(src.cols));
                size_t bad = row.find_first_not_of(std::string() + ICE_CHAR + WATER_CHAR + OTHER_CHAR);
                if (bad != std::string::npos)
                    return st.fail(std::string("unknown tile '") + row[bad] + "' in the grid");
                src.grid.push_back(row);
            }
            // Skips the rows just read; the loop's i++ then lands on the line after the last row.
            i += static_cast<size_t>(src.rows);
        } else if (key == "view") {
            // The picture is derived from the rest; it is skipped, not read.
            if (src.grid.empty()) return st.fail("view before the grid");
            if (seen_view) return st.fail("a second view");
            seen_view = true;
            // The view needs as many lines after its own as the grid has rows; their content is
            // never checked.
            if (i + static_cast<size_t>(src.rows) >= lines.size()) return st.fail("the view ends early");
            i += static_cast<size_t>(src.rows);
        } else if (key == "player" || key == "feature" || key == "baddie" || key == "goodie") {
            // Repeated lines of one key are kept in order; a second player is refused only after
            // the whole text is read.
            actor_line a{st.line, w};
            (key == "player"    ? src.players
             : key == "feature" ? src.features
             : key == "baddie"  ? src.baddies
                                : src.goodies)
                .push_back(a);
        } else if (key == "graphic") {
            if (!read_cell_value(actor_line{st.line, w}, src.graphics, st, 255)) return false;
        } else if (key == "type") {
            if (!read_cell_value(actor_line{st.line, w}, src.types, st, 255)) return false;
        } else {
            return st.fail("unknown line \"" + key + "\"");
        }
    }
    // Errors found at the end of the text are reported at its last line.
    st.line = static_cast<int>(lines.size());
    if (src.grid.empty()) return st.fail("the level has no grid");
    if (src.players.size() > 1) {
        st.line = src.players[1].line;
        return st.fail("a second player");
    }
    return true;
}

bool on_grid(const level_source &src, long row, long col) {
    return row >= 0 && col >= 0 && row < src.rows && col < src.cols;
}

// Reads "ROW COL HEADING STATUS" starting at word `at`.
bool read_place(const actor_line &l, size_t at, const level_source &src,
                const std::vector<const char *> &statuses, long &row, long &col, int8_t &dx,
                int8_t &dy, uint32_t &status, parse_state &st) {
    st.line = l.line;
    if (l.words.size() < at + 4) return st.fail(l.words[0] + " needs a row, a column, a heading and a status");
    if (!parse_number(l.words[at], 0, 254, row, st, "row") ||
        !parse_number(l.words[at + 1], 0, 254, col, st, "column"))
        return false;
    // The place must lie on the grid, not merely within 0..254.
    if (!on_grid(src, row, col))
        return st.fail(l.words[0] + " at row " + std::to_string(row) + " col " + std::to_string(col) +
                       " lies outside the grid");
    return parse_heading(l.words[at + 2], dx, dy, st) &&
           parse_name(l.words[at + 3], statuses, status, st, "status");
}

bool build_tiles(const level_source &src, map *m, parse_state &st) {
    for (long r = 0; r < src.rows; r++)
        for (long c = 0; c < src.cols; c++) {
            char ch = src.grid[r][c];
            // Every non-ice character, including '?', first becomes water; type lines then
            // overwrite the '?' tiles.
            m->tiles[r][c].type = ch == ICE_CHAR ? TILE_ICE : TILE_WATER;
        }
    std::vector<std::vector<bool>> typed(src.rows, std::vector<bool>(src.cols, false));
    for (const auto &t : src.types) {
        st.line = t.line;
        // A type line may only name a '?' tile. Repeated lines for one tile are allowed, and the
        // last one wins.
        if (!on_grid(src, t.row, t.col) || src.grid[t.row][t.col] != OTHER_CHAR)
            return st.fail("type for a tile that is not marked ? in the grid");
        m->tiles[t.row][t.col].type = static_cast<int32_t>(t.value);
        typed[t.row][t.col] = true;
    }
    for (long r = 0; r < src.rows; r++)
        for (long c = 0; c < src.cols; c++)
            if (src.grid[r][c] == OTHER_CHAR && !typed[r][c]) {
                st.line = 0;
                return st.fail("tile at row " + std::to_string(r) + " col " + std::to_string(c) +
                               " is marked ? but has no type line");
            }
    // Graphics follow the finished types, then hand-picked ones replace them.
    std::vector<std::vector<int>> graphic(src.rows, std::vector<int>(src.cols));
    // Shore graphics look at neighbouring types, so they are computed only once every '?' tile has
    // its type. Graphic lines then replace them, and the last line for a tile wins.
    for (long r = 0; r < src.rows; r++)
        for (long c = 0; c < src.cols; c++) graphic[r][c] = shore_graphic(m, static_cast<int>(r), static_cast<int>(c));
    for (const auto &g : src.graphics) {
        st.line = g.line;
        if (!on_grid(src, g.row, g.col)) return st.fail("graphic for a tile outside the grid");
        graphic[g.row][g.col] = static_cast<int>(g.value);
    }
    for (long r = 0; r < src.rows; r++)
        for (long c = 0; c < src.cols; c++)
            setup_tile(&m->tiles[r][c], m->tiles[r][c].type, static_cast<uint8_t>(graphic[r][c]));
    return true;
}

bool build_actors(const level_source &src, map *m, parse_state &st) {
    long row, col;
    int8_t dx, dy;
    uint32_t kind, status;
    size_t actors = src.players.size() + src.features.size() + src.baddies.size() + src.goodies.size();
    if (actors > LEVEL_MAX_ACTORS) {
        // Said at the first actor over the limit.
        std::vector<long> lines;
        for (const std::vector<actor_line> *v : {&src.players, &src.features, &src.baddies, &src.goodies})
            for (const actor_line &l : *v) lines.push_back(l.line);
        std::sort(lines.begin(), lines.end());
        st.line = static_cast<int>(lines[LEVEL_MAX_ACTORS]);
        return st.fail("the level has " + std::to_string(actors) + " actors; at most " +
                       std::to_string(LEVEL_MAX_ACTORS) + " are allowed");
    }
    // Players are built first, then features, baddies and goodies, whatever their order in the
    // text.
    for (const actor_line &l : src.players) {
        // The exact count is checked here because read_place only asks for at least enough words.
        if (l.words.size() != 5) {
            st.line = l.line;
            return st.fail("player needs a row, a column, a heading and a status");
        }
        if (!read_place(l, 1, src, PLAYER_STATUSES, row, col, dx, dy, status, st)) return false;
        if (construct_player(static_cast<uint8_t>(row), static_cast<uint8_t>(col), dx, dy, status, m) == nullptr)
            return st.fail("could not build the player");
    }
    for (const actor_line &l : src.features) {
        st.line = l.line;
        if (l.words.size() != 6) return st.fail("feature needs a kind, a row, a column, a heading and a status");
        if (!parse_name(l.words[1], FEATURE_KINDS, kind, st, "feature kind") ||
            !read_place(l, 2, src, FEATURE_STATUSES, row, col, dx, dy, status, st))
            return false;
        if (construct_feature(kind, static_cast<uint8_t>(row), static_cast<uint8_t>(col), dx, dy, status, m) == nullptr)
            return st.fail("could not build the feature");
    }
    for (const actor_line &l : src.baddies) {
        st.line = l.line;
        if (l.words.size() != 6 && l.words.size() != 9)
            return st.fail("baddie needs a kind, a row, a column, a heading, a status and maybe \"hive ROW COL\"");
        if (!parse_name(l.words[1], baddie_kind_names(), kind, st, "baddie kind") ||
            !read_place(l, 2, src, BADDIE_STATUSES, row, col, dx, dy, status, st))
            return false;
        feature *hive = nullptr;
        // The hive must already be on the map, which holds because all features were built above.
        // The tile is checked against the grid before looking, and it must hold a hive feature.
        if (l.words.size() == 9) {
            long hr, hc;
            if (l.words[6] != "hive") return st.fail("expected \"hive ROW COL\" after the status");
            if (!parse_number(l.words[7], 0, 254, hr, st, "hive row") ||
                !parse_number(l.words[8], 0, 254, hc, st, "hive column"))
                return false;
            hive = on_grid(src, hr, hc) ? feature_on_tile(m, static_cast<uint8_t>(hr), static_cast<uint8_t>(hc)) : nullptr;
            if (hive == nullptr || hive->kind != FEATURE_HIVE)
                return st.fail("no hive at row " + std::to_string(hr) + " col " + std::to_string(hc));
        }
        if (construct_baddie(kind, static_cast<uint8_t>(row), static_cast<uint8_t>(col), dx, dy, status, hive, m) == nullptr)
            return st.fail("could not build the baddie");
    }
    for (const actor_line &l : src.goodies) {
        st.line = l.line;
        if (l.words.size() != 6) return st.fail("goodie needs a kind, a row, a column, a heading and a status");
        if (!parse_name(l.words[1], GOODIE_KINDS, kind, st, "goodie kind") ||
            !read_place(l, 2, src, GOODIE_STATUSES, row, col, dx, dy, status, st))
            return false;
        if (construct_goodie(kind, static_cast<uint8_t>(row), static_cast<uint8_t>(col), dx, dy, status, m) == nullptr)
            return st.fail("could not build the goodie");
    }
    return true;
}

// ---- writing ----

std::string quoted(const char *text) {
    std::string out = "\"";
    // A null text is written as empty quotes. The escapes are those split_words reads back, and
    // every other control byte and every byte from 0x7f up is written as \xNN in lowercase hex.
    for (const char *p = text ? text : ""; *p; p++) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c == '"') out += "\\\"";
        else if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else if (c < 0x20 || c >= 0x7f) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string heading_text(const entity *e) {
    for (const heading_name &h : HEADINGS)
        if (h.dx == e->dx && h.dy == e->dy) return h.name;
    return "heading(" + std::to_string(e->dx) + "," + std::to_string(e->dy) + ")";
}

std::string place(const entity *e, const std::string &status) {
    return std::to_string(e->row) + " " + std::to_string(e->col) + " " + heading_text(e) + " " + status;
}

void mark(std::vector<std::string> &view, const map *m, const entity *e, char c) {
    // Actors off the map leave the picture unchanged rather than writing outside it.
    if (e->row < m->rows && e->col < m->cols) view[e->row][e->col] = c;
}

char kind_char(const char *chars, uint32_t kind) {
    return kind < std::char_traits<char>::length(chars) ? chars[kind] : '?';
}

}  // namespace

uint8_t shore_graphic(const map *m, int row, int col) {
    // Passes the left, upper and upper-left neighbours; is_ice handles row - 1 or col - 1 being
    // -1.
    return shore_graphic_for(m->tiles[row][col].type, is_ice(m, row, col - 1),
                             is_ice(m, row - 1, col), is_ice(m, row - 1, col - 1));
}

uint8_t shore_graphic_for(int32_t type, bool left, bool up, bool up_left) {
    // Only water gets a shore graphic, picked by which of the three neighbours are ice. Ice to the
    // left and upper left but not above gives 3, and no ice around gives OPEN_WATER_GRAPHIC.
    if (type != TILE_WATER) return 0;
    if (left && up) return 2;
    if (left) return up_left ? 3 : 1;
    if (up) return up_left ? 5 : 4;
    return up_left ? 6 : OPEN_WATER_GRAPHIC;
}

map *parse_level_text(const std::string &text, std::string &error) {
    parse_state st;
    level_source src;
    if (!read_source(text, src, st)) {
        error = st.error;
        return nullptr;
    }
    // The casts cannot truncate: read_source has limited columns, rows and tile sizes to 1..255
    // and time to 0..65535.
    map *m = construct_empty_map(src.has_name ? src.name.c_str() : nullptr,
                                 src.has_note ? src.note.c_str() : nullptr,
                                 static_cast<uint8_t>(src.cols), static_cast<uint8_t>(src.rows),
                                 static_cast<uint8_t>(src.tile_w), static_cast<uint8_t>(src.tile_h));
    if (m == nullptr) {
        error = "could not build an empty map";
        return nullptr;
    }
    m->time = static_cast<uint16_t>(src.time);
    // On any build failure the partly built map is destroyed and only the first error is returned.
    if (!build_tiles(src, m, st) || !build_actors(src, m, st)) {
        error = st.error;
        destruct_map(m);
        return nullptr;
    }
    return m;
}

std::string level_text(const map *m) {
    std::string out = header();
    out += "\n";
    if (m->text_1 != nullptr) out += "name " + quoted(m->text_1) + "\n";
    if (m->text_2 != nullptr) out += "note " + quoted(m->text_2) + "\n";
    out += "time " + std::to_string(m->time) + "\n";
    out += "tiles " + std::to_string(m->tile_width) + " " + std::to_string(m->tile_height) + "\n\n";

    // Tiles become '.', '~' or '?', the same characters read_source accepts.
    std::vector<std::string> grid(m->rows, std::string(m->cols, ICE_CHAR));
    std::string overrides;
    for (int r = 0; r < m->rows; r++) {
        for (int c = 0; c < m->cols; c++) {
            const tile &t = m->tiles[r][c];
            grid[r][c] = t.type == TILE_ICE ? ICE_CHAR : t.type == TILE_WATER ? WATER_CHAR : OTHER_CHAR;
        }
    }
    // A graphic line is written only where a tile's graphic differs from the one its neighbours
    // would give. build_tiles computes that same value before applying graphic lines, so reading
    // the text back reproduces every graphic.
    for (int r = 0; r < m->rows; r++)
        for (int c = 0; c < m->cols; c++)
            if (m->tiles[r][c].graphic != shore_graphic(m, r, c))
                overrides += "graphic " + std::to_string(r) + " " + std::to_string(c) + " " +
                             std::to_string(m->tiles[r][c].graphic) + "\n";
    for (int r = 0; r < m->rows; r++)
        for (int c = 0; c < m->cols; c++)
            if (grid[r][c] == OTHER_CHAR)
                overrides += "type " + std::to_string(r) + " " + std::to_string(c) + " " +
                             std::to_string(m->tiles[r][c].type) + "\n";

    out += "grid " + std::to_string(m->cols) + " " + std::to_string(m->rows) + "\n";
    for (const std::string &row : grid) out += row + "\n";

    // The view starts as a copy of the grid and is marked in drawing order: features, goodies,
    // baddies, then the hero. A later actor covers an earlier one on the same tile.
    std::vector<std::string> view = grid;
    std::string actors;
    for (list_node *n = get_iterator(m->features); n != nullptr; n = next_iterator(n)) {
        const feature *f = static_cast<const feature *>(n->data);
        mark(view, m, f->entity, kind_char(FEATURE_CHARS, f->kind));
        actors += "feature " + name_of(FEATURE_KINDS, f->kind) + " " +
                  place(f->entity, name_of(FEATURE_STATUSES, f->status)) + "\n";
    }
    for (list_node *n = get_iterator(m->goodies); n != nullptr; n = next_iterator(n)) {
        const goodie *g = static_cast<const goodie *>(n->data);
        mark(view, m, g->entity, kind_char(GOODIE_CHARS, g->kind));
    }
    for (list_node *n = get_iterator(m->baddies); n != nullptr; n = next_iterator(n)) {
        const baddie *b = static_cast<const baddie *>(n->data);
        // A kind beyond the table is drawn as '?'.
        char c = b->kind < baddie_kind_count() ? baddie_kind_of(b->kind).letter : '?';
        // Frozen and thawing baddies are drawn with the capital of their letter, as the header's
        // legend says.
        if (b->status == BADDIE_FROZEN || b->status == BADDIE_THAWING) c = static_cast<char>(c - 'a' + 'A');
        mark(view, m, b->entity, c);
        actors += "baddie " + name_of(baddie_kind_names(), b->kind) + " " +
                  place(b->entity, name_of(BADDIE_STATUSES, b->status));
        if (b->hive != nullptr)
            actors += " hive " + std::to_string(b->hive->entity->row) + " " +
                      std::to_string(b->hive->entity->col);
        actors += "\n";
    }
    // Goodies are walked a second time so their text lines come after the baddies, while their
    // marks were drawn before them.
    for (list_node *n = get_iterator(m->goodies); n != nullptr; n = next_iterator(n)) {
        const goodie *g = static_cast<const goodie *>(n->data);
        actors += "goodie " + name_of(GOODIE_KINDS, g->kind) + " " +
                  place(g->entity, name_of(GOODIE_STATUSES, g->status)) + "\n";
    }
    if (m->player != nullptr) {
        mark(view, m, m->player->entity, '@');
        // The player line is placed before all other actor lines.
        actors = "player " + place(m->player->entity, name_of(PLAYER_STATUSES, m->player->status)) +
                 "\n" + actors;
    }

    out += "\nview\n";
    for (const std::string &row : view) out += row + "\n";
    if (!actors.empty()) out += "\n" + actors;
    // Graphic lines come before type lines. Each section after the view is set off by a blank line
    // and left out when empty.
    if (!overrides.empty()) out += "\n" + overrides;
    return out;
}
