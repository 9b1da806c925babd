// What the player hears when a baddie changes status: frozen, thawing,
// kicked, coming to rest, knocked away, shattered, sinking, drowning, an
// ice cube melting away. Raised as sound events.
#pragma once
#include <cstdint>

// Called by set_baddie_status with the status before and after.
void baddie_status_sound(uint32_t old_status, uint32_t new_status);

// Baddies knocked away since the last cube was set sliding: each one of a
// chain sounds a step higher.
uint8_t knock_chain_length();
