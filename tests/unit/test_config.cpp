// Settings: reading tundel.cfg with its defaults, logging them, and saving.
#include <allegro.h>
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "base/config.h"
#include "base/manager.h"
#include "video/video.h"
#include "foundation_scratch.h"

namespace {

// "Section.key=value" for every entry of a configuration file, in file order.
std::vector<std::string> entries(const std::string &path) {
    std::istringstream in(read_text(path));
    std::vector<std::string> out;
    std::string line, section;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            section = line.substr(1, line.find(']') - 1);
            continue;
        }
        std::string key = line.substr(0, line.find('='));
        std::string value = line.substr(line.find('=') + 1);
        while (!key.empty() && key.back() == ' ') key.pop_back();
        while (!value.empty() && value.front() == ' ') value.erase(0, 1);
        out.push_back(section + "." + key + "=" + value);
    }
    return out;
}

const char *const DEFAULT_SETTING_LINES =
    "Vsync on.\n"
    "Draw always off.\n"
    "Show FPS off.\n"
    "Fullscreen off.\n"
    "Screen width = 640.\n"
    "Screen height = 480.\n"
    "Player balking on.\n"
    "Balk x = 6.\n"
    "Balk y = 6.\n"
    "BPS = 40.\n"
    "Keyboard up = 84.\n"
    "Keyboard down = 85.\n"
    "Keyboard left = 82.\n"
    "Keyboard right = 83.\n"
    "Keyboard breath = 107.\n"
    "Keyboard pillar = 105.\n"
    "Keyboard spin = 26.\n";

}  // namespace

TEST(Config, MissingFileGivesTheDefaultsAndLogsThemInOrder) {
    scratch_dir dir;
    captured_log log;
    manager.keymap.breath_latch = LATCH_HELD;
    manager.keymap.pillar_latch = LATCH_FIRED;
    load_config("tundel.cfg", &manager);

    EXPECT_EQ(log.text(), std::string("\nConfiguration file not found.  Using defaults.\n") +
                              DEFAULT_SETTING_LINES);
    EXPECT_EQ(manager.cur_fullscreen, 0);
    EXPECT_EQ(manager.cur_width, 640);
    EXPECT_EQ(manager.cur_height, 480);
    EXPECT_EQ(manager.ignore_time, 0);
    EXPECT_EQ(manager.invincibility, 0);
    EXPECT_EQ(manager.keymap.breath_latch, LATCH_IDLE);
    EXPECT_EQ(manager.keymap.pillar_latch, LATCH_IDLE);
    EXPECT_FALSE(exists("tundel.cfg"));   // only a save creates it
}

TEST(Config, ValuesAreCutToTheirFieldAndAZeroRateReadsAsForty) {
    scratch_dir dir;
    write_text("tundel.cfg",
               "[Video]\nvsync = 256\nshow_fps = 3\nfullscreen = 1\nscreen_width = 66336\n"
               "screen_height = 200\n"
               "[Gameplay]\nbalk = 0\nbalk_x = 70000\nfps = 0\n"
               "[Keyboard]\nup = 300\nspin = 1\n"
               "[Cheats]\nignore_time = 1\ninvincibility = 513\n");
    captured_log log;
    load_config("tundel.cfg", &manager);

    EXPECT_EQ(manager.vsync, 0);              // 256 keeps its low 8 bits
    EXPECT_EQ(manager.draw_always, 0);        // missing key: default
    EXPECT_EQ(manager.show_fps, 3);
    EXPECT_EQ(manager.fullscreen, 1);
    EXPECT_EQ(manager.screen_width, 800);     // 66336 - 65536
    EXPECT_EQ(manager.screen_height, 200);
    EXPECT_EQ(manager.cur_fullscreen, 1);
    EXPECT_EQ(manager.cur_width, 800);
    EXPECT_EQ(manager.cur_height, 200);
    EXPECT_EQ(manager.balk, 0);
    EXPECT_EQ(manager.balk_x, 70000 - 65536);
    EXPECT_EQ(manager.balk_y, 6);
    EXPECT_EQ(manager.fps, 40);
    EXPECT_EQ(manager.keymap.up, 300 - 256);
    EXPECT_EQ(manager.keymap.down, 85);
    EXPECT_EQ(manager.keymap.spin, 1);
    EXPECT_EQ(manager.ignore_time, 1);
    EXPECT_EQ(manager.invincibility, 1);

    // Balking is off, so its distances are not logged; cheats never are.
    EXPECT_EQ(log.text(),
              "Reading configuration file.\n"
              "Vsync off.\nDraw always off.\nShow FPS on.\nFullscreen on.\n"
              "Screen width = 800.\nScreen height = 200.\n"
              "Player balking off.\n"
              "BPS = 40.\n"
              "Keyboard up = 44.\nKeyboard down = 85.\nKeyboard left = 82.\n"
              "Keyboard right = 83.\nKeyboard breath = 107.\nKeyboard pillar = 105.\n"
              "Keyboard spin = 1.\n");
}

TEST(Config, SavingWritesSeventeenKeysAndKeepsHandWrittenCheats) {
    scratch_dir dir;
    write_text("tundel.cfg", "[Cheats]\nignore_time = 1\ninvincibility = 1\n");
    captured_log log;
    load_config("tundel.cfg", &manager);
    manager.vsync = 0;
    manager.balk_x = 9;
    manager.keymap.spin = 44;
    manager.ignore_time = 0;   // changed in memory only: the file keeps its own

    EXPECT_EQ(apply_configs("tundel.cfg", &manager), 0);

    // The mode did not change, so no graphics mode was asked for.
    EXPECT_EQ(log.text().find("Setting graphics mode"), std::string::npos);
    EXPECT_NE(log.text().find("\nUpdating configurations.\nWriting configurations to file.\n"),
              std::string::npos);
    std::vector<std::string> written = entries("tundel.cfg");
    std::vector<std::string> expected = {
        "Cheats.ignore_time=1",    "Cheats.invincibility=1",  "Video.vsync=0",
        "Video.draw_always=0",     "Video.show_fps=0",        "Video.fullscreen=0",
        "Video.screen_width=640",  "Video.screen_height=480", "Gameplay.balk=1",
        "Gameplay.balk_x=9",       "Gameplay.balk_y=6",       "Gameplay.fps=40",
        "Keyboard.up=84",          "Keyboard.down=85",        "Keyboard.left=82",
        "Keyboard.right=83",       "Keyboard.breath=107",     "Keyboard.pillar=105",
        "Keyboard.spin=44",
        // Nothing else: every added setting is at its default.
    };
    std::sort(written.begin(), written.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(written, expected);
}

// Each of the 17 keys with a value of its own: a save writes them in the
// game's order of sections and keys, and the next start logs them in the
// game's order of lines, each from its own field.
TEST(Config, KeysAreWrittenAndLoggedInTheGamesOrder) {
    scratch_dir dir;
    captured_log log;
    load_config("tundel.cfg", &manager);
    manager.vsync = 0;
    manager.draw_always = 4;
    manager.show_fps = 5;
    manager.fullscreen = 0;
    manager.screen_width = 800;
    manager.screen_height = 600;
    manager.balk = 7;
    manager.balk_x = 11;
    manager.balk_y = 12;
    manager.fps = 50;
    // up, right, down, left, spin, breath, pillar
    manager.keymap = controls{21, 24, 22, 23, 28, 25, 27, 0, 0};
    manager.ignore_time = 9;
    ASSERT_EQ(write_configs(&manager), 0);
    EXPECT_EQ(read_text("tundel.cfg"),
              "[Video]\nvsync = 0\ndraw_always = 4\nshow_fps = 5\nfullscreen = 0\n"
              "screen_width = 800\nscreen_height = 600\n"
              "\n[Gameplay]\nbalk = 7\nbalk_x = 11\nbalk_y = 12\nfps = 50\n"
              "\n[Keyboard]\nup = 21\ndown = 22\nleft = 23\nright = 24\nbreath = 25\n"
              "pillar = 27\nspin = 28\n");

    captured_log reread;
    load_config("tundel.cfg", &manager);
    EXPECT_EQ(reread.text(),
              "Reading configuration file.\n"
              "Vsync off.\nDraw always on.\nShow FPS on.\nFullscreen off.\n"
              "Screen width = 800.\nScreen height = 600.\n"
              "Player balking on.\nBalk x = 11.\nBalk y = 12.\nBPS = 50.\n"
              "Keyboard up = 21.\nKeyboard down = 22.\nKeyboard left = 23.\n"
              "Keyboard right = 24.\nKeyboard breath = 25.\nKeyboard pillar = 27.\n"
              "Keyboard spin = 28.\n");
    EXPECT_EQ(manager.draw_always, 4);
    EXPECT_EQ(manager.show_fps, 5);
    EXPECT_EQ(manager.balk, 7);
    EXPECT_EQ(manager.ignore_time, 0);   // the cheats are never written
}

TEST(Config, TheFirstSaveCreatesTheFile) {
    scratch_dir dir;
    captured_log log;
    load_config("tundel.cfg", &manager);
    ASSERT_EQ(apply_configs("tundel.cfg", &manager), 0);
    EXPECT_EQ(entries("tundel.cfg").size(), 17u);
}

TEST(Config, TheSoundSectionReadsSafelyAndIsWrittenAfterTheOthers) {
    struct {
        const char *file;
        uint8_t on, effects, music;
    } cases[] = {
        {"[Video]\nvsync = 0\n", 1, 8, 8},   // a file from before the section existed
        {"[Sound]\nsound = 0\neffects = 10\nmusic = 0\n", 0, 10, 0},
        {"[Sound]\nsound = 7\neffects = 11\nmusic = -1\n", 1, 8, 8},   // out of range: defaults
    };
    for (auto &c : cases) {
        scratch_dir dir;
        captured_log log;
        write_text("tundel.cfg", c.file);
        load_config("tundel.cfg", &manager);
        EXPECT_EQ(manager.sound_on, c.on) << c.file;
        EXPECT_EQ(manager.sfx_volume, c.effects) << c.file;
        EXPECT_EQ(manager.music_volume, c.music) << c.file;
    }

    // Saving over an old file keeps its keys in their order and adds the
    // sound section after them, with the one setting that is not at its
    // default; the comforts' sections stay out, all at their defaults.
    scratch_dir dir;
    captured_log log;
    write_text("tundel.cfg", "[Video]\nvsync = 0\n\n[Cheats]\nignore_time = 1\n");
    load_config("tundel.cfg", &manager);
    manager.sfx_volume = 2;
    ASSERT_EQ(apply_configs("tundel.cfg", &manager), 0);
    std::vector<std::string> written = entries("tundel.cfg");
    ASSERT_EQ(written.size(), 17u + 1u + 1u);
    EXPECT_EQ(written[0], "Video.vsync=0");
    EXPECT_EQ(written[6], "Cheats.ignore_time=1");
    EXPECT_EQ(written.back(), "Sound.effects=2");
}

// An added section's setting is written when it differs from its default or
// when the file already names it (even at the default, even in another
// case); otherwise it stays out of the file.
TEST(Config, AddedSettingsAreWrittenOnlyWhenChangedOrAlreadyThere) {
    const struct {
        const char *file;
        bool change_volume;   // effects 8 -> 3
        std::vector<std::string> added;   // the added sections' entries after the save
    } cases[] = {
        {"", false, {}},
        {"", true, {"Sound.effects=3"}},
        {"[sound]\nEFFECTS = 8\n", false, {"sound.effects=8"}},
        {"[Sound]\nmusic = 6\n", true, {"Sound.music=6", "Sound.effects=3"}},
        {"[Comforts]\nlevel_card = 1\n", false, {"Comforts.level_card=1"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        scratch_dir dir;
        captured_log log;
        write_text("tundel.cfg", c.file);
        load_config("tundel.cfg", &manager);
        if (c.change_volume) manager.sfx_volume = 3;
        ASSERT_EQ(write_configs(&manager), 0);
        std::vector<std::string> added;
        for (const std::string &e : entries("tundel.cfg")) {
            const std::string section = e.substr(0, e.find('.'));
            if (section != "Video" && section != "Gameplay" && section != "Keyboard")
                added.push_back(e);
        }
        EXPECT_EQ(added, c.added);
    }
}

TEST(Config, SavingAModeThatCannotBeSetWritesThePreviousModeAndReportsIt) {
    // Without a display no mode at all can be set: the whole fallback
    // chain runs and fails, and the file still gets the previous mode.
    scratch_dir dir;
    captured_log log;
    load_config("tundel.cfg", &manager);
    manager.fullscreen = 1;
    manager.screen_width = 1024;
    manager.screen_height = 768;

    EXPECT_EQ(apply_configs("tundel.cfg", &manager), 1);

    EXPECT_EQ(manager.fullscreen, 0);
    EXPECT_EQ(manager.screen_width, 640);
    EXPECT_EQ(manager.screen_height, 480);
    std::vector<std::string> written = entries("tundel.cfg");
    EXPECT_NE(std::find(written.begin(), written.end(), "Video.fullscreen=0"), written.end());
    EXPECT_NE(std::find(written.begin(), written.end(), "Video.screen_width=640"), written.end());
    EXPECT_NE(log.text().find("Setting graphics mode to 1024 x 768 x 256 fullscreen.\n"),
              std::string::npos);
    EXPECT_NE(log.text().find("Writing configurations to file.\n"), std::string::npos);
}

// ---- reading as the library reads ------------------------------------------

// Values are read as the library's get_config_int reads them: the leading
// number in C's notation, kept to 32 bits, then cut to the field.
TEST(Config, ValuesAreReadAsTheLibraryReadsThem) {
    const struct {
        const char *value;
        int read;   // the screen width read
    } cases[] = {
        {"800", 800},
        {"  800  ", 800},
        {"+1024", 1024},
        {"-1", 65535},       // cut to the field like any other value
        {"0x280", 640},      // hexadecimal
        {"0X1F4", 500},
        {"01000", 512},      // a leading 0 is octal
        {"08", 0},           // ...and stops at the 8
        {"7px", 7},          // the leading number
        {"6e2", 6},
        {"1 024", 1},
        {"4 # note", 4},
        {"abc", 0},          // no number at all is 0
        {"", 640},           // an empty value is the default
        {"= 720", 720},      // more "=" signs are skipped
        {"99999999999", static_cast<uint16_t>(1215752191)},   // the low 32 bits
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string("screen_width = ") + c.value);
        scratch_dir dir;
        const std::string text = std::string("[Video]\nscreen_width = ") + c.value + "\n";
        write_text("tundel.cfg", text);
        captured_log log;
        load_config("tundel.cfg", &manager);
        EXPECT_EQ(manager.screen_width, c.read);
        EXPECT_EQ(log.text().find("ERROR"), std::string::npos) << log.text();
        // The library itself, given the same text, agrees.
        set_config_data(text.data(), static_cast<int>(text.size()));
        EXPECT_EQ(static_cast<uint16_t>(get_config_int("Video", "screen_width", 640)), c.read);
    }
}

// Names of sections and keys in any case, the first of several entries,
// sections that come back, UTF-8 text anywhere: every setting is found where
// the library finds it.
TEST(Config, SectionsAndKeysAreFoundAsTheLibraryFindsThem) {
    const std::string text =
        "# r\xC3\xA9glages du jeu \xE2\x80\x94 \xE6\xB8\xB8\xE6\x88\x8F\n"
        "[VIDEO]\n"
        "VSync = 0\n"
        "Screen_Width\t=\t1024\r\n"
        "screen_width = 800\n"
        "  screen_height=600   \n"
        "[Video\n"                    // no closing bracket: not a header
        "fullscreen = 1\n"
        "[gameplay] the rules\n"
        "balk = 0\n"
        "[Caf\xC3\xA9]\n"
        "balk_x = 3\n"
        "[Gameplay]\n"
        "balk_x = 9\n"
        "balk_y\xE2\x80\x83=\xE2\x80\x83" "2\n"   // blanks of other widths
        "[Keyboard]\r"                // a lone carriage return ends a line
        "up = 1\r"
        "k#1 = 5\n";
    scratch_dir dir;
    write_text("tundel.cfg", text);
    captured_log log;
    load_config("tundel.cfg", &manager);
    EXPECT_TRUE(exists("tundel.cfg"));   // nothing set aside
    set_config_data(text.data(), static_cast<int>(text.size()));
    const struct {
        const char *section, *key;
        int value;
    } settings[] = {
        {"Video", "vsync", manager.vsync},
        {"Video", "screen_width", manager.screen_width},
        {"Video", "screen_height", manager.screen_height},
        {"Video", "fullscreen", manager.fullscreen},
        {"Gameplay", "balk", manager.balk},
        {"Gameplay", "balk_x", manager.balk_x},
        {"Gameplay", "balk_y", manager.balk_y},
        {"Keyboard", "up", manager.keymap.up},
        {"Keyboard", "k", config_read_int("Keyboard", "k", -1)},
    };
    const int expected[] = {0, 1024, 600, 1, 0, 9, 2, 1, 0};
    for (size_t i = 0; i < std::size(settings); i++) {
        SCOPED_TRACE(std::string(settings[i].section) + "." + settings[i].key);
        EXPECT_EQ(settings[i].value, expected[i]);
        EXPECT_EQ(get_config_int(settings[i].section, settings[i].key, -1), expected[i]);
    }

    // A save changes those same lines and keeps every other byte.
    manager.screen_width = 640;
    manager.balk_x = 4;
    ASSERT_EQ(write_configs(&manager), 0);
    std::string saved = read_text("tundel.cfg");
    EXPECT_EQ(saved.substr(0, saved.find("[Keyboard]")),
              "# r\xC3\xA9glages du jeu \xE2\x80\x94 \xE6\xB8\xB8\xE6\x88\x8F\n"
              "[VIDEO]\n"
              "vsync = 0\n"
              "screen_width = 640\r\n"
              "screen_width = 800\n"
              "screen_height = 600\n"
              "[Video\n"
              "fullscreen = 1\n"
              "draw_always = 0\n"
              "show_fps = 0\n"
              "[gameplay] the rules\n"
              "balk = 0\n"
              "fps = 40\n"
              "[Caf\xC3\xA9]\n"
              "balk_x = 3\n"
              "[Gameplay]\n"
              "balk_x = 4\n"
              "balk_y = 2\n");
}

// Only what the library's reader could not take safely sets the file aside.
TEST(Config, AFileThatIsNotTextIsSetAsideAndTheDefaultsAreUsed) {
    const std::string cases[] = {
        // Invalid UTF-8, even in a comment, once sent the library's reader
        // into an endless loop.
        "# \xFD\xBD\xBD\xBD\xBD\xBD\n[Video]\nscreen_width = 800\n",
        "# \xC0\xAF overlong\n[Video]\nscreen_width = 800\n",
        "# \xED\xA0\x80 surrogate\n[Video]\nscreen_width = 800\n",
        "[Video]\nscreen_width = 800 \xE2\x82\n",   // cut short
        std::string("[Video]\nscreen_width = 800\0\n", 28),
        "[Video]\x1b[0m\nscreen_width = 800\n",
        "[Video]\nscreen_width = 800\x7f\n",
        "[Video]\nscreen_width = 800\n" + std::string(CONFIG_MAX_BYTES, '#'),
    };
    for (const std::string &text : cases) {
        scratch_dir dir;
        write_text("tundel.cfg", text);
        captured_log log;
        load_config("tundel.cfg", &manager);
        EXPECT_EQ(manager.screen_width, 640);
        EXPECT_FALSE(exists("tundel.cfg"));
        EXPECT_EQ(read_text("tundel.cfg.bad"), text);
        EXPECT_NE(log.text().find("It was moved to \"tundel.cfg.bad\"; using defaults."),
                  std::string::npos)
            << log.text();

        // The next save writes a fresh file beside the one set aside.
        ASSERT_EQ(write_configs(&manager), 0);
        EXPECT_EQ(entries("tundel.cfg").size(), 17u);
        EXPECT_EQ(read_text("tundel.cfg.bad"), text);
    }
}

// A save rewrites only the lines of the settings it sets: odd lines the
// library's own writer would change (text after "]", spaces inside the
// brackets, a lone CR, comments, other programs' sections) stay byte for
// byte, so what is read at the next start is what was read at this one.
TEST(Config, ASaveKeepsEveryLineItDoesNotSet) {
    scratch_dir dir;
    const std::string original =
        "# my settings\n"
        "[Video] main screen\n"
        "vsync = 0\n"
        "screen_width = 1024\n"
        "screen_height = 768\n"
        "odd\rline = 5\n"
        "\n"
        "[ Gameplay ]\n"
        "balk = 7\n"
        "[Gameplay]\r\n"
        "balk = 0\r\n"
        "balk_x = 3\r\n"
        "[Extras]\n"
        "volume = 200\n"
        "[Cheats]\n"
        "ignore_time = 1\n";
    write_text("tundel.cfg", original);
    captured_log log;
    load_config("tundel.cfg", &manager);
    EXPECT_EQ(manager.vsync, 0);
    EXPECT_EQ(manager.screen_width, 1024);
    EXPECT_EQ(manager.balk, 0);   // the first "[Gameplay]": " Gameplay " is another name
    EXPECT_EQ(manager.balk_x, 3);
    EXPECT_EQ(manager.ignore_time, 1);
    manager.balk_x = 4;

    ASSERT_EQ(write_configs(&manager), 0);

    // Missing keys join their section's block (for the library "[ Gameplay ]"
    // is no header, so [Video] runs on to "[Gameplay]"); balk_x changes in
    // place; the added sections, all at their defaults, stay out.
    const std::string expected =
        "# my settings\n"
        "[Video] main screen\n"
        "vsync = 0\n"
        "screen_width = 1024\n"
        "screen_height = 768\n"
        "odd\rline = 5\n"
        "\n"
        "[ Gameplay ]\n"
        "balk = 7\n"
        "draw_always = 0\n"
        "show_fps = 0\n"
        "fullscreen = 0\n"
        "[Gameplay]\r\n"
        "balk = 0\r\n"
        "balk_x = 4\r\n"
        "balk_y = 6\n"
        "fps = 40\n"
        "[Extras]\n"
        "volume = 200\n"
        "[Cheats]\n"
        "ignore_time = 1\n"
        "\n"
        "[Keyboard]\n"
        "up = 84\n"
        "down = 85\n"
        "left = 82\n"
        "right = 83\n"
        "breath = 107\n"
        "pillar = 105\n"
        "spin = 26\n";
    EXPECT_EQ(read_text("tundel.cfg"), expected);

    // A second save with nothing changed leaves the file as it is, and a
    // hand edit made meanwhile survives it.
    write_text("tundel.cfg", expected + "[Extras]\nvolume = 9\n");
    ASSERT_EQ(write_configs(&manager), 0);
    EXPECT_EQ(read_text("tundel.cfg"), expected + "[Extras]\nvolume = 9\n");
    EXPECT_EQ(config_read_int("Extras", "volume", -1), 200);   // the first [Extras]
}

// ---- failed saves -----------------------------------------------------------

namespace {

int fake_errno = 0;
uint8_t failing_writer(const char *, const void *, size_t) {
    errno = fake_errno;
    return 1;
}

// Writes the temporary file as the real writer does, then dies before the
// rename: what a crash or a kill at the worst moment leaves behind.
uint8_t killed_before_rename(const char *path, const void *data, size_t size) {
    std::string tmp = std::string(path) + ".tmp-" + std::to_string(getpid());
    FILE *f = std::fopen(tmp.c_str(), "wb");
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    raise(SIGKILL);
    return 0;
}

const char *const SAVED = "[Video]\nscreen_width = 800\n[Gameplay]\nbalk = 0\n";

// Loads SAVED, changes settings and saves; the save must fail, say so in
// the log, and leave the file as it was.
void expect_failed_save(const char *where) {
    SCOPED_TRACE(where);
    captured_log log;
    load_config("tundel.cfg", &manager);
    manager.balk = 1;
    manager.vsync = 0;
    EXPECT_EQ(apply_configs("tundel.cfg", &manager), APPLY_NOT_SAVED);
    EXPECT_NE(log.text().find("\nERROR:  Could not write the configuration file \"tundel.cfg\":  "),
              std::string::npos)
        << log.text();
}

}  // namespace

TEST(Config, AFailedSaveLeavesTheFileAsItWasAndIsReported) {
    {   // A folder where the file should be.
        scratch_dir dir;
        ASSERT_EQ(mkdir("tundel.cfg", 0755), 0);
        expect_failed_save("folder named tundel.cfg");
        struct stat st;
        EXPECT_TRUE(stat("tundel.cfg", &st) == 0 && S_ISDIR(st.st_mode));
    }
    // A full disk and a read-only folder, as the writer reports them.
    for (int error : {ENOSPC, EROFS, EACCES, EIO}) {
        scratch_dir dir;
        write_text("tundel.cfg", SAVED);
        fake_errno = error;
        set_config_file_writer(failing_writer);
        expect_failed_save(std::strerror(error));
        set_config_file_writer(nullptr);
        EXPECT_EQ(read_text("tundel.cfg"), SAVED);
    }
}

// The same on real file systems where the machine lets the test mount them
// (a small tmpfs, filled up, then made read-only).
TEST(Config, AFullOrReadOnlyFileSystemLeavesTheFileAsItWas) {
    scratch_dir dir;
    ASSERT_EQ(mkdir("fs", 0755), 0);
    if (mount("tundel-test", "fs", "tmpfs", 0, "size=16k") != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here: " << std::strerror(errno);
    ASSERT_EQ(chdir("fs"), 0);
    write_text("tundel.cfg", SAVED);
    {   // Fill what is left; the settings file cannot grow any more.
        std::string block(4096, 'x');
        for (int i = 0; i < 8; i++) write_text("filler" + std::to_string(i), block);
        FILE *f = std::fopen("filler", "wb");
        while (f && std::fwrite("x", 1, 1, f) == 1 && std::fflush(f) == 0) {}
        if (f) std::fclose(f);
        expect_failed_save("full tmpfs");
        EXPECT_EQ(read_text("tundel.cfg"), SAVED);
    }
    EXPECT_EQ(mount(nullptr, ".", nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0 ||
                  mount("tundel-test", (dir.path + "/fs").c_str(), "tmpfs",
                        MS_REMOUNT | MS_RDONLY, "size=16k") == 0,
              true) << std::strerror(errno);
    expect_failed_save("read-only tmpfs");
    EXPECT_EQ(read_text("tundel.cfg"), SAVED);
    ASSERT_EQ(chdir(".."), 0);
    EXPECT_EQ(umount("fs"), 0) << std::strerror(errno);
}

TEST(Config, AGameKilledBetweenWriteAndRenameLosesNothing) {
    scratch_dir dir;
    write_text("tundel.cfg", SAVED);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        manager.log = nullptr;
        set_config_file_writer(killed_before_rename);
        load_config("tundel.cfg", &manager);
        manager.screen_width = 1024;
        write_configs(&manager);
        _exit(0);   // not reached: the writer kills the process
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    EXPECT_EQ(read_text("tundel.cfg"), SAVED);
    captured_log log;
    load_config("tundel.cfg", &manager);
    EXPECT_EQ(manager.screen_width, 800);
    EXPECT_EQ(manager.balk, 0);
    // The next save goes through, whatever the dead game left behind.
    manager.screen_width = 1024;
    ASSERT_EQ(write_configs(&manager), 0);
    load_config("tundel.cfg", &manager);
    EXPECT_EQ(manager.screen_width, 1024);
}
