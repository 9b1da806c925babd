// Start-up and shutdown of the whole game, in their fixed orders.
#include "app/startup.h"

#include <allegro.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "video/screen_choice.h"
#include "base/datafile_check.h"
#include "base/game_paths.h"
#include "base/config.h"
#include "base/log.h"
#include "base/manager.h"
#include "base/program.h"
#include "base/progress.h"
#include "base/safe_file.h"
#include "base/tundel.h"
#include "input/controls.h"
#include "input/gamepad.h"
#include "input/window.h"
#include "play/sound.h"
#include "video/video.h"

namespace {

struct os_name {
    int id;
    const char *text;
};

constexpr os_name OS_NAMES[] = {
    {0, "unknown, or regular MSDOS"},
    {AL_ID('W', 'I', 'N', '3'), "Windows 3.1 or earlier"},
    {AL_ID('W', '9', '5', ' '), "Windows 95"},
    {AL_ID('W', '9', '8', ' '), "Windows 98"},
    {AL_ID('W', 'M', 'E', ' '), "Windows ME"},
    {AL_ID('W', 'N', 'T', ' '), "Windows NT"},
    {AL_ID('W', '2', 'K', ' '), "Windows 2000"},
    {AL_ID('W', 'X', 'P', ' '), "Windows XP"},
    {AL_ID('O', 'S', '2', ' '), "OS/2"},
    {AL_ID('W', 'A', 'R', 'P'), "OS/2 Warp 3"},
    {AL_ID('D', 'E', 'M', 'U'), "Linux DOSEMU"},
    {AL_ID('O', 'D', 'O', 'S'), "Caldera OpenDOS"},
    {AL_ID('T', 'U', 'X', ' '), "Linux"},
    {AL_ID('S', 'U', 'N', ' '), "SunOS/Solaris"},
    {AL_ID('F', 'B', 'S', 'D'), "FreeBSD"},
    {AL_ID('N', 'B', 'S', 'D'), "NetBSD"},
    {AL_ID('I', 'R', 'I', 'X'), "IRIX"},
    {AL_ID('Q', 'N', 'X', ' '), "QNX"},
    {AL_ID('U', 'N', 'I', 'X'), "Unknown Unix variant"},
    {AL_ID('B', 'E', 'O', 'S'), "BeOS"},
    {AL_ID('M', 'A', 'C', ' '), "MacOS"},
};

// A termination signal: the game shuts down as on the way out (the screen
// mode put back, the log closed) and then ends by the signal, as a program
// that did not catch it would.
[[noreturn]] void quit_on_signal(int signal) {
    write_to_log(manager.log, 0, "\nStopped by signal %d.\n", signal);
    write_to_log(manager.log, 0, "\nExiting game.\n");
    cleanup();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    std::_Exit(128 + signal);
}

}  // namespace

const char *os_type_name(int os_type_value) {
    for (const os_name &entry : OS_NAMES)
        if (entry.id == os_type_value) return entry.text;
    return "Unknown";
}

const char *os_type_str() {
    return os_type_name(os_type);
}

namespace {

std::vector<std::string> folder_problems;   // folders that could not be made
std::string ignored_arguments;              // the command line's warning line
bool allegro_failed = false;

// What the game has beyond its own start-up, logged after that block so it
// stays whole: the folders in use, the command line's warnings, the
// gamepad, the furthest level reached and the sound. None of them can stop
// the game.
void start_extras() {
    log_game_folders();
    for (const std::string &problem : folder_problems)
        write_to_log(manager.log, 1, "%s", problem.c_str());
    if (!ignored_arguments.empty()) write_to_log(manager.log, 0, "%s", ignored_arguments.c_str());
    log_screen_choice(&manager);
    // What a copy killed in the middle of a save left behind.
    const game_folders &folders = current_game_folders();
    remove_stray_temp_files({folders.config, folders.state, game_path(GAME_FILE_SCREENSHOT, "screens")});
    init_gamepad();
    load_progress(game_path(GAME_FILE_STATE, PROGRESS_FILE).c_str(), LAST_LEVEL);
    init_sound();   // without sound the game plays on silently
}

void clear_counters() {
    manager.ticks = 0;
    manager.fps_now = 0;
    manager.frames = 0;
    manager.fps_average = 0.0f;
    manager.tick_count = 0;
}

}  // namespace

void set_ignored_arguments(const std::string &warning_line) {
    ignored_arguments = warning_line;
}

// The tick interrupt: counts the ticks and the frames drawn in each second.
void update_counters() {
    manager.ticks.fetch_add(1);
    uint16_t count = static_cast<uint16_t>(manager.tick_count.fetch_add(1) + 1);
    if (count >= manager.fps) {
        manager.tick_count = 0;
        uint16_t frames = manager.frames.exchange(0);
        manager.fps_now = frames;
        float average = manager.fps_average.load();
        manager.fps_average = average == 0.0f ? static_cast<float>(frames)
                                              : (average + static_cast<float>(frames)) / 2.0f;
    }
    wake_tick_waiters();
}
END_OF_FUNCTION(update_counters)

uint8_t init_tundel() {
    // Nothing is loaded yet: a shutdown after an early failure must not
    // release anything.
    manager.sprites = nullptr;
    clear_first_error();
    allegro_failed = false;

    // The folders come first: the log is written in one of them.
    folder_problems.clear();
    set_game_folders(&folder_problems);
    for (const std::string &problem : folder_problems)
        std::fprintf(stderr, "%s %s:  %s", TUNDEL_NAME, TUNDEL_VERSION, problem.c_str());

    manager.log = open_log(game_path(GAME_FILE_STATE, program_log_file()).c_str());
    if (!manager.log)
        std::fprintf(stderr, "%s %s:  log could not be created.\n\n", TUNDEL_NAME, TUNDEL_VERSION);

    // The start time in asctime form, which brings its own newline; a clock
    // the runtime cannot convert gives a placeholder instead of a crash.
    std::time_t now = std::time(nullptr);
    const std::tm *local = std::localtime(&now);
    write_to_log(manager.log, 0, "%s %s Log\n%s\nInitializing game.\n\n", TUNDEL_NAME,
                 TUNDEL_VERSION, local ? std::asctime(local) : "(time unknown)\n");

    write_to_log(manager.log, 0, "Initializing Allegro.\n");
    if (allegro_init() != 0) {
        // Without a system driver (no display to open, for one) nothing
        // below can work, and going on would crash.
        allegro_failed = true;
        write_to_log(manager.log, 1, "Unable to initialize Allegro:  %s\n",
                     allegro_error[0] ? allegro_error : "no system driver could be started");
        return 1;
    }

    if (!manager.log)
        allegro_message("%s %s:  log could not be created.\n", TUNDEL_NAME, TUNDEL_VERSION);

    write_to_log(manager.log, 0, "%s\n", allegro_id);
    write_to_log(manager.log, 0, "%s %i.%i\n\n", os_type_str(), os_version, os_revision);

    load_config(game_path(GAME_FILE_CONFIG, CONFIG_FILE).c_str(), &manager);
    apply_screen_choice(&manager);
    clear_first_error();   // a settings file set aside does not stop the game

    write_to_log(manager.log, 0, "\nInstalling keyboard.\n");
    if (install_keyboard() != 0) {
        write_to_log(manager.log, 1, "Unable to install keyboard.\n");
        return 1;
    }

    write_to_log(manager.log, 0, "Installing timer.\n");
    if (install_timer() != 0) {
        write_to_log(manager.log, 1, "Unable to install timer.\n");
        return 1;
    }

    write_to_log(manager.log, 0, "Installing mouse.\n");
    if (install_mouse() < 0)
        write_to_log(manager.log, 1, "Unable to install mouse.  Map editor cannot be used.\n");
    show_mouse(nullptr);
    clear_first_error();   // nor does a missing mouse

    if (init_video(OFFSCREEN_W, OFFSCREEN_H)) {
        write_to_log(manager.log, 1, "Could not initialize video.\n");
        return 1;
    }

    init_controls();
    init_window();
    catch_quit_signals(quit_on_signal);

    write_to_log(manager.log, 0, "Installing timer interrupt.\n");
    if (install_int_ex(update_counters, BPS_TO_TIMER(manager.fps)) != 0) {
        write_to_log(manager.log, 1, "Unable to install timer interrupt.\n");
        return 1;
    }

    const std::string maps_path = game_path(GAME_FILE_DATA, MAPS_FILE);
    manager.maps = load_checked_datafile(maps_path.c_str());
    if (!manager.maps) {
        write_to_log(manager.log, 1, "Unable to load map data.  Attempted to load file \"%s\".\n",
                     maps_path.c_str());
        return 1;
    }

    std::srand(static_cast<unsigned>(std::time(nullptr)));

    // A tick that lands between the interrupt's start and here is dropped.
    clear_counters();

    write_to_log(manager.log, 0, "\nInitialization complete.\n");

    start_extras();
    clear_counters();   // the extras' time is not owed to the game
    return 0;
}

std::string log_path_for_messages() {
    std::string path = game_path(GAME_FILE_STATE, program_log_file());
    if (!path.empty() && path[0] != '/') {
        char here[PATH_MAX];
        if (getcwd(here, sizeof here)) path = std::string(here) + "/" + path;
    }
    return path;
}

std::string one_line(const std::string &text) {
    std::string line;
    bool line_break = false;
    for (char c : text) {
        if (c == '\n' || c == '\r') {
            line_break = true;
            continue;
        }
        if (line_break && !line.empty()) line += "  ";
        line_break = false;
        line += c;
    }
    return line;
}

std::string startup_failure_line() {
    std::string cause;
    const game_folders &f = current_game_folders();
    struct stat st;
    if (!f.working_folder && (stat(f.data.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))) {
        cause = "The data folder \"" + f.data + "\" does not exist";
        if (std::getenv("TUNDEL_DATA")) cause += " (TUNDEL_DATA names it)";
        cause += ".";
    } else {
        cause = one_line(first_error());
        if (cause.empty()) cause = "Start-up failed.";
        if (allegro_failed) cause += "  Is a display available?";
    }
    return std::string(TUNDEL_NAME) + " " + TUNDEL_VERSION + ":  " + cause + "  " +
           log_reference() + "\n";
}

std::string log_reference() {
    const std::string path = log_path_for_messages();
    return manager.log ? "See the log, \"" + path + "\"."
                       : "No log could be written (\"" + path + "\").";
}

void cleanup() {
    write_to_log(manager.log, 0, "\nPreparing to shut down.\n");
    uninit_sound();
    uninit_video();
    write_to_log(manager.log, 0, "Unloading Allegro.\n");
    allegro_exit();
    write_to_log(manager.log, 0, "\nClosing log.\n");
    close_log(manager.log);
    manager.log = nullptr;
}
