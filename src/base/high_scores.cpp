// The high-score table: where a run goes, and the small text file it is
// kept in. Reading never trusts the file: lines are read into a fixed
// buffer, each is checked field by field, and sound ones enter the table
// the way a run does, so order, ties and the ten places hold for a file
// edited by hand as well as for one the game wrote.
#include "base/high_scores.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/safe_file.h"

namespace {

// A line longer than this is cut (its name would be cut anyway), and
// reading stops after so many lines: the table needs only ten.
constexpr size_t LINE_MAX = 256;
constexpr int LINES_READ_MAX = 10000;

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Reads an unsigned number of 1 to `max_digits` digits at *p, then at
// least one blank; false when the field is not that.
bool number_field(const char **p, int max_digits, uint64_t *value) {
    const char *s = *p;
    uint64_t v = 0;
    int digits = 0;
    while (is_digit(*s)) {
        if (++digits > max_digits) return false;
        v = v * 10 + static_cast<uint64_t>(*s++ - '0');
    }
    if (digits == 0 || !is_blank(*s)) return false;
    while (is_blank(*s)) s++;
    *p = s;
    *value = v;
    return true;
}

// "YYYY-MM-DD" with a month 1 to 12 and a day 1 to 31, then a blank.
bool date_field(const char **p, char (&out)[11]) {
    const char *s = *p;
    for (int i = 0; i < 10; i++) {
        bool dash = i == 4 || i == 7;
        if (dash ? s[i] != '-' : !is_digit(s[i])) return false;
    }
    int month = (s[5] - '0') * 10 + (s[6] - '0');
    int day = (s[8] - '0') * 10 + (s[9] - '0');
    if (month < 1 || month > 12 || day < 1 || day > 31 || !is_blank(s[10])) return false;
    std::memcpy(out, s, 10);
    out[10] = 0;
    s += 10;
    while (is_blank(*s)) s++;
    *p = s;
    return true;
}

}  // namespace

int high_score_place(const high_score_table *t, uint32_t score) {
    if (score == 0) return -1;
    for (int i = 0; i < t->count; i++)
        if (score > t->entries[i].score) return i;
    return t->count < HIGH_SCORE_ENTRIES ? t->count : -1;
}

int insert_high_score(high_score_table *t, const high_score *run) {
    int place = high_score_place(t, run->score);
    if (place < 0) return -1;
    int last = t->count < HIGH_SCORE_ENTRIES ? t->count : HIGH_SCORE_ENTRIES - 1;
    for (int i = last; i > place; i--) t->entries[i] = t->entries[i - 1];
    t->entries[place] = *run;
    if (t->count < HIGH_SCORE_ENTRIES) t->count++;
    return place;
}

void clean_high_score_name(const char *text, size_t length, char (&out)[HIGH_SCORE_NAME_MAX + 1]) {
    size_t start = 0;
    while (start < length && is_blank(text[start])) start++;
    size_t n = 0;
    for (size_t i = start; i < length && n < HIGH_SCORE_NAME_MAX; i++) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        out[n++] = c >= 32 && c < 127 ? static_cast<char>(c) : '?';
    }
    while (n > 0 && out[n - 1] == ' ') n--;
    out[n] = 0;
    if (n == 0) std::snprintf(out, sizeof out, "%s", HIGH_SCORE_NOBODY);
}

bool parse_high_score_line(const char *line, high_score *out) {
    const char *p = line;
    uint64_t score = 0, level = 0;
    high_score e{};
    if (!number_field(&p, 10, &score) || score == 0 || score > UINT32_MAX) return false;
    if (!number_field(&p, 2, &level) || level < 1 || level > HIGH_SCORE_LEVEL_WON) return false;
    if (!date_field(&p, e.date)) return false;
    size_t length = std::strlen(p);
    while (length > 0 && (is_blank(p[length - 1]) || p[length - 1] == '\r')) length--;
    if (length == 0) return false;   // no name: a line cut short
    clean_high_score_name(p, length, e.name);
    e.score = static_cast<uint32_t>(score);
    e.level = static_cast<uint16_t>(level);
    *out = e;
    return true;
}

void read_high_scores(FILE *f, high_score_table *t) {
    t->count = 0;
    char line[LINE_MAX];
    size_t n = 0;
    int lines = 0;
    for (;;) {
        int c = std::getc(f);
        if (c != EOF && c != '\n') {
            if (n < LINE_MAX - 1) line[n++] = static_cast<char>(c ? c : '?');
            continue;
        }
        line[n] = 0;
        high_score e;
        if (n > 0 && line[0] != '#' && parse_high_score_line(line, &e)) insert_high_score(t, &e);
        n = 0;
        if (c == EOF || ++lines >= LINES_READ_MAX) break;
    }
}

size_t format_high_scores(const high_score_table *t, char *out, size_t size) {
    size_t used = 0;
    auto add = [&](int written) {
        if (written > 0) used += static_cast<size_t>(written);
        if (used >= size) used = size ? size - 1 : 0;
    };
    add(std::snprintf(out, size, "# Tundel high scores, best first: score, level (%u: won), date, name\n",
                      static_cast<unsigned>(HIGH_SCORE_LEVEL_WON)));
    for (int i = 0; i < t->count; i++) {
        const high_score &e = t->entries[i];
        add(std::snprintf(out + used, size - used, "%u %u %s %s\n", static_cast<unsigned>(e.score),
                          static_cast<unsigned>(e.level), e.date, e.name));
    }
    return used;
}

void load_high_scores(const char *path, high_score_table *t) {
    t->count = 0;
    // Never blocks: a FIFO or a device named like the file is no table.
    int fd = open_regular_file(path);
    if (fd < 0) return;
    FILE *f = fdopen(fd, "rb");
    if (!f) {
        close(fd);
        return;
    }
    read_high_scores(f, t);
    std::fclose(f);
}

int add_high_score(const char *path, const high_score *run, high_score_table *t, bool *kept) {
    // The file is read again under the lock: another copy of the game may
    // have entered a run since this one read it.
    int lock = lock_folder_of(path);
    load_high_scores(path, t);
    int place = insert_high_score(t, run);
    *kept = place < 0 || save_high_scores(path, t) == 0;
    int saved = errno;
    unlock_folder(lock);
    errno = saved;
    return place;
}

uint8_t save_high_scores(const char *path, const high_score_table *t) {
    char text[2048];
    size_t size = format_high_scores(t, text, sizeof text);
    return write_file_atomically(path, text, size);
}
