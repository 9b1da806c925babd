// Reading, writing and logging the settings, row by row of the table.
#include "base/settings_table.h"

#include <allegro.h>

#include <cstring>

#include "base/config.h"
#include "base/log.h"

int setting_value(const setting_row &row) {
    if (row.field.u8) return *row.field.u8;
    if (row.field.u16) return *row.field.u16;
    return 0;
}

void set_setting_value(const setting_row &row, int value) {
    if (row.field.u8) *row.field.u8 = static_cast<uint8_t>(value);
    if (row.field.u16) *row.field.u16 = static_cast<uint16_t>(value);
}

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

namespace {

// The row named by `key` in the same section as `row`, or none.
const setting_row *same_section(const setting_row *rows, size_t count, const setting_row &row,
                                const char *key) {
    for (size_t i = 0; i < count; i++)
        if (setting_rows::same_text(rows[i].section, row.section) &&
            setting_rows::same_text(rows[i].key, key))
            return &rows[i];
    return nullptr;
}

}  // namespace

void log_settings(FILE *log, const setting_row *rows, size_t count) {
    for (size_t i = 0; i < count; i++) {
        const setting_row &row = rows[i];
        if (row.log == LOG_NONE || row.log_line == nullptr) continue;
        if (row.log_if) {
            const setting_row *flag = same_section(rows, count, row, row.log_if);
            if (flag && setting_value(*flag) == 0) continue;
        }
        int value = setting_value(row);
        switch (row.log) {
            case LOG_ON_OFF:
                write_to_log(log, 0, row.log_line, value ? "on" : "off");
                break;
            case LOG_UNSIGNED:
                write_to_log(log, 0, row.log_line, static_cast<unsigned>(value));
                break;
            case LOG_INT:
                write_to_log(log, 0, row.log_line, value);
                break;
            case LOG_NONE:
                break;
        }
    }
}

const setting_row *setting_rows::no_such_setting() {
    return nullptr;
}
