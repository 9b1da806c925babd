// The gamepad page: each action's button is shown and, on Enter, taken
// from the next button pressed on the pad.
#include "menus/gamepad_options.h"

#include "menus/menu.h"
#include "menus/settings_page.h"

namespace {

constexpr page_item GAMEPAD_ITEMS[] = {
    setting_item("Gamepad", "breath"),
    setting_item("Gamepad", "pillar"),
    setting_item("Gamepad", "spin"),
    setting_item("Gamepad", "pause"),
    SAVE_ITEM,
    BACK_ITEM,
};

constexpr settings_page GAMEPAD_PAGE = page_of("gamepad", ANSWER_SETTINGS_SAVED, GAMEPAD_ITEMS);

}  // namespace

uint8_t do_gamepad_options(game_manager *, map *level) {
    return run_settings_page(GAMEPAD_PAGE, level);
}
