// The gamepad mapping: Allegro's joystick state (written here as the
// driver would) turned into the hero's controls and into menu keys.
#include <gtest/gtest.h>

#include <allegro.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/comforts.h"
#include "base/manager.h"
#include "input/controls.h"
#include "input/gamepad.h"
#include "scenario.h"

namespace {

// A pad as Linux reports an ordinary one: stick 0 the left stick, stick 1
// a trigger and the right stick's x, stick 2 the d-pad; twelve buttons.
struct pad_test : ::testing::Test {
    // Built fresh for each test by construct_controls in SetUp and released with std::free in
    // TearDown, so no held state carries from one test into the next.
    controls *c = nullptr;
    // Taken when the fixture is made, before SetUp puts the defaults in, and restored in TearDown,
    // so a test that remaps a button changes no later test.
    comfort_settings saved = comforts;

    void SetUp() override {
        // Clears any key a previous test left down, so the keyboard adds no direction to what the
        // pad is meant to show.
        release_all_keys();
        c = construct_controls();
        ASSERT_NE(c, nullptr);
        // The tests below rely on the default mapping: button 1 breath, 2 pillar, 3 spin, 8 pause.
        comforts = DEFAULT_COMFORTS;
        // Value-initialised, so every axis position, digital flag and button starts at zero before
        // the pad is described.
        joy[0] = JOYSTICK_INFO{};
        joy[0].num_sticks = 3;
        for (int s = 0; s < 3; ++s) {
            joy[0].stick[s].flags = JOYFLAG_ANALOGUE | JOYFLAG_SIGNED;
            joy[0].stick[s].num_axis = 2;
        }
        joy[0].stick[2].flags = JOYFLAG_DIGITAL | JOYFLAG_SIGNED;
        // A resting trigger reads -128, the far end of its travel; the first step of the first
        // test checks that this alone gives no direction.
        joy[0].stick[1].axis[0].pos = -128;   // the trigger rests at one end
        joy[0].num_buttons = 12;
        num_joysticks = 1;
        // Comes after the pad is fully written, so each test starts from whatever reset_gamepad
        // makes of this particular pad.
        reset_gamepad();
    }
    void TearDown() override {
        // Leaves no pad behind; PadAbsent asserts num_joysticks is 0 before it runs.
        num_joysticks = 0;
        joy[0] = JOYSTICK_INFO{};
        reset_gamepad();
        std::free(c);
        comforts = saved;
        release_all_keys();
    }
    void axis(int stick, int a, int pos) {
        // Writes the axis the way the driver would, with d1 and d2 as digital flags past a
        // threshold of 64: 100 sets d2, -70 sets d1, and 0 or 64 sets neither.
        JOYSTICK_AXIS_INFO &x = joy[0].stick[stick].axis[a];
        x.pos = pos;
        x.d1 = pos < -64;
        x.d2 = pos > 64;
    }
    // Buttons are counted from 1, as in the settings, so button(1, ...) writes joy[0].button[0].
    void button(int number, bool held) { joy[0].button[number - 1].b = held; }

    // What one tick sees: directions, spin held, breath, pillar and pause fired.
    std::string tick() {
        // Polled once per call, so each call to tick is one game tick and one-shot presses appear
        // only in the tick they begin.
        poll_controls();
        // Letters are added in a fixed order, so spin and pillar together always read "sp".
        std::string s;
        if (controls_left(c)) s += "L";
        if (controls_right(c)) s += "R";
        if (controls_up(c)) s += "U";
        if (controls_down(c)) s += "D";
        if (controls_spin(c)) s += "s";
        if (controls_breath(c)) s += "b";
        if (controls_pillar(c)) s += "p";
        if (gamepad_pause_pressed()) s += "P";
        return s;
    }
};

}  // namespace

TEST_F(pad_test, SticksDPadAndButtonsBecomeTheControls) {
    struct step {
        const char *what;
        void (*set)(pad_test &);
        const char *expect;
    } steps[] = {
        {"nothing held; the resting trigger is no direction", [](pad_test &) {}, ""},
        {"left stick pushed right", [](pad_test &t) { t.axis(0, 0, 100); }, "R"},
        {"and a little up: still right", [](pad_test &t) { t.axis(0, 1, -70); }, "R"},
        {"let go", [](pad_test &t) { t.axis(0, 0, 0); t.axis(0, 1, 0); }, ""},
        {"straight to a diagonal: the stronger axis", [](pad_test &t) { t.axis(0, 0, 80); t.axis(0, 1, 128); }, "D"},
        {"d-pad left pressed last wins", [](pad_test &t) { t.axis(2, 0, -128); }, "L"},
        {"d-pad let go: the stick's down again", [](pad_test &t) { t.axis(2, 0, 0); }, "D"},
        {"right stick's x counts", [](pad_test &t) { t.axis(0, 0, 0); t.axis(0, 1, 0); t.axis(1, 1, 128); }, "D"},
        {"trigger pulled through: still no direction", [](pad_test &t) { t.axis(1, 1, 0); t.axis(1, 0, 128); }, ""},
        {"button 1 fires the breath once", [](pad_test &t) { t.button(1, true); }, "b"},
        {"held: nothing more", [](pad_test &) {}, ""},
        {"button 2 pillar, button 3 spin", [](pad_test &t) { t.button(1, false); t.button(2, true); t.button(3, true); }, "sp"},
        {"spin stays while held", [](pad_test &) {}, "s"},
        {"button 8 pauses once", [](pad_test &t) { t.button(2, false); t.button(3, false); t.button(8, true); }, "P"},
        {"still held: no second pause", [](pad_test &) {}, ""},
        {"other buttons do nothing", [](pad_test &t) { t.button(8, false); t.button(5, true); t.button(12, true); }, ""},
    };
    // The steps build on each other: each changes only what it names, and the rest of the pad
    // stays as the earlier steps left it.
    for (auto &s : steps) {
        SCOPED_TRACE(s.what);
        s.set(*this);
        EXPECT_EQ(tick(), s.expect);
    }
}

TEST_F(pad_test, ButtonsFollowTheSettingsAndKeysStillCount) {
    comforts.pad_breath = 4;
    // With pause mapped to 0 and breath to 4, holding buttons 1 and 8 gives nothing, and only
    // button 4 breathes.
    comforts.pad_pause = 0;   // no button
    button(1, true);
    button(8, true);
    EXPECT_EQ(tick(), "");
    button(4, true);
    EXPECT_EQ(tick(), "b");
    // The keyboard works beside the pad.
    key[KEY_LEFT] = 1;
    dir_key_handler(KEY_LEFT);
    EXPECT_EQ(tick(), "L");
    key[KEY_LEFT] = 0;
    // The release scancode carries 0x80, and the key is cleared first so no later tick sees Left
    // still held.
    dir_key_handler(KEY_LEFT | 0x80);
}

TEST_F(pad_test, MenuKeysComeFromNewPressesOnly) {
    button(8, true);           // the button that paused the game, still held
    // The pause button is still down when waiting starts, so neither that press nor its release
    // later becomes a menu key.
    gamepad_wait_start();
    EXPECT_EQ(gamepad_menu_key(), 0);
    button(8, false);
    EXPECT_EQ(gamepad_menu_key(), 0);
    struct {
        void (*set)(pad_test &);
        int key;
    } presses[] = {
        {[](pad_test &t) { t.axis(0, 1, 128); }, SCAN_DOWN},
        {[](pad_test &) {}, 0},   // held: no repeat
        {[](pad_test &t) { t.axis(0, 1, 0); t.axis(2, 1, -128); }, SCAN_UP},
        {[](pad_test &t) { t.axis(2, 1, 0); t.axis(2, 0, 128); }, SCAN_RIGHT},
        {[](pad_test &t) { t.axis(2, 0, -128); }, SCAN_LEFT},
        {[](pad_test &t) { t.axis(2, 0, 0); t.button(1, true); }, SCAN_ENTER},
        {[](pad_test &t) { t.button(1, false); t.button(8, true); }, SCAN_ENTER},
        {[](pad_test &t) { t.button(8, false); t.button(2, true); }, SCAN_ESC},
        {[](pad_test &t) { t.button(2, false); t.button(3, true); }, 0},   // spin: no menu key
    };
    // The presses are also cumulative, and each gamepad_menu_key call reports only an input that
    // was not held at the previous call.
    for (size_t i = 0; i < sizeof presses / sizeof presses[0]; ++i) {
        SCOPED_TRACE("press " + std::to_string(i));
        presses[i].set(*this);
        EXPECT_EQ(gamepad_menu_key(), presses[i].key);
    }
    button(3, false);
    button(6, true);
    // Button 6 is reported once by number, then gives 0 while it stays held.
    EXPECT_EQ(gamepad_new_button(), 6);
    EXPECT_EQ(gamepad_new_button(), 0);
}

TEST(PadAbsent, NoPadMeansNoPress) {
    // This depends on the fixture's TearDown having set num_joysticks back to 0.
    ASSERT_EQ(num_joysticks, 0);
    reset_gamepad();
    poll_gamepad();
    EXPECT_FALSE(gamepad_present());
    EXPECT_EQ(gamepad_direction(), PAD_NONE);
    EXPECT_FALSE(gamepad_button_held(1));
    EXPECT_FALSE(gamepad_pause_pressed());
    EXPECT_EQ(gamepad_menu_key(), 0);
}
