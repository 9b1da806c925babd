// The settings table: one row per setting of the configuration file, with
// where it lives, how it is read, logged and shown on an option page. The
// rows stand in the order the file has its keys and the log its lines; one
// reader, one writer and one logger go through them, and the option pages
// are lists of rows. A new setting is a new row (and a place on a page).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "base/comforts.h"
#include "base/high_scores.h"
#include "base/manager.h"

// Where a setting lives: a byte, a 16-bit field or a player's name (exactly
// one is set). A number is cut to the field's width when it is stored.
using player_name_text = char[HIGH_SCORE_NAME_MAX + 1];
struct setting_field {
    uint8_t *u8;
    uint16_t *u16;
    player_name_text *name;
};
constexpr setting_field byte_field(uint8_t *f) { return {f, nullptr, nullptr}; }
constexpr setting_field word_field(uint16_t *f) { return {nullptr, f, nullptr}; }
constexpr setting_field name_field(player_name_text *f) { return {nullptr, nullptr, f}; }

// How the number read from the file becomes the setting.
enum setting_read : uint8_t {
    READ_CUT,       // cut to the field's width
    READ_NONZERO,   // the same, but 0 reads as the default (a rate of 0 ticks)
    READ_FLAG,      // on (1) for any value but 0
    READ_RANGE,     // a value outside lo..hi reads as `outside`
    READ_NAME,      // a text, kept as the high-score table keeps names;
                    // empty when missing (a name field only)
};

// How the log line shows the value.
enum setting_log : uint8_t {
    LOG_NONE,       // not logged
    LOG_ON_OFF,     // "%s" with "on" or "off"
    LOG_UNSIGNED,   // "%u"
    LOG_INT,        // "%i"
};

// How an option page shows the setting and what its keys do.
enum setting_edit : uint8_t {
    EDIT_NONE,     // on no page
    EDIT_FLIP,     // "label: on/off" ("%s"); Enter, Left and Right flip it
    EDIT_STEP,     // "label: N" ("%u"); Left goes down, Right up, both stopping at
                   // lo and hi; Enter goes up and from hi round to lo
    EDIT_MODE,     // the screen mode, this row its width and a second row its
                   // height ("%ix%i"), stepped through the list of modes
    EDIT_KEY,      // the label alone; Enter asks for a key
    EDIT_BUTTON,   // "label: button N" or "label: none"; Enter asks for a pad button
};

struct setting_row {
    const char *section;
    const char *key;
    setting_field field;
    int def;
    setting_read read;
    int lo, hi, outside;   // READ_RANGE; lo and hi also bound EDIT_STEP
    bool written;          // false: the file keeps what it has (edited by hand only)
    setting_log log;
    const char *log_line;  // with the value, or none
    const char *log_if;    // a flag of the same section that must be on for the line
    setting_edit edit;
    const char *label;     // the page's label, a format for FLIP, STEP and MODE
    const char *prompt;    // KEY and BUTTON: the prompt's second line
};

namespace setting_rows {

// The kinds of row the game has, so that each row of the table below
// names only what sets it apart.

// A setting of the game's own sections: read and written as a number cut
// to its field.
constexpr setting_row number(const char *section, const char *key, setting_field field, int def,
                             setting_log log, const char *log_line, setting_edit edit = EDIT_NONE,
                             const char *label = nullptr, const char *prompt = nullptr) {
    return {section, key,      field, def,  READ_CUT, 0,    0,    0,
            true,    log, log_line, nullptr, edit, label, prompt};
}

// One of the game's keys: logged as a number, asked for on the keyboard page.
constexpr setting_row keyboard(const char *key, uint8_t *field, int def, const char *log_line,
                               const char *label, const char *prompt) {
    return number("Keyboard", key, byte_field(field), def, LOG_INT, log_line, EDIT_KEY, label,
                  prompt);
}

// On or off, read as any non-zero value.
constexpr setting_row flag(const char *section, const char *key, uint8_t *field, int def,
                           const char *label) {
    return {section, key,      byte_field(field), def,     READ_FLAG, 0,     0,      0,
            true,    LOG_NONE, nullptr,           nullptr, EDIT_FLIP, label, nullptr};
}

// A number kept within lo..hi; anything else reads as `outside`.
constexpr setting_row ranged(const char *section, const char *key, uint8_t *field, int def, int lo,
                             int hi, int outside, setting_edit edit, const char *label,
                             const char *prompt = nullptr) {
    return {section, key,      byte_field(field), def,  READ_RANGE, lo,    hi,    outside,
            true,    LOG_NONE, nullptr,           nullptr, edit,    label, prompt};
}

}  // namespace setting_rows

// The gamepad's buttons: 0 is none, and a pad has no more than this many.
constexpr int MAX_PAD_BUTTON = 32;

// Every setting of the game, in the order of the file's keys and the log's
// lines. The game's own sections come first and keep their keys; the
// sections added since follow.
inline constexpr setting_row SETTINGS[] = {
    setting_rows::number("Video", "vsync", byte_field(&manager.vsync), 1, LOG_ON_OFF,
                         "Vsync %s.\n", EDIT_FLIP, "vsync: %s"),
    setting_rows::number("Video", "draw_always", byte_field(&manager.draw_always), 0, LOG_ON_OFF,
                         "Draw always %s.\n", EDIT_FLIP, "draw always: %s"),
    setting_rows::number("Video", "show_fps", byte_field(&manager.show_fps), 0, LOG_ON_OFF,
                         "Show FPS %s.\n"),
    setting_rows::number("Video", "fullscreen", byte_field(&manager.fullscreen), 0, LOG_ON_OFF,
                         "Fullscreen %s.\n", EDIT_FLIP, "fullscreen: %s"),
    setting_rows::number("Video", "screen_width", word_field(&manager.screen_width), 640,
                         LOG_UNSIGNED, "Screen width = %u.\n", EDIT_MODE, "resolution: %ix%i"),
    setting_rows::number("Video", "screen_height", word_field(&manager.screen_height), 480,
                         LOG_UNSIGNED, "Screen height = %u.\n"),

    setting_rows::number("Gameplay", "balk", byte_field(&manager.balk), 1, LOG_ON_OFF,
                         "Player balking %s.\n", EDIT_FLIP, "balk: %s"),
    {"Gameplay", "balk_x", word_field(&manager.balk_x), 6, READ_CUT, 0, 0, 0, true, LOG_UNSIGNED,
     "Balk x = %u.\n", "balk", EDIT_NONE, nullptr, nullptr},
    {"Gameplay", "balk_y", word_field(&manager.balk_y), 6, READ_CUT, 0, 0, 0, true, LOG_UNSIGNED,
     "Balk y = %u.\n", "balk", EDIT_NONE, nullptr, nullptr},
    // The tick interrupt needs a rate: 0 reads as the default.
    {"Gameplay", "fps", word_field(&manager.fps), 40, READ_NONZERO, 0, 0, 0, true, LOG_UNSIGNED,
     "BPS = %u.\n", nullptr, EDIT_NONE, nullptr, nullptr},

    setting_rows::keyboard("up", &manager.keymap.up, SCAN_UP, "Keyboard up = %i.\n",
                           "up", "like to use for UP."),
    setting_rows::keyboard("down", &manager.keymap.down, SCAN_DOWN, "Keyboard down = %i.\n",
                           "down", "like to use for DOWN."),
    setting_rows::keyboard("left", &manager.keymap.left, SCAN_LEFT, "Keyboard left = %i.\n",
                           "left", "like to use for LEFT."),
    setting_rows::keyboard("right", &manager.keymap.right, SCAN_RIGHT, "Keyboard right = %i.\n",
                           "right", "like to use for RIGHT."),
    setting_rows::keyboard("breath", &manager.keymap.breath, SCAN_ALT, "Keyboard breath = %i.\n",
                           "ice breath", "like to use for ICE BREATH."),
    setting_rows::keyboard("pillar", &manager.keymap.pillar, SCAN_LCONTROL,
                           "Keyboard pillar = %i.\n", "ice pillar", "like to use for ICE PILLAR."),
    setting_rows::keyboard("spin", &manager.keymap.spin, SCAN_Z, "Keyboard spin = %i.\n",
                           "spin", "like to use for SPIN."),

    // Edited by hand only: never written, never logged.
    {"Cheats", "ignore_time", byte_field(&manager.ignore_time), 0, READ_CUT, 0, 0, 0, false,
     LOG_NONE, nullptr, nullptr, EDIT_NONE, nullptr, nullptr},
    {"Cheats", "invincibility", byte_field(&manager.invincibility), 0, READ_CUT, 0, 0, 0, false,
     LOG_NONE, nullptr, nullptr, EDIT_NONE, nullptr, nullptr},

    // Volumes run from 0 to 10.
    setting_rows::flag("Sound", "sound", &manager.sound_on, 1, "sound: %s"),
    setting_rows::ranged("Sound", "effects", &manager.sfx_volume, 8, 0, 10, 8, EDIT_STEP,
                         "effects volume: %u"),
    setting_rows::ranged("Sound", "music", &manager.music_volume, 8, 0, 10, 8, EDIT_STEP,
                         "music volume: %u"),

    setting_rows::flag("Comforts", "level_card", &comforts.level_card,
                       DEFAULT_COMFORTS.level_card, "level card: %s"),
    setting_rows::flag("Comforts", "confirm_exit", &comforts.confirm_exit,
                       DEFAULT_COMFORTS.confirm_exit, "confirm exit: %s"),
    setting_rows::flag("Comforts", "name_entry", &comforts.name_entry,
                       DEFAULT_COMFORTS.name_entry, "name entry: %s"),
    setting_rows::flag("Comforts", "letter_rollover", &comforts.letter_rollover,
                       DEFAULT_COMFORTS.letter_rollover, "letter keys roll over: %s"),

    // A button number the pad cannot have reads as no button.
    // Empty: runs are recorded under the login name. Written by hand only.
    {"Comforts", "player_name", name_field(&comforts.player_name), 0, READ_NAME, 0, 0, 0, false,
     LOG_NONE, nullptr, nullptr, EDIT_NONE, nullptr, nullptr},

    setting_rows::ranged("Gamepad", "breath", &comforts.pad_breath, DEFAULT_COMFORTS.pad_breath,
                         0, MAX_PAD_BUTTON, 0, EDIT_BUTTON, "ice breath",
                         "like to use for ICE BREATH."),
    setting_rows::ranged("Gamepad", "pillar", &comforts.pad_pillar, DEFAULT_COMFORTS.pad_pillar,
                         0, MAX_PAD_BUTTON, 0, EDIT_BUTTON, "ice pillar",
                         "like to use for ICE PILLAR."),
    setting_rows::ranged("Gamepad", "spin", &comforts.pad_spin, DEFAULT_COMFORTS.pad_spin, 0,
                         MAX_PAD_BUTTON, 0, EDIT_BUTTON, "spin", "like to use for SPIN."),
    setting_rows::ranged("Gamepad", "pause", &comforts.pad_pause, DEFAULT_COMFORTS.pad_pause, 0,
                         MAX_PAD_BUTTON, 0, EDIT_BUTTON, "pause", "like to use for PAUSE."),
};
constexpr size_t SETTING_COUNT = sizeof SETTINGS / sizeof SETTINGS[0];

namespace setting_rows {

constexpr bool same_text(const char *a, const char *b) {
    while (*a != '\0' && *a == *b) a++, b++;
    return *a == *b;
}

// Named where no row of that name exists: a page naming a setting the
// table lacks does not compile.
const setting_row *no_such_setting();

}  // namespace setting_rows

// The row of `key` in `section` (exact names), for the option pages' lists.
constexpr const setting_row *find_setting(const setting_row *rows, size_t count,
                                          const char *section, const char *key) {
    for (size_t i = 0; i < count; i++)
        if (setting_rows::same_text(rows[i].section, section) &&
            setting_rows::same_text(rows[i].key, key))
            return &rows[i];
    return setting_rows::no_such_setting();
}
constexpr const setting_row *setting(const char *section, const char *key) {
    return find_setting(SETTINGS, SETTING_COUNT, section, key);
}

// A number setting's value as its field holds it (0 for a name), and a
// value stored into it, cut to the field's width.
int setting_value(const setting_row &row);
void set_setting_value(const setting_row &row, int value);

// Each row's log line, in order, with the error flag off.
void log_settings(FILE *log, const setting_row *rows, size_t count);
