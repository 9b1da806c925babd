// The real game under Xvfb: start-up with its log, the failures that stop
// it, the graphics mode fallback, and leaving from the title menu.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "harness.h"

namespace {

// The message box text that every start-up failure shows. Tests compare with starts_with, so the
// box may carry more text after it. In the no-display case the same text is expected on standard
// output, followed by exactly one newline.
const char *const START_FAILED_BOX =
    "Tundel 0.81:  There were errors initializing the game.\nAs a result, the game cannot be "
    "started.\nSee log for details.";

// The closing lines of every shutdown. Each failure test expects the log to end with "Terminating
// game." and then these lines, so a change in shutdown logging shows up here.
const std::string SHUTDOWN_LINES = e2e::log_line::shutting_down;

bool ends_with(const std::string &text, const std::string &tail) {
    // The size check comes first. With text "ab" and tail "abc", text.size() - tail.size() would
    // wrap around as a size_t.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool starts_with(const std::string &text, const std::string &head) {
    // compare(0, n, head) takes at most the text's own length, so a text shorter than head
    // compares unequal and does not throw; an empty head always matches.
    return text.compare(0, head.size(), head) == 0;
}

// Presses Escape until the game has left; the title menu takes two (one to
// reach "exit", one to choose it), however far it has come when they land.
}  // namespace

// With no config file, the log is checked line by line from the header up to the title menu. Three
// placeholder entries match lines that vary with the clock, the Allegro build and the kernel. Then
// the title is left with Escape.
TEST(Shell, FreshStartLogsEveryStepAndTwoEscapesLeave) {
    e2e::game g;
    ASSERT_TRUE(e2e::copy_game_data(g));
    ASSERT_TRUE(e2e::start(g));
    ASSERT_TRUE(e2e::wait_log(g, e2e::log_line::title_menu));

    // Entries in angle brackets are patterns checked in the loop below, not literal text; empty
    // strings must match empty log lines.
    const std::vector<std::string> expected = {
        "Tundel 0.81 Log",
        "<asctime>",
        "",
        "Initializing game.",
        "",
        "Initializing Allegro.",
        "<allegro id>",
        "<os>",
        "",
        "",
        "Configuration file not found.  Using defaults.",
        "Vsync on.",
        "Draw always off.",
        "Show FPS off.",
        "Fullscreen off.",
        "Screen width = 640.",
        "Screen height = 480.",
        "Player balking on.",
        "Balk x = 6.",
        "Balk y = 6.",
        "BPS = 40.",
        "Keyboard up = 84.",
        "Keyboard down = 85.",
        "Keyboard left = 82.",
        "Keyboard right = 83.",
        "Keyboard breath = 107.",
        "Keyboard pillar = 105.",
        "Keyboard spin = 26.",
        "",
        "Installing keyboard.",
        "Installing timer.",
        "Installing mouse.",
        "Initializing video.",
        "Setting graphics mode to 640 x 480 x 256 windowed.",
        "Initializing controls.",
        "Installing timer interrupt.",
        "",
        "Initialization complete.",
        // The game's extras come after the block; no folder is named, as
        // every one is the working folder.
        "Installing gamepad.",
        "No gamepad found.  Playing with the keyboard.",
        "No progress file.  No level reached yet.",
        "Installing sound.",
        "Sound is off: no sound device.",
        "",
        "Running title menu.",
    };
    std::vector<std::string> got = e2e::lines(e2e::read_log(g));
    // The game may already have logged more lines after the title menu, so only the first
    // expected.size() lines are compared. The ASSERT stops the loop before it can index past the
    // end of got.
    ASSERT_GE(got.size(), expected.size()) << e2e::read_log(g);
    for (size_t i = 0; i < expected.size(); i++) {
        // Numbering from 1 makes a failure name the line as it appears in log.txt.
        SCOPED_TRACE("log line " + std::to_string(i + 1));
        // The asctime layout: weekday, month, a day padded with a space, hh:mm:ss and a four-digit
        // year. regex_match needs the whole line to fit.
        if (expected[i] == "<asctime>")
            EXPECT_TRUE(std::regex_match(
                got[i], std::regex("[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] "
                                   "[0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}")))
                << got[i];
        else if (expected[i] == "<allegro id>")
            EXPECT_TRUE(starts_with(got[i], "Allegro 4.")) << got[i];
        else if (expected[i] == "<os>")
            EXPECT_TRUE(std::regex_match(got[i], std::regex("Linux [0-9]+\\.[0-9]+"))) << got[i];
        else
            EXPECT_EQ(got[i], expected[i]);
    }

    ASSERT_TRUE(e2e::wait_window(g));
    e2e::screenshot(g, "title");
    // The exit code, the log's last lines and the message boxes are only checked once the game has
    // left.
    e2e::leave_with_escape(g);
    EXPECT_EQ(g.exit_code, 0);
    std::string log = e2e::read_log(g);
    EXPECT_TRUE(ends_with(log, e2e::log_line::shutdown)) << log;
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
    EXPECT_TRUE(g.message_boxes.empty());
    EXPECT_FALSE(e2e::file_exists(g, "tundel.cfg"));   // nothing was saved
}

// Two cases, each in a fresh folder. Without sprites7.dat, start-up fails before any graphics mode
// is set. With only maps.dat missing, it fails after the timer interrupt is installed. The log
// tails and mode_set differ to match.
TEST(Shell, AMissingDataFileStopsStartUpWithAMessageBoxAndExitCodeOne) {
    // A plain folder, the built program: the game works in the folder.
    struct {
        // The data file absent from the folder in this case.
        const char *file;
        // The log text just before the shared "Could not initialize game." block that ends every
        // failed start.
        const char *error_lines;
        bool mode_set;   // the graphics mode was set before the failure
        // The sentence the single standard-error line carries between the title prefix and the
        // log's path.
        const char *cause;
    } cases[] = {
        {"sprites7.dat",
         "\nERROR:  Could not load graphics data, \"sprites7.dat\".\n"
         "\nERROR:  Could not initialize video.\n",
         false, "Could not load graphics data, \"sprites7.dat\"."},
        {"maps.dat",
         "Installing timer interrupt.\n"
         "\nERROR:  Unable to load map data.  Attempted to load file \"maps.dat\".\n",
         true, "Unable to load map data.  Attempted to load file \"maps.dat\"."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        e2e::game g;
        // Only the other file: sprites7.dat alone gets past the video mode.
        if (std::string(c.file) == "maps.dat") {
            // Copies everything but maps.dat. The sprites7.dat case copies nothing at all, so its
            // folder holds no game data.
            ASSERT_TRUE(e2e::copy_game_data(g, /*maps=*/false));
        }
        ASSERT_TRUE(e2e::start(g));
        ASSERT_TRUE(e2e::wait_exit(g));

        EXPECT_EQ(g.exit_code, 1);
        std::string log = e2e::read_log(g);
        // The log must end with exactly these lines, so any line logged after the failure breaks
        // the test.
        EXPECT_TRUE(ends_with(log, std::string(c.error_lines) +
                                       "\nERROR:  Could not initialize game.\n\nTerminating game.\n" +
                                       SHUTDOWN_LINES))
            << log;
        // Tells the two cases apart by whether a mode was ever requested.
        EXPECT_EQ(log.find("Setting graphics mode") != std::string::npos, c.mode_set) << log;
        // No folder name may appear in the log, since every file is looked for in the working
        // folder.
        EXPECT_EQ(log.find("folder"), std::string::npos) << log;
        ASSERT_EQ(g.message_boxes.size(), 1u);
        EXPECT_TRUE(starts_with(g.message_boxes[0], START_FAILED_BOX)) << g.message_boxes[0];
        // One line on standard error names the cause and the log.
        EXPECT_EQ(g.stderr_text(), std::string("Tundel 0.81:  ") + c.cause + "  See the log, \"" +
                                       g.dir + "/log.txt\".\n");
    }
}

// Start-up failures beyond the data files: a missing folder named by TUNDEL_DATA, and a level file
// given with --level that cannot be played. Each must exit with 1, write one standard-error line
// naming its cause and the log, and show one message box.
TEST(Shell, EveryStartUpFailureTellsItsCauseAndTheLogOnStandardError) {
    struct {
        const char *what;
        std::vector<std::string> args;
        bool data_folder_missing;
        // Only the start of the line is checked; the level case leaves the loader's own reason
        // open.
        std::string err;   // after "Tundel 0.81:  ", before the log's path
    } cases[] = {
        {"TUNDEL_DATA names no folder", {}, true,
         "The data folder \"/nonexistent/tundel-data\" does not exist (TUNDEL_DATA names it).  "
         "See the log, \""},
        {"a level file that is not there", {"--level", "nosuch.txt"}, false,
         "The level file \"nosuch.txt\" could not be played:  "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        e2e::game g;
        g.args = c.args;
        std::string log_path = g.dir + "/log.txt";
        if (c.data_folder_missing) {
            g.env.push_back("TUNDEL_DATA=/nonexistent/tundel-data");
            // With the data folder gone, the log is written under state_folder(g) instead of
            // g.dir. log_file points the harness there, and log_path follows so the standard-error
            // check expects that path.
            g.log_file = log_path = e2e::state_folder(g) + "/log.txt";
        } else {
            ASSERT_TRUE(e2e::copy_game_data(g));
        }
        ASSERT_TRUE(e2e::start(g));
        ASSERT_TRUE(e2e::wait_exit(g));
        EXPECT_EQ(g.exit_code, 1);
        const std::string err = g.stderr_text();
        // Exactly one newline: the cause and the log's path share a single line.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_TRUE(starts_with(err, "Tundel 0.81:  " + c.err)) << err;
        EXPECT_TRUE(ends_with(err, "See the log, \"" + log_path + "\".\n")) << err;
        // The log was closed in the normal way even though start-up failed.
        EXPECT_NE(e2e::read_path(log_path).find("\nClosing log.\n"), std::string::npos);
        ASSERT_EQ(g.message_boxes.size(), 1u);
    }
}

// Unknown arguments do not stop start-up. The warning follows "Initialization complete." directly
// in the log, and it is the only text on standard error, prefixed "tundel: " rather than the
// game's title.
TEST(Shell, UnknownArgumentsAreIgnoredWithOneWarning) {
    e2e::game g;
    ASSERT_TRUE(e2e::copy_game_data(g));
    g.args = {"--bogus", "extra"};
    ASSERT_TRUE(e2e::start(g));
    ASSERT_TRUE(e2e::wait_log(g, "\nRunning title menu.\n"));
    const std::string warning = "Ignoring unknown command-line arguments: '--bogus' 'extra'.\n";
    const std::string log = e2e::read_log(g);
    EXPECT_NE(log.find("\nInitialization complete.\n" + warning), std::string::npos) << log;
    e2e::leave_with_escape(g);
    EXPECT_EQ(g.exit_code, 0);
    EXPECT_EQ(g.stderr_text(), "tundel: " + warning);
    EXPECT_TRUE(g.message_boxes.empty());
}

TEST(Shell, WithoutADisplayTheGameSaysSoAndExitsWithOne) {
    e2e::game g;
    e2e::write_stand_in_datafile(g, "sprites7.dat");
    e2e::write_stand_in_datafile(g, "maps.dat");
    // No display is given, so Allegro cannot initialize and the run ends before any window exists.
    ASSERT_TRUE(e2e::start(g, /*with_display=*/false));
    ASSERT_TRUE(e2e::wait_exit(g));

    EXPECT_EQ(g.exit_code, 1);
    const std::string err = g.stderr_text();
    EXPECT_TRUE(starts_with(err, "Tundel 0.81:  Unable to initialize Allegro:  ")) << err;
    EXPECT_TRUE(ends_with(err, "Is a display available?  See the log, \"" + g.dir +
                                   "/log.txt\".\n"))
        << err;
    // Still one line, even with Allegro's own reason in the middle of it.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    // The box's text reaches the terminal instead, as a whole line.
    EXPECT_EQ(g.stdout_text(), std::string(START_FAILED_BOX) + "\n");
    std::string log = e2e::read_log(g);
    EXPECT_NE(log.find("Initializing Allegro.\n\nERROR:  Unable to initialize Allegro:  "),
              std::string::npos)
        << log;
    EXPECT_TRUE(ends_with(log, std::string("\nERROR:  Could not initialize game.\n\nTerminating game.\n") +
                                   SHUTDOWN_LINES))
        << log;
}

TEST(Shell, AModeThatCannotBeSetFallsBackStepByStep) {
    // No X server can give a 65535 by 65535 picture. At start-up the
    // previous mode is the configured one, so it fails twice before the
    // safe mode takes over; the run then stops at the missing level data.
    e2e::game g;
    e2e::use_player_folders(g);
    e2e::write_stand_in_datafile(g, "sprites7.dat");
    ASSERT_TRUE(std::filesystem::create_directories(e2e::config_folder(g)));
    // A fullscreen 65535 by 65535 mode that no server can set. No maps.dat is present, so the run
    // stops after the safe mode.
    std::ofstream(e2e::config_folder(g) + "/tundel.cfg")
        << "[Video]\nfullscreen = 1\nscreen_width = 65535\nscreen_height = 65535\n";
    // With auto-dismiss off, the first box stays open for the screenshot. Turning it back on lets
    // the harness close that box and the two that follow, so the game can reach its exit.
    g.auto_dismiss = false;
    ASSERT_TRUE(e2e::start(g));
    ASSERT_TRUE(e2e::wait_message_box(g));
    e2e::screenshot(g, "first-box");
    g.auto_dismiss = true;
    ASSERT_TRUE(e2e::wait_exit(g));

    EXPECT_EQ(g.exit_code, 1);
    std::string log = e2e::read_log(g);
    std::smatch m;
    EXPECT_TRUE(std::regex_search(
        log, m,
        std::regex("Setting graphics mode to 65535 x 65535 x 256 fullscreen\\.\n"
                   "\nERROR:  Unable to change graphics mode:  (.+)\n"
                   "Attempting to change back into previous mode, 65535 x 65535 x 256 fullscreen\\.\n"
                   "\nERROR:  Unable to change into previous graphics mode:  .+\n"
                   "Attempting to change into safe mode\\.\n"
                   "Initializing controls\\.\n")))
        << log;
    // The reason from the first failure, group 1, is reused in both mode boxes. If the regex
    // failed, "?" is used, so the box checks fail as well instead of reading an empty match.
    const std::string why = m.size() > 1 ? m[1].str() : "?";

    // One box for the mode, one for the previous mode, and the start-up failure caused by the
    // missing map data.
    ASSERT_EQ(g.message_boxes.size(), 3u);
    EXPECT_TRUE(starts_with(g.message_boxes[0],
                            "Tundel 0.81:  unable to change graphics mode to 65535 x 65535 x 256 "
                            "fullscreen.\n" + why +
                                "\nAttempting to change back into previous mode, 65535 x 65535 x "
                                "256 fullscreen.\n"))
        << g.message_boxes[0];
    EXPECT_TRUE(starts_with(g.message_boxes[1],
                            "Tundel 0.81:  unable to change into previous graphics mode.\n" + why +
                                "\nAttempting to change into safe mode.\n"))
        << g.message_boxes[1];
    EXPECT_TRUE(starts_with(g.message_boxes[2], START_FAILED_BOX)) << g.message_boxes[2];
}

// A directory named log.txt cannot be opened as the log. The game reports this on standard error
// and in one box, then runs and leaves normally with code 0.
TEST(Shell, ALogThatCannotBeCreatedIsReportedAndTheGameStillRuns) {
    e2e::game g;
    ASSERT_TRUE(e2e::copy_game_data(g));
    // A folder in the way: no one, not even root, can open it as a file.
    ASSERT_EQ(mkdir((g.dir + "/log.txt").c_str(), 0755), 0);
    ASSERT_TRUE(e2e::start(g));
    ASSERT_TRUE(e2e::wait_window(g));
    e2e::screenshot(g, "title");
    e2e::leave_with_escape(g);

    EXPECT_EQ(g.exit_code, 0);
    EXPECT_EQ(g.stderr_text(), "Tundel 0.81:  log could not be created.\n\n");
    ASSERT_EQ(g.message_boxes.size(), 1u);
    EXPECT_TRUE(starts_with(g.message_boxes[0], "Tundel 0.81:  log could not be created.\n"))
        << g.message_boxes[0];
}

// Saving from the gameplay and video option pages rewrites tundel.cfg, and the [Cheats] section
// written beforehand must survive each rewrite word for word.
TEST(Shell, SavedOptionsAreAppliedAndWrittenWithTheCheatsKept) {
    e2e::game g;
    ASSERT_TRUE(e2e::copy_game_data(g));
    const std::string cheats = "[Cheats]\nignore_time = 1\ninvincibility = 1\n";
    e2e::write_file(g, "tundel.cfg", cheats);
    ASSERT_TRUE(e2e::start(g));
    ASSERT_TRUE(e2e::wait_log(g, e2e::log_line::title_menu));

    // Gameplay page: balk off, save. Nothing about the screen changes.
    ASSERT_TRUE(e2e::keys_and_wait(g, {"Down", "Return"}, e2e::log_line::options_menu));
    ASSERT_TRUE(e2e::keys_and_wait(g, {"Down", "Return"}, e2e::log_line::gameplay_options_menu));
    // Return toggles balking, Down moves to save, Return saves; the title menu then shows for the
    // second time.
    ASSERT_TRUE(e2e::keys_and_wait(g, {"Return", "Down", "Return"}, e2e::log_line::title_menu, 2));
    std::string log = e2e::read_log(g);
    EXPECT_NE(log.find(e2e::log_line::save_gameplay_selected + e2e::log_line::updating_configurations +
                       e2e::log_line::writing_configurations + e2e::log_line::title_menu),
              std::string::npos)
        << log;
    // Saving gameplay options must not set the graphics mode again, so the count stays at one.
    EXPECT_EQ(e2e::count_in_log(g, "Setting graphics mode"), 1);
    std::string cfg = e2e::read_file(g, "tundel.cfg");
    EXPECT_NE(cfg.find("balk = 0"), std::string::npos) << cfg;
    EXPECT_NE(cfg.find(cheats), std::string::npos) << cfg;

    // Video page: resolution one step on (640 x 480 to 1024 x 768), save:
    // the new mode is set at once and written.
    ASSERT_TRUE(e2e::keys_and_wait(g, {"Down", "Return"}, e2e::log_line::options_menu, 2));
    ASSERT_TRUE(e2e::keys_and_wait(g, {"Return"}, e2e::log_line::video_options_menu));
    // Down to the resolution, Right one step, three Downs to the save item, Return. The new mode
    // appears before the write, and the title menu shows a third time.
    ASSERT_TRUE(e2e::keys_and_wait(g, {"Down", "Right", "Down", "Down", "Down", "Return"}, e2e::log_line::title_menu, 3));
    EXPECT_NE(e2e::read_log(g).find(e2e::log_line::save_video_selected + e2e::log_line::updating_configurations +
                                    "Setting graphics mode to 1024 x 768 x 256 windowed.\n" +
                                    e2e::log_line::writing_configurations),
              std::string::npos)
        << e2e::read_log(g);
    cfg = e2e::read_file(g, "tundel.cfg");
    EXPECT_NE(cfg.find("screen_width = 1024"), std::string::npos) << cfg;
    EXPECT_NE(cfg.find("screen_height = 768"), std::string::npos) << cfg;
    EXPECT_NE(cfg.find(cheats), std::string::npos) << cfg;
    e2e::screenshot(g, "title-1024x768");

    EXPECT_TRUE(e2e::leave_with_escape(g));
    EXPECT_TRUE(g.message_boxes.empty());
    EXPECT_EQ(e2e::read_log(g).find("ERROR"), std::string::npos) << e2e::read_log(g);
}

TEST(Shell, ASpriteFileResavedByDatLoadsAndPlays) {
    // Each object compressed on its own, and an RLE sprite in the slot the
    // game never reads: the game starts and plays with it.
    e2e::game g;
    ASSERT_TRUE(e2e::copy_game_data(g));
    const std::string picture = g.dir + "/2_unused.bmp";
    // The first dat call extracts the picture. The second adds it back as an 8-bit RLE sprite with
    // per-object compression (-c1). All dat output goes to dat.out, which is printed on failure;
    // the && chain removes the temporary files only when every step worked.
    ASSERT_EQ(std::system(("cd '" + g.dir + "' && dat sprites7.dat -e 2_unused.bmp -o 2_unused.bmp"
                           " > dat.out 2>&1 && dat sprites7.dat -k -t RLE -bpp 8 -a 2_unused.bmp"
                           " -c1 >> dat.out 2>&1 && rm 2_unused.bmp dat.out").c_str()),
              0)
        << e2e::read_file(g, "dat.out");
    e2e::write_file(g, "tundel.cfg", "[Comforts]\nlevel_card = 0\n");
    ASSERT_TRUE(e2e::start(g));
    ASSERT_TRUE(e2e::wait_log(g, "\nRunning title menu.\n")) << e2e::read_log(g);
    ASSERT_TRUE(e2e::menu_keys(g, {"Return"}, "Playing map.\n")) << e2e::read_log(g);
    ASSERT_TRUE(e2e::wait_drawn(g));
    // The keys' results are not checked; the test only needs play to go on with the re-saved file
    // and no ERROR in the log.
    e2e::send_keys(g, {"Right", "Right", "Down"});
    e2e::screenshot(g, "playing");
    EXPECT_EQ(e2e::read_log(g).find("ERROR"), std::string::npos) << e2e::read_log(g);
    // SIGTERM ends the run without the menus, and only the exit itself is checked, not its code.
    kill(g.pid, SIGTERM);
    EXPECT_TRUE(e2e::wait_exit(g));
}
