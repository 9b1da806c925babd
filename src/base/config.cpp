// The moves of settings between the manager record and the configuration
// file.
#include "base/config.h"

#include "base/log.h"
#include "base/manager.h"
#include "base/sound_config.h"

namespace {

const char *on_off(uint8_t flag) {
    return flag ? "on" : "off";
}

// Values are cut to the width of the field they land in: an 8-bit field
// keeps the low 8 bits, a 16-bit field the low 16.
uint8_t read_u8(const char *section, const char *key, int def) {
    return static_cast<uint8_t>(config_read_int(section, key, def));
}

uint16_t read_u16(const char *section, const char *key, int def) {
    return static_cast<uint16_t>(config_read_int(section, key, def));
}

constexpr uint16_t DEFAULT_FPS = 40;

}  // namespace

int config_read_int(const char *section, const char *key, int def) {
    return get_config_int(section, key, def);
}

void config_write_int(const char *section, const char *key, int value) {
    set_config_int(section, key, value);
}

void load_config(const char *path, game_manager *m) {
    if (exists(path))
        write_to_log(m->log, 0, "Reading configuration file.\n");
    else
        write_to_log(m->log, 0, "\nConfiguration file not found.  Using defaults.\n");

    set_config_file(path);

    m->vsync = read_u8("Video", "vsync", 1);
    m->draw_always = read_u8("Video", "draw_always", 0);
    m->show_fps = read_u8("Video", "show_fps", 0);
    m->fullscreen = read_u8("Video", "fullscreen", 0);
    m->screen_width = read_u16("Video", "screen_width", 640);
    m->screen_height = read_u16("Video", "screen_height", 480);

    // The configured mode is also the one to fall back to.
    m->cur_fullscreen = m->fullscreen;
    m->cur_width = m->screen_width;
    m->cur_height = m->screen_height;

    m->balk = read_u8("Gameplay", "balk", 1);
    m->balk_x = read_u16("Gameplay", "balk_x", 6);
    m->balk_y = read_u16("Gameplay", "balk_y", 6);
    m->fps = read_u16("Gameplay", "fps", DEFAULT_FPS);
    if (m->fps == 0) m->fps = DEFAULT_FPS;   // the tick interrupt needs a rate

    m->keymap.breath_latch = LATCH_IDLE;
    m->keymap.pillar_latch = LATCH_IDLE;

    m->keymap.up = read_u8("Keyboard", "up", SCAN_UP);
    m->keymap.down = read_u8("Keyboard", "down", SCAN_DOWN);
    m->keymap.left = read_u8("Keyboard", "left", SCAN_LEFT);
    m->keymap.right = read_u8("Keyboard", "right", SCAN_RIGHT);
    m->keymap.breath = read_u8("Keyboard", "breath", SCAN_ALT);
    m->keymap.pillar = read_u8("Keyboard", "pillar", SCAN_LCONTROL);
    m->keymap.spin = read_u8("Keyboard", "spin", SCAN_Z);

    m->ignore_time = read_u8("Cheats", "ignore_time", 0);
    m->invincibility = read_u8("Cheats", "invincibility", 0);
    read_sound_config(m);

    write_to_log(m->log, 0, "Vsync %s.\n", on_off(m->vsync));
    write_to_log(m->log, 0, "Draw always %s.\n", on_off(m->draw_always));
    write_to_log(m->log, 0, "Show FPS %s.\n", on_off(m->show_fps));
    write_to_log(m->log, 0, "Fullscreen %s.\n", on_off(m->fullscreen));
    write_to_log(m->log, 0, "Screen width = %u.\n", unsigned{m->screen_width});
    write_to_log(m->log, 0, "Screen height = %u.\n", unsigned{m->screen_height});
    write_to_log(m->log, 0, "Player balking %s.\n", on_off(m->balk));
    if (m->balk) {
        write_to_log(m->log, 0, "Balk x = %u.\n", unsigned{m->balk_x});
        write_to_log(m->log, 0, "Balk y = %u.\n", unsigned{m->balk_y});
    }
    write_to_log(m->log, 0, "BPS = %u.\n", unsigned{m->fps});
    write_to_log(m->log, 0, "Keyboard up = %i.\n", int{m->keymap.up});
    write_to_log(m->log, 0, "Keyboard down = %i.\n", int{m->keymap.down});
    write_to_log(m->log, 0, "Keyboard left = %i.\n", int{m->keymap.left});
    write_to_log(m->log, 0, "Keyboard right = %i.\n", int{m->keymap.right});
    write_to_log(m->log, 0, "Keyboard breath = %i.\n", int{m->keymap.breath});
    write_to_log(m->log, 0, "Keyboard pillar = %i.\n", int{m->keymap.pillar});
    write_to_log(m->log, 0, "Keyboard spin = %i.\n", int{m->keymap.spin});
}

void write_configs(game_manager *m) {
    write_to_log(m->log, 0, "Writing configurations to file.\n");
    config_write_int("Video", "vsync", m->vsync);
    config_write_int("Video", "draw_always", m->draw_always);
    config_write_int("Video", "show_fps", m->show_fps);
    config_write_int("Video", "fullscreen", m->fullscreen);
    config_write_int("Video", "screen_width", m->screen_width);
    config_write_int("Video", "screen_height", m->screen_height);
    config_write_int("Gameplay", "balk", m->balk);
    config_write_int("Gameplay", "balk_x", m->balk_x);
    config_write_int("Gameplay", "balk_y", m->balk_y);
    config_write_int("Gameplay", "fps", m->fps);
    config_write_int("Keyboard", "up", m->keymap.up);
    config_write_int("Keyboard", "down", m->keymap.down);
    config_write_int("Keyboard", "left", m->keymap.left);
    config_write_int("Keyboard", "right", m->keymap.right);
    config_write_int("Keyboard", "breath", m->keymap.breath);
    config_write_int("Keyboard", "pillar", m->keymap.pillar);
    config_write_int("Keyboard", "spin", m->keymap.spin);
    write_sound_config(m);
    // The cheats are edited by hand only; whatever the file holds stays.
    flush_config_file();
}
