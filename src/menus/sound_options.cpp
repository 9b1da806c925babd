#include "menus/sound_options.h"

#include <cstdio>

#include "base/log.h"
#include "base/manager.h"
#include "base/tundel.h"
#include "input/controls.h"
#include "menus/menu.h"

namespace {

enum sound_item : uint16_t { SOUND_ON, SOUND_EFFECTS, SOUND_MUSIC, SOUND_SAVE, SOUND_BACK, SOUND_ITEMS };

struct sound_context {
    game_manager *m;
    uint8_t on, effects, music;   // the working copy
};

void label(char (&out)[SOUND_SAVE][64], const sound_context &c) {
    std::snprintf(out[SOUND_ON], sizeof out[0], "sound: %s", c.on ? "on" : "off");
    std::snprintf(out[SOUND_EFFECTS], sizeof out[0], "effects volume: %u", unsigned{c.effects});
    std::snprintf(out[SOUND_MUSIC], sizeof out[0], "music volume: %u", unsigned{c.music});
}

void relabel(menu *mn, const sound_context &c) {
    char values[SOUND_SAVE][64];
    label(values, c);
    for (uint16_t i = 0; i < SOUND_SAVE; i++) set_item_label(mn, i, values[i]);
}

// Right and Enter turn a volume up (Enter goes round from 10 to 0), Left down.
void change_volume(uint8_t &v, int scancode) {
    if (scancode == SCAN_LEFT)
        v = v > 0 ? v - 1 : 0;
    else if (scancode == SCAN_RIGHT)
        v = v < 10 ? v + 1 : 10;
    else if (scancode == SCAN_ENTER)
        v = v < 10 ? v + 1 : 0;
}

uint8_t sound_key(menu *mn, int scancode, void *context) {
    sound_context *c = static_cast<sound_context *>(context);
    bool enter = scancode == SCAN_ENTER;
    if (scancode == SCAN_ESC) {
        if (mn->hilite_index == SOUND_BACK) return ANSWER_BACK;
        mn->hilite_index = SOUND_BACK;
        return ANSWER_NONE;
    }
    switch (mn->hilite_index) {
        case SOUND_ON:
            if (enter || scancode == SCAN_LEFT || scancode == SCAN_RIGHT) c->on = !c->on;
            break;
        case SOUND_EFFECTS:
            change_volume(c->effects, scancode);
            break;
        case SOUND_MUSIC:
            change_volume(c->music, scancode);
            break;
        case SOUND_SAVE:
            if (!enter) return ANSWER_NONE;
            write_to_log(manager.log, 0, "Save sound options selected.\n");
            c->m->sound_on = c->on;
            c->m->sfx_volume = c->effects;
            c->m->music_volume = c->music;
            return ANSWER_GAMEPLAY_SAVED;
        case SOUND_BACK:
            if (!enter) return ANSWER_NONE;
            write_to_log(manager.log, 0, "Back selected.\n");
            return ANSWER_BACK;
    }
    relabel(mn, *c);
    return ANSWER_NONE;
}

}  // namespace

uint8_t do_sound_options(game_manager *m, map *level) {
    char title[64];
    std::snprintf(title, sizeof title, "%s %s > options > sound", TUNDEL_NAME, TUNDEL_VERSION);
    sound_context c = {m, m->sound_on, m->sfx_volume, m->music_volume};
    // The value items are labelled from the settings in force.
    char values[SOUND_SAVE][64];
    label(values, c);
    const char *labels[SOUND_ITEMS] = {values[SOUND_ON], values[SOUND_EFFECTS], values[SOUND_MUSIC],
                                       "save & return to main", "no save & back"};
    const menu_def def = {title, SOUND_ITEMS, labels, "\nRunning sound options menu.\n",
                          "\nCould not construct sound options menu.\n", ANSWER_NONE};
    return run_menu(def, level, sound_key, &c);
}
