// Real-window test harness: the real `tundel` binary under a private Xvfb.
//
// Each test program gets its own X server (Xvfb, 1024x768x24, display number
// picked by the server itself so parallel runs never clash), started on first
// use and stopped when the program ends. A test:
//
//   e2e::game g;                                  // scratch folder for this test
//   e2e::copy_game_data(g);                       // maps.dat + sprites7.dat from the build
//   e2e::write_file(g, "tundel.cfg", "[Video]\nvsync = 0\n");   // optional
//   ASSERT_TRUE(e2e::start(g));                   // cwd = g.dir, DISPLAY = private server
//   ASSERT_TRUE(e2e::wait_log(g, e2e::log_line::title_menu));
//   e2e::screenshot(g, "title");                  // -> <build>/e2e-shots/<Suite>.<Test>-title.png
//   e2e::send_keys(g, {"Escape", "Escape"});      // xdotool key names
//   ASSERT_TRUE(e2e::wait_exit(g));               // false (and the game killed) on timeout
//   EXPECT_EQ(g.exit_code, 0);
//   EXPECT_NE(e2e::read_log(g).find(e2e::log_line::exiting_game), std::string::npos);
//
// Message boxes: Allegro shows them with xmessage, which blocks the game until
// OK is pressed. While any wait_* call polls, every message box the game opens
// is dismissed with Return and its text appended to g.message_boxes (set
// g.auto_dismiss = false to look at one first: wait_message_box, screenshot,
// dismiss_message_box). g.stdout_text() / g.stderr_text() give the game's
// output streams. Scratch folders stay in <build>/e2e-runs/<Suite>.<Test>/ for
// inspection; each run starts from an empty one. A game still running when
// its `game` goes out of scope is killed with everything it started.
//
// Waiting: a test never sleeps for a guessed time; it waits for what it
// needs (a log line, the window, a change on the screen, a file), with a
// timeout that only a broken game reaches (WAIT_SECONDS by default: a
// machine five times slower than usual, busy with other work, still gets
// there). Log lines come from the table e2e::log_line, so a reworded line
// is mended in one place.
//
// Keys: a menu drops keys typed while it draws itself, and play reads the
// key table once a tick, so a key is never just sent and hoped for. Menu
// keys go one at a time, each once the menu shows what the one before did
// (menu_keys, keys_and_wait); keys read in play are held down until the
// game shows it saw them (hold_key_until, pause_play).
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace e2e {

// How long a wait lasts before the test gives up, unless it says otherwise.
constexpr double WAIT_SECONDS = 60;
// How long a key may come to nothing before it counts as dropped.
constexpr double KEY_RETRY_SECONDS = 15;

// The lines the game writes to its log, exactly as written (with their own
// line breaks), for wait_log, count_in_log and finds in read_log.
namespace log_line {
// Start-up and shutdown.
inline const std::string reading_configuration = "Reading configuration file.\n";
inline const std::string configuration_not_found =
    "\nConfiguration file not found.  Using defaults.\n";
inline const std::string initialization_complete = "\nInitialization complete.\n";
inline const std::string exiting_game = "\nExiting game.\n";
inline const std::string closing_log = "\nClosing log.\n";
// The last lines of every run that started Allegro, in order; a normal
// run has exiting_game before them.
inline const std::string shutting_down =
    "\nPreparing to shut down.\nUninitializing video components.\nUnloading Allegro.\n"
    "\nClosing log.\n";
inline const std::string shutdown = exiting_game + shutting_down;
inline const std::string error = "\nERROR:  ";
// Menus.
inline const std::string title_menu = "\nRunning title menu.\n";
inline const std::string pause_menu = "\nRunning pause menu.\n";
inline const std::string options_menu = "\nRunning options menu.\n";
inline const std::string video_options_menu = "\nRunning video options menu.\n";
inline const std::string gameplay_options_menu = "\nRunning gameplay options menu.\n";
inline const std::string keyboard_options_menu = "\nRunning keyboard options menu.\n";
inline const std::string play_selected = "Play selected.\n";
inline const std::string help_selected = "Help selected.\n";
inline const std::string options_selected = "Options selected.\n";
inline const std::string resume_selected = "Resume game selected.\n";
inline const std::string exit_selected = "Exit selected.\n";
inline const std::string back_selected = "Back selected.\n";
inline const std::string keyboard_options_selected = "Keyboard options selected.\n";
inline const std::string save_video_selected = "Save video options selected.\n";
inline const std::string save_gameplay_selected = "Save gameplay options selected.\n";
inline const std::string save_keyboard_selected = "Save keyboard options selected.\n";
inline const std::string updating_configurations = "\nUpdating configurations.\n";
inline const std::string writing_configurations = "Writing configurations to file.\n";
// Play.
inline const std::string playing_map = "Playing map.\n";
inline const std::string attempt_ended = "Playing map paused or completed.";   // FPS follows
// The game's own additions: confirmation, start level, level card, scores.
inline const std::string confirmation_menu = "\nRunning confirmation menu.\n";
inline const std::string yes_selected = "Yes selected.\n";
inline const std::string no_selected = "No selected.\n";
inline const std::string start_level_menu = "\nRunning start level menu.\n";
inline const std::string restarting_level = "Restarting level.\n";
inline const std::string level_card_shown = "Showing level card.\n";
inline const std::string level_card_closed = "Level card closed.\n";
inline const std::string high_scores_selected = "High scores selected.\n";
inline const std::string high_score_entry = "\nRunning high-score entry.\n";
}  // namespace log_line

// Folders of the build this harness was compiled for.
std::string build_dir();
std::string data_dir();     // where the build puts maps.dat and sprites7.dat
std::string shots_dir();    // screenshots are left here

// The private X server of this test program, e.g. ":3". Started on first use.
std::string x_display();

struct game {
    game();    // makes the scratch folder of the running test
    ~game();   // kills the game if it is still running
    game(const game &) = delete;
    game &operator=(const game &) = delete;

    std::string dir;        // scratch folder, the game's working directory
    std::string home;       // the game's HOME: a scratch folder beside dir (the
                            // XDG variables and TUNDEL_DATA are unset)
    std::string binary;     // the program to start; empty: the built tundel
    std::vector<std::string> args;   // its command line
    std::vector<std::string> env;    // more environment, "NAME=value"
    std::string log_file;   // where read_log looks; empty: log.txt in dir
    pid_t pid = -1;         // running game, or -1
    bool exited = false;
    int exit_code = -1;     // exit status; 128 + signal when killed by one
    bool auto_dismiss = true;
    std::vector<std::string> message_boxes;   // texts of the boxes dismissed so far
    unsigned long window = 0;                 // game window once wait_window found it

    std::string stdout_text() const;
    std::string stderr_text() const;
};

// Copies the built data files into the scratch folder; false when missing.
bool copy_game_data(game &g, bool maps = true, bool sprites = true);
// Writes a small stand-in datafile: `objects` plain objects with a palette
// object at position `palette_at` (none when negative). Enough to pass the
// game's loading checks without any real pictures or levels.
void write_stand_in_datafile(game &g, const std::string &name, int objects = 7,
                             int palette_at = 6);

void write_file(const game &g, const std::string &name, const std::string &text);
std::string read_file(const game &g, const std::string &name);
std::string read_path(const std::string &path);   // any file, "" when missing
bool file_exists(const game &g, const std::string &name);
std::string read_log(const game &g);

// The folders an installed game (started away from its data) uses under
// g.home when the XDG variables are not set.
std::string config_folder(const game &g);   // settings
std::string state_folder(const game &g);    // log, scores, progress
// Makes the game read its data from g.dir through TUNDEL_DATA although
// the folder has no maps.dat, and read_log look in the state folder.
void use_player_folders(game &g);

// Starts the game (g.binary, or the built one) in g.dir with g.args and
// g.env. Without a display DISPLAY is left unset.
bool start(game &g, bool with_display = true);

// Waits for the game window to be mapped and gives it the keyboard focus.
bool wait_window(game &g, double seconds = WAIT_SECONDS);
// Waits until log.txt holds `text` (at least `times` times). False on
// timeout or when the game exits first.
bool wait_log(game &g, const std::string &text, double seconds = WAIT_SECONDS, int times = 1);
// How often `text` occurs in log.txt.
int count_in_log(const game &g, const std::string &text);
// Sends key presses (xdotool names: "Escape", "Return", "Down", "Left"...)
// to the game window, `delay_ms` apart. Finds the window first if needed.
bool send_keys(game &g, const std::vector<std::string> &keys, int delay_ms = 120);
// Waits for the game to end; on timeout kills it and returns false.
bool wait_exit(game &g, double seconds = WAIT_SECONDS);
// Waits until `done` holds, polling the game (and its message boxes)
// meanwhile. False on timeout, or when the game exits before.
bool wait_until(game &g, const std::function<bool()> &done, double seconds = WAIT_SECONDS);
// Waits until the file `name` exists in the scratch folder.
bool wait_file(game &g, const std::string &name, double seconds = WAIT_SECONDS);
// Lets the game run for `ms` milliseconds, polling it meanwhile: for the
// checks that something does NOT happen in that time.
void let_run(game &g, int ms);

// The whole screen of the test's X server, one 0xRRGGBB value a pixel, row
// by row (1024 x 768); empty when it cannot be read.
using pixels = std::vector<uint32_t>;
pixels screen_pixels();
// A rectangle of the screen, in screen coordinates.
struct region {
    int x = 0, y = 0, w = 1024, h = 768;
};
// Waits until the region differs from `before` (a screen_pixels taken
// earlier): the game has drawn something new there.
bool wait_screen_change(game &g, const pixels &before, double seconds = WAIT_SECONDS,
                        region where = region());
// Waits until the game window has shown the same picture for `still_ms`:
// a page or menu that waits for a key is fully drawn. (A moving picture,
// such as the title's, never holds still: wait for a change there.)
bool wait_screen_steady(game &g, int still_ms = 300, double seconds = WAIT_SECONDS);
// Waits until the game window shows something other than one flat colour:
// the first picture is up.
bool wait_drawn(game &g, double seconds = WAIT_SECONDS);

// The menus. Their texts stand in the top left corner of the picture, the
// lit item in its own colour; the moving pictures behind some of them
// never touch that colour.
//
// Index of the lit item of the menu on the screen (in a picture of 240
// lines; smaller ones have a smaller font); -1 when no menu shows.
int lit_item(game &g);
// The lit item's text as drawn (where the lit colour is in the menu's
// corner): it changes when the light moves or the lit item's value does,
// and with the next menu or page, and with nothing else.
std::string lit_text(game &g);
// Waits until a menu shows and reads keys: an item lit, and the lit text
// held still for a moment (the menu has drawn itself and gone back to its
// wait for a key; a menu drops the keys that come while it draws).
bool wait_menu_ready(game &g, double seconds = WAIT_SECONDS);
// Presses `key` (a tap) until `done` holds: pressed again when nothing came
// of it for KEY_RETRY_SECONDS, as menus and pages drop the keys that come
// while they draw themselves. For pages that wait for a key.
bool press_until(game &g, const std::string &key, const std::function<bool()> &done,
                 double seconds = WAIT_SECONDS);
// Presses menu keys one at a time ("Up", "Down", "Left", "Right", "Return",
// "Escape"...). Each key is pressed once the menu is ready, and counts as
// taken when the lit text changes; the last one instead when `line` has
// come (at least `times` times in the log), if a line is given. A key the
// menu dropped (nothing happened for KEY_RETRY_SECONDS) is pressed again.
bool menu_keys(game &g, const std::vector<std::string> &keys, const std::string &line = "",
               int times = 1, double seconds = WAIT_SECONDS);
// menu_keys, then waits until the menu the keys lead to is drawn (its lit
// text differs from what showed before the last key) and ready.
bool keys_and_wait(game &g, const std::vector<std::string> &keys, const std::string &line,
                   int times = 1, double seconds = WAIT_SECONDS);

// Whether the keyboard page's prompt for a key shows: its two lines on
// their own red ground at the foot of the page (in a 640 by 480 window).
bool key_prompt_shows();

// Keys the game reads from its key table once a tick in play, where a tap
// can fall between two ticks: holds `key` down until `done` holds, then
// lets it go. False when `done` never came.
bool hold_key_until(game &g, const std::string &key, const std::function<bool()> &done,
                    double seconds = WAIT_SECONDS);
// Pauses play: holds Escape until the pause menu has come once more, then
// waits for it to be ready.
bool pause_play(game &g);
// Runs xdotool with `args` on the test display, its output dropped; the
// command's exit status.
int xdotool(const std::string &args);

// Presses Escape until the game has closed its log (from the title menu,
// or from a page or menu a few Escapes deeper), then waits for it to end.
// True when it ended by itself with exit code 0.
bool leave_with_escape(game &g);

// Message boxes opened by the game and not yet dismissed.
std::vector<std::string> open_message_boxes(const game &g);
// Waits for a message box; its text goes to *text when given.
bool wait_message_box(game &g, double seconds = WAIT_SECONDS, std::string *text = nullptr);
// Presses OK on the oldest open message box and records its text.
bool dismiss_message_box(game &g);

// Saves the whole X screen as <shots_dir>/<Suite>.<Test>-<name>.png and
// returns the path ("" on failure).
std::string screenshot(const game &g, const std::string &name);

// Lines of `text` (each without its newline).
std::vector<std::string> lines(const std::string &text);

}  // namespace e2e
