// The graphics mode, the off-screen bitmap every frame is composed in, and
// the stretched copy of that bitmap to the screen.
#include "video/video.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/datafile_check.h"
#include "base/game_paths.h"
#include "base/log.h"
#include "base/manager.h"
#include "base/safe_file.h"
#include "base/tundel.h"
#include "input/window.h"
#include "video/frame_copy.h"
#include "video/game_icon.h"
#include "sim/anim.h"
#include "world/sprite_tables.h"

BITMAP *offscreen = nullptr;

namespace {

FONT *font_menu = nullptr;
RGB *tundel_pal = nullptr;

// Index of the palette object in the sprite datafile.
constexpr int SPRITES_PALETTE = 6;
constexpr int OFFSCREEN_CLEAR_COLOUR = 254;

const char *mode_word(uint8_t fullscreen) {
    return fullscreen ? "fullscreen" : "windowed";
}

int mode_driver(uint8_t fullscreen) {
    return fullscreen ? GFX_AUTODETECT_FULLSCREEN : GFX_AUTODETECT_WINDOWED;
}

// Larger than any real screen. A size above it (a hand-edited settings
// file) is not passed to the library: its X11 driver overflows on such
// sizes, or the X server kills the game over them, or the stretched copy
// of every frame takes seconds. Small screens, down to 1 by 1, are the
// library's business (0 by 0 is its own default size), but one side of 0
// with the other not makes the X server end the game.
constexpr uint16_t MAX_SCREEN_SIDE = 8192;
constexpr uint16_t DEFAULT_SCREEN_W = 640;
constexpr uint16_t DEFAULT_SCREEN_H = 480;

bool size_fits(uint16_t width, uint16_t height) {
    return width <= MAX_SCREEN_SIDE && height <= MAX_SCREEN_SIDE && (width == 0) == (height == 0);
}

// set_gfx_mode for a windowed or full-screen mode, refusing sizes no screen
// has the way the library refuses a mode, with the reason in allegro_error.
int set_mode(uint8_t fullscreen, uint16_t width, uint16_t height) {
    if (!size_fits(width, height)) {
        std::snprintf(allegro_error, ALLEGRO_ERROR_SIZE,
                      "Screens with one side of 0 pixels or with sides of more than %i pixels "
                      "are not supported",
                      int{MAX_SCREEN_SIDE});
        return -1;
    }
    return set_gfx_mode(mode_driver(fullscreen), width, height, 0, 0);
}

// The palette lives at a fixed position; a datafile that is too short or
// holds something else there is not a sprite datafile of this game. Nor is
// one whose palette object is shorter than a whole palette: the library
// keeps only the bytes stored, and setting the palette reads all 256
// colours of four bytes each, past the end of them.
bool has_palette(const DATAFILE *dat) {
    for (int i = 0; i <= SPRITES_PALETTE; i++)
        if (dat[i].type == DAT_END) return false;
    return dat[SPRITES_PALETTE].type == DAT_PALETTE &&
           dat[SPRITES_PALETTE].size >= static_cast<long>(sizeof(PALETTE));
}

}  // namespace

FONT *menu_font() {
    return font_menu;
}

uint8_t init_video(uint16_t width, uint16_t height) {
    write_to_log(manager.log, 0, "Initializing video.\n");

    offscreen = create_bitmap_ex(8, width, height);
    if (!offscreen) {
        write_to_log(manager.log, 1, "Could not create offscreen buffer.\n");
        return 1;
    }
    clear_to_color(offscreen, OFFSCREEN_CLEAR_COLOUR);

    DATAFILE *sprites = load_checked_datafile(game_path(GAME_FILE_DATA, SPRITES_FILE).c_str());
    if (sprites && !has_palette(sprites)) {
        unload_datafile(sprites);
        sprites = nullptr;
    }
    use_sprites(sprites);
    if (!manager.sprites) {
        write_to_log(manager.log, 1, "Could not load graphics data, \"%s\".\n", SPRITES_FILE);
        return 1;
    }

    if (attempt_gfx_mode()) return 1;

    font_ingame = font;
    measure_ingame_font(font_ingame);
    font_menu = font;
    catch_screenshot_key(take_screenshot);
    return 0;
}

uint8_t attempt_gfx_mode() {
    game_manager &m = manager;
    // Whatever happens, the screen is new.
    forget_shown_frame();
    write_to_log(m.log, 0, "Setting graphics mode to %i x %i x 256 %s.\n", int{m.screen_width},
                 int{m.screen_height}, mode_word(m.fullscreen));

    set_color_depth(8);
    if (set_mode(m.fullscreen, m.screen_width, m.screen_height) != 0) {
        write_to_log(m.log, 1,
                     "Unable to change graphics mode:  %s\nAttempting to change back into "
                     "previous mode, %i x %i x 256 %s.\n",
                     allegro_error, int{m.cur_width}, int{m.cur_height}, mode_word(m.cur_fullscreen));
        allegro_message("%s %s:  unable to change graphics mode to %i x %i x 256 %s.\n%s\n"
                        "Attempting to change back into previous mode, %i x %i x 256 %s.\n",
                        TUNDEL_NAME, TUNDEL_VERSION, int{m.screen_width}, int{m.screen_height},
                        mode_word(m.fullscreen), allegro_error, int{m.cur_width}, int{m.cur_height},
                        mode_word(m.cur_fullscreen));

        // From here on the settings describe the previous mode, so a save
        // made right after a failed change writes a mode that works.
        m.fullscreen = m.cur_fullscreen;
        m.screen_width = m.cur_width;
        m.screen_height = m.cur_height;
        if (set_mode(m.fullscreen, m.screen_width, m.screen_height) != 0) {
            write_to_log(m.log, 1,
                         "Unable to change into previous graphics mode:  %s\n"
                         "Attempting to change into safe mode.\n",
                         allegro_error);
            allegro_message("%s %s:  unable to change into previous graphics mode.\n%s\n"
                            "Attempting to change into safe mode.\n",
                            TUNDEL_NAME, TUNDEL_VERSION, allegro_error);

            // The safe mode is asked for the default size when the previous
            // one is no real screen size either.
            bool fits = size_fits(m.cur_width, m.cur_height);
            if (set_gfx_mode(GFX_SAFE, fits ? m.cur_width : DEFAULT_SCREEN_W,
                             fits ? m.cur_height : DEFAULT_SCREEN_H, 0, 0) != 0) {
                write_to_log(m.log, 1, "Unable to change into safe mode: %s\n", allegro_error);
                allegro_message("%s %s:  unable to change into safe mode.\n%s\n", TUNDEL_NAME,
                                TUNDEL_VERSION, allegro_error);
                return 1;
            }
            // The safe mode may differ from what was asked for: remember
            // what the screen really is (0 by 0 when there is no driver).
            m.screen_width = static_cast<uint16_t>(SCREEN_W);
            m.screen_height = static_cast<uint16_t>(SCREEN_H);
        }
    }

    watch_display_switches();
    set_window_identity(m.sprites);

    // init_video loads the sprites (and checks their palette) before the
    // first mode is set, so they are there whenever a mode is.
    if (m.sprites) {
        tundel_pal = static_cast<RGB *>(m.sprites[SPRITES_PALETTE].dat);
        set_palette(tundel_pal);
    }
    return 0;
}

void draw_to_screen() {
    act_on_quit_signal();
    game_manager &m = manager;
    if (m.frames == 0) {
        // First frame of a new second: fold the last second's rate in.
        float now = m.fps_now;
        float avg = m.fps_average;
        m.fps_average = (avg == 0.0f) ? now : (now + avg) / 2.0f;
    }
    m.frames++;

    acquire_screen();
    // A frame the screen already shows is not sent again, so there is no
    // retrace to wait for either; but with draw always on every copy waits
    // for one, which is what keeps that setting at the display's rate.
    if (m.vsync && (m.draw_always || frame_changed(offscreen, SCREEN_W, SCREEN_H))) vsync();
    show_mouse(nullptr);
    copy_frame_to_screen(offscreen, SCREEN_W, SCREEN_H);
    release_screen();
}

void clear_offscreen(int colour) {
    clear_to_color(offscreen, colour);
}

// A BMP written whole or not at all: through a temporary file renamed
// into place once it is complete. 0 on success.
static int save_bmp_safely(const char *path, BITMAP *bmp, const RGB *pal) {
    std::string temp;
    if (!begin_replacement(path, &temp)) return 1;
    bool written = save_bmp(temp.c_str(), bmp, pal) == 0;
    return finish_replacement(temp, path, written);
}

void take_screenshot() {
    static const char prefix[] = "screens/tundel_";
    static const char extension[] = "bmp";
    // Long enough for the prefix, five digits, the dot and the extension.
    const size_t size = sizeof prefix + 5 + 1 + sizeof extension;
    char *name = static_cast<char *>(std::malloc(size));
    if (!name) {
        write_to_log(manager.log, 1,
                     "Screenshot attempted but could not be saved because filename string could "
                     "not be allocated.\n");
        return;
    }

    // The first free number wins, so a gap left by a deleted file is filled.
    // Installed, the screens folder is in the player's data folder and is
    // made when first needed; in the working folder it never is.
    bool found = false;
    std::string path;
    for (uint32_t n = 0; n <= 0xFFFF && !found; n++) {
        std::snprintf(name, size, "%s%u.%s", prefix, static_cast<unsigned>(n), extension);
        path = game_path(GAME_FILE_SCREENSHOT, name);
        found = !exists(path.c_str());
    }
    if (found) make_folder_for(path);
    if (!found) {
        write_to_log(manager.log, 1,
                     "Screenshot attempted but could not be saved.  Every name from "
                     "\"%s0.%s\" to \"%s65535.%s\" is taken.\n",
                     prefix, extension, prefix, extension);
    } else if (save_bmp_safely(path.c_str(), offscreen, tundel_pal) == 0) {
        write_to_log(manager.log, 0, "Screenshot saved to \"%s\".\n", path.c_str());
    } else {
        write_to_log(manager.log, 1,
                     "Screenshot attempted but could not be saved.  Attempted to save to \"%s\".\n",
                     path.c_str());
    }
    std::free(name);
}

void uninit_video() {
    write_to_log(manager.log, 0, "Uninitializing video components.\n");
    if (offscreen) {
        destroy_bitmap(offscreen);
        offscreen = nullptr;
    }
    free_frame_copies();
    if (manager.sprites) {
        forget_sprite_lookups();
        unload_datafile(manager.sprites);
        manager.sprites = nullptr;
    }
    tundel_pal = nullptr;
}
