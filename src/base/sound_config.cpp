/*
 * Loads and saves the Sound section through config_read_int and config_write_int: an on/off flag
 * and two volumes held in the game_manager.
 */
#include "base/sound_config.h"

#include <allegro.h>

#include "base/config.h"
#include "base/manager.h"

namespace {

constexpr const char *SECTION = "Sound";

uint8_t read_volume(const char *key, int fallback) {
    int v = config_read_int(SECTION, key, fallback);
    // The range is checked on the int before it is narrowed to uint8_t, so a stored 12 or -1 reads
    // as the fallback.
    return static_cast<uint8_t>(v < 0 || v > 10 ? fallback : v);
}

}  // namespace

void read_sound_config(game_manager *m) {
    m->sound_on = config_read_int(SECTION, "sound", 1) != 0;
    m->sfx_volume = read_volume("effects", 8);
    m->music_volume = read_volume("music", 8);
}

void write_sound_config(const game_manager *m) {
    config_write_int(SECTION, "sound", m->sound_on ? 1 : 0);
    config_write_int(SECTION, "effects", m->sfx_volume);
    config_write_int(SECTION, "music", m->music_volume);
}
