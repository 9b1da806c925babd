// The start level menu: one item naming the level to start at, which Left
// and Right move through the levels reached, and "back".
#include "menus/start_level.h"

#include <cstdio>

#include "base/log.h"
#include "base/manager.h"
#include "base/progress.h"
#include "base/tundel.h"
#include "input/controls.h"
#include "menus/menu.h"

namespace {

enum start_item : uint16_t { START_LEVEL, START_BACK, START_ITEMS };

constexpr size_t LABEL_SIZE = 64;

struct start_context {
    uint16_t furthest;
    uint16_t level;   // the level the item shows, from 0
};

void level_label(char (&out)[LABEL_SIZE], uint16_t level, uint16_t furthest) {
    std::snprintf(out, sizeof out, "start at level %u of %u", unsigned{level} + 1,
                  unsigned{furthest} + 1);
}

uint8_t start_key(menu *mn, int scancode, void *context) {
    start_context *c = static_cast<start_context *>(context);
    if (scancode == SCAN_ESC) {
        if (mn->hilite_index == START_BACK) return ANSWER_BACK;
        mn->hilite_index = START_BACK;
        return ANSWER_NONE;
    }
    if (mn->hilite_index == START_BACK) {
        if (scancode != SCAN_ENTER) return ANSWER_NONE;
        write_to_log(manager.log, 0, "Back selected.\n");
        return ANSWER_BACK;
    }
    if (scancode == SCAN_ENTER) {
        write_to_log(manager.log, 0, "Starting at level %u.\n", unsigned{c->level} + 1);
        choose_start_level(c->level);
        return ANSWER_PLAY;
    }
    if (scancode != SCAN_LEFT && scancode != SCAN_RIGHT) return ANSWER_NONE;
    uint16_t count = static_cast<uint16_t>(c->furthest + 1);
    c->level = static_cast<uint16_t>((c->level + (scancode == SCAN_LEFT ? count - 1 : 1)) % count);
    char label[LABEL_SIZE];
    level_label(label, c->level, c->furthest);
    set_item_label(mn, START_LEVEL, label);
    return ANSWER_NONE;
}

}  // namespace

uint8_t do_start_level_menu(uint16_t furthest) {
    char title[LABEL_SIZE];
    std::snprintf(title, sizeof title, "%s %s > play", TUNDEL_NAME, TUNDEL_VERSION);
    // Where the player got to comes first: continuing is the common choice.
    start_context context = {furthest, furthest};
    char level[LABEL_SIZE];
    level_label(level, context.level, furthest);
    const char *labels[START_ITEMS] = {level, "back"};
    const menu_def def = {title,
                          START_ITEMS,
                          labels,
                          "\nRunning start level menu.\n",
                          "\nCould not construct start level menu.\n",
                          ANSWER_ERROR};
    return run_menu(def, nullptr, start_key, &context);
}

uint8_t choose_where_to_start() {
    uint16_t furthest = furthest_level();
    if (furthest == 0) {
        choose_start_level(0);
        return ANSWER_PLAY;
    }
    uint8_t answer = do_start_level_menu(furthest);
    if (answer == ANSWER_ERROR) {
        // Without the menu the game still starts, as it would with nothing reached.
        choose_start_level(0);
        return ANSWER_PLAY;
    }
    return answer == ANSWER_PLAY ? uint8_t{ANSWER_PLAY} : uint8_t{ANSWER_NONE};
}
