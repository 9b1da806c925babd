// The sound page: on/off and the two volumes.
#include "menus/sound_options.h"

#include "menus/menu.h"
#include "menus/settings_page.h"

namespace {

// The three sound rows come first, then save and back; Escape moves the highlight to whichever
// item is BACK_ITEM.
constexpr page_item SOUND_ITEMS[] = {
    setting_item("Sound", "sound"),
    setting_item("Sound", "effects"),
    setting_item("Sound", "music"),
    SAVE_ITEM,
    BACK_ITEM,
};

// ANSWER_SETTINGS_SAVED is the shared answer that answer_saves_settings accepts, so callers apply
// and write these settings like the other pages'.
constexpr settings_page SOUND_PAGE = page_of("sound", ANSWER_SETTINGS_SAVED, SOUND_ITEMS);

}  // namespace

uint8_t do_sound_options(game_manager *, map *level) {
    return run_settings_page(SOUND_PAGE, level);
}
