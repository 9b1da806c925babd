// Keyboard controls: the last-pressed arrow rule and the fire-once keys.
#include <gtest/gtest.h>

#include <allegro.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "base/comforts.h"
#include "base/manager.h"
#include "input/controls.h"
#include "scenario.h"

namespace {

struct controls_test : ::testing::Test {
    controls *c = nullptr;
    void SetUp() override {
        release_all_keys();
        c = construct_controls();
        ASSERT_NE(c, nullptr);
    }
    void TearDown() override {
        release_all_keys();
        std::free(c);
    }
    // What the keyboard driver does on a press or release.
    void press(uint8_t scancode) {
        key[scancode] = 1;
        dir_key_handler(scancode);
    }
    void release(uint8_t scancode) {
        key[scancode] = 0;
        dir_key_handler(scancode | 0x80);
    }
    void bind_wasd() {
        c->up = KEY_W;
        c->left = KEY_A;
        c->down = KEY_S;
        c->right = KEY_D;
    }
    std::string directions() {
        std::string s;
        if (controls_left(c)) s += "L";
        if (controls_right(c)) s += "R";
        if (controls_up(c)) s += "U";
        if (controls_down(c)) s += "D";
        return s;
    }
};

}  // namespace

TEST_F(controls_test, DefaultsAreTheArrowsZLeftAltAndLeftCtrl) {
    // The keymap holds the game's key numbers; the keys the library sees
    // when they are pressed are its own.
    const std::pair<uint8_t, int> keys[] = {
        {c->up, KEY_UP},   {c->right, KEY_RIGHT}, {c->down, KEY_DOWN},       {c->left, KEY_LEFT},
        {c->spin, KEY_Z},  {c->breath, KEY_ALT},  {c->pillar, KEY_LCONTROL},
    };
    for (auto &k : keys) EXPECT_EQ(library_key(k.first), k.second) << int(k.first);
    EXPECT_EQ(c->breath, 107);
    EXPECT_EQ(c->pillar, 105);
    EXPECT_EQ(c->breath_latch, 0);
    EXPECT_EQ(c->pillar_latch, 0);

    key[KEY_ALT] = 1;
    EXPECT_EQ(controls_breath(c), 1);
    key[KEY_LCONTROL] = 1;
    EXPECT_EQ(controls_pillar(c), 1);
}

TEST_F(controls_test, KeyNumbersWithoutAKeyAreNeverHeld) {
    EXPECT_EQ(library_key(114), KEY_CAPSLOCK);
    EXPECT_EQ(library_key(115), 0);
    EXPECT_EQ(library_key(255), 0);
    c->spin = 200;   // a bad value from the configuration file
    EXPECT_EQ(controls_spin(c), 0);
}

TEST_F(controls_test, TheArrowPressedLastWinsUntilAnyArrowIsReleased) {
    press(KEY_LEFT);
    EXPECT_EQ(directions(), "L");
    press(KEY_UP);
    EXPECT_EQ(directions(), "U");
    release(KEY_UP);
    EXPECT_EQ(directions(), "L");

    press(KEY_UP);
    press(KEY_RIGHT);
    EXPECT_EQ(directions(), "R");
    release(KEY_UP);   // not the last one pressed: every held one counts
    EXPECT_EQ(directions(), "LR");
    EXPECT_EQ(last_dir_key, 0);

    press(KEY_Z);      // other keys leave the arrow rule alone
    EXPECT_EQ(directions(), "LR");
}

TEST_F(controls_test, HeldLetterDirectionsAllCountUnlessAnArrowWasPressedLast) {
    ASSERT_EQ(comforts.letter_rollover, 0);   // the default
    bind_wasd();
    press(KEY_A);
    press(KEY_W);
    EXPECT_EQ(directions(), "LU");     // two held letters both count
    press(KEY_DOWN);                   // an arrow pressed last hides them
    EXPECT_EQ(directions(), "");
    release(KEY_DOWN);
    EXPECT_EQ(directions(), "LU");
    press(KEY_RIGHT);                  // any arrow, bound or not
    release(KEY_A);
    EXPECT_EQ(directions(), "");
    release(KEY_RIGHT);
    EXPECT_EQ(directions(), "U");

    // The arrows themselves, bound beside letters, keep their rule.
    c->left = KEY_LEFT;
    press(KEY_LEFT);
    EXPECT_EQ(directions(), "L");
}

TEST_F(controls_test, WithTheRollOverOnLetterDirectionsRollOverAsTheArrowsDo) {
    comfort_settings saved = comforts;
    comforts.letter_rollover = 1;
    bind_wasd();
    press(KEY_A);
    press(KEY_W);
    EXPECT_EQ(directions(), "U");      // the letter pressed last wins
    release(KEY_A);
    EXPECT_EQ(directions(), "U");      // rolled over: no stall between them
    press(KEY_D);
    release(KEY_W);
    EXPECT_EQ(directions(), "R");
    press(KEY_S);
    release(KEY_S);                    // a release lets every held one count
    press(KEY_A);
    press(KEY_DOWN);   // an arrow pressed last hides them, as before
    EXPECT_EQ(directions(), "");
    release(KEY_DOWN);
    EXPECT_EQ(directions(), "LR");

    press(KEY_Z);      // keys not bound to a direction leave the rule alone
    EXPECT_EQ(directions(), "LR");
    press(KEY_W);
    EXPECT_EQ(directions(), "U");
    forget_direction_keys();           // and after a reset every held one counts
    EXPECT_EQ(directions(), "LRU");
    comforts = saved;
}

TEST_F(controls_test, BreathAndPillarFireOncePerPress) {
    struct { uint8_t (*poll)(controls *); uint8_t controls::*code; } keys[] = {
        {controls_breath, &controls::breath},
        {controls_pillar, &controls::pillar},
    };
    for (auto &k : keys) {
        int scancode = library_key(c->*k.code);
        std::string fired;
        // held 5 polls, released 1, held 2, released 2
        const bool held[] = {1, 1, 1, 1, 1, 0, 1, 1, 0, 0};
        for (bool h : held) {
            key[scancode] = h;
            fired += k.poll(c) ? '1' : '0';
        }
        EXPECT_EQ(fired, "1000001000");
        // Pressed and released between two polls: never seen, never fired.
        EXPECT_EQ(k.poll(c), 0);
    }
}

TEST_F(controls_test, SpinCountsOnEveryPollWhileHeld) {
    key[KEY_Z] = 1;
    EXPECT_EQ(controls_spin(c), 1);
    EXPECT_EQ(controls_spin(c), 1);
    key[KEY_Z] = 0;
    EXPECT_EQ(controls_spin(c), 0);
}

// A key script plays on a keyboard model of its own; it must answer every
// question as the real keyboard would after the same presses and releases,
// with the arrows or letters bound, with or without the letters' roll-over.
TEST_F(controls_test, KeyboardModelAnswersAsTheKeyboard) {
    const comfort_settings saved = comforts;
    // Events: a key index, negative for its release; 0 asks all seven
    // controls of both keyboards.
    const std::vector<int> events = {
        KEY_LEFT, 0, KEY_UP, 0, -KEY_UP, 0, KEY_RIGHT, KEY_Z, 0, KEY_ALT, 0, 0, -KEY_ALT, 0,
        KEY_A, 0, KEY_W, 0, KEY_D, 0, -KEY_A, 0, KEY_LCONTROL, KEY_ALT, 0, -KEY_LEFT, 0,
        -KEY_RIGHT, -KEY_Z, 0, KEY_S, KEY_DOWN, 0, -KEY_DOWN, 0, -KEY_LCONTROL, 0, KEY_LCONTROL, 0};
    for (bool wasd : {false, true}) {
        for (uint8_t rollover : {0, 1}) {
            comforts.letter_rollover = rollover;
            release_all_keys();
            forget_direction_keys();
            controls live = *c, modelled = *c;
            if (wasd) {
                live.up = modelled.up = KEY_W;
                live.left = modelled.left = KEY_A;
                live.down = modelled.down = KEY_S;
                live.right = modelled.right = KEY_D;
            }
            keyboard_model model;
            reset_keyboard_model(&model);
            int asked = 0;
            for (int e : events) {
                if (e == 0) {
                    control_answers a = read_controls(&live), b = read_model_controls(&modelled, &model);
                    const uint8_t got[] = {a.left, a.right, a.up, a.down, a.spin, a.breath, a.pillar};
                    const uint8_t want[] = {b.left, b.right, b.up, b.down, b.spin, b.breath, b.pillar};
                    for (int i = 0; i < 7; ++i)
                        EXPECT_EQ(got[i], want[i]) << "question " << i << " at ask " << asked
                                                   << " wasd " << wasd << " rollover " << +rollover;
                    ++asked;
                } else if (e > 0) {
                    press(static_cast<uint8_t>(e));
                    keyboard_model_event(&model, e, false);
                } else {
                    release(static_cast<uint8_t>(-e));
                    keyboard_model_event(&model, -e, true);
                }
            }
        }
    }
    comforts = saved;
}
