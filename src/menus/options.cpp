// The options menu and its three pages (video, gameplay, keyboard). Each page
// edits a working copy of the settings and copies it back into the manager
// record only when the player saves; the caller then applies and writes them.
#include "menus/options.h"

#include <allegro.h>

#include <cstdio>

#include "base/comforts.h"
#include "base/log.h"
#include "base/manager.h"
#include "base/tundel.h"
#include "input/controls.h"
#include "menus/gamepad_options.h"
#include "input/window.h"
#include "menus/menu.h"
#include "menus/sound_options.h"
#include "menus/title.h"
#include "video/draw.h"
#include "video/video.h"

namespace {

constexpr size_t LABEL_SIZE = 64;

const char *on_off(uint8_t flag) {
    return flag ? "on" : "off";
}

// Formats a menu title "Tundel 0.81 > options..." into `out`.
void page_title(char (&out)[LABEL_SIZE], const char *trail) {
    std::snprintf(out, sizeof out, "%s %s%s", TUNDEL_NAME, TUNDEL_VERSION, trail);
}

// Escape on any item jumps to the leaving item; on the leaving item it leaves.
uint8_t escape_to(menu *mn, uint16_t leave_item) {
    if (mn->hilite_index == leave_item) return ANSWER_BACK;
    mn->hilite_index = leave_item;
    return ANSWER_NONE;
}

// ---- options menu ---------------------------------------------------------

// The pages added later come after "back", so the first four keep their
// places and keys.
enum options_item : uint16_t {
    OPT_VIDEO,
    OPT_GAMEPLAY,
    OPT_KEYBOARD,
    OPT_BACK,
    OPT_SOUND,
    OPT_GAMEPAD,
    OPT_ITEMS
};
constexpr const char *OPTIONS_LABELS[OPT_ITEMS] = {"video", "gameplay", "keyboard", "back",
                                                   "sound", "gamepad"};

struct options_context {
    game_manager *m;
    map *level;
};

uint8_t options_key(menu *mn, int scancode, void *context) {
    options_context *c = static_cast<options_context *>(context);
    if (scancode == SCAN_ESC) return escape_to(mn, OPT_BACK);
    if (scancode != SCAN_ENTER) return ANSWER_NONE;

    uint8_t answer = ANSWER_NONE;
    switch (mn->hilite_index) {
        case OPT_VIDEO:
            write_to_log(manager.log, 0, "Video options selected.\n");
            answer = do_video_options(c->m, c->level);
            break;
        case OPT_GAMEPLAY:
            write_to_log(manager.log, 0, "Gameplay options selected.\n");
            answer = do_gameplay_options(c->m, c->level);
            break;
        case OPT_KEYBOARD:
            write_to_log(manager.log, 0, "Keyboard options selected.\n");
            answer = do_keyboard_options(c->m, c->level);
            break;
        case OPT_SOUND:
            write_to_log(manager.log, 0, "Sound options selected.\n");
            answer = do_sound_options(c->m, c->level);
            break;
        case OPT_GAMEPAD:
            answer = gamepad_options_chosen(c->m, c->level);
            break;
        case OPT_BACK:
            write_to_log(manager.log, 0, "Back selected.\n");
            return ANSWER_BACK;
    }
    // Backing out of a page returns here; a save ends the options menu too.
    return answer == ANSWER_BACK ? uint8_t{ANSWER_NONE} : answer;
}

// ---- video page -----------------------------------------------------------

enum video_item : uint16_t {
    VID_FULLSCREEN,
    VID_RESOLUTION,
    VID_VSYNC,
    VID_DRAW_ALWAYS,
    VID_SAVE,
    VID_BACK,
    VID_ITEMS
};

struct resolution {
    uint16_t width;
    uint16_t height;
};
// The game's seven modes, then the whole-number scales of the picture
// they lack (three and four times 320 by 240), after them so the first
// seven keep their places.
constexpr resolution RESOLUTIONS[] = {{320, 200},  {320, 240},  {640, 480},   {1024, 768},
                                      {1152, 864}, {1280, 1024}, {1600, 1200}, {960, 720},
                                      {1280, 960}};
constexpr int RESOLUTION_COUNT = sizeof RESOLUTIONS / sizeof RESOLUTIONS[0];
constexpr int FIRST_ADDED_RESOLUTION = 7;

// Where the resolution item starts: 320 by 240 has its own entry, and so
// does each added scale; any other mode starts at the first of the seven
// at least as wide, and a mode wider than all of them at the widest.
int starting_resolution(uint16_t width, uint16_t height) {
    if (width == 320 && height == 240) return 1;
    for (int i = FIRST_ADDED_RESOLUTION; i < RESOLUTION_COUNT; i++)
        if (RESOLUTIONS[i].width == width && RESOLUTIONS[i].height == height) return i;
    for (int i = 0; i < FIRST_ADDED_RESOLUTION; i++)
        if (RESOLUTIONS[i].width >= width) return i;
    return FIRST_ADDED_RESOLUTION - 1;
}

struct video_context {
    game_manager *m;
    game_manager copy{};   // the working copy the page edits
    int position;          // in RESOLUTIONS
};

void video_label(char (&out)[LABEL_SIZE], const game_manager &s, uint16_t item) {
    switch (item) {
        case VID_FULLSCREEN:
            std::snprintf(out, sizeof out, "fullscreen: %s", on_off(s.fullscreen));
            break;
        case VID_RESOLUTION:
            std::snprintf(out, sizeof out, "resolution: %ix%i", int{s.screen_width},
                          int{s.screen_height});
            break;
        case VID_VSYNC:
            std::snprintf(out, sizeof out, "vsync: %s", on_off(s.vsync));
            break;
        case VID_DRAW_ALWAYS:
            std::snprintf(out, sizeof out, "draw always: %s", on_off(s.draw_always));
            break;
    }
}

void relabel_video(menu *mn, const game_manager &s, uint16_t item) {
    char label[LABEL_SIZE];
    video_label(label, s, item);
    set_item_label(mn, item, label);
}

uint8_t video_key(menu *mn, int scancode, void *context) {
    video_context *c = static_cast<video_context *>(context);
    game_manager &copy = c->copy;
    uint16_t item = mn->hilite_index;
    bool enter = scancode == SCAN_ENTER;
    bool left = scancode == SCAN_LEFT;
    bool right = scancode == SCAN_RIGHT;

    if (scancode == SCAN_ESC) return escape_to(mn, VID_BACK);

    if (item == VID_SAVE) {
        if (!enter) return ANSWER_NONE;
        write_to_log(manager.log, 0, "Save video options selected.\n");
        // The mode in force until now is what a failed change falls back to.
        game_manager *m = c->m;
        m->cur_width = m->screen_width;
        m->cur_height = m->screen_height;
        m->cur_fullscreen = m->fullscreen;
        copy_manager(m, &copy);
        return ANSWER_VIDEO_SAVED;
    }
    if (item == VID_BACK) {
        if (!enter) return ANSWER_NONE;
        write_to_log(manager.log, 0, "Back selected.\n");
        return ANSWER_BACK;
    }
    if (!enter && !left && !right) return ANSWER_NONE;

    switch (item) {
        case VID_FULLSCREEN:
            copy.fullscreen = !copy.fullscreen;
            break;
        case VID_RESOLUTION:
            c->position = (c->position + (left ? RESOLUTION_COUNT - 1 : 1)) % RESOLUTION_COUNT;
            copy.screen_width = RESOLUTIONS[c->position].width;
            copy.screen_height = RESOLUTIONS[c->position].height;
            break;
        case VID_VSYNC:
            copy.vsync = !copy.vsync;
            break;
        case VID_DRAW_ALWAYS:
            copy.draw_always = !copy.draw_always;
            break;
    }
    relabel_video(mn, copy, item);
    return ANSWER_NONE;
}

// ---- gameplay page --------------------------------------------------------

// The comforts that change how a game goes come after the page's own three
// items; each is on or off, flipped by Enter, Left or Right.
enum gameplay_item : uint16_t {
    PLAY_BALK,
    PLAY_SAVE,
    PLAY_BACK,
    PLAY_LEVEL_CARD,
    PLAY_CONFIRM_EXIT,
    PLAY_NAME_ENTRY,
    PLAY_ITEMS
};

struct comfort_flag {
    uint16_t item;
    const char *label;
    uint8_t comfort_settings::*field;
};
constexpr comfort_flag GAMEPLAY_FLAGS[] = {
    {PLAY_LEVEL_CARD, "level card: %s", &comfort_settings::level_card},
    {PLAY_CONFIRM_EXIT, "confirm exit: %s", &comfort_settings::confirm_exit},
    {PLAY_NAME_ENTRY, "name entry: %s", &comfort_settings::name_entry},
};

struct gameplay_context {
    game_manager *m;
    game_manager copy{};
    comfort_settings comfort_copy{};   // the comforts are edited beside the balk
};

void balk_label(char (&out)[LABEL_SIZE], const game_manager &s) {
    std::snprintf(out, sizeof out, "balk: %s", on_off(s.balk));
}

void flag_label(char (&out)[LABEL_SIZE], const comfort_flag &f, const comfort_settings &s) {
    std::snprintf(out, sizeof out, f.label, on_off(s.*f.field));
}

uint8_t gameplay_key(menu *mn, int scancode, void *context) {
    gameplay_context *c = static_cast<gameplay_context *>(context);
    bool enter = scancode == SCAN_ENTER;
    bool flip = enter || scancode == SCAN_LEFT || scancode == SCAN_RIGHT;

    if (scancode == SCAN_ESC) return escape_to(mn, PLAY_BACK);

    char label[LABEL_SIZE];
    switch (mn->hilite_index) {
        case PLAY_BALK:
            if (flip) {
                c->copy.balk = !c->copy.balk;
                balk_label(label, c->copy);
                set_item_label(mn, PLAY_BALK, label);
            }
            return ANSWER_NONE;
        case PLAY_SAVE:
            if (!enter) return ANSWER_NONE;
            write_to_log(manager.log, 0, "Save gameplay options selected.\n");
            copy_manager(c->m, &c->copy);
            for (const comfort_flag &f : GAMEPLAY_FLAGS) comforts.*f.field = c->comfort_copy.*f.field;
            return ANSWER_GAMEPLAY_SAVED;
        case PLAY_BACK:
            if (!enter) return ANSWER_NONE;
            write_to_log(manager.log, 0, "Back selected.\n");
            return ANSWER_BACK;
    }
    for (const comfort_flag &f : GAMEPLAY_FLAGS) {
        if (f.item != mn->hilite_index || !flip) continue;
        c->comfort_copy.*f.field = !(c->comfort_copy.*f.field);
        flag_label(label, f, c->comfort_copy);
        set_item_label(mn, f.item, label);
    }
    return ANSWER_NONE;
}

// ---- keyboard page --------------------------------------------------------

// The seven action items come first, then these two, then the letters'
// roll-over.
constexpr uint16_t KEYS_ACTIONS = 7;
enum keyboard_item : uint16_t { KEYS_SAVE = KEYS_ACTIONS, KEYS_BACK, KEYS_ROLLOVER, KEYS_ITEMS };

// The seven actions in menu order, with the prompt's second line and the
// keymap entry the key goes to.
struct key_action {
    const char *label;
    const char *prompt;
    uint8_t controls::*entry;
};
constexpr key_action KEY_ACTIONS[KEYS_ACTIONS] = {
    {"up", "like to use for UP.", &controls::up},
    {"down", "like to use for DOWN.", &controls::down},
    {"left", "like to use for LEFT.", &controls::left},
    {"right", "like to use for RIGHT.", &controls::right},
    {"ice breath", "like to use for ICE BREATH.", &controls::breath},
    {"ice pillar", "like to use for ICE PILLAR.", &controls::pillar},
    {"spin", "like to use for SPIN.", &controls::spin},
};
struct keyboard_context {
    game_manager *m;
    game_manager copy{};
    uint8_t letter_rollover;
};

void rollover_label(char (&out)[LABEL_SIZE], uint8_t on) {
    std::snprintf(out, sizeof out, "letter keys roll over: %s", on_off(on));
}

uint8_t keyboard_key(menu *mn, int scancode, void *context) {
    keyboard_context *c = static_cast<keyboard_context *>(context);
    if (scancode == SCAN_ESC) return escape_to(mn, KEYS_BACK);
    uint16_t item = mn->hilite_index;
    if (item == KEYS_ROLLOVER && (scancode == SCAN_LEFT || scancode == SCAN_RIGHT ||
                                  scancode == SCAN_ENTER)) {
        c->letter_rollover = !c->letter_rollover;
        char label[LABEL_SIZE];
        rollover_label(label, c->letter_rollover);
        set_item_label(mn, KEYS_ROLLOVER, label);
        return ANSWER_NONE;
    }
    if (scancode != SCAN_ENTER) return ANSWER_NONE;

    if (item < KEYS_ACTIONS) {
        show_options_prompt("Press the key you'd", KEY_ACTIONS[item].prompt);
        hold_back_screenshot_key(true);   // F12 can be given to an action too
        c->copy.keymap.*KEY_ACTIONS[item].entry = get_scancode();
        hold_back_screenshot_key(false);
        return ANSWER_NONE;
    }
    if (item == KEYS_SAVE) {
        write_to_log(manager.log, 0, "Save keyboard options selected.\n");
        copy_manager(c->m, &c->copy);
        comforts.letter_rollover = c->letter_rollover;
        return ANSWER_KEYBOARD_SAVED;
    }
    write_to_log(manager.log, 0, "Back selected.\n");
    return ANSWER_BACK;
}

// ---- key prompt -----------------------------------------------------------

// The game keeps keys in Allegro 4.0's numbering. Later Allegro versions put
// four new keys and eight spare codes in front of the modifiers, so the
// modifiers sit 12 codes higher in the library's own key table.
constexpr int MODIFIER_SHIFT = KEY_LSHIFT - SCAN_LSHIFT;

// The modifiers in the order the prompt checks them, in the game's numbering.
constexpr uint8_t PROMPT_MODIFIERS[] = {SCAN_LSHIFT,    SCAN_RSHIFT, SCAN_LCONTROL,
                                        SCAN_RCONTROL, SCAN_ALT,    SCAN_ALTGR};

// The game's scancode for a key the library reports, or -1 for a key that
// has no code in the game's numbering.
int game_scancode(int library_code) {
    if (library_code < SCAN_LSHIFT) return library_code;   // the same in every version
    if (library_code < KEY_LSHIFT) return -1;              // keys the game cannot name
    if (library_code >= KEY_MAX) return -1;
    return library_code - MODIFIER_SHIFT;
}

}  // namespace

uint8_t do_options(game_manager *m, map *level) {
    char title[LABEL_SIZE];
    page_title(title, " > options");
    const menu_def def = {title,
                          OPT_ITEMS,
                          OPTIONS_LABELS,
                          "\nRunning options menu.\n",
                          "\nCould not construct options menu.\n",
                          ANSWER_NONE};
    options_context context = {m, level};
    return run_menu(def, level, options_key, &context);
}

uint8_t do_video_options(game_manager *m, map *level) {
    char title[LABEL_SIZE];
    page_title(title, " > options > video");

    // The value items are labelled from the settings in force.
    char values[VID_SAVE][LABEL_SIZE];
    for (uint16_t i = 0; i < VID_SAVE; i++) video_label(values[i], *m, i);
    const char *labels[VID_ITEMS] = {values[0], values[1], values[2], values[3],
                                     "save & return to main", "no save & back"};

    video_context context;
    context.m = m;
    context.position = starting_resolution(m->screen_width, m->screen_height);
    copy_manager(&context.copy, m);

    const menu_def def = {title,
                          VID_ITEMS,
                          labels,
                          "\nRunning video options menu.\n",
                          "\nCould not construct video options menu.\n",
                          ANSWER_NONE};
    return run_menu(def, level, video_key, &context);
}

uint8_t do_gameplay_options(game_manager *m, map *level) {
    char title[LABEL_SIZE];
    page_title(title, " > options > gameplay");
    char balk[LABEL_SIZE];
    balk_label(balk, *m);
    const char *labels[PLAY_ITEMS] = {balk, "save & return to main", "no save & back"};
    char flags[PLAY_ITEMS][LABEL_SIZE];
    for (const comfort_flag &f : GAMEPLAY_FLAGS) {
        flag_label(flags[f.item], f, comforts);
        labels[f.item] = flags[f.item];
    }

    gameplay_context context;
    context.m = m;
    copy_manager(&context.copy, m);
    context.comfort_copy = comforts;

    const menu_def def = {title,
                          PLAY_ITEMS,
                          labels,
                          "\nRunning gameplay options menu.\n",
                          "\nCould not construct gameplay options menu.\n",
                          ANSWER_NONE};
    return run_menu(def, level, gameplay_key, &context);
}

uint8_t do_keyboard_options(game_manager *m, map *level) {
    char title[LABEL_SIZE];
    page_title(title, " > options > keyboard");

    keyboard_context context;
    context.m = m;
    copy_manager(&context.copy, m);
    context.letter_rollover = comforts.letter_rollover;

    const char *labels[KEYS_ITEMS];
    for (uint16_t i = 0; i < KEYS_ACTIONS; i++) labels[i] = KEY_ACTIONS[i].label;
    labels[KEYS_SAVE] = "save & return to main";
    labels[KEYS_BACK] = "no save & back";
    char rollover[LABEL_SIZE];
    rollover_label(rollover, context.letter_rollover);
    labels[KEYS_ROLLOVER] = rollover;

    const menu_def def = {title,
                          KEYS_ITEMS,
                          labels,
                          "\nRunning keyboard options menu.\n",
                          "\nCould not construct keyboard options menu.\n",
                          ANSWER_NONE};
    return run_menu(def, level, keyboard_key, &context);
}

namespace {

// Palette indices and places of the prompt.
constexpr int PROMPT_BACKGROUND = 22;
constexpr int PROMPT_TEXT = 32;
constexpr int PROMPT_X = 160;
constexpr int PROMPT_Y1 = 200;
constexpr int PROMPT_Y2 = 220;

}  // namespace

void show_options_prompt(const char *line1, const char *line2) {
    _textmode = PROMPT_BACKGROUND;
    draw_text(PROMPT_X, PROMPT_Y1, PROMPT_TEXT, 1, line1);
    draw_text(PROMPT_X, PROMPT_Y2, PROMPT_TEXT, 1, line2);
    _textmode = -1;
    draw_to_screen();
}

uint8_t get_scancode() {
    clear_keybuf();
    // Every look that finds nothing sleeps a moment before the next.
    for (;; idle_wait()) {
        if (keypressed()) {
            int code = game_scancode((readkey() >> 8) & 0xff);
            if (code >= 0) return static_cast<uint8_t>(code);
            continue;
        }
        // Modifiers put nothing into the key buffer: look them up in the key
        // table. Lock keys alone (Caps Lock and the like) set a shift flag
        // but are no key to assign, so the prompt goes on waiting.
        poll_keyboard();
        if (key_shifts == 0) continue;
        for (uint8_t code : PROMPT_MODIFIERS)
            if (key[code + MODIFIER_SHIFT]) return code;
    }
}
