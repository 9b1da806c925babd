// The real game under Xvfb. Without a sound device it says once in the log
// that sound is off and runs as ever; the sound page of the options menu
// saves its settings in their own section of tundel.cfg. With a sound
// device (the sound library's own, writing what it plays to a file) the
// tune and the effects are heard at the volumes set.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "harness.h"

namespace {

size_t occurrences(const std::string &text, const std::string &what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}


// Makes the game's sound output a file: ALSA's default device, as the game
// opens it, becomes one that writes the raw samples to <dir>/out.raw.
// The sound library reads the setting from the game's HOME folder.
void sound_to_file(e2e::game &g) {
    std::ofstream(g.home + "/.asoundrc")
        << "pcm.!default {\n  type file\n  slave.pcm \"null\"\n  file \"" + g.dir +
               "/out.raw\"\n  format \"raw\"\n}\n";
}

// 16-bit words of the output written after `from` bytes that stand out
// from silence: the word the output began with is the silent level.
size_t loud_words(const e2e::game &g, size_t from, size_t *size = nullptr) {
    std::ifstream in(g.dir + "/out.raw", std::ios::binary);
    std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (size) *size = raw.size();
    if (raw.size() < 2) return 0;
    auto word = [&](size_t i) {
        return static_cast<int>(static_cast<unsigned char>(raw[i]) | static_cast<unsigned char>(raw[i + 1]) << 8);
    };
    int silent = word(0);
    size_t n = 0;
    for (size_t i = from & ~size_t{1}; i + 1 < raw.size(); i += 2)
        if (std::abs(word(i) - silent) > 64) ++n;
    return n;
}

}  // namespace

TEST(SoundE2E, WithoutASoundDeviceTheGameSaysSoAndPlaysOn) {
    e2e::game g;
    ASSERT_TRUE(e2e::copy_game_data(g));
    std::error_code ec;
    std::filesystem::copy_file(e2e::data_dir() + "/sounds.dat", g.dir + "/sounds.dat", ec);
    ASSERT_FALSE(ec) << ec.message();
    e2e::write_file(g, "tundel.cfg", "[Video]\nvsync = 0\n[Comforts]\nlevel_card = 0\n");
    ASSERT_TRUE(e2e::start(g));
    ASSERT_TRUE(e2e::wait_log(g, e2e::log_line::title_menu));
    ASSERT_TRUE(e2e::wait_window(g));
    std::string log = e2e::read_log(g);
    EXPECT_EQ(occurrences(log, "Sound is off: no sound device"), 1u) << log;
    EXPECT_EQ(occurrences(log, "Sound is"), 1u) << log;
    EXPECT_EQ(occurrences(log, "ERROR"), 0u) << log;

    // options > sound: effects down one, save.
    ASSERT_TRUE(e2e::keys_and_wait(g, {"Down", "Return"}, e2e::log_line::options_menu));
    ASSERT_TRUE(e2e::keys_and_wait(g, {"Up", "Up", "Return"}, "Sound options selected.\n\nRunning sound options menu.\n"));
    ASSERT_TRUE(e2e::menu_keys(g, {"Down", "Left"}));
    e2e::screenshot(g, "sound-page");
    ASSERT_TRUE(e2e::menu_keys(g, {"Escape", "Up", "Return"}, "Save sound options selected.\n"));
    ASSERT_TRUE(e2e::wait_log(g, e2e::log_line::writing_configurations));
    std::string cfg = e2e::read_file(g, "tundel.cfg");
    EXPECT_NE(cfg.find("[Sound]\neffects = 7\n"), std::string::npos) << cfg;   // the one not at its default
    EXPECT_EQ(cfg.find("[Video]\nvsync = 0\n"), 0u) << cfg;

    // Play a moment, then leave through the pause menu and the title menu.
    // A save ends the title menu too; the new one starts on "play".
    ASSERT_TRUE(e2e::wait_log(g, e2e::log_line::writing_configurations + e2e::log_line::title_menu));
    ASSERT_TRUE(e2e::menu_keys(g, {"Return"}, e2e::log_line::play_selected + e2e::log_line::playing_map));
    e2e::let_run(g, 1500);   // play a moment
    e2e::screenshot(g, "playing");
    ASSERT_TRUE(e2e::pause_play(g));
    ASSERT_TRUE(e2e::menu_keys(g, {"Down", "Down", "Return"}, e2e::log_line::title_menu, 3));   // exit game
    EXPECT_TRUE(e2e::leave_with_escape(g));
    log = e2e::read_log(g);
    EXPECT_NE(log.find(e2e::log_line::exiting_game), std::string::npos);
    EXPECT_EQ(occurrences(log, "Sound is"), 1u);
    // The sound library's own complaints about the missing device are kept
    // off the standard error stream.
    EXPECT_EQ(g.stderr_text(), "");
}

TEST(SoundE2E, WithASoundDeviceTheTuneAndTheEffectsAreHeard) {
    struct {
        const char *what;
        const char *settings;
        bool tune_heard, effects_heard;
    } cases[] = {
        {"music off: silence until a key moves the highlight", "effects = 8\nmusic = 0\n", false, true},
        {"effects off: the title tune alone", "effects = 0\nmusic = 6\n", true, false},
        {"sound off: nothing at all", "sound = 0\n", false, false},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        e2e::game g;
        ASSERT_TRUE(e2e::copy_game_data(g));
        std::error_code ec;
        std::filesystem::copy_file(e2e::data_dir() + "/sounds.dat", g.dir + "/sounds.dat", ec);
        ASSERT_FALSE(ec) << ec.message();
        e2e::write_file(g, "tundel.cfg", std::string("[Video]\nvsync = 0\n\n[Sound]\n") + c.settings);
        sound_to_file(g);
        ASSERT_TRUE(e2e::start(g));
        ASSERT_TRUE(e2e::wait_log(g, e2e::log_line::title_menu));
        ASSERT_TRUE(e2e::wait_window(g));
        std::string log = e2e::read_log(g);
        EXPECT_NE(log.find("Sound is "), std::string::npos) << log;
        EXPECT_EQ(log.find("Sound is off: no sound device"), std::string::npos) << log;

        // A second and a half of the title's sound (a tune is waited for:
        // a busy machine writes the samples late).
        e2e::let_run(g, 1500);
        size_t before_key = 0;
        auto tune = [&] { return loud_words(g, 0, &before_key) > 2000; };
        if (c.tune_heard) EXPECT_TRUE(e2e::wait_until(g, tune));
        else EXPECT_FALSE(tune());
        EXPECT_TRUE(e2e::wait_until(g, [&] { return tune() || before_key > 10000u; }))
            << "the sound device was not written to";
        ASSERT_TRUE(e2e::menu_keys(g, {"Down", "Up"}));
        if (!c.tune_heard) {
            auto effects = [&] { return loud_words(g, before_key) > 200; };
            if (c.effects_heard) {
                EXPECT_TRUE(e2e::wait_until(g, effects));
            } else {
                e2e::let_run(g, 1000);   // a second in which nothing is heard
                EXPECT_FALSE(effects());
            }
        }
        EXPECT_TRUE(e2e::leave_with_escape(g));
    }
}
