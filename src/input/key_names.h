// Names of the keys the player has set, for the screens that tell him
// which key does what (the title line, the help page of keys).
#pragma once
#include <cstddef>
#include <cstdint>

struct controls;

// A short name of a key in the game's numbering (the Allegro 4.0 scancodes
// of the keymap): "A", "F1", "Space", "Alt", "Ctrl", "right Ctrl", "Up"...
// "no key" for 0 and "key <n>" for a code without a name.
const char *key_name(uint8_t game_code);

// How the hero walks: "arrows" when the four direction keys are the arrow
// keys, else their four names, up, left, down, right: "W/A/S/D".
void walk_keys_text(const controls *keys, char *out, size_t size);

// The title's one-line reminder, following the keys as set:
// "arrows walk, Alt breathes, Ctrl raises a pillar" with the default keys.
void keys_reminder(const controls *keys, char *out, size_t size);
