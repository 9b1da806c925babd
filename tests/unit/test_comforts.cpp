// The comforts' settings in tundel.cfg: an older file without their
// sections reads as the defaults, a save writes them in their own sections
// after the game's own, and values a pad cannot have read as no button.
#include <gtest/gtest.h>

#include <allegro.h>

#include <string>

#include "base/comforts.h"
#include "base/config.h"
#include "base/manager.h"
#include "foundation_scratch.h"

namespace {

struct comforts_test : ::testing::Test {
    comfort_settings saved = comforts;
    void TearDown() override { comforts = saved; }
};

bool same(const comfort_settings &a, const comfort_settings &b) {
    return a.level_card == b.level_card && a.pad_breath == b.pad_breath &&
           a.pad_pillar == b.pad_pillar && a.pad_spin == b.pad_spin && a.pad_pause == b.pad_pause;
}

}  // namespace

TEST_F(comforts_test, AnOlderFileReadsAsTheDefaultsAndASaveAddsTheSections) {
    scratch_dir dir;
    captured_log log;
    const std::string old_file = "[Video]\nvsync = 0\n\n[Keyboard]\nup = 17\n";
    write_text("tundel.cfg", old_file);
    comforts = comfort_settings{0, 9, 9, 9, 9};
    load_config("tundel.cfg", &manager);
    EXPECT_TRUE(same(comforts, DEFAULT_COMFORTS));

    comforts.level_card = 0;
    comforts.pad_pause = 10;
    write_configs(&manager);
    std::string text = read_text("tundel.cfg");
    // The game's sections keep their place; the new ones come after them.
    EXPECT_EQ(text.rfind("[Video]\nvsync = 0\n", 0), 0u) << text;
    size_t keyboard = text.find("[Keyboard]"), comfort = text.find("[Comforts]"),
           pad = text.find("[Gamepad]");
    ASSERT_NE(comfort, std::string::npos) << text;
    ASSERT_NE(pad, std::string::npos) << text;
    EXPECT_LT(keyboard, comfort);
    EXPECT_NE(text.find("level_card = 0"), std::string::npos) << text;
    EXPECT_NE(text.find("pause = 10"), std::string::npos) << text;

    comforts = DEFAULT_COMFORTS;
    load_config("tundel.cfg", &manager);
    EXPECT_TRUE(same(comforts, (comfort_settings{0, 1, 2, 3, 10})));
}

TEST_F(comforts_test, ButtonsAPadCannotHaveReadAsNone) {
    scratch_dir dir;
    captured_log log;
    write_text("tundel.cfg",
               "[Comforts]\nlevel_card = 7\n[Gamepad]\nbreath = 33\npillar = -1\nspin = 32\n"
               "pause = 0\n");
    load_config("tundel.cfg", &manager);
    EXPECT_TRUE(same(comforts, (comfort_settings{1, 0, 0, 32, 0})));
}
