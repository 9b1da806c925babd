// The moves of settings between the manager record and the configuration
// file. The file is read and written here, line by line, rather than by the
// library: its bytes are checked first, values are whole decimal numbers, and
// a save replaces only the lines of the settings it sets.
#include "base/config.h"

#include <allegro.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/log.h"
#include "base/manager.h"
#include "base/safe_file.h"
#include "base/sound_config.h"

namespace {

const char *on_off(uint8_t flag) {
    return flag ? "on" : "off";
}

// Values are cut to the width of the field they land in: an 8-bit field
// keeps the low 8 bits, a 16-bit field the low 16.
uint8_t read_u8(const char *section, const char *key, int def) {
    return static_cast<uint8_t>(config_read_int(section, key, def));
}

uint16_t read_u16(const char *section, const char *key, int def) {
    return static_cast<uint16_t>(config_read_int(section, key, def));
}

constexpr uint16_t DEFAULT_FPS = 40;

// ---------------------------------------------------------------- the file

// The current configuration file: its path, its lines as they stand in the
// file (without the line feed; a carriage return before it stays), and the
// settings set since the last write.
struct pending_setting {
    std::string section, key;
    int value;
};

std::string config_path;
std::vector<std::string> config_lines;
bool config_final_newline = true;
std::vector<pending_setting> config_pending;
config_file_writer config_writer = write_file_atomically;

// Text the reader takes: printable ASCII, tab, carriage return and line feed.
bool plain_text(const std::string &text) {
    for (unsigned char c : text)
        if (!((c >= 0x20 && c < 0x7F) || c == '\t' || c == '\r' || c == '\n')) return false;
    return true;
}

void split_lines(const std::string &text, std::vector<std::string> *lines, bool *final_newline) {
    lines->clear();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines->push_back(text.substr(start, end - start));
        start = end + 1;
    }
    *final_newline = text.empty() || text.back() == '\n';
}

std::string join_lines(const std::vector<std::string> &lines, bool final_newline) {
    std::string text;
    for (size_t i = 0; i < lines.size(); i++) {
        text += lines[i];
        if (i + 1 < lines.size() || final_newline) text += '\n';
    }
    return text;
}

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string trimmed(const std::string &s, size_t from, size_t to) {
    while (from < to && is_blank(s[from])) from++;
    while (to > from && is_blank(s[to - 1])) to--;
    return s.substr(from, to - from);
}

// What one line is: a section header (its name is what stands between "["
// and the first "]"), an entry "key = value", or nothing (blank, comment,
// anything else).
enum line_kind { LINE_OTHER, LINE_SECTION, LINE_ENTRY };

line_kind classify(const std::string &line, std::string *name, std::string *value) {
    size_t at = 0;
    while (at < line.size() && is_blank(line[at])) at++;
    if (at == line.size() || line[at] == '#') return LINE_OTHER;
    if (line[at] == '[') {
        size_t close = line.find(']', at + 1);
        *name = line.substr(at + 1, (close == std::string::npos ? line.size() : close) - at - 1);
        return LINE_SECTION;
    }
    size_t equals = line.find('=', at);
    if (equals == std::string::npos) return LINE_OTHER;
    *name = trimmed(line, at, equals);
    *value = trimmed(line, equals + 1, line.size());
    return LINE_ENTRY;
}

// Index of the line the reader takes for `key` in `section` (the first one),
// or -1. `section_end` gets the place where a new key of that section goes:
// after the last non-blank line of the section's first block, or -1 when the
// file has no such section. Lines before any header are the section "".
long find_entry(const std::vector<std::string> &lines, const char *section, const char *key,
                long *section_end) {
    std::string want = section ? section : "";
    std::string current, name, value;
    enum { BEFORE, INSIDE, PAST } block = want.empty() ? INSIDE : BEFORE;
    *section_end = want.empty() ? 0 : -1;
    long found = -1;
    for (size_t i = 0; i < lines.size(); i++) {
        line_kind kind = classify(lines[i], &name, &value);
        if (kind == LINE_SECTION) {
            current = name;
            if (block == INSIDE) block = PAST;
            if (block == BEFORE && current == want) {
                block = INSIDE;
                *section_end = static_cast<long>(i) + 1;
            }
            continue;
        }
        if (block == INSIDE && !trimmed(lines[i], 0, lines[i].size()).empty())
            *section_end = static_cast<long>(i) + 1;
        if (found < 0 && kind == LINE_ENTRY && current == want && name == key)
            found = static_cast<long>(i);
    }
    return found;
}

// A whole decimal number that fits an int: optional sign, digits only.
bool parse_decimal(const std::string &text, int *out) {
    size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
    if (at == text.size()) return false;
    long long value = 0;
    for (; at < text.size(); at++) {
        if (text[at] < '0' || text[at] > '9') return false;
        value = value * 10 + (text[at] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) return false;
    }
    if (negative) value = -value;
    if (value > INT_MAX || value < INT_MIN) return false;
    *out = static_cast<int>(value);
    return true;
}

void set_line(std::vector<std::string> *lines, bool *final_newline, const pending_setting &s) {
    std::string line = s.key + " = " + std::to_string(s.value);
    long end = -1;
    long at = find_entry(*lines, s.section.c_str(), s.key.c_str(), &end);
    if (at >= 0) {
        // A file written with CR LF line ends keeps them.
        const std::string &old = (*lines)[static_cast<size_t>(at)];
        if (!old.empty() && old.back() == '\r') line += '\r';
        (*lines)[static_cast<size_t>(at)] = line;
    } else if (end >= 0) {
        lines->insert(lines->begin() + end, line);
    } else {
        if (!lines->empty() && !trimmed(lines->back(), 0, lines->back().size()).empty())
            lines->push_back("");
        lines->push_back("[" + s.section + "]");
        lines->push_back(line);
        *final_newline = true;
    }
    if (lines->size() == 1) *final_newline = true;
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
    config_final_newline = true;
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
    if (!plain_text(text)) {
        set_aside(path, m, "holds bytes that are not plain text");
        return;
    }
    split_lines(text, &config_lines, &config_final_newline);
    // Only checked text reaches the library, which keeps its own settings
    // sections in the same file.
    set_config_file(path);
}

}  // namespace

void set_config_file_writer(config_file_writer writer) {
    config_writer = writer ? writer : write_file_atomically;
}

int config_read_int(const char *section, const char *key, int def) {
    long end = -1;
    long at = find_entry(config_lines, section, key, &end);
    if (at < 0) return def;
    std::string name, value;
    classify(config_lines[static_cast<size_t>(at)], &name, &value);
    int result = def;
    if (!parse_decimal(value, &result)) {
        write_to_log(manager.log, 1,
                     "The setting \"%s\" of section [%s] is not a whole decimal number; using "
                     "%i.\n",
                     key, section ? section : "", def);
        return def;
    }
    return result;
}

void config_write_int(const char *section, const char *key, int value) {
    pending_setting s{section ? section : "", key, value};
    set_line(&config_lines, &config_final_newline, s);
    config_pending.push_back(s);
}

void load_config(const char *path, game_manager *m) {
    if (exists(path))
        write_to_log(m->log, 0, "Reading configuration file.\n");
    else
        write_to_log(m->log, 0, "\nConfiguration file not found.  Using defaults.\n");

    config_path = path;
    config_pending.clear();
    read_config_file(path, m);

    m->vsync = read_u8("Video", "vsync", 1);
    m->draw_always = read_u8("Video", "draw_always", 0);
    m->show_fps = read_u8("Video", "show_fps", 0);
    m->fullscreen = read_u8("Video", "fullscreen", 0);
    m->screen_width = read_u16("Video", "screen_width", 640);
    m->screen_height = read_u16("Video", "screen_height", 480);

    // The configured mode is also the one to fall back to.
    m->cur_fullscreen = m->fullscreen;
    m->cur_width = m->screen_width;
    m->cur_height = m->screen_height;

    m->balk = read_u8("Gameplay", "balk", 1);
    m->balk_x = read_u16("Gameplay", "balk_x", 6);
    m->balk_y = read_u16("Gameplay", "balk_y", 6);
    m->fps = read_u16("Gameplay", "fps", DEFAULT_FPS);
    if (m->fps == 0) m->fps = DEFAULT_FPS;   // the tick interrupt needs a rate

    m->keymap.breath_latch = LATCH_IDLE;
    m->keymap.pillar_latch = LATCH_IDLE;

    m->keymap.up = read_u8("Keyboard", "up", SCAN_UP);
    m->keymap.down = read_u8("Keyboard", "down", SCAN_DOWN);
    m->keymap.left = read_u8("Keyboard", "left", SCAN_LEFT);
    m->keymap.right = read_u8("Keyboard", "right", SCAN_RIGHT);
    m->keymap.breath = read_u8("Keyboard", "breath", SCAN_ALT);
    m->keymap.pillar = read_u8("Keyboard", "pillar", SCAN_LCONTROL);
    m->keymap.spin = read_u8("Keyboard", "spin", SCAN_Z);

    m->ignore_time = read_u8("Cheats", "ignore_time", 0);
    m->invincibility = read_u8("Cheats", "invincibility", 0);
    read_sound_config(m);

    write_to_log(m->log, 0, "Vsync %s.\n", on_off(m->vsync));
    write_to_log(m->log, 0, "Draw always %s.\n", on_off(m->draw_always));
    write_to_log(m->log, 0, "Show FPS %s.\n", on_off(m->show_fps));
    write_to_log(m->log, 0, "Fullscreen %s.\n", on_off(m->fullscreen));
    write_to_log(m->log, 0, "Screen width = %u.\n", unsigned{m->screen_width});
    write_to_log(m->log, 0, "Screen height = %u.\n", unsigned{m->screen_height});
    write_to_log(m->log, 0, "Player balking %s.\n", on_off(m->balk));
    if (m->balk) {
        write_to_log(m->log, 0, "Balk x = %u.\n", unsigned{m->balk_x});
        write_to_log(m->log, 0, "Balk y = %u.\n", unsigned{m->balk_y});
    }
    write_to_log(m->log, 0, "BPS = %u.\n", unsigned{m->fps});
    write_to_log(m->log, 0, "Keyboard up = %i.\n", int{m->keymap.up});
    write_to_log(m->log, 0, "Keyboard down = %i.\n", int{m->keymap.down});
    write_to_log(m->log, 0, "Keyboard left = %i.\n", int{m->keymap.left});
    write_to_log(m->log, 0, "Keyboard right = %i.\n", int{m->keymap.right});
    write_to_log(m->log, 0, "Keyboard breath = %i.\n", int{m->keymap.breath});
    write_to_log(m->log, 0, "Keyboard pillar = %i.\n", int{m->keymap.pillar});
    write_to_log(m->log, 0, "Keyboard spin = %i.\n", int{m->keymap.spin});
}

uint8_t write_configs(game_manager *m) {
    write_to_log(m->log, 0, "Writing configurations to file.\n");
    config_write_int("Video", "vsync", m->vsync);
    config_write_int("Video", "draw_always", m->draw_always);
    config_write_int("Video", "show_fps", m->show_fps);
    config_write_int("Video", "fullscreen", m->fullscreen);
    config_write_int("Video", "screen_width", m->screen_width);
    config_write_int("Video", "screen_height", m->screen_height);
    config_write_int("Gameplay", "balk", m->balk);
    config_write_int("Gameplay", "balk_x", m->balk_x);
    config_write_int("Gameplay", "balk_y", m->balk_y);
    config_write_int("Gameplay", "fps", m->fps);
    config_write_int("Keyboard", "up", m->keymap.up);
    config_write_int("Keyboard", "down", m->keymap.down);
    config_write_int("Keyboard", "left", m->keymap.left);
    config_write_int("Keyboard", "right", m->keymap.right);
    config_write_int("Keyboard", "breath", m->keymap.breath);
    config_write_int("Keyboard", "pillar", m->keymap.pillar);
    config_write_int("Keyboard", "spin", m->keymap.spin);
    write_sound_config(m);
    // The cheats are edited by hand only; whatever the file holds stays.

    // The file as it is now on disk (edited by hand while the game ran,
    // perhaps) gets the settings set since the last write; lines the game
    // does not set stay as they are.
    std::string text;
    std::vector<std::string> lines = config_lines;
    bool final_newline = config_final_newline;
    if (read_small_file(config_path.c_str(), CONFIG_MAX_BYTES, &text) && plain_text(text)) {
        split_lines(text, &lines, &final_newline);
        for (const pending_setting &s : config_pending) set_line(&lines, &final_newline, s);
    }
    text = join_lines(lines, final_newline);
    config_lines = lines;
    config_final_newline = final_newline;
    config_pending.clear();

    if (config_writer(config_path.c_str(), text.data(), text.size()) != 0) {
        write_to_log(m->log, 1, "Could not write the configuration file \"%s\":  %s\n",
                     config_path.c_str(), std::strerror(errno));
        return 1;
    }
    return 0;
}
