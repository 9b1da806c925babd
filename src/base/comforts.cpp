// The [Comforts] and [Gamepad] sections of the configuration file.
#include "base/comforts.h"

#include "base/config.h"

comfort_settings comforts = DEFAULT_COMFORTS;

namespace {

struct pad_key {
    const char *key;
    uint8_t comfort_settings::*field;
    uint8_t def;
};
constexpr pad_key PAD_KEYS[] = {
    {"breath", &comfort_settings::pad_breath, DEFAULT_COMFORTS.pad_breath},
    {"pillar", &comfort_settings::pad_pillar, DEFAULT_COMFORTS.pad_pillar},
    {"spin", &comfort_settings::pad_spin, DEFAULT_COMFORTS.pad_spin},
    {"pause", &comfort_settings::pad_pause, DEFAULT_COMFORTS.pad_pause},
};

// A button number the pad cannot have reads as no button.
constexpr int MAX_PAD_BUTTON = 32;

}  // namespace

void read_comfort_settings(comfort_settings *s) {
    s->level_card = config_read_int("Comforts", "level_card", DEFAULT_COMFORTS.level_card) ? 1 : 0;
    for (const pad_key &k : PAD_KEYS) {
        int button = config_read_int("Gamepad", k.key, k.def);
        s->*k.field = button >= 0 && button <= MAX_PAD_BUTTON ? static_cast<uint8_t>(button) : 0;
    }
}

void write_comfort_settings(const comfort_settings *s) {
    config_write_int("Comforts", "level_card", s->level_card);
    for (const pad_key &k : PAD_KEYS) config_write_int("Gamepad", k.key, s->*k.field);
}
