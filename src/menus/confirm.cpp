// Yes or no, for choices that throw something away.
#include "menus/confirm.h"

#include <cstdint>

#include "base/log.h"
#include "base/manager.h"
#include "input/controls.h"
#include "menus/menu.h"

namespace {

enum confirm_item : uint16_t { CONFIRM_YES, CONFIRM_NO, CONFIRM_ITEMS };
constexpr const char *CONFIRM_LABELS[CONFIRM_ITEMS] = {"yes", "no"};

uint8_t confirm_key(menu *mn, int scancode, void *) {
    if (scancode == SCAN_ESC) {
        write_to_log(manager.log, 0, "No selected.\n");
        return ANSWER_BACK;
    }
    if (scancode != SCAN_ENTER) return ANSWER_NONE;
    if (mn->hilite_index == CONFIRM_YES) {
        write_to_log(manager.log, 0, "Yes selected.\n");
        return ANSWER_PLAY;
    }
    write_to_log(manager.log, 0, "No selected.\n");
    return ANSWER_BACK;
}

}  // namespace

bool do_confirm(const char *question, map *level) {
    menu_def def = {question,
                    CONFIRM_ITEMS,
                    CONFIRM_LABELS,
                    "\nRunning confirmation menu.\n",
                    "\nCould not construct confirmation menu.\n",
                    ANSWER_BACK};
    def.first_hilite = CONFIRM_NO;
    // A menu that cannot be built is a no: nothing is thrown away unasked.
    return run_menu(def, level, confirm_key, nullptr) == ANSWER_PLAY;
}
