// The installed game: `cmake --install` with DESTDIR into a scratch root,
// then the installed program started from an empty folder with its own
// HOME. It finds its data beside itself, writes its settings and log to the
// player's folders only, and reads the saved settings on the next start.
// The command-line answers that leave before any window opens.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <csignal>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "harness.h"

namespace fs = std::filesystem;

namespace {

std::string slurp(const std::string &path) {
    return e2e::read_path(path);
}

// Every file under `dir`, relative to it.
std::vector<std::string> files_under(const std::string &dir) {
    std::vector<std::string> found;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it);
         it.increment(ec))
        if (!it->is_directory()) found.push_back(fs::relative(it->path(), dir).string());
    return found;
}

// Installs the build into a fresh scratch root of the running test and
// gives the installed prefix inside it ("" on failure). Each test has its
// own root: the tests run side by side, each in a program of its own.
std::string installed_prefix() {
    static std::string prefix;
    if (!prefix.empty()) return prefix;
    const testing::TestInfo *test = testing::UnitTest::GetInstance()->current_test_info();
    const std::string root = e2e::build_dir() + "/e2e-runs/install-root." +
                             (test ? std::string(test->name()) : "none");
    std::error_code ec;
    fs::remove_all(root, ec);
    fs::create_directories(root);
    const std::string cmd = "DESTDIR='" + root + "' cmake --install '" + e2e::build_dir() +
                            "' > '" + root + ".log' 2>&1";
    if (std::system(cmd.c_str()) != 0) {
        ADD_FAILURE() << cmd << "\n" << slurp(root + ".log");
        return "";
    }
    prefix = root + TUNDEL_INSTALL_PREFIX;
    return prefix;
}

// Width and height of a PNG file from its header, or {0, 0}.
std::pair<int, int> png_size(const std::string &path) {
    std::string head = slurp(path).substr(0, 24);
    if (head.size() < 24 || head.compare(1, 3, "PNG") != 0) return {0, 0};
    auto be32 = [&head](size_t at) {
        int v = 0;
        for (size_t i = 0; i < 4; i++) v = (v << 8) | static_cast<unsigned char>(head[at + i]);
        return v;
    };
    return {be32(16), be32(20)};
}

void choose_gameplay_balk_off_and_save(e2e::game &g) {
    ASSERT_TRUE(e2e::keys_and_wait(g, {"Down", "Return"}, e2e::log_line::options_menu)) << e2e::read_log(g);
    ASSERT_TRUE(e2e::keys_and_wait(g, {"Down", "Return"}, e2e::log_line::gameplay_options_menu));
    // flip balk, then "save & return to main"
    ASSERT_TRUE(e2e::keys_and_wait(g, {"Return", "Down", "Return"}, e2e::log_line::title_menu, 2));
}

}  // namespace

TEST(InstallE2E, EveryFileGoesWhereTheDesktopExpectsIt) {
    const std::string prefix = installed_prefix();
    ASSERT_FALSE(prefix.empty());
    const std::string share = prefix + "/" TUNDEL_INSTALL_DATADIR;
    const std::vector<std::string> wanted = {
        prefix + "/" TUNDEL_INSTALL_BINDIR "/tundel",
        share + "/games/tundel/maps.dat",
        share + "/games/tundel/sprites7.dat",
        share + "/applications/tundel.desktop",
        share + "/metainfo/" TUNDEL_APPSTREAM_ID ".metainfo.xml",
        prefix + "/" TUNDEL_INSTALL_MANDIR "/man6/tundel.6.gz",
        prefix + "/" TUNDEL_INSTALL_DOCDIR "/README.gz",
        prefix + "/" TUNDEL_INSTALL_DOCDIR "/copyright",
        prefix + "/" TUNDEL_INSTALL_DOCDIR "/changelog.gz",
    };
    for (const std::string &path : wanted) EXPECT_TRUE(fs::is_regular_file(path)) << path;
    // Only datafiles in the data folder: no log or settings of runs in build/run.
    for (const std::string &f : files_under(share + "/games/tundel"))
        EXPECT_EQ(fs::path(f).extension(), ".dat") << f;
    for (int size : {16, 32, 48, 64, 128, 256}) {
        std::string s = std::to_string(size);
        EXPECT_EQ(png_size(share + "/icons/hicolor/" + s + "x" + s + "/apps/tundel.png"),
                  std::make_pair(size, size))
            << s;
    }
}

TEST(InstallE2E, TheInstalledGameWritesOnlyToThePlayersFolders) {
    const std::string prefix = installed_prefix();
    ASSERT_FALSE(prefix.empty());
    e2e::game g;
    g.binary = prefix + "/" TUNDEL_INSTALL_BINDIR "/tundel";
    g.log_file = e2e::state_folder(g) + "/log.txt";
    ASSERT_TRUE(e2e::start(g));
    ASSERT_TRUE(e2e::wait_log(g, e2e::log_line::title_menu)) << e2e::read_log(g) << g.stderr_text();
    std::string log = e2e::read_log(g);
    const std::string data = prefix + "/" TUNDEL_INSTALL_DATADIR "/games/tundel";
    // The folders are named after the start-up block.
    EXPECT_NE(log.find("\nInitialization complete.\nData folder: " + data + "\nSettings folder: " +
                       e2e::config_folder(g) + "\nLog, scores and progress folder: " +
                       e2e::state_folder(g) + "\nScreenshots folder: " + g.home +
                       "/.local/share/tundel/screens\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Configuration file not found.  Using defaults.\n"), std::string::npos);
    e2e::screenshot(g, "title");
    choose_gameplay_balk_off_and_save(g);
    EXPECT_TRUE(e2e::leave_with_escape(g));

    const std::string cfg = slurp(e2e::config_folder(g) + "/tundel.cfg");
    EXPECT_NE(cfg.find("balk = 0\n"), std::string::npos) << cfg;
    log = e2e::read_log(g);
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
    // Nothing in the starting folder but the harness's record of the output
    // streams; nothing in the player's folders but the settings and the log.
    for (const std::string &f : files_under(g.dir))
        EXPECT_TRUE(f == ".stdout" || f == ".stderr") << f;
    std::vector<std::string> home_files = files_under(g.home);
    std::sort(home_files.begin(), home_files.end());
    EXPECT_EQ(home_files, (std::vector<std::string>{".config/tundel/tundel.cfg",
                                                    ".local/state/tundel/log.txt"}));

    // The second start reads the saved option (and writes a new log).
    fs::remove(g.log_file);
    ASSERT_TRUE(e2e::start(g));
    ASSERT_TRUE(e2e::wait_log(g, e2e::log_line::title_menu));
    log = e2e::read_log(g);
    EXPECT_NE(log.find(e2e::log_line::reading_configuration), std::string::npos) << log;
    EXPECT_NE(log.find("Player balking off.\n"), std::string::npos) << log;
    // The levels are read from the installed datafile too: level 0 starts.
    ASSERT_TRUE(e2e::menu_keys(g, {"Return"}, e2e::log_line::play_selected + e2e::log_line::playing_map))
        << e2e::read_log(g);
    e2e::screenshot(g, "playing");
    ASSERT_TRUE(e2e::pause_play(g));
    ASSERT_TRUE(e2e::menu_keys(g, {"Down", "Down", "Return"}, e2e::log_line::title_menu, 2));   // exit game
    EXPECT_TRUE(e2e::leave_with_escape(g));
    EXPECT_EQ(e2e::read_log(g).find("ERROR"), std::string::npos) << e2e::read_log(g);
}

TEST(InstallE2E, CommandLineAnswersComeBeforeAnyWindow) {
    const std::string prefix = installed_prefix();
    ASSERT_FALSE(prefix.empty());
    const struct {
        std::vector<std::string> args;
        int code;
        std::string out_start, err_start;
    } cases[] = {
        {{"--version"}, 0, "Tundel 0.81\n", ""},
        {{"--help"}, 0, "Usage: tundel [OPTION]...\n", ""},
        {{"-h"}, 0, "Usage: tundel [OPTION]...\n", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.back());
        e2e::game g;
        g.binary = prefix + "/" TUNDEL_INSTALL_BINDIR "/tundel";
        g.args = c.args;
        // No display: a game that tried to open a window would fail.
        ASSERT_TRUE(e2e::start(g, /*with_display=*/false));
        ASSERT_TRUE(e2e::wait_exit(g));
        EXPECT_EQ(g.exit_code, c.code);
        const std::string out = g.stdout_text(), err = g.stderr_text();
        EXPECT_EQ(out.compare(0, c.out_start.size(), c.out_start), 0) << out;
        EXPECT_EQ(err, c.err_start);
        // The usage names the options that work.
        if (c.args[0] != "--version") {
            for (const char *option : {"--windowed", "--fullscreen", "--level", "-h, --help",
                                       "--version"})
                EXPECT_NE(out.find(option), std::string::npos) << option;
        }
        EXPECT_TRUE(files_under(g.home).empty());
        for (const std::string &f : files_under(g.dir))
            EXPECT_TRUE(f == ".stdout" || f == ".stderr") << f;
    }
}

TEST(InstallE2E, ALevelOfTheInstalledDatafilePlaysFromAnEmptyFolder) {
    const std::string prefix = installed_prefix();
    ASSERT_FALSE(prefix.empty());
    e2e::game g;
    g.binary = prefix + "/" TUNDEL_INSTALL_BINDIR "/tundel";
    g.args = {"--level", "maps.dat#5"};
    g.log_file = e2e::state_folder(g) + "/log.txt";
    ASSERT_TRUE(fs::create_directories(e2e::config_folder(g)));
    std::ofstream(e2e::config_folder(g) + "/tundel.cfg") << "[Comforts]\nlevel_card = 0\n";
    ASSERT_TRUE(e2e::start(g));
    const std::string data = prefix + "/" TUNDEL_INSTALL_DATADIR "/games/tundel";
    ASSERT_TRUE(e2e::wait_log(g, "\nPlaying the level file \"" + data + "/maps.dat#5\".\n"))
        << e2e::read_log(g) << g.stderr_text();
    ASSERT_TRUE(e2e::wait_log(g, "Playing map.\n")) << e2e::read_log(g);
    e2e::screenshot(g, "level-5");
    // Stopped from outside, it shuts down as on the way out.
    kill(g.pid, SIGTERM);
    ASSERT_TRUE(e2e::wait_exit(g));
    EXPECT_EQ(e2e::read_log(g).find("ERROR"), std::string::npos) << e2e::read_log(g);
    EXPECT_EQ(g.stderr_text(), "");
}

TEST(CommandLineE2E, WindowedHoldsForThisRunAndTheFileKeepsItsOwnMode) {
    e2e::game g;
    ASSERT_TRUE(e2e::copy_game_data(g));
    e2e::write_file(g, "tundel.cfg", "[Video]\nfullscreen = 1\n");
    g.args = {"--windowed"};
    ASSERT_TRUE(e2e::start(g));
    ASSERT_TRUE(e2e::wait_log(g, e2e::log_line::title_menu));
    EXPECT_NE(e2e::read_log(g).find("Fullscreen on.\n"), std::string::npos);
    // Said after the start-up block, which it would otherwise split.
    EXPECT_NE(e2e::read_log(g).find("\nInitialization complete.\n"
                                    "Fullscreen off for this run (command line).\n"),
              std::string::npos)
        << e2e::read_log(g);
    EXPECT_NE(e2e::read_log(g).find("Setting graphics mode to 640 x 480 x 256 windowed.\n"),
              std::string::npos);
    // Saving another page writes the file's own mode back, and the screen
    // stays as it is.
    choose_gameplay_balk_off_and_save(g);
    EXPECT_TRUE(e2e::leave_with_escape(g));
    const std::string cfg = e2e::read_file(g, "tundel.cfg");
    EXPECT_NE(cfg.find("fullscreen = 1\n"), std::string::npos) << cfg;
    EXPECT_NE(cfg.find("balk = 0\n"), std::string::npos) << cfg;
    EXPECT_EQ(e2e::count_in_log(g, "Setting graphics mode"), 1);
    EXPECT_TRUE(g.message_boxes.empty());
}
