// The [Comforts] and [Gamepad] sections of the configuration file.
#include "base/comforts.h"

#include <allegro.h>
#include <pwd.h>
#include <unistd.h>

#include <cstring>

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

// The on/off comforts of the [Comforts] section. The level card's key is
// always written; the later ones only once they differ from their
// defaults or the file has them, so a file stays as short as it was for
// a player who never turns them on.
constexpr pad_key COMFORT_FLAGS[] = {
    {"level_card", &comfort_settings::level_card, DEFAULT_COMFORTS.level_card},
    {"confirm_exit", &comfort_settings::confirm_exit, DEFAULT_COMFORTS.confirm_exit},
    {"name_entry", &comfort_settings::name_entry, DEFAULT_COMFORTS.name_entry},
    {"letter_rollover", &comfort_settings::letter_rollover, DEFAULT_COMFORTS.letter_rollover},
};
constexpr int FLAGS = sizeof COMFORT_FLAGS / sizeof COMFORT_FLAGS[0];
constexpr int ALWAYS_WRITTEN_FLAGS = 1;
// Which of them the file has (as read, or since written).
bool flag_in_file[FLAGS];

// A button number the pad cannot have reads as no button.
constexpr int MAX_PAD_BUTTON = 32;

}  // namespace

void read_comfort_settings(comfort_settings *s) {
    for (int i = 0; i < FLAGS; i++) {
        const pad_key &k = COMFORT_FLAGS[i];
        s->*k.field = config_read_int("Comforts", k.key, k.def) ? 1 : 0;
        flag_in_file[i] = get_config_string("Comforts", k.key, nullptr) != nullptr;
    }
    for (const pad_key &k : PAD_KEYS) {
        int button = config_read_int("Gamepad", k.key, k.def);
        s->*k.field = button >= 0 && button <= MAX_PAD_BUTTON ? static_cast<uint8_t>(button) : 0;
    }
    // A text setting: the library reads it from the same checked file.
    const char *name = get_config_string("Comforts", "player_name", "");
    if (name == nullptr || name[0] == '\0')
        s->player_name[0] = '\0';
    else
        clean_high_score_name(name, std::strlen(name), s->player_name);
}

void write_comfort_settings(const comfort_settings *s) {
    for (int i = 0; i < FLAGS; i++) {
        const pad_key &k = COMFORT_FLAGS[i];
        if (i >= ALWAYS_WRITTEN_FLAGS && !flag_in_file[i] && s->*k.field == k.def) continue;
        config_write_int("Comforts", k.key, s->*k.field);
        flag_in_file[i] = true;
    }
    for (const pad_key &k : PAD_KEYS) config_write_int("Gamepad", k.key, s->*k.field);
}

void recorded_player_name(const comfort_settings *s, char (&out)[HIGH_SCORE_NAME_MAX + 1]) {
    const char *name = s->player_name;
    if (name[0] == '\0') {
        const passwd *pw = getpwuid(getuid());
        name = pw && pw->pw_name ? pw->pw_name : "";
    }
    clean_high_score_name(name, std::strlen(name), out);
}
