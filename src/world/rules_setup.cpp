/*
 * Copies six gameplay settings from manager into the rules' own record, each field by plain
 * assignment.
 */
#include "world/rules_setup.h"

#include "base/manager.h"
#include "sim/rules_settings.h"

void rules_from_manager() {
    rules.balk = manager.balk;
    rules.balk_x = manager.balk_x;
    rules.balk_y = manager.balk_y;
    rules.ignore_time = manager.ignore_time;
    rules.invincibility = manager.invincibility;
    rules.fps = manager.fps;
}
