// The title, pause and option menus driven by scripted key presses: what
// each key does, what each menu answers, what is logged, and what reaches
// the settings.
//
// Keys come through Allegro's own keyboard hooks (install_keyboard_hooks),
// so the menus read them with clear_keybuf and readkey exactly as in the
// game. Held keys and shift flags are written into key[] and key_shifts.
#include <gtest/gtest.h>

#include <allegro.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "app/campaign.h"
#include "app/startup.h"
#include "base/comforts.h"
#include "base/config.h"
#include "base/manager.h"
#include "base/progress.h"
#include "base/settings_table.h"
#include "foundation_scratch.h"
#include "video/screen_choice.h"
#include "input/gamepad.h"
#include "menus/gamepad_options.h"
#include "menus/menu.h"
#include "menus/options.h"
#include "menus/settings_page.h"
#include "menus/sound_options.h"
#include "menus/title.h"
#include "test_sprites.h"
#include "video/video.h"
#include "sim/map.h"

namespace {

// Allegro 4.0 scancodes the scripts use.
constexpr int A = 1, B = 2, ESC = 59, ENTER = 67, LEFT = 82, RIGHT = 83, UP = 84, DOWN = 85;

// One scripted key press, with something to do just before the menu gets it.
struct press {
    int scancode;
    std::function<void()> before;
    press(int code) : scancode(code) {}   // NOLINT: a bare scancode reads best in scripts
    press(int code, std::function<void()> f) : scancode(code), before(std::move(f)) {}
};

std::deque<press> script;
int polls = 0;                        // keypressed() hook calls so far
std::function<void(int)> on_poll;     // runs on each of them

// Allegro asks this whenever its key buffer is empty: clear_keybuf drains
// the hook until it says no, and readkey asks it again after taking a key.
// Every wait for a key (menu or key prompt) comes right after one frame is
// handed to the screen, which counts manager.frames; so on the first call
// after each new frame the hook types the next scripted key into the buffer
// and says no. The key is then waiting once the buffer has been emptied,
// just as if the player pressed it while looking at that frame.
unsigned fed_frame = ~0u;

int script_keypressed() {
    static int idle = 0;
    ++polls;
    if (on_poll) on_poll(polls);
    if (!script.empty() && manager.frames != fed_frame) {
        fed_frame = manager.frames;
        idle = 0;
        press p = script.front();
        script.pop_front();
        if (p.before) p.before();
        simulate_keypress(p.scancode << 8);
    } else if (++idle == 1000000) {
        // The key prompt waits for ever: end a short script with Escape.
        idle = 0;
        ADD_FAILURE() << "the key prompt waited for a key the script does not have";
        simulate_keypress(ESC << 8);
    }
    return FALSE;
}

// Reached only when a menu reads a key and the script has none left.
int script_readkey() {
    // Escape unwinds every menu, so a short script ends the test instead
    // of hanging it.
    ADD_FAILURE() << "a menu waited for a key the script does not have";
    return ESC << 8;
}

// The settings the menus may touch, plus the mode to fall back to.
auto settings(const game_manager &m) {
    const controls &k = m.keymap;
    return std::make_tuple(m.vsync, m.draw_always, m.show_fps, m.fullscreen, m.screen_width,
                           m.screen_height, m.balk, m.balk_x, m.balk_y, m.fps, k.up, k.right,
                           k.down, k.left, k.spin, k.breath, k.pillar, m.ignore_time,
                           m.invincibility, m.cur_fullscreen, m.cur_width, m.cur_height,
                           m.sound_on, m.sfx_volume, m.music_volume);
}

class MenuFlow : public ::testing::Test {
protected:
    void SetUp() override {
        saved = settings(manager);
        saved_comforts = comforts;
        comforts = DEFAULT_COMFORTS;
        saved_log = manager.log;
        saved_font = font_ingame;
        offscreen = create_bitmap(320, 240);
        fake_screen = create_bitmap(320, 240);
        screen = fake_screen;
        font_ingame = font;

        // A distinct value in every setting, so a field copied to the
        // wrong place shows.
        manager.vsync = 0;   // no retrace to wait for without a display
        manager.draw_always = 0;
        manager.show_fps = 1;
        manager.fullscreen = 0;
        manager.screen_width = 640;
        manager.screen_height = 480;
        manager.cur_fullscreen = 0;
        manager.cur_width = 640;
        manager.cur_height = 480;
        manager.balk = 1;
        manager.balk_x = 9;
        manager.balk_y = 7;
        manager.fps = 60;
        manager.keymap = controls{84, 83, 85, 82, 26, 107, 105, 0, 0};
        manager.ignore_time = 1;
        manager.invincibility = 1;
        manager.sound_on = 1;
        manager.sfx_volume = 8;
        manager.music_volume = 3;
        manager.log = log = std::tmpfile();

        script.clear();
        polls = 0;
        on_poll = nullptr;
        fed_frame = ~0u;
        install_keyboard_hooks(script_keypressed, script_readkey);
    }

    void TearDown() override {
        EXPECT_TRUE(script.empty()) << script.size() << " scripted keys were not read";
        install_keyboard_hooks(nullptr, nullptr);
        comforts = saved_comforts;
        std::memset(const_cast<char *>(key), 0, KEY_MAX);
        key_shifts = 0;
        screen = nullptr;
        destroy_bitmap(fake_screen);
        destroy_bitmap(offscreen);
        offscreen = nullptr;
        font_ingame = saved_font;
        std::fclose(log);
        manager.log = saved_log;
        std::tie(manager.vsync, manager.draw_always, manager.show_fps, manager.fullscreen,
                 manager.screen_width, manager.screen_height, manager.balk, manager.balk_x,
                 manager.balk_y, manager.fps, manager.keymap.up, manager.keymap.right,
                 manager.keymap.down, manager.keymap.left, manager.keymap.spin,
                 manager.keymap.breath, manager.keymap.pillar, manager.ignore_time,
                 manager.invincibility, manager.cur_fullscreen, manager.cur_width,
                 manager.cur_height, manager.sound_on, manager.sfx_volume,
                 manager.music_volume) = saved;
    }

    void keys(std::initializer_list<press> presses) { script.assign(presses); }

    std::string log_text() {
        std::fflush(log);
        std::rewind(log);
        std::string text;
        char buf[512];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, log)) > 0) text.append(buf, n);
        return text;
    }

    decltype(settings(manager)) saved;
    comfort_settings saved_comforts{};
    FILE *log = nullptr;
    FILE *saved_log = nullptr;
    FONT *saved_font = nullptr;
    BITMAP *fake_screen = nullptr;
};

// ---- title menu -------------------------------------------------------------

TEST_F(MenuFlow, TitleMenuAnswers) {
    struct {
        const char *what;
        std::vector<int> script;
        uint8_t answer;
        const char *log;
    } cases[] = {
        {"play", {ENTER}, ANSWER_PLAY, "\nRunning title menu.\nPlay selected.\n"},
        {"help", {DOWN, DOWN, ENTER}, ANSWER_HELP, "\nRunning title menu.\nHelp selected.\n"},
        {"exit, the fourth item", {DOWN, DOWN, DOWN, ENTER}, ANSWER_BACK,
         "\nRunning title menu.\nExit selected.\n"},
        {"exit, reached by wrapping up past the guide and high scores", {UP, UP, UP, ENTER},
         ANSWER_BACK, "\nRunning title menu.\nExit selected.\n"},
        {"high scores, after exit, shown until a key, then the menu again",
         {DOWN, DOWN, DOWN, DOWN, ENTER, ENTER, DOWN, DOWN, ENTER}, ANSWER_PLAY,
         "\nRunning title menu.\nHigh scores selected.\nPlay selected.\n"},
        {"Escape jumps to exit, a second one leaves", {ESC, ESC}, ANSWER_BACK,
         "\nRunning title menu.\n"},
        {"Escape from the middle, then Enter on exit", {DOWN, ESC, ENTER}, ANSWER_BACK,
         "\nRunning title menu.\nExit selected.\n"},
        {"Left, Right and letters do nothing", {LEFT, RIGHT, A, 91 /* keypad Enter */, ENTER},
         ANSWER_PLAY, "\nRunning title menu.\nPlay selected.\n"},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::freopen(nullptr, "w+", log);   // a fresh log per case
        script.assign(c.script.begin(), c.script.end());
        EXPECT_EQ(do_title(&manager), c.answer);
        EXPECT_EQ(log_text(), c.log);
        EXPECT_TRUE(script.empty());
    }
}

TEST_F(MenuFlow, TitleMenuIsDrawnFullScreenEachPass) {
    // Each pass draws the whole menu over the title picture and hands the
    // frame to the screen: nothing of the old picture is left.
    manager.frames = 0;
    clear_to_color(offscreen, 3);
    keys({press(ESC,
                [this] {
                    int old = 0;
                    for (int y = 0; y < 240; y++)
                        for (int x = 0; x < 320; x++) old += getpixel(offscreen, x, y) == 3;
                    EXPECT_EQ(old, 0);
                    EXPECT_EQ(getpixel(offscreen, 9, 9), 254);   // no box ring
                    EXPECT_EQ(manager.frames, 1);
                }),
          press(ESC, [] { EXPECT_EQ(manager.frames, 2); })});
    EXPECT_EQ(do_title(&manager), ANSWER_BACK);
}

TEST_F(MenuFlow, BackingOutOfOptionsKeepsTheTitleHighlight) {
    // options, then "back" by Escape twice; the title menu is still on
    // "options", so Down reaches "help".
    keys({DOWN, ENTER, ESC, ESC, DOWN, ENTER});
    EXPECT_EQ(do_title(&manager), ANSWER_HELP);
    EXPECT_EQ(log_text(),
              "\nRunning title menu.\nOptions selected.\n\nRunning options menu.\nHelp selected.\n");
}

TEST_F(MenuFlow, SavedPageEndsTitleAndOptionsWithItsAnswer) {
    // options > gameplay, flip balk, save.
    keys({DOWN, ENTER, DOWN, ENTER, RIGHT, DOWN, ENTER});
    EXPECT_EQ(do_title(&manager), ANSWER_GAMEPLAY_SAVED);
    EXPECT_EQ(manager.balk, 0);
    EXPECT_EQ(log_text(),
              "\nRunning title menu.\nOptions selected.\n\nRunning options menu.\n"
              "Gameplay options selected.\n\nRunning gameplay options menu.\n"
              "Save gameplay options selected.\n");
}

TEST_F(MenuFlow, OptionsMenuLeadsToEachPage) {
    struct {
        std::vector<int> script;
        uint8_t answer;
        const char *page_line;
    } cases[] = {
        {{ENTER, DOWN, DOWN, DOWN, DOWN, ENTER}, ANSWER_VIDEO_SAVED,
         "Video options selected.\n\nRunning video options menu.\nSave video options selected.\n"},
        {{DOWN, ENTER, DOWN, ENTER}, ANSWER_GAMEPLAY_SAVED,
         "Gameplay options selected.\n\nRunning gameplay options menu.\n"
         "Save gameplay options selected.\n"},
        {{DOWN, DOWN, ENTER, UP, UP, UP, ENTER}, ANSWER_KEYBOARD_SAVED,
         "Keyboard options selected.\n\nRunning keyboard options menu.\n"
         "Save keyboard options selected.\n"},
        // The sound page's save has its own answer, on which the caller
        // writes the settings as for the others.
        {{UP, UP, ENTER, UP, UP, ENTER}, ANSWER_SETTINGS_SAVED,
         "Sound options selected.\n\nRunning sound options menu.\n"
         "Save sound options selected.\n"},
        {{DOWN, DOWN, DOWN, ENTER}, ANSWER_BACK, "Back selected.\n"},
        {{ESC, ENTER}, ANSWER_BACK, "Back selected.\n"},
        // A page left without saving keeps the options menu running.
        {{ENTER, ESC, ESC, ESC, ESC}, ANSWER_BACK, "Video options selected.\n"},
    };
    for (auto &c : cases) {
        std::freopen(nullptr, "w+", log);
        script.assign(c.script.begin(), c.script.end());
        EXPECT_EQ(do_options(&manager, nullptr), c.answer);
        EXPECT_EQ(log_text().rfind("\nRunning options menu.\n", 0), 0u);
        EXPECT_NE(log_text().find(c.page_line), std::string::npos) << log_text();
    }
}

// ---- video page -------------------------------------------------------------

TEST_F(MenuFlow, ResolutionListStartsAndWraps) {
    struct {
        uint16_t w, h;
        int key;
        uint16_t expect_w, expect_h;
    } cases[] = {
        {320, 240, LEFT, 320, 200},    {320, 240, RIGHT, 640, 480},
        // The whole-number scales follow the seven.
        {1600, 1200, RIGHT, 960, 720}, {320, 200, LEFT, 1280, 960},
        {960, 720, RIGHT, 1280, 960},  {960, 720, LEFT, 1600, 1200},
        {1280, 960, RIGHT, 320, 200},  {1280, 960, LEFT, 960, 720},
        {800, 600, RIGHT, 1152, 864},  {800, 600, LEFT, 640, 480},
        {800, 600, ENTER, 1152, 864},  {640, 480, ENTER, 1024, 768},
        // Wider than every listed mode: starts on the widest one.
        {1920, 1080, RIGHT, 960, 720}, {1920, 1080, LEFT, 1280, 1024},
    };
    for (auto c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " key " +
                     std::to_string(c.key));
        manager.screen_width = manager.cur_width = c.w;
        manager.screen_height = manager.cur_height = c.h;
        keys({DOWN, c.key, DOWN, DOWN, DOWN, ENTER});
        EXPECT_EQ(do_video_options(&manager, nullptr), ANSWER_VIDEO_SAVED);
        EXPECT_EQ(manager.screen_width, c.expect_w);
        EXPECT_EQ(manager.screen_height, c.expect_h);
        // The mode in force until the save is the one to fall back to.
        EXPECT_EQ(manager.cur_width, c.w);
        EXPECT_EQ(manager.cur_height, c.h);
    }
}

TEST_F(MenuFlow, ResolutionStepsRoundTheWholeList) {
    // Nine steps forward come back to the start, nine back likewise.
    for (int k : {RIGHT, LEFT}) {
        keys({DOWN, k, k, k, k, k, k, k, k, k, DOWN, DOWN, DOWN, ENTER});
        EXPECT_EQ(do_video_options(&manager, nullptr), ANSWER_VIDEO_SAVED);
        EXPECT_EQ(manager.screen_width, 640);
        EXPECT_EQ(manager.screen_height, 480);
    }
}

TEST_F(MenuFlow, VideoFlagsFlipWithEnterLeftAndRight) {
    // fullscreen by Enter, vsync by Left, draw always by Right; Left and
    // Right on the last two items do nothing.
    keys({ENTER, DOWN, DOWN, LEFT, DOWN, RIGHT, DOWN, LEFT, RIGHT, DOWN, LEFT, RIGHT, UP, ENTER});
    auto before = settings(manager);
    EXPECT_EQ(do_video_options(&manager, nullptr), ANSWER_VIDEO_SAVED);
    EXPECT_EQ(manager.fullscreen, 1);
    EXPECT_EQ(manager.vsync, 1);
    EXPECT_EQ(manager.draw_always, 1);
    // The rest passes through.
    auto after = settings(manager);
    std::get<0>(before) = std::get<0>(after);   // vsync
    std::get<1>(before) = std::get<1>(after);   // draw_always
    std::get<3>(before) = std::get<3>(after);   // fullscreen
    EXPECT_EQ(before, after);
}

TEST_F(MenuFlow, SavingUnchangedVideoStillRecordsTheModeInForce) {
    manager.cur_width = 320;
    manager.cur_height = 200;
    manager.cur_fullscreen = 1;
    keys({UP, UP, ENTER});
    EXPECT_EQ(do_video_options(&manager, nullptr), ANSWER_VIDEO_SAVED);
    EXPECT_EQ(manager.cur_width, 640);
    EXPECT_EQ(manager.cur_height, 480);
    EXPECT_EQ(manager.cur_fullscreen, 0);
}

// ---- every page -------------------------------------------------------------

TEST_F(MenuFlow, DroppedWorkingCopyLeavesSettingsAlone) {
    struct {
        const char *page;
        uint8_t (*run)(game_manager *, map *);
        std::vector<int> script;
    } cases[] = {
        {"video, no save & back", do_video_options,
         {ENTER, DOWN, RIGHT, DOWN, ENTER, DOWN, ENTER, DOWN, DOWN, ENTER}},
        {"video, Escape", do_video_options, {ENTER, DOWN, LEFT, ESC, ESC}},
        {"gameplay, no save & back", do_gameplay_options, {ENTER, DOWN, DOWN, ENTER}},
        {"gameplay, Escape", do_gameplay_options, {RIGHT, ESC, ESC}},
        {"keyboard, no save & back", do_keyboard_options,
         {ENTER, A, DOWN, ENTER, B, UP, UP, UP, ENTER}},
        {"keyboard, Escape", do_keyboard_options, {ENTER, ESC, ESC, ESC}},
        {"sound, no save & back", do_sound_options, {RIGHT, DOWN, LEFT, DOWN, ENTER, DOWN, DOWN, ENTER}},
        {"sound, Escape", do_sound_options, {ENTER, DOWN, ENTER, ESC, ESC}},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.page);
        std::freopen(nullptr, "w+", log);
        auto before = settings(manager);
        script.assign(c.script.begin(), c.script.end());
        EXPECT_EQ(c.run(&manager, nullptr), ANSWER_BACK);
        EXPECT_EQ(settings(manager), before);
        EXPECT_TRUE(script.empty());
        bool by_item = c.script.back() == ENTER;
        EXPECT_EQ(log_text().find("Back selected.\n") != std::string::npos, by_item);
    }
}

TEST_F(MenuFlow, SettingsNoPageShowsSurviveEverySave) {
    struct {
        const char *page;
        uint8_t (*run)(game_manager *, map *);
        std::vector<int> script;
        uint8_t answer;
    } cases[] = {
        {"video", do_video_options, {ENTER, DOWN, RIGHT, DOWN, DOWN, DOWN, ENTER},
         ANSWER_VIDEO_SAVED},
        {"gameplay", do_gameplay_options, {LEFT, DOWN, ENTER}, ANSWER_GAMEPLAY_SAVED},
        {"keyboard", do_keyboard_options, {ENTER, A, UP, UP, UP, ENTER}, ANSWER_KEYBOARD_SAVED},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.page);
        script.assign(c.script.begin(), c.script.end());
        EXPECT_EQ(c.run(&manager, nullptr), c.answer);
        EXPECT_EQ(manager.show_fps, 1);
        EXPECT_EQ(manager.balk_x, 9);
        EXPECT_EQ(manager.balk_y, 7);
        EXPECT_EQ(manager.fps, 60);
        EXPECT_EQ(manager.ignore_time, 1);
        EXPECT_EQ(manager.invincibility, 1);
    }
    // And each page did save what it changed.
    EXPECT_EQ(manager.fullscreen, 1);
    EXPECT_EQ(manager.screen_width, 1024);
    EXPECT_EQ(manager.balk, 0);
    EXPECT_EQ(manager.keymap.up, A);
}

// ---- sound page -------------------------------------------------------------

TEST_F(MenuFlow, SoundPageVolumesStayWithinZeroToTen) {
    // Starting from sound on, effects 8, music 3; each script then saves.
    struct {
        const char *what;
        std::vector<int> script;
        uint8_t on, effects, music;
    } cases[] = {
        {"flip", {ENTER, LEFT, RIGHT}, 0, 8, 3},
        {"effects up to the top and no further", {DOWN, RIGHT, RIGHT, RIGHT}, 1, 10, 3},
        {"Enter goes round from 10 to 0", {DOWN, ENTER, ENTER, ENTER}, 1, 0, 3},
        {"music down to 0 and no further", {DOWN, DOWN, LEFT, LEFT, LEFT, LEFT}, 1, 8, 0},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        manager.sound_on = 1;
        manager.sfx_volume = 8;
        manager.music_volume = 3;
        script.assign(c.script.begin(), c.script.end());
        for (int k : {ESC, UP, ENTER}) script.push_back(k);   // to "back", up to "save", Enter
        EXPECT_EQ(do_sound_options(&manager, nullptr), ANSWER_SETTINGS_SAVED);
        EXPECT_EQ(manager.sound_on, c.on);
        EXPECT_EQ(manager.sfx_volume, c.effects);
        EXPECT_EQ(manager.music_volume, c.music);
    }
}

// ---- keyboard page ----------------------------------------------------------

TEST_F(MenuFlow, KeyPromptStoresEachActionsKey) {
    // Every action in menu order gets its own key; Left and Right are ignored.
    std::vector<int> s = {LEFT, RIGHT};
    for (int action = 0; action < 7; action++) {
        s.push_back(ENTER);
        s.push_back(10 + action);   // the key the prompt reads
        s.push_back(DOWN);
    }
    s.push_back(ENTER);   // save
    script.assign(s.begin(), s.end());
    EXPECT_EQ(do_keyboard_options(&manager, nullptr), ANSWER_KEYBOARD_SAVED);
    const controls &k = manager.keymap;
    EXPECT_EQ(k.up, 10);
    EXPECT_EQ(k.down, 11);
    EXPECT_EQ(k.left, 12);
    EXPECT_EQ(k.right, 13);
    EXPECT_EQ(k.breath, 14);
    EXPECT_EQ(k.pillar, 15);
    EXPECT_EQ(k.spin, 16);
}

TEST_F(MenuFlow, KeyPromptShowsOverTheMenuAndTakesEscapeAndEnter) {
    auto prompt_shown = [this] {
        // Opaque background 22 behind text 32, centred under the items.
        bool background = false, text = false;
        for (int y = 200; y < 230; y++)
            for (int x = 60; x < 260; x++) {
                background |= getpixel(offscreen, x, y) == 22;
                text |= getpixel(offscreen, x, y) == 32;
            }
        EXPECT_TRUE(background);
        EXPECT_TRUE(text);
        EXPECT_EQ(getpixel(offscreen, 40, 205), 254);   // left of the centred text
    };
    auto prompt_gone = [this] {
        for (int y = 200; y < 230; y++)
            for (int x = 0; x < 320; x++) ASSERT_NE(getpixel(offscreen, x, y), 22);
    };
    keys({DOWN, DOWN, DOWN, DOWN, ENTER, press(ESC, prompt_shown), press(DOWN, prompt_gone),
          ENTER, ENTER, DOWN, DOWN, ENTER});
    EXPECT_EQ(do_keyboard_options(&manager, nullptr), ANSWER_KEYBOARD_SAVED);
    EXPECT_EQ(manager.keymap.breath, ESC);
    EXPECT_EQ(manager.keymap.pillar, ENTER);
}

TEST_F(MenuFlow, KeyPromptCatchesModifierKeys) {
    struct {
        const char *what;
        std::vector<int> held;   // the library's own key indices
        int shifts;
        uint8_t expect;
    } cases[] = {
        {"left Alt", {KEY_ALT}, KB_ALT_FLAG, 107},
        {"AltGr", {KEY_ALTGR}, KB_ALT_FLAG, 108},
        {"left Shift", {KEY_LSHIFT}, KB_SHIFT_FLAG, 103},
        {"right Shift", {KEY_RSHIFT}, KB_SHIFT_FLAG, 104},
        {"left Control", {KEY_LCONTROL}, KB_CTRL_FLAG, 105},
        {"right Control", {KEY_RCONTROL}, KB_CTRL_FLAG, 106},
        {"Shift and Alt: Shift comes first", {KEY_ALT, KEY_LSHIFT},
         KB_ALT_FLAG | KB_SHIFT_FLAG, 103},
        {"Caps Lock on as well", {KEY_RCONTROL}, KB_CTRL_FLAG | KB_CAPSLOCK_FLAG, 106},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::memset(const_cast<char *>(key), 0, KEY_MAX);
        for (int k : c.held) key[k] = 1;
        key_shifts = c.shifts;
        EXPECT_EQ(get_scancode(), c.expect);
    }
}

TEST_F(MenuFlow, KeyPromptWaitsThroughCapsLockAlone) {
    key_shifts = KB_CAPSLOCK_FLAG;
    on_poll = [](int n) {
        if (n == 200) {
            key[KEY_ALT] = 1;
            key_shifts |= KB_ALT_FLAG;
        }
    };
    EXPECT_EQ(get_scancode(), 107);
    EXPECT_EQ(polls, 200);
}

TEST_F(MenuFlow, KeyPromptTakesBufferedKeys) {
    // A key in the buffer wins over held modifiers.
    key[KEY_LSHIFT] = 1;
    key_shifts = KB_SHIFT_FLAG;
    keys({A});
    EXPECT_EQ(get_scancode(), A);
}

// ---- help --------------------------------------------------------------------

TEST_F(MenuFlow, HelpIsFourPagesEachAKeyApartThenTheBoxIn) {
    // No timer in these tests: a thread ticks for the box-in.
    std::atomic<bool> ticking{true};
    std::thread ticker([&] {
        while (ticking) {
            update_counters();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    std::vector<int> background;   // of each page, when its key is read
    auto page_seen = [&] { background.push_back(getpixel(offscreen, 318, 238)); };
    keys({press(ENTER, page_seen), press(A, page_seen), press(ESC, page_seen),
          press(ENTER, page_seen)});
    // A page that waits for a fifth key is a failure; Escape moves it on.
    int idle_polls = 0;
    on_poll = [&](int) {
        if (!script.empty() || ++idle_polls % 1000 != 0) return;
        if (idle_polls == 1000) ADD_FAILURE() << "help waited for a fifth key";
        simulate_keypress(ESC << 8);
    };
    do_help();
    ticking = false;
    ticker.join();
    // Four pages on the help background, no fifth, then the bars met.
    EXPECT_EQ(background, std::vector<int>(4, 11));
    EXPECT_EQ(getpixel(offscreen, 160, 120), 254);
    EXPECT_EQ(getpixel(offscreen, 0, 0), 254);
}

// ---- pause menu -------------------------------------------------------------

class PauseMenu : public MenuFlow {
protected:
    void SetUp() override {
        MenuFlow::SetUp();
        level = construct_empty_map("", "", 20, 14, 16, 16);
        ASSERT_NE(level, nullptr);
    }
    void TearDown() override {
        destruct_map(level);
        MenuFlow::TearDown();
    }
    map *level = nullptr;
};

TEST_F(PauseMenu, Answers) {
    struct {
        const char *what;
        uint8_t confirm_exit;   // the setting "confirm exit"
        std::vector<int> script;
        uint8_t answer;
        const char *log;
    } cases[] = {
        {"Escape resumes", 0, {ESC}, ANSWER_PLAY, "\nRunning pause menu.\n"},
        {"Enter resumes", 0, {ENTER}, ANSWER_PLAY, "\nRunning pause menu.\nResume game selected.\n"},
        {"exit game leaves at once", 0, {DOWN, DOWN, ENTER}, ANSWER_BACK,
         "\nRunning pause menu.\nExit selected.\n"},
        {"restart level, after exit game", 0, {UP, ENTER}, ANSWER_RESTART,
         "\nRunning pause menu.\nRestarting level.\n"},
        {"Escape on exit game only moves to resume", 0, {DOWN, DOWN, ESC, ESC}, ANSWER_PLAY,
         "\nRunning pause menu.\n"},
        {"Left, Right and letters do nothing", 0, {LEFT, RIGHT, A, ENTER}, ANSWER_PLAY,
         "\nRunning pause menu.\nResume game selected.\n"},
        // With "confirm exit" on, exit game asks first.
        {"asked, yes", 1, {DOWN, DOWN, ENTER, UP, ENTER}, ANSWER_BACK,
         "\nRunning pause menu.\nExit selected.\n\nRunning confirmation menu.\nYes selected.\n"},
        {"asked, no: the pause menu stays", 1, {DOWN, DOWN, ENTER, ENTER, ESC, ESC}, ANSWER_PLAY,
         "\nRunning pause menu.\nExit selected.\n\nRunning confirmation menu.\nNo selected.\n"},
        {"asked, Escape means no", 1, {DOWN, DOWN, ENTER, ESC, DOWN, DOWN, ENTER}, ANSWER_PLAY,
         "\nRunning pause menu.\nExit selected.\n\nRunning confirmation menu.\nNo selected.\n"
         "Resume game selected.\n"},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        comforts.confirm_exit = c.confirm_exit;
        std::freopen(nullptr, "w+", log);
        script.assign(c.script.begin(), c.script.end());
        EXPECT_EQ(do_pause_menu(&manager, level), c.answer);
        EXPECT_EQ(log_text(), c.log);
    }
}

TEST_F(PauseMenu, DrawsTheGameBehindABox) {
    clear_to_color(offscreen, 3);
    auto check = [this] {
        EXPECT_EQ(getpixel(offscreen, 300, 4), 1);   // status bar of the map
        EXPECT_EQ(getpixel(offscreen, 9, 9), 255);   // ring of the box
        EXPECT_EQ(getpixel(offscreen, 8, 8), getpixel(offscreen, 7, 7));   // open corner
    };
    // Down five times wraps round to "options"; the options menu is drawn
    // over the map as well.
    keys({press(DOWN, check), DOWN, DOWN, DOWN, press(DOWN, check), press(ENTER, check),
          press(ESC, check), ESC, ESC, ESC});
    EXPECT_EQ(do_pause_menu(&manager, level), ANSWER_PLAY);
}

TEST_F(PauseMenu, TheLevelsNameAndHintStandBelowTheBox) {
    // Counts of a colour in the rows below the pause box (and the options box).
    auto below_box = [this](int colour) {
        int n = 0;
        for (int y = 140; y < 240; y++)
            for (int x = 0; x < 320; x++) n += getpixel(offscreen, x, y) == colour;
        return n;
    };
    // A level without texts shows the pause menu alone over it.
    clear_to_color(offscreen, 3);
    int plain = -1;
    keys({press(ESC, [&] { plain = below_box(33); })});
    EXPECT_EQ(do_pause_menu(&manager, level), ANSWER_PLAY);

    // The same level with a name and a hint: both stand below the box, the
    // name in the menus' title colour.
    map *named = construct_empty_map("Thin Ice", "Kick the cube into the water, then walk across.",
                                     20, 14, 16, 16);
    ASSERT_NE(named, nullptr);
    keys({press(ESC, [&] {
        EXPECT_GT(below_box(33), plain);
        EXPECT_EQ(getpixel(offscreen, 9, 9), 255);   // the menu's own box as ever
        EXPECT_EQ(getpixel(offscreen, 8, 8), getpixel(offscreen, 7, 7));
    })});
    EXPECT_EQ(do_pause_menu(&manager, named), ANSWER_PLAY);

    // The option pages opened from it show the level without them. (The
    // bare level draws only its status bar: the picture is cleared first.)
    keys({DOWN, press(ENTER, [this] { clear_to_color(offscreen, 3); }),
          press(ESC, [&] { EXPECT_EQ(below_box(33), plain); }), ESC, ESC, ESC});
    EXPECT_EQ(do_pause_menu(&manager, named), ANSWER_PLAY);
    destruct_map(named);
}

TEST_F(PauseMenu, EscapeResumesOnlyOnceEscapeIsReleased) {
    std::atomic<bool> released{false};
    std::thread releaser;
    keys({DOWN, ESC, press(ESC, [&] {
              key[KEY_ESC] = 1;
              releaser = std::thread([&] {
                  std::this_thread::sleep_for(std::chrono::milliseconds(100));
                  released = true;
                  key[KEY_ESC] = 0;
              });
          })});
    uint8_t answer = do_pause_menu(&manager, level);
    bool was_released = released;
    releaser.join();
    EXPECT_EQ(answer, ANSWER_PLAY);
    EXPECT_TRUE(was_released);
}

TEST_F(PauseMenu, SavedOptionsAreAppliedAndThePauseMenuStays) {
    std::string cfg = ::testing::TempDir() + "menu_flow_pause.cfg";
    std::remove(cfg.c_str());
    load_config(cfg.c_str(), &manager);   // (the defaults: no file yet)
    manager.vsync = 0;   // no retrace to wait for without a display
    // Full screen for this run only (--fullscreen): it stays out of the file.
    choose_screen_for_run(CMD_SCREEN_FULLSCREEN);
    apply_screen_choice(&manager);

    // options > gameplay, flip balk, save; back in the pause menu still on
    // "options": Enter opens it again, Escape twice leaves it, then Escape
    // goes to "resume game" and resumes.
    keys({DOWN, ENTER, DOWN, ENTER, ENTER, DOWN, ENTER, ENTER, ESC, ESC, ESC, ESC});
    EXPECT_EQ(do_pause_menu(&manager, level), ANSWER_PLAY);
    EXPECT_EQ(manager.balk, 0);

    EXPECT_EQ(config_read_int("Gameplay", "balk", -1), 0);
    EXPECT_EQ(config_read_int("Video", "screen_width", -1), 640);
    EXPECT_EQ(config_read_int("Video", "fullscreen", -1), 0);
    EXPECT_EQ(manager.fullscreen, 1);
    choose_screen_for_run(CMD_SCREEN_AS_SET);
    std::ifstream in(cfg);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("balk = 0"), std::string::npos) << text.str();

    std::string l = log_text();
    EXPECT_NE(l.find("Save gameplay options selected.\n\nUpdating configurations.\n"),
              std::string::npos)
        << l;
    size_t first = l.find("\nRunning options menu.\n");
    EXPECT_NE(l.find("\nRunning options menu.\n", first + 1), std::string::npos);
    std::remove(cfg.c_str());
}

TEST_F(PauseMenu, APageAddedAfterTheKeyboardPageIsAppliedAsWell) {
    std::string cfg = ::testing::TempDir() + "menu_flow_pause_sound.cfg";
    std::remove(cfg.c_str());
    load_config(cfg.c_str(), &manager);   // (the defaults: no file yet)
    manager.vsync = 0;   // no retrace to wait for without a display
    // options > sound (Up twice from "video"), effects down one, save; then
    // Escape twice resumes from the pause menu.
    keys({DOWN, ENTER, UP, UP, ENTER, DOWN, LEFT, DOWN, DOWN, ENTER, ESC, ESC});
    EXPECT_EQ(do_pause_menu(&manager, level), ANSWER_PLAY);
    EXPECT_EQ(manager.sfx_volume, 7);
    EXPECT_EQ(config_read_int("Sound", "effects", -1), 7);
    EXPECT_NE(log_text().find("Save sound options selected.\n\nUpdating configurations.\n"),
              std::string::npos)
        << log_text();
    std::remove(cfg.c_str());
}

TEST_F(PauseMenu, SettingsThatCannotBeAppliedEndThePauseMenu) {
    std::string cfg = ::testing::TempDir() + "menu_flow_fail.cfg";
    load_config(cfg.c_str(), &manager);   // (the defaults: no file yet)
    manager.vsync = 0;   // no retrace to wait for without a display
    // Without a display no mode can be set: change the resolution and save.
    keys({DOWN, ENTER, ENTER, DOWN, RIGHT, DOWN, DOWN, DOWN,
          press(ENTER, [] { screen = nullptr; })});
    EXPECT_EQ(do_pause_menu(&manager, level), ANSWER_ERROR);
    screen = fake_screen;
    // The menu's own error line is the last word in the log.
    std::string l = log_text();
    std::string last = "Writing configurations to file.\n\nERROR:  Unable to set graphics mode.\n";
    ASSERT_GE(l.size(), last.size());
    EXPECT_EQ(l.substr(l.size() - last.size()), last);
    std::remove(cfg.c_str());
}

// ---- comforts: level card, start level, gamepad page ------------------------

TEST_F(MenuFlow, GameplayPageKeepsItsItemsFirstAndTheComfortsAfter) {
    // Items: balk, save, no save & back, level card, confirm exit, name
    // entry. Each comfort is off at first, flipped by Enter, Left or Right,
    // and kept only by a save.
    struct {
        const char *what;
        std::vector<int> script;
        uint8_t answer;
        comfort_settings after;
    } cases[] = {
        {"Down then Enter saves, nothing changed", {DOWN, ENTER}, ANSWER_GAMEPLAY_SAVED,
         DEFAULT_COMFORTS},
        {"level card on", {UP, UP, UP, ENTER, UP, UP, ENTER}, ANSWER_GAMEPLAY_SAVED,
         {1, 1, 2, 3, 8, 0, 0, 0, ""}},
        {"confirm exit on by Right", {UP, UP, RIGHT, ESC, UP, ENTER}, ANSWER_GAMEPLAY_SAVED,
         {0, 1, 2, 3, 8, 1, 0, 0, ""}},
        {"name entry on by Left", {UP, LEFT, DOWN, DOWN, ENTER}, ANSWER_GAMEPLAY_SAVED,
         {0, 1, 2, 3, 8, 0, 1, 0, ""}},
        {"no save & back drops them", {UP, ENTER, UP, ENTER, ESC, ENTER}, ANSWER_BACK,
         DEFAULT_COMFORTS},
        {"Escape drops them", {UP, RIGHT, ESC, ESC}, ANSWER_BACK, DEFAULT_COMFORTS},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        comforts = DEFAULT_COMFORTS;
        std::freopen(nullptr, "w+", log);
        script.assign(c.script.begin(), c.script.end());
        EXPECT_EQ(do_gameplay_options(&manager, nullptr), c.answer);
        EXPECT_EQ(std::make_tuple(comforts.level_card, comforts.confirm_exit, comforts.name_entry),
                  std::make_tuple(c.after.level_card, c.after.confirm_exit, c.after.name_entry));
        EXPECT_EQ(manager.balk, 1);   // the balk item was not touched
    }
}

TEST_F(MenuFlow, KeyboardPageTurnsTheLetterRollOverOnAfterItsOwnItems) {
    // Up from "up" is the roll-over; its save comes with the keys'.
    keys({UP, ENTER, UP, UP, ENTER});
    EXPECT_EQ(do_keyboard_options(&manager, nullptr), ANSWER_KEYBOARD_SAVED);
    EXPECT_EQ(comforts.letter_rollover, 1);
    keys({UP, RIGHT, LEFT, RIGHT, ESC, ESC});   // dropped
    EXPECT_EQ(do_keyboard_options(&manager, nullptr), ANSWER_BACK);
    EXPECT_EQ(comforts.letter_rollover, 1);
    keys({UP, LEFT, UP, UP, ENTER});
    EXPECT_EQ(do_keyboard_options(&manager, nullptr), ANSWER_KEYBOARD_SAVED);
    EXPECT_EQ(comforts.letter_rollover, 0);
}

TEST_F(MenuFlow, PlayStartsAtTheFirstLevelAndContinueAtALevelReached) {
    scratch_dir dir;
    load_progress("progress.txt", 16);
    ASSERT_EQ(furthest_level(), 0);

    // Nothing reached: no "continue"; Up three times from "play" is "exit".
    for (const auto &keys_pressed : {std::vector<int>{ENTER}, std::vector<int>{UP, UP, UP, ENTER}}) {
        std::freopen(nullptr, "w+", log);
        script.assign(keys_pressed.begin(), keys_pressed.end());
        do_title(&manager);
        EXPECT_EQ(take_start_level(), 0);
    }
    EXPECT_EQ(log_text(), "\nRunning title menu.\nExit selected.\n");

    reach_level(2);
    struct {
        const char *what;
        std::vector<int> script;
        uint8_t answer;
        uint16_t start;
        const char *log;
    } cases[] = {
        {"play starts at the first level all the same", {ENTER}, ANSWER_PLAY, 0,
         "\nRunning title menu.\nPlay selected.\n"},
        {"continue, one Up from play, at the furthest", {UP, ENTER}, ANSWER_PLAY, 2,
         "\nRunning title menu.\nContinue selected.\nStarting at level 3.\n"},
        {"Left goes back a level", {UP, LEFT, ENTER}, ANSWER_PLAY, 1,
         "\nRunning title menu.\nContinue selected.\nStarting at level 2.\n"},
        {"Right wraps to the first", {UP, RIGHT, ENTER}, ANSWER_PLAY, 0,
         "\nRunning title menu.\nContinue selected.\nStarting at level 1.\n"},
        {"exit keeps its place", {DOWN, DOWN, DOWN, ENTER}, ANSWER_BACK, 0,
         "\nRunning title menu.\nExit selected.\n"},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::freopen(nullptr, "w+", log);
        script.assign(c.script.begin(), c.script.end());
        EXPECT_EQ(do_title(&manager), c.answer);
        EXPECT_EQ(take_start_level(), c.start);
        EXPECT_EQ(log_text(), c.log);
    }
}

TEST_F(MenuFlow, GamepadPageAssignsButtonsFromThePad) {
    joy[0] = JOYSTICK_INFO{};
    joy[0].num_buttons = 12;
    num_joysticks = 1;
    reset_gamepad();
    // ice breath gets button 5; the pause item, reached by Up round the
    // list, gets button 10; a key at the prompt is ignored; Escape at the
    // spin item's prompt keeps its button.
    keys({ENTER, press(A, [] { joy[0].button[4].b = 1; }),
          press(UP, [] { joy[0].button[4].b = 0; }), UP, UP, ENTER,
          press(B, [] { joy[0].button[9].b = 1; }), press(UP, [] { joy[0].button[9].b = 0; }),
          ENTER, ESC, DOWN, DOWN, ENTER});
    EXPECT_EQ(do_gamepad_options(&manager, nullptr), ANSWER_SETTINGS_SAVED);
    EXPECT_EQ(comforts.pad_breath, 5);
    EXPECT_EQ(comforts.pad_pause, 10);
    EXPECT_EQ(comforts.pad_pillar, DEFAULT_COMFORTS.pad_pillar);
    EXPECT_EQ(comforts.pad_spin, DEFAULT_COMFORTS.pad_spin);
    EXPECT_NE(log_text().find("Save gamepad options selected.\n"), std::string::npos);

    // The pad drives the menus too: its stick down twice, then its breath
    // button (Enter, button 5 now) on "help". Each state lasts a few polls.
    std::freopen(nullptr, "w+", log);
    joy[0].num_sticks = 1;
    joy[0].stick[0].num_axis = 2;
    joy[0].stick[0].flags = JOYFLAG_DIGITAL | JOYFLAG_SIGNED;
    int start = polls;
    on_poll = [start](int n) {
        int phase = (n - start) / 4;
        joy[0].stick[0].axis[1].d2 = phase == 1 || phase == 3;
        joy[0].button[4].b = phase == 5;
    };
    EXPECT_EQ(do_title(&manager), ANSWER_HELP);
    EXPECT_EQ(log_text(), "\nRunning title menu.\nHelp selected.\n");

    on_poll = nullptr;
    num_joysticks = 0;
    joy[0] = JOYSTICK_INFO{};
    reset_gamepad();
}

TEST_F(MenuFlow, GamepadPageWithoutAPadSaysSoAndChangesNothing) {
    ASSERT_FALSE(gamepad_present());
    keys({ENTER, A, UP, ENTER});   // the prompt takes any key
    EXPECT_EQ(do_gamepad_options(&manager, nullptr), ANSWER_BACK);
    EXPECT_EQ(comforts.pad_breath, DEFAULT_COMFORTS.pad_breath);
    keys({UP, ENTER, UP, UP, ENTER});   // options > gamepad (the last item), save
    EXPECT_EQ(do_options(&manager, nullptr), ANSWER_SETTINGS_SAVED);
    EXPECT_NE(log_text().find("Gamepad options selected.\n\nRunning gamepad options menu.\n"),
              std::string::npos);
}

// ---- a row added to a settings table ---------------------------------------

namespace {

// Two settings no code knows of: a flag and a number from 2 to 9 that is
// logged only while the flag is on.
uint8_t wobble, span;
constexpr setting_row ADDED_ROWS[] = {
    {"Extras", "wobble", byte_field(&wobble), 0, READ_FLAG, 0, 0, 0, true, LOG_ON_OFF,
     "Wobble %s.\n", nullptr, EDIT_FLIP, "wobble: %s", nullptr},
    {"Extras", "span", byte_field(&span), 5, READ_RANGE, 2, 9, 5, true, LOG_UNSIGNED,
     "Span = %u.\n", "wobble", EDIT_STEP, "span: %u", nullptr},
};
constexpr page_item ADDED_ITEMS[] = {setting_item(&ADDED_ROWS[0]), setting_item(&ADDED_ROWS[1]),
                                     SAVE_ITEM, BACK_ITEM};
constexpr settings_page ADDED_PAGE = page_of("extras", ANSWER_SETTINGS_SAVED, ADDED_ITEMS);

std::string label(const page_item &item, int value) {
    char out[SETTING_LABEL_SIZE];
    setting_item_label(item, value, 0, out);
    return out;
}

}  // namespace

TEST_F(MenuFlow, ARowAddedToATableIsReadLoggedShownAndWritten) {
    scratch_dir dir;
    const struct {
        const char *file;
        uint8_t wobble, span;
        const char *log;
    } cases[] = {
        {"", 0, 5, "Wobble off.\n"},
        {"[extras]\nSPAN = 0x7\nwobble = 2\n", 1, 7, "Wobble on.\nSpan = 7.\n"},
        {"[Extras]\nspan = 12\n", 0, 5, "Wobble off.\n"},   // out of range: the default
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        write_text("tundel.cfg", c.file);
        load_config("tundel.cfg", &manager);
        read_settings(ADDED_ROWS, 2);
        EXPECT_EQ(std::make_tuple(wobble, span), std::make_tuple(c.wobble, c.span));
        std::freopen(nullptr, "w+", log);
        log_settings(log, ADDED_ROWS, 2);
        EXPECT_EQ(log_text(), c.log);
    }

    // Shown on its page from the values in force, edited, saved.
    manager.vsync = 0;   // no retrace to wait for without a display
    EXPECT_EQ(label(ADDED_ITEMS[0], wobble), "wobble: off");
    EXPECT_EQ(label(ADDED_ITEMS[1], span), "span: 5");
    EXPECT_EQ(label(ADDED_ITEMS[1], 9), "span: 9");
    std::freopen(nullptr, "w+", log);
    keys({ENTER, DOWN, RIGHT, RIGHT, RIGHT, RIGHT, RIGHT, DOWN, ENTER});
    EXPECT_EQ(run_settings_page(ADDED_PAGE, nullptr), ANSWER_SETTINGS_SAVED);
    EXPECT_EQ(std::make_tuple(wobble, span), std::make_tuple(uint8_t{1}, uint8_t{9}));
    EXPECT_EQ(log_text(), "\nRunning extras options menu.\nSave extras options selected.\n");
    EXPECT_TRUE(answer_saves_settings(ANSWER_SETTINGS_SAVED));

    // Written into its own section, kept in place, and read back.
    write_settings(ADDED_ROWS, 2);
    ASSERT_EQ(write_configs(&manager), 0);
    const std::string text = read_text("tundel.cfg");
    EXPECT_EQ(text.rfind("[Extras]\nspan = 9\nwobble = 1\n", 0), 0u) << text;
    wobble = span = 0;
    load_config("tundel.cfg", &manager);
    read_settings(ADDED_ROWS, 2);
    EXPECT_EQ(std::make_tuple(wobble, span), std::make_tuple(uint8_t{1}, uint8_t{9}));
}

// ---- copy_manager -----------------------------------------------------------

TEST(CopyManager, CopiesTheSettingsAndNothingElse) {
    static game_manager src, dest;   // static: atomics start zeroed
    src.vsync = 1;
    src.draw_always = 2;
    src.show_fps = 3;
    src.fullscreen = 4;
    src.screen_width = 5;
    src.screen_height = 6;
    src.balk = 7;
    src.balk_x = 8;
    src.balk_y = 9;
    src.fps = 10;
    src.cur_fullscreen = 11;
    src.cur_width = 12;
    src.cur_height = 13;
    src.ticks = 14;
    src.tick_count = 15;
    src.fps_now = 16;
    src.frames = 17;
    src.fps_average = 18.0f;
    src.ignore_time = 19;
    src.invincibility = 20;
    src.sprites = reinterpret_cast<DATAFILE *>(&src);
    src.maps = reinterpret_cast<DATAFILE *>(&src);
    src.log = stdout;
    src.keymap = controls{21, 22, 23, 24, 25, 26, 27, 1, 2};

    copy_manager(&dest, &src);
    EXPECT_EQ(std::make_tuple(dest.vsync, dest.draw_always, dest.show_fps, dest.fullscreen,
                              dest.screen_width, dest.screen_height, dest.balk, dest.balk_x,
                              dest.balk_y, dest.fps, dest.ignore_time, dest.invincibility),
              std::make_tuple(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 19, 20));
    const controls &k = dest.keymap;
    EXPECT_EQ(std::make_tuple(k.up, k.right, k.down, k.left, k.spin, k.breath, k.pillar),
              std::make_tuple(21, 22, 23, 24, 25, 26, 27));
    // Left alone: previous mode, counters, datafiles, log, latches.
    EXPECT_EQ(std::make_tuple(dest.cur_fullscreen, dest.cur_width, dest.cur_height,
                              dest.ticks.load(), dest.tick_count.load(), dest.fps_now.load(),
                              dest.frames.load(), dest.fps_average.load(), k.breath_latch,
                              k.pillar_latch),
              std::make_tuple(0, 0, 0, 0, 0, 0, 0, 0.0f, 0, 0));
    EXPECT_EQ(dest.sprites, nullptr);
    EXPECT_EQ(dest.maps, nullptr);
    EXPECT_EQ(dest.log, nullptr);
}

}  // namespace
