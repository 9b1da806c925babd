// The comforts' settings in tundel.cfg: an older file without their
// sections reads as the defaults, a save writes them in their own sections
// after the game's own, and values a pad cannot have read as no button.
#include <gtest/gtest.h>

#include <allegro.h>

#include <pwd.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "base/comforts.h"
#include "base/config.h"
#include "base/manager.h"
#include "foundation_scratch.h"

namespace {

// Tests change the global comforts through load_config and direct writes. Restoring the copy taken
// at construction keeps one test's settings out of the next.
struct comforts_test : ::testing::Test {
    comfort_settings saved = comforts;
    void TearDown() override { comforts = saved; }
};

// player_name is compared as text, so equal names held in different buffers count as the same.
bool same(const comfort_settings &a, const comfort_settings &b) {
    return a.level_card == b.level_card && a.pad_breath == b.pad_breath &&
           a.pad_pillar == b.pad_pillar && a.pad_spin == b.pad_spin &&
           a.pad_pause == b.pad_pause && a.confirm_exit == b.confirm_exit &&
           a.name_entry == b.name_entry && a.letter_rollover == b.letter_rollover &&
           std::string(a.player_name) == b.player_name;
}

// Starts from DEFAULT_COMFORTS, so every field not passed here keeps its default.
comfort_settings with_pads(uint8_t level_card, uint8_t breath, uint8_t pillar, uint8_t spin,
                           uint8_t pause) {
    comfort_settings s = DEFAULT_COMFORTS;
    s.level_card = level_card;
    s.pad_breath = breath;
    s.pad_pillar = pillar;
    s.pad_spin = spin;
    s.pad_pause = pause;
    return s;
}

}  // namespace

TEST_F(comforts_test, EveryComfortThatAddsAStepIsOffByDefault) {
    EXPECT_EQ(DEFAULT_COMFORTS.level_card, 0);
    EXPECT_EQ(DEFAULT_COMFORTS.confirm_exit, 0);
    EXPECT_EQ(DEFAULT_COMFORTS.name_entry, 0);
    EXPECT_EQ(DEFAULT_COMFORTS.letter_rollover, 0);
    EXPECT_STREQ(DEFAULT_COMFORTS.player_name, "");
}

TEST_F(comforts_test, AnOlderFileReadsAsTheDefaultsAndASaveAddsTheSections) {
    scratch_dir dir;
    captured_log log;
    const std::string old_file = "[Video]\nvsync = 0\n\n[Keyboard]\nup = 17\n";
    write_text("tundel.cfg", old_file);
    // Non-default values before the load show that a file without the comforts' sections puts the
    // defaults back rather than keeping what was in memory.
    comforts = with_pads(1, 9, 9, 9, 9);
    load_config("tundel.cfg", &manager);
    EXPECT_TRUE(same(comforts, DEFAULT_COMFORTS));

    comforts.level_card = 1;
    comforts.pad_pause = 10;
    // Only level_card and pad_pause differ from the defaults at this save.
    write_configs(&manager);
    std::string text = read_text("tundel.cfg");
    // The game's sections keep their place; the new ones come after them.
    EXPECT_EQ(text.rfind("[Video]\nvsync = 0\n", 0), 0u) << text;
    size_t keyboard = text.find("[Keyboard]"), comfort = text.find("[Comforts]"),
           pad = text.find("[Gamepad]");
    ASSERT_NE(comfort, std::string::npos) << text;
    ASSERT_NE(pad, std::string::npos) << text;
    EXPECT_LT(keyboard, comfort);
    EXPECT_NE(text.find("level_card = 1"), std::string::npos) << text;
    EXPECT_NE(text.find("pause = 10"), std::string::npos) << text;
    // Comforts left at their defaults are not written.
    EXPECT_EQ(text.find("confirm_exit"), std::string::npos) << text;
    EXPECT_EQ(text.find("name_entry"), std::string::npos) << text;
    EXPECT_EQ(text.find("letter_rollover"), std::string::npos) << text;

    comforts = DEFAULT_COMFORTS;
    load_config("tundel.cfg", &manager);
    // Breath, pillar and spin come back as 1, 2 and 3, the values the first load left, with the
    // two changed settings on top.
    EXPECT_TRUE(same(comforts, with_pads(1, 1, 2, 3, 10)));

    // Turned on, they are written; turned off again, the file says so.
    comforts.confirm_exit = 1;
    comforts.letter_rollover = 1;
    write_configs(&manager);
    comforts = DEFAULT_COMFORTS;
    load_config("tundel.cfg", &manager);
    EXPECT_EQ(comforts.confirm_exit, 1);
    EXPECT_EQ(comforts.letter_rollover, 1);
    EXPECT_EQ(comforts.name_entry, 0);
    comforts.confirm_exit = 0;
    write_configs(&manager);
    load_config("tundel.cfg", &manager);
    EXPECT_EQ(comforts.confirm_exit, 0);
    // confirm_exit is now in the file, so switching it back to its default still writes it, as 0.
    EXPECT_NE(read_text("tundel.cfg").find("confirm_exit = 0"), std::string::npos);
}

TEST_F(comforts_test, ButtonsAPadCannotHaveReadAsNone) {
    scratch_dir dir;
    captured_log log;
    write_text("tundel.cfg",
               "[Comforts]\nlevel_card = 7\n[Gamepad]\nbreath = 33\npillar = -1\nspin = 32\n"
               "pause = 0\n");
    load_config("tundel.cfg", &manager);
    // Trace: level_card 7 reads as 1, breath 33 and pillar -1 read as 0, spin 32 is kept, and
    // pause 0 stays 0.
    EXPECT_TRUE(same(comforts, with_pads(1, 0, 0, 32, 0)));
}

TEST_F(comforts_test, RunsAreRecordedUnderTheSettingsNameOrTheLoginName) {
    const passwd *pw = getpwuid(getuid());
    ASSERT_NE(pw, nullptr);
    // One byte more than the longest name, for the terminating zero.
    char login[HIGH_SCORE_NAME_MAX + 1];
    // The login name goes through the same cleaning as a name from the file, so the expected
    // fallback matches what the game records.
    clean_high_score_name(pw->pw_name, std::strlen(pw->pw_name), login);
    struct {
        const char *file;
        const char *recorded;
    } cases[] = {
        {"[Video]\nvsync = 0\n", login},
        {"[Comforts]\nplayer_name = Ada\n", "Ada"},
        {"[Comforts]\nplayer_name =   Grace Brewster Hopper  \n", "Grace Brewst"},
        {"[Comforts]\nplayer_name =\n", login},
    };
    // In the third case the blanks around the name are dropped and the rest is cut to twelve
    // characters. An empty player_name falls back to the login name just as a missing one does.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        scratch_dir dir;
        captured_log log;
        write_text("tundel.cfg", c.file);
        load_config("tundel.cfg", &manager);
        char name[HIGH_SCORE_NAME_MAX + 1];
        recorded_player_name(&comforts, name);
        EXPECT_STREQ(name, c.recorded);
        // A save keeps the name as the file has it.
        write_configs(&manager);
        load_config("tundel.cfg", &manager);
        recorded_player_name(&comforts, name);
        EXPECT_STREQ(name, c.recorded);
    }
}
