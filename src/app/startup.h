// Start-up and shutdown of the whole game.
#pragma once
#include <cstdint>

uint8_t init_tundel();   // 0 when every step succeeded, 1 when one failed
void cleanup();
const char *os_type_str();
const char *os_type_name(int os_type_value);   // the table behind os_type_str
