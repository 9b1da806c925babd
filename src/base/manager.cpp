// The one global manager record.
#include "base/manager.h"

game_manager manager;
