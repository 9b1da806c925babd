// The option pages' builder: a page is a list of rows of the settings table
// with its "save & return to main" and "no save & back" items among them.
// It edits a working copy of its rows and, when the player saves, stores
// the copy into the settings and answers that settings were saved; the
// caller then applies and writes them. Also the prompts the pages ask keys
// and pad buttons with.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/settings_table.h"

struct map;

enum page_item_kind : uint8_t { ITEM_SETTING, ITEM_SAVE, ITEM_BACK };

struct page_item {
    page_item_kind kind;
    const setting_row *row;      // ITEM_SETTING
    const setting_row *second;   // EDIT_MODE: the row of the mode's height
};
constexpr page_item setting_item(const setting_row *row, const setting_row *second = nullptr) {
    return {ITEM_SETTING, row, second};
}
// The game's own settings by name: a page naming a row the table lacks
// does not compile.
constexpr page_item setting_item(const char *section, const char *key) {
    return {ITEM_SETTING, setting(section, key), nullptr};
}
constexpr page_item SAVE_ITEM = {ITEM_SAVE, nullptr, nullptr};
constexpr page_item BACK_ITEM = {ITEM_BACK, nullptr, nullptr};

// A page's texts all come from its name ("video"): the title "Tundel 0.81 >
// options > video", the lines "Running video options menu.", "Could not
// construct video options menu." and "Save video options selected.".
struct settings_page {
    const char *name;
    uint8_t saved_answer;       // the answer a save ends the page with
    const page_item *items;
    uint16_t count;
    void (*before_save)();      // run before the copy is stored, or none
};
template <size_t N>
constexpr settings_page page_of(const char *name, uint8_t saved_answer,
                                const page_item (&items)[N], void (*before_save)() = nullptr) {
    return {name, saved_answer, items, static_cast<uint16_t>(N), before_save};
}

// A page has at most this many items.
constexpr uint16_t PAGE_MAX_ITEMS = 16;

// Runs the page; its saved answer when the player saves, ANSWER_BACK on
// "no save & back" or Escape there, ANSWER_NONE when the menu cannot be
// built.
uint8_t run_settings_page(const settings_page &page, map *level);

// The label of an item showing `value` (and, for a mode, `second`).
constexpr size_t SETTING_LABEL_SIZE = 64;
void setting_item_label(const page_item &item, int value, int second,
                        char (&out)[SETTING_LABEL_SIZE]);

// Whether a menu's answer means settings were saved and are to be applied
// and written: the video, gameplay and keyboard pages' own answers, or
// ANSWER_SETTINGS_SAVED from any page added after them.
bool answer_saves_settings(uint8_t answer);

// Two centred lines over the menu picture still in the off-screen bitmap,
// shown at once (the key and button prompts); the menu's next pass draws
// the menu without them.
void show_options_prompt(const char *line1, const char *line2);
// Waits for one key and returns its scancode in the game's numbering,
// modifier keys included.
uint8_t get_scancode();
// Waits for a pad button and returns its number, or 0 when Escape is
// pressed first.
uint8_t get_pad_button();
