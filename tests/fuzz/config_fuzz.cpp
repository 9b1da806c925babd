// libFuzzer target: any bytes as tundel.cfg. Loading must end (no hang, no
// crash), and a save followed by a second load must give the same settings.
#include <allegro.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/config.h"
#include "base/manager.h"

namespace {

std::string settings_of(const game_manager &m) {
    char text[256];
    std::snprintf(text, sizeof text, "%u %u %u %u %u %u %u %u %u %u %u %u %u %u %u %u %u %u %u",
                  m.vsync, m.draw_always, m.show_fps, m.fullscreen, m.screen_width,
                  m.screen_height, m.balk, m.balk_x, m.balk_y, m.fps, m.keymap.up, m.keymap.down,
                  m.keymap.left, m.keymap.right, m.keymap.breath, m.keymap.pillar, m.keymap.spin,
                  m.ignore_time, m.invincibility);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // Setup runs once per process: Allegro starts with no system driver, and the process moves
    // into a fresh temporary folder, so every relative path below lands there.
    static bool ready = false;
    if (!ready) {
        install_allegro(SYSTEM_NONE, &errno, atexit);
        char dir[] = "/tmp/tundel-cfg-fuzz-XXXXXX";
        if (!mkdtemp(dir) || chdir(dir) != 0) abort();
        ready = true;
    }
    // Clears any tundel.cfg.bad left by an earlier case, so each case starts from the same folder
    // contents.
    std::remove("tundel.cfg.bad");
    FILE *f = std::fopen("tundel.cfg", "wb");
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    manager.log = nullptr;
    load_config("tundel.cfg", &manager);
    // Snapshot of the first load, taken before the save can touch the file.
    std::string first = settings_of(manager);
    // A failed write or any setting that differs after the second load calls abort, which
    // libFuzzer reports as a crash with this input.
    if (write_configs(&manager) != 0) abort();
    load_config("tundel.cfg", &manager);
    if (settings_of(manager) != first) abort();
    return 0;
}
