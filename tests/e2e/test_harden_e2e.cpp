// The real game under Xvfb against damaged data files, and its window: the
// title, and the close button on the title menu and during play.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

#include "harness.h"

// Last: Xlib's macros (None, Bool, ...) would clash with the test library.
#include <X11/Xlib.h>

namespace {

const std::string SHUTDOWN_LINES = e2e::log_line::shutting_down;

bool ends_with(const std::string &text, const std::string &tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string built(const std::string &name) {
    std::ifstream in(e2e::data_dir() + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// What a window manager sends when the player clicks the close button.
bool click_close_button(const e2e::game &g) {
    Display *d = XOpenDisplay(e2e::x_display().c_str());
    if (!d) return false;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = g.window;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    bool sent = XSendEvent(d, g.window, False, NoEventMask, &e) != 0;
    XFlush(d);
    XCloseDisplay(d);
    return sent;
}

std::string window_title(const e2e::game &g) {
    Display *d = XOpenDisplay(e2e::x_display().c_str());
    if (!d) return "";
    char *name = nullptr;
    std::string title;
    if (XFetchName(d, g.window, &name) && name) title = name;
    if (name) XFree(name);
    XCloseDisplay(d);
    return title;
}

}  // namespace

// A datafile cut short or with bytes changed ends start-up as a missing one
// does: the same error lines, the message box, exit code 1, no crash.
TEST(Harden, DamagedDataFilesStopStartUpLikeMissingOnes) {
    std::string sprites = built("sprites7.dat");
    std::string maps = built("maps.dat");
    ASSERT_GT(sprites.size(), 1000u);
    ASSERT_GT(maps.size(), 1000u);
    std::string sprites_changed = sprites;
    sprites_changed[0x27] = '\x7f';   // the first object's size
    const struct {
        const char *file;
        std::string bytes;
        const char *error_lines;
    } cases[] = {
        {"sprites7.dat", sprites.substr(0, sprites.size() / 2),
         "\nERROR:  Could not load graphics data, \"sprites7.dat\".\n"
         "\nERROR:  Could not initialize video.\n"},
        {"sprites7.dat", sprites_changed,
         "\nERROR:  Could not load graphics data, \"sprites7.dat\".\n"
         "\nERROR:  Could not initialize video.\n"},
        {"maps.dat", maps.substr(0, maps.size() - 7),
         "\nERROR:  Unable to load map data.  Attempted to load file \"maps.dat\".\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        e2e::game g;
        ASSERT_TRUE(e2e::copy_game_data(g));
        e2e::write_file(g, c.file, c.bytes);
        ASSERT_TRUE(e2e::start(g));
        ASSERT_TRUE(e2e::wait_exit(g));

        EXPECT_EQ(g.exit_code, 1);
        std::string log = e2e::read_log(g);
        EXPECT_TRUE(ends_with(log, std::string(c.error_lines) +
                                       "\nERROR:  Could not initialize game.\n\nTerminating game.\n" +
                                       SHUTDOWN_LINES))
            << log;
        EXPECT_NE(log.find(std::string("\"") + c.file + "\" is damaged:  "), std::string::npos) << log;
        EXPECT_EQ(g.message_boxes.size(), 1u);
    }
}

TEST(Harden, TheWindowIsNamedAndItsCloseButtonEndsTheGameFromTheTitleMenu) {
    e2e::game g;
    ASSERT_TRUE(e2e::copy_game_data(g));
    ASSERT_TRUE(e2e::start(g));
    ASSERT_TRUE(e2e::wait_window(g));
    ASSERT_TRUE(e2e::wait_log(g, e2e::log_line::title_menu));
    // The name comes a moment after the window is mapped, on a busy machine
    // after the title menu's first line in the log.
    EXPECT_TRUE(e2e::wait_until(g, [&] { return window_title(g) == "Tundel"; }))
        << "window title: \"" << window_title(g) << "\"";

    ASSERT_TRUE(click_close_button(g));
    ASSERT_TRUE(e2e::wait_exit(g));
    EXPECT_EQ(g.exit_code, 0);
    std::string log = e2e::read_log(g);
    EXPECT_TRUE(ends_with(log, "Window closed.\n\nExiting game.\n" + SHUTDOWN_LINES))
        << log;
}

TEST(Harden, TheCloseButtonDuringPlayOpensThePauseMenu) {
    e2e::game g;
    ASSERT_TRUE(e2e::copy_game_data(g));
    ASSERT_TRUE(e2e::start(g));
    ASSERT_TRUE(e2e::wait_log(g, e2e::log_line::title_menu));
    ASSERT_TRUE(e2e::menu_keys(g, {"Return"}, e2e::log_line::playing_map));

    ASSERT_TRUE(click_close_button(g));
    ASSERT_TRUE(e2e::wait_log(g, e2e::log_line::pause_menu));
    ASSERT_TRUE(e2e::wait_menu_ready(g));
    e2e::screenshot(g, "close_button_pause_menu");
    // The pause menu stays; "exit game" then leaves the run, and the close
    // button on the title menu ends the game.
    ASSERT_TRUE(e2e::keys_and_wait(g, {"Down", "Down", "Return"}, e2e::log_line::title_menu, 2));   // exit game
    ASSERT_TRUE(click_close_button(g));
    ASSERT_TRUE(e2e::wait_exit(g));
    EXPECT_EQ(g.exit_code, 0);
}

// kill, Ctrl+C in the terminal, a closed terminal: the game shuts down as
// on the way out and ends by the signal (the library alone would abort).
TEST(Harden, TerminationSignalsShutTheGameDown) {
    enum place { TITLE, PLAY, KEY_PROMPT };
    const struct {
        const char *what;
        int signal;
        place where;
    } cases[] = {
        {"title menu", SIGTERM, TITLE},
        {"play", SIGINT, PLAY},
        {"key prompt", SIGHUP, KEY_PROMPT},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        e2e::game g;
        ASSERT_TRUE(e2e::copy_game_data(g));
        ASSERT_TRUE(e2e::start(g));
        ASSERT_TRUE(e2e::wait_log(g, e2e::log_line::title_menu));
        if (c.where == PLAY) {
            ASSERT_TRUE(e2e::menu_keys(g, {"Return"}, e2e::log_line::playing_map));
        } else if (c.where == KEY_PROMPT) {   // options > keyboard > up
            ASSERT_TRUE(e2e::keys_and_wait(g, {"Down", "Return"}, e2e::log_line::options_menu));
            ASSERT_TRUE(e2e::keys_and_wait(g, {"Down", "Down", "Return"}, e2e::log_line::keyboard_options_menu));
            ASSERT_TRUE(e2e::press_until(g, "Return", e2e::key_prompt_shows));
        }
        ASSERT_EQ(kill(g.pid, c.signal), 0);
        ASSERT_TRUE(e2e::wait_exit(g));
        EXPECT_EQ(g.exit_code, 128 + c.signal);
        std::string log = e2e::read_log(g);
        EXPECT_TRUE(ends_with(log, "\nStopped by signal " + std::to_string(c.signal) +
                                       ".\n\nExiting game.\n" + SHUTDOWN_LINES))
            << log;
    }
}

// Bytes that once sent the library's settings reader into an endless loop:
// the file is set aside and the game reaches its title menu on the defaults.
TEST(Harden, AHostileSettingsFileIsSetAsideAndTheGameStarts) {
    e2e::game g;
    ASSERT_TRUE(e2e::copy_game_data(g));
    const std::string hostile = "# \xFD\xBD\xBD\xBD\xBD\xBD\n[Video]\nscreen_height = 0480\n";
    e2e::write_file(g, "tundel.cfg", hostile);
    ASSERT_TRUE(e2e::start(g));
    ASSERT_TRUE(e2e::wait_log(g, e2e::log_line::title_menu));
    EXPECT_EQ(e2e::read_file(g, "tundel.cfg.bad"), hostile);
    EXPECT_FALSE(e2e::file_exists(g, "tundel.cfg"));
    EXPECT_NE(e2e::read_log(g).find("Screen height = 480.\n"), std::string::npos);
    ASSERT_TRUE(click_close_button(g));
    ASSERT_TRUE(e2e::wait_exit(g));
    EXPECT_EQ(g.exit_code, 0);
}

// A save that cannot be written (a folder in the file's place) is reported
// on screen and in the log; the game goes on.
TEST(Harden, AFailedSaveFromTheTitleMenuIsShownToThePlayer) {
    e2e::game g;
    ASSERT_TRUE(e2e::copy_game_data(g));
    ASSERT_EQ(mkdir((g.dir + "/tundel.cfg").c_str(), 0755), 0);
    ASSERT_TRUE(e2e::start(g));
    ASSERT_TRUE(e2e::wait_log(g, e2e::log_line::title_menu));
    // options > gameplay > flip balk > save & return to main
    ASSERT_TRUE(e2e::keys_and_wait(g, {"Down", "Return"}, e2e::log_line::options_menu));
    ASSERT_TRUE(e2e::keys_and_wait(g, {"Down", "Return"}, e2e::log_line::gameplay_options_menu));
    ASSERT_TRUE(e2e::menu_keys(g, {"Return", "Down", "Return"},
                               "\nERROR:  Could not write the configuration file \"tundel.cfg\":  "));
    e2e::wait_log(g, e2e::log_line::title_menu, 0.5, 2);
    EXPECT_EQ(e2e::count_in_log(g, e2e::log_line::title_menu), 1) << "the notice waits for a key";
    e2e::screenshot(g, "settings_not_saved");
    ASSERT_TRUE(e2e::press_until(g, "space", [&] { return e2e::count_in_log(g, e2e::log_line::title_menu) >= 2; }));
    ASSERT_TRUE(e2e::wait_menu_ready(g));
    ASSERT_TRUE(click_close_button(g));
    ASSERT_TRUE(e2e::wait_exit(g));
    EXPECT_EQ(g.exit_code, 0);
}
