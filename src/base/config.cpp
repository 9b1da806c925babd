// The moves of settings between the manager record and the configuration
// file. The file is read and written here, line by line, rather than by the
// library: its bytes are checked first, then it is read exactly as the
// library reads it (names of sections and keys in any case, values by their
// leading number), and a save replaces only the lines of the settings it
// sets. Which settings there are, and how each is read, written and
// logged, is the settings table's business.
#include "base/config.h"

#include <allegro.h>
#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/datafile_check.h"
#include "base/log.h"
#include "base/manager.h"
#include "base/safe_file.h"
#include "base/settings_table.h"

namespace {

// ---------------------------------------------------------------- the file

// The current configuration file: its path, its lines as they stand in the
// file, each with the line end it had, and the settings set since the last
// write.
struct config_line {
    std::string text;
    std::string end;   // "\n", "\r\n", "\r", or "" for a last line without one
};

struct pending_setting {
    std::string section, key;
    int value;
    bool only_if_present;   // an extension's default: written only over a line of its own
};

// The default a setting was read with, for the rule above.
struct known_default {
    std::string section, key;
    int value;
};

std::string config_path;
std::vector<config_line> config_lines;
std::vector<pending_setting> config_pending;
std::vector<known_default> config_defaults;
config_file_writer config_writer = write_file_atomically;

// The sections the game has always had; every other one is an extension's.
constexpr const char *GAME_SECTIONS[] = {"Video", "Gameplay", "Keyboard", "Cheats"};

// Text the reader takes: well-formed UTF-8 without NUL and without control
// characters other than tab, carriage return and line feed.
bool readable_text(const std::string &text) {
    for (unsigned char c : text)
        if ((c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F) return false;
    return utf8_is_sound(reinterpret_cast<const unsigned char *>(text.data()), text.size());
}

// Lines end at a line feed, a carriage return and line feed, or a lone
// carriage return, as the library reads them.
std::vector<config_line> split_lines(const std::string &text) {
    std::vector<config_line> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back({text.substr(start), ""});
            break;
        }
        size_t after = end + 1;
        if (text[end] == '\r' && after < text.size() && text[after] == '\n') after++;
        lines.push_back({text.substr(start, end - start), text.substr(end, after - end)});
        start = after;
    }
    return lines;
}

std::string join_lines(const std::vector<config_line> &lines) {
    std::string text;
    for (const config_line &line : lines) text += line.text + line.end;
    return text;
}

// One UTF-8 character of `s` at `*at` (the file is checked, so well formed);
// `*at` moves past it.
uint32_t next_char(const std::string &s, size_t *at) {
    unsigned char c = static_cast<unsigned char>(s[*at]);
    size_t more = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    uint32_t cp = more == 0 ? c : c & (0x3F >> more);
    for (size_t k = 1; k <= more && *at + k < s.size(); k++)
        cp = (cp << 6) | (static_cast<unsigned char>(s[*at + k]) & 0x3F);
    *at += more + 1;
    return cp;
}

// The library's idea of a blank.
bool is_blank(uint32_t c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v' ||
           c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x202F ||
           c == 0x3000;
}

// Names are compared without regard to case.
bool same_name(const std::string &a, const std::string &b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); i++)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// What one line is, read as the library reads it: after any blanks, a "#"
// makes a comment; otherwise a name runs up to a blank, "=" or "#", blanks
// and "=" signs follow, and the rest up to trailing blanks is the value. A
// name in brackets ("[Video]", from "[" to a last "]") begins a section.
enum line_kind { LINE_OTHER, LINE_SECTION, LINE_ENTRY };

line_kind classify(const std::string &line, std::string *name, std::string *value) {
    size_t at = 0;
    while (at < line.size()) {
        size_t here = at;
        if (!is_blank(next_char(line, &at))) {
            at = here;
            break;
        }
    }
    if (at >= line.size() || line[at] == '#') return LINE_OTHER;
    size_t name_start = at;
    while (at < line.size()) {
        size_t here = at;
        uint32_t c = next_char(line, &at);
        if (is_blank(c) || c == '=' || c == '#') {
            at = here;
            break;
        }
    }
    *name = line.substr(name_start, at - name_start);
    while (at < line.size()) {
        size_t here = at;
        uint32_t c = next_char(line, &at);
        if (!is_blank(c) && c != '=') {
            at = here;
            break;
        }
    }
    size_t scan = at, value_end = at;
    while (scan < line.size())
        if (!is_blank(next_char(line, &scan))) value_end = scan;
    *value = line.substr(at, value_end - at);
    if (name->size() >= 2 && name->front() == '[' && name->back() == ']') {
        *name = name->substr(1, name->size() - 2);
        return LINE_SECTION;
    }
    return name->empty() ? LINE_OTHER : LINE_ENTRY;
}

// Index of the line the library reads for `key` in `section` (the first
// one in any block of the section), or -1. `section_end` gets the place
// where a new key of that section goes: after the last non-blank line of
// the section's first block, or -1 when the file has no such section. Lines
// before any header are the section "".
long find_entry(const std::vector<config_line> &lines, const char *section, const char *key,
                long *section_end) {
    std::string want = section ? section : "";
    std::string name, value;
    bool inside = want.empty();
    enum { BEFORE, FIRST_BLOCK, PAST } block = want.empty() ? FIRST_BLOCK : BEFORE;
    *section_end = want.empty() ? 0 : -1;
    long found = -1;
    for (size_t i = 0; i < lines.size(); i++) {
        line_kind kind = classify(lines[i].text, &name, &value);
        if (kind == LINE_SECTION) {
            inside = !want.empty() && same_name(name, want);
            if (block == FIRST_BLOCK) block = PAST;
            if (block == BEFORE && inside) {
                block = FIRST_BLOCK;
                *section_end = static_cast<long>(i) + 1;
            }
            continue;
        }
        if (block == FIRST_BLOCK && (kind != LINE_OTHER || !value.empty() ||
                                     lines[i].text.find_first_not_of(" \t") != std::string::npos))
            *section_end = static_cast<long>(i) + 1;
        if (found < 0 && kind == LINE_ENTRY && inside && same_name(name, key))
            found = static_cast<long>(i);
    }
    return found;
}

// The number the library reads from a value: its leading number in C's
// notation (decimal, "0x" hexadecimal, a leading 0 for octal), 0 when there
// is none, kept to the low 32 bits.
int value_as_int(const std::string &value) {
    long v = std::strtol(value.c_str(), nullptr, 0);
    return static_cast<int>(static_cast<uint32_t>(static_cast<unsigned long>(v)));
}

bool is_game_section(const std::string &section) {
    for (const char *s : GAME_SECTIONS)
        if (same_name(section, s)) return true;
    return false;
}

// Sets the line of `s` in `lines`; `only_if_present` leaves a file without
// such a line as it is.
void set_line(std::vector<config_line> *lines, const pending_setting &s) {
    std::string line = s.key + " = " + std::to_string(s.value);
    long end = -1;
    long at = find_entry(*lines, s.section.c_str(), s.key.c_str(), &end);
    if (at >= 0) {
        (*lines)[static_cast<size_t>(at)].text = line;   // its own line end stays
        return;
    }
    if (s.only_if_present) return;
    // A last line without an end gets one before anything follows it.
    if (!lines->empty() && lines->back().end.empty() &&
        (end < 0 || static_cast<size_t>(end) == lines->size()))
        lines->back().end = "\n";
    if (end >= 0) {
        lines->insert(lines->begin() + end, config_line{line, "\n"});
        return;
    }
    if (!lines->empty() && lines->back().text.find_first_not_of(" \t") != std::string::npos)
        lines->push_back({"", "\n"});
    lines->push_back({"[" + s.section + "]", "\n"});
    lines->push_back({line, "\n"});
}

// Moves a file the reader cannot take out of the way, so that the next save
// does not write over what the player may want back.
void set_aside(const char *path, game_manager *m, const char *why) {
    std::string bad = std::string(path) + ".bad";
    if (std::rename(path, bad.c_str()) == 0)
        write_to_log(m->log, 1,
                     "The configuration file \"%s\" %s.  It was moved to \"%s\"; using "
                     "defaults.\n",
                     path, why, bad.c_str());
    else
        write_to_log(m->log, 1,
                     "The configuration file \"%s\" %s, and could not be moved to \"%s\" (%s).  "
                     "Using defaults.\n",
                     path, why, bad.c_str(), std::strerror(errno));
}

// Reads `path` into the current lines when its bytes are sound; otherwise
// the lines stay empty and the reason is logged.
void read_config_file(const char *path, game_manager *m) {
    config_lines.clear();
    struct stat st;
    if (stat(path, &st) != 0) return;   // missing: the defaults
    if (!S_ISREG(st.st_mode)) {
        write_to_log(m->log, 1, "The configuration file \"%s\" is not a file.  Using defaults.\n",
                     path);
        return;
    }
    if (static_cast<unsigned long long>(st.st_size) > CONFIG_MAX_BYTES) {
        set_aside(path, m, "is too long to be a settings file");
        return;
    }
    std::string text;
    if (!read_small_file(path, CONFIG_MAX_BYTES, &text)) {
        write_to_log(m->log, 1, "Could not read the configuration file \"%s\" (%s).  Using "
                     "defaults.\n", path, std::strerror(errno));
        return;
    }
    if (!readable_text(text)) {
        set_aside(path, m, "holds bytes that are not text (NUL, control characters or invalid UTF-8)");
        return;
    }
    config_lines = split_lines(text);
    // Only checked text reaches the library, which keeps its own settings
    // sections in the same file.
    set_config_file(path);
}

}  // namespace

void set_config_file_writer(config_file_writer writer) {
    config_writer = writer ? writer : write_file_atomically;
}

int config_read_int(const char *section, const char *key, int def) {
    const std::string sec = section ? section : "";
    bool known = false;
    for (const known_default &d : config_defaults)
        if (same_name(d.section, sec) && same_name(d.key, key)) known = true;
    if (!known) config_defaults.push_back({sec, key, def});

    long end = -1;
    long at = find_entry(config_lines, section, key, &end);
    if (at < 0) return def;
    std::string name, value;
    classify(config_lines[static_cast<size_t>(at)].text, &name, &value);
    return value.empty() ? def : value_as_int(value);
}

void config_write_int(const char *section, const char *key, int value) {
    pending_setting s{section ? section : "", key, value, false};
    // An extension's setting at its default stays out of a file that does
    // not name it: a player who never turned it on keeps the file as the
    // game has always written it.
    if (!is_game_section(s.section))
        for (const known_default &d : config_defaults)
            if (same_name(d.section, s.section) && same_name(d.key, s.key) && d.value == value)
                s.only_if_present = true;
    set_line(&config_lines, s);
    config_pending.push_back(s);
}

// The table's rows, read from and set for the current configuration file.
namespace {

// A text setting: the library reads it from the same checked file.
void read_name(const setting_row &row) {
    player_name_text &out = *row.field.name;
    const char *text = get_config_string(row.section, row.key, "");
    if (text == nullptr || text[0] == '\0')
        out[0] = '\0';
    else
        clean_high_score_name(text, std::strlen(text), out);
}

}  // namespace

void read_settings(const setting_row *rows, size_t count) {
    for (size_t i = 0; i < count; i++) {
        const setting_row &row = rows[i];
        if (row.read == READ_NAME) {
            if (row.field.name) read_name(row);
            continue;
        }
        int value = config_read_int(row.section, row.key, row.def);
        switch (row.read) {
            case READ_CUT:
                break;
            case READ_NONZERO:
                // Zero as the field holds it: 65536 is 0 in a 16-bit field too.
                set_setting_value(row, value);
                if (setting_value(row) == 0) value = row.def;
                break;
            case READ_FLAG:
                value = value != 0;
                break;
            case READ_RANGE:
                if (value < row.lo || value > row.hi) value = row.outside;
                break;
            case READ_NAME:
                break;
        }
        set_setting_value(row, value);
    }
}

void write_settings(const setting_row *rows, size_t count) {
    for (size_t i = 0; i < count; i++)
        if (rows[i].written && !rows[i].field.name) config_write_int(rows[i].section, rows[i].key, setting_value(rows[i]));
}

void load_config(const char *path, game_manager *m) {
    if (exists(path))
        write_to_log(m->log, 0, "Reading configuration file.\n");
    else
        write_to_log(m->log, 0, "\nConfiguration file not found.  Using defaults.\n");

    config_path = path;
    config_pending.clear();
    config_defaults.clear();
    read_config_file(path, m);

    read_settings(SETTINGS, SETTING_COUNT);

    // The configured mode is also the one to fall back to.
    m->cur_fullscreen = m->fullscreen;
    m->cur_width = m->screen_width;
    m->cur_height = m->screen_height;

    m->keymap.breath_latch = LATCH_IDLE;
    m->keymap.pillar_latch = LATCH_IDLE;

    log_settings(m->log, SETTINGS, SETTING_COUNT);
}

uint8_t write_configs(game_manager *m) {
    write_to_log(m->log, 0, "Writing configurations to file.\n");
    // The cheats and the player's name are edited by hand only: whatever the
    // file holds stays.
    write_settings(SETTINGS, SETTING_COUNT);

    // The file as it is now on disk (edited by hand while the game ran,
    // perhaps) gets the settings set since the last write; lines the game
    // does not set stay as they are.
    std::string text;
    std::vector<config_line> lines = config_lines;
    if (read_small_file(config_path.c_str(), CONFIG_MAX_BYTES, &text) && readable_text(text)) {
        lines = split_lines(text);
        for (const pending_setting &s : config_pending) set_line(&lines, s);
    }
    text = join_lines(lines);
    config_lines = lines;
    config_pending.clear();

    if (config_writer(config_path.c_str(), text.data(), text.size()) != 0) {
        write_to_log(m->log, 1, "Could not write the configuration file \"%s\":  %s\n",
                     config_path.c_str(), std::strerror(errno));
        return 1;
    }
    return 0;
}
