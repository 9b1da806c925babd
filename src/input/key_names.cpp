// Key names for the screens. The table follows the game's own key numbering,
// which is Allegro 4.0's; it does not ask the keyboard driver, so the names
// are the same on every system and without a display.
#include "input/key_names.h"

#include <cstdio>

#include "input/controls.h"

namespace {

// Index: the game's key code, 1 to 114.
constexpr const char *KEY_NAMES[] = {
    "no key",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "pad 0", "pad 1", "pad 2", "pad 3", "pad 4", "pad 5", "pad 6", "pad 7", "pad 8", "pad 9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Escape", "~", "-", "=", "Backspace", "Tab", "[", "]", "Enter", ";", "'", "\\", "\\",
    ",", ".", "/", "Space", "Insert", "Delete", "Home", "End", "PgUp", "PgDn",
    "Left", "Right", "Up", "Down",
    "pad /", "pad *", "pad -", "pad +", "pad Del", "pad Enter", "PrtScr", "Pause",
    "ABNT C1", "Yen", "Kana", "Convert", "NoConvert", "@", "^", ":", "Kanji",
    "Shift", "right Shift", "Ctrl", "right Ctrl", "Alt", "AltGr",
    "left Win", "right Win", "Menu", "ScrLock", "NumLock", "CapsLock",
};
constexpr unsigned KEY_NAME_COUNT = sizeof KEY_NAMES / sizeof KEY_NAMES[0];

}  // namespace

const char *key_name(uint8_t game_code) {
    if (game_code < KEY_NAME_COUNT) return KEY_NAMES[game_code];
    static char unnamed[16];
    std::snprintf(unnamed, sizeof unnamed, "key %u", static_cast<unsigned>(game_code));
    return unnamed;
}

void walk_keys_text(const controls *keys, char *out, size_t size) {
    if (keys->up == SCAN_UP && keys->left == SCAN_LEFT && keys->down == SCAN_DOWN &&
        keys->right == SCAN_RIGHT) {
        std::snprintf(out, size, "arrows");
        return;
    }
    // key_name may hand back its one buffer: take each name in turn.
    char up[16], left[16], down[16];
    std::snprintf(up, sizeof up, "%s", key_name(keys->up));
    std::snprintf(left, sizeof left, "%s", key_name(keys->left));
    std::snprintf(down, sizeof down, "%s", key_name(keys->down));
    std::snprintf(out, size, "%s/%s/%s/%s", up, left, down, key_name(keys->right));
}

void keys_reminder(const controls *keys, char *out, size_t size) {
    char walk[80], breath[16];
    walk_keys_text(keys, walk, sizeof walk);
    std::snprintf(breath, sizeof breath, "%s", key_name(keys->breath));
    std::snprintf(out, size, "%s walk, %s breathes, %s raises a pillar", walk, breath,
                  key_name(keys->pillar));
}
