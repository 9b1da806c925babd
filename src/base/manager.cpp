// The one global manager record.
#include "base/manager.h"

#include "base/log.h"

game_manager manager;

namespace {

// The rules log where the game does, wherever manager.log points then.
const bool rules_log_set = (set_rules_log_slot(&manager.log), true);

}  // namespace
