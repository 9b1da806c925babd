// Reading, writing and logging the settings, row by row of the table.
#include "base/settings_table.h"

#include <cstring>

#include "base/log.h"

int setting_value(const setting_row &row) {
    // The byte field is tried first; a name row has neither number field and gives 0.
    if (row.field.u8) return *row.field.u8;
    if (row.field.u16) return *row.field.u16;
    return 0;
}

void set_setting_value(const setting_row &row, int value) {
    if (row.field.u8) *row.field.u8 = static_cast<uint8_t>(value);
    // The cast cuts the value to the field's width: 300 stored into a byte becomes 44.
    if (row.field.u16) *row.field.u16 = static_cast<uint16_t>(value);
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
            // The flag row is looked up by key within this row's section; when it is missing, the
            // line is logged anyway.
            const setting_row *flag = same_section(rows, count, row, row.log_if);
            // With balk off, for example, the balk_x and balk_y lines are skipped.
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
            // Never reached, since such rows are skipped above; listed so every value of the enum
            // is handled.
            case LOG_NONE:
                break;
        }
    }
}

// Not constexpr, so a find_setting call evaluated at compile time that falls through to this does
// not compile; at run time it gives null.
const setting_row *setting_rows::no_such_setting() {
    return nullptr;
}
