#include "harness.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace e2e {

namespace {

using clock = std::chrono::steady_clock;

constexpr int POLL_MS = 40;

void pause_briefly() {
    std::this_thread::sleep_for(std::chrono::milliseconds(POLL_MS));
}

double seconds_since(clock::time_point start) {
    return std::chrono::duration<double>(clock::now() - start).count();
}

// Runs a program with DISPLAY set to the private server and returns its
// exit status; its standard output goes to *out when given, its standard
// error is dropped (xdotool is chatty without a window manager).
int run(const std::vector<std::string> &args, std::string *out = nullptr) {
    std::string display = x_display();
    int pipe_fds[2] = {-1, -1};
    if (out && pipe(pipe_fds) != 0) return -1;
    pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        int null_fd = open("/dev/null", O_RDWR);
        dup2(null_fd, STDERR_FILENO);
        dup2(out ? pipe_fds[1] : null_fd, STDOUT_FILENO);
        setenv("DISPLAY", display.c_str(), 1);
        std::vector<char *> argv;
        for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    if (out) {
        close(pipe_fds[1]);
        char buf[4096];
        ssize_t n;
        out->clear();
        while ((n = read(pipe_fds[0], buf, sizeof buf)) > 0) out->append(buf, static_cast<size_t>(n));
        close(pipe_fds[0]);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<unsigned long> window_ids(const std::string &text) {
    std::vector<unsigned long> ids;
    std::istringstream in(text);
    unsigned long id;
    while (in >> id) ids.push_back(id);
    return ids;
}

// The private X server: one per test program, stopped at exit.
pid_t xvfb_pid = -1;
std::string xvfb_display;

void stop_xvfb() {
    if (xvfb_pid > 0) {
        kill(xvfb_pid, SIGTERM);
        waitpid(xvfb_pid, nullptr, 0);
        xvfb_pid = -1;
    }
}

std::string start_xvfb() {
    int fds[2];
    if (pipe(fds) != 0) return "";
    pid_t pid = fork();
    if (pid < 0) return "";
    if (pid == 0) {
        close(fds[0]);
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        int null_fd = open("/dev/null", O_RDWR);
        dup2(null_fd, STDOUT_FILENO);
        dup2(null_fd, STDERR_FILENO);
        std::string fd_text = std::to_string(fds[1]);
        // -displayfd: the server takes the first free display number and
        // tells us which, so test programs running side by side never clash.
        // -r: no auto-repeat, so a key held until the game shows it saw it
        // is one press however long that takes (a repeated Escape would
        // reach the pause menu it opened).
        execlp("Xvfb", "Xvfb", "-displayfd", fd_text.c_str(), "-screen", "0", "1024x768x24",
               "-nolisten", "tcp", "-noreset", "-r", static_cast<char *>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    xvfb_pid = pid;
    std::atexit(stop_xvfb);
    std::string number;
    pollfd pfd{fds[0], POLLIN, 0};
    auto start = clock::now();
    while (seconds_since(start) < WAIT_SECONDS) {
        if (poll(&pfd, 1, 200) > 0) {
            char c;
            ssize_t n = read(fds[0], &c, 1);
            if (n <= 0 || c == '\n') break;
            number += c;
        }
    }
    close(fds[0]);
    if (number.empty()) {
        stop_xvfb();
        return "";
    }
    return ":" + number;
}

struct box_process {
    pid_t pid;
    std::string text;
};

// Reads a file the game may be writing at the same moment, or a /proc file of
// a process that may end meanwhile. A read that a signal interrupts is tried
// again; any other failed read ends the text there (the stream library threw).
std::string slurp(const std::string &path) {
    std::string out;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return out;
    char buf[8192];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    close(fd);
    return out;
}

// xmessage processes started by the game: Allegro's message boxes.
std::vector<box_process> box_processes(const game &g) {
    std::vector<box_process> boxes;
    if (g.pid <= 0) return boxes;
    DIR *proc = opendir("/proc");
    if (!proc) return boxes;
    while (dirent *entry = readdir(proc)) {
        if (!std::isdigit(static_cast<unsigned char>(entry->d_name[0]))) continue;
        std::string base = std::string("/proc/") + entry->d_name;
        std::string stat = slurp(base + "/stat");
        size_t open_paren = stat.find('('), close_paren = stat.rfind(')');
        if (open_paren == std::string::npos || close_paren == std::string::npos) continue;
        std::string comm = stat.substr(open_paren + 1, close_paren - open_paren - 1);
        std::istringstream rest(stat.substr(close_paren + 1));
        std::string state;
        pid_t ppid = 0;
        rest >> state >> ppid;
        if (comm != "xmessage" || ppid != g.pid || state == "Z") continue;
        std::string cmd = slurp(base + "/cmdline");
        // The message is the last argument.
        if (!cmd.empty() && cmd.back() == '\0') cmd.pop_back();
        size_t last = cmd.rfind('\0');
        boxes.push_back({static_cast<pid_t>(std::atoi(entry->d_name)),
                         last == std::string::npos ? cmd : cmd.substr(last + 1)});
    }
    closedir(proc);
    std::sort(boxes.begin(), boxes.end(),
              [](const box_process &a, const box_process &b) { return a.pid < b.pid; });
    return boxes;
}

// Notes the game's end if it has come; dismisses message boxes when asked.
void poll_game(game &g) {
    if (g.pid <= 0 || g.exited) return;
    int status = 0;
    if (waitpid(g.pid, &status, WNOHANG) == g.pid) {
        g.exited = true;
        g.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        kill(-g.pid, SIGKILL);   // anything it left behind, such as a box
        return;
    }
    if (g.auto_dismiss && !box_processes(g).empty()) dismiss_message_box(g);
}

std::string current_test_name() {
    const testing::TestInfo *info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "no_test";
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}


}  // namespace

std::string data_dir() {
    return TUNDEL_DATA_DIR;
}

std::string build_dir() {
    return fs::path(TUNDEL_DATA_DIR).parent_path().string();
}

std::string shots_dir() {
    std::string dir = build_dir() + "/e2e-shots";
    fs::create_directories(dir);
    return dir;
}

std::string x_display() {
    if (xvfb_display.empty()) xvfb_display = start_xvfb();
    return xvfb_display;
}

game::game() {
    dir = build_dir() + "/e2e-runs/" + current_test_name();
    home = dir + ".home";
    std::error_code ec;
    for (const std::string &d : {dir, home}) {
        fs::remove_all(d, ec);
        fs::create_directories(d);
    }
}

game::~game() {
    if (pid > 0 && !exited) {
        kill(-pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

std::string game::stdout_text() const {
    return slurp(dir + "/.stdout");
}

std::string game::stderr_text() const {
    return slurp(dir + "/.stderr");
}

bool copy_game_data(game &g, bool maps, bool sprites) {
    bool ok = true;
    std::error_code ec;
    for (auto [wanted, name] : {std::pair{maps, "maps.dat"}, std::pair{sprites, "sprites7.dat"}}) {
        if (!wanted) continue;
        fs::copy_file(data_dir() + "/" + name, g.dir + "/" + name,
                      fs::copy_options::overwrite_existing, ec);
        if (ec) {
            ADD_FAILURE() << "game data missing: " << data_dir() << "/" << name;
            ok = false;
        }
    }
    return ok;
}

void write_stand_in_datafile(game &g, const std::string &name, int objects, int palette_at) {
    std::string out;
    auto put32 = [&out](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
    };
    out += "slh.ALL.";   // uncompressed datafile
    put32(static_cast<uint32_t>(objects));
    for (int i = 0; i < objects; i++) {
        std::string object_name = std::to_string(i);
        out += "propNAME";
        put32(static_cast<uint32_t>(object_name.size()));
        out += object_name;
        std::string body;
        if (i == palette_at) {
            out += "PAL ";
            for (int c = 0; c < 256; c++) {   // 6-bit components and a pad byte
                body += static_cast<char>(c / 4);
                body += static_cast<char>((c * 5 % 256) / 4);
                body += static_cast<char>((255 - c) / 4);
                body += '\0';
            }
        } else {
            out += "DATA";
            body = "x";
        }
        put32(static_cast<uint32_t>(body.size()));
        put32(static_cast<uint32_t>(body.size()));
        out += body;
    }
    write_file(g, name, out);
}

void write_file(const game &g, const std::string &name, const std::string &text) {
    std::ofstream(g.dir + "/" + name, std::ios::binary) << text;
}

std::string read_path(const std::string &path) {
    return slurp(path);
}

std::string read_file(const game &g, const std::string &name) {
    return slurp(g.dir + "/" + name);
}

bool file_exists(const game &g, const std::string &name) {
    return fs::exists(g.dir + "/" + name);
}

std::string read_log(const game &g) {
    return g.log_file.empty() ? read_file(g, "log.txt") : slurp(g.log_file);
}

std::string config_folder(const game &g) {
    return g.home + "/.config/tundel";
}

std::string state_folder(const game &g) {
    return g.home + "/.local/state/tundel";
}

void use_player_folders(game &g) {
    g.env.push_back("TUNDEL_DATA=" + g.dir);
    g.log_file = state_folder(g) + "/log.txt";
}

bool start(game &g, bool with_display) {
    std::string display = with_display ? x_display() : "";
    if (with_display && display.empty()) {
        ADD_FAILURE() << "could not start Xvfb";
        return false;
    }
    std::string out_path = g.dir + "/.stdout", err_path = g.dir + "/.stderr";
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        setpgid(0, 0);   // its message boxes join its group, so one kill ends all
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        int out_fd = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err_fd = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int null_fd = open("/dev/null", O_RDONLY);
        dup2(null_fd, STDIN_FILENO);
        dup2(out_fd, STDOUT_FILENO);
        dup2(err_fd, STDERR_FILENO);
        if (chdir(g.dir.c_str()) != 0) _exit(126);
        if (with_display)
            setenv("DISPLAY", display.c_str(), 1);
        else
            unsetenv("DISPLAY");
        // The player's folders are the test's own, never the real ones.
        setenv("HOME", g.home.c_str(), 1);
        for (const char *name : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "TUNDEL_DATA"})
            unsetenv(name);
        for (const std::string &e : g.env) {
            size_t eq = e.find('=');
            if (eq != std::string::npos) setenv(e.substr(0, eq).c_str(), e.c_str() + eq + 1, 1);
        }
        std::string binary = g.binary.empty() ? TUNDEL_BINARY : g.binary;
        std::vector<char *> argv = {const_cast<char *>(binary.c_str())};
        for (const std::string &a : g.args) argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    setpgid(pid, pid);
    g.pid = pid;
    g.exited = false;
    g.exit_code = -1;
    g.window = 0;
    return true;
}

bool wait_window(game &g, double seconds) {
    auto start_time = clock::now();
    while (seconds_since(start_time) < seconds) {
        poll_game(g);
        if (g.exited) return false;
        std::string out;
        // Allegro does not name its process on the window; its class is
        // the program's ("tundel", "tundel-edit"), and the private display
        // holds only this game.
        run({"xdotool", "search", "--onlyvisible", "--class", "^tundel"}, &out);
        std::vector<unsigned long> ids = window_ids(out);
        if (!ids.empty()) {
            g.window = ids.front();
            run({"xdotool", "windowfocus", std::to_string(g.window)});
            return true;
        }
        pause_briefly();
    }
    return false;
}

int count_in_log(const game &g, const std::string &text) {
    std::string log = read_log(g);
    int n = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size()))
        n++;
    return n;
}

bool wait_log(game &g, const std::string &text, double seconds, int times) {
    auto start_time = clock::now();
    while (seconds_since(start_time) < seconds) {
        if (count_in_log(g, text) >= times) return true;
        poll_game(g);
        if (g.exited) return count_in_log(g, text) >= times;
        pause_briefly();
    }
    return false;
}

bool send_keys(game &g, const std::vector<std::string> &keys, int delay_ms) {
    if (!g.window && !wait_window(g)) return false;
    // Like a player's keyboard: the window has the focus and the keys come
    // through the server (XTEST). A mode change may have moved the focus.
    run({"xdotool", "windowfocus", std::to_string(g.window)});
    std::vector<std::string> args = {"xdotool", "key", "--clearmodifiers", "--delay",
                                     std::to_string(delay_ms)};
    args.insert(args.end(), keys.begin(), keys.end());
    return run(args) == 0 || g.exited;
}

bool wait_exit(game &g, double seconds) {
    auto start_time = clock::now();
    while (seconds_since(start_time) < seconds) {
        poll_game(g);
        if (g.exited) return true;
        pause_briefly();
    }
    ADD_FAILURE() << "the game did not end within " << seconds << " s; killed";
    kill(-g.pid, SIGKILL);
    int status = 0;
    waitpid(g.pid, &status, 0);
    g.exited = true;
    g.exit_code = 128 + SIGKILL;
    return false;
}

bool wait_until(game &g, const std::function<bool()> &done, double seconds) {
    auto start_time = clock::now();
    while (seconds_since(start_time) < seconds) {
        if (done()) return true;
        poll_game(g);
        if (g.exited) return done();
        pause_briefly();
    }
    return done();
}

bool wait_file(game &g, const std::string &name, double seconds) {
    return wait_until(g, [&] { return file_exists(g, name); }, seconds);
}

void let_run(game &g, int ms) {
    auto start_time = clock::now();
    while (seconds_since(start_time) * 1000 < ms && !g.exited) {
        poll_game(g);
        pause_briefly();
    }
}

namespace {

// The test's X server, opened once for reading the screen.
Display *screen_display() {
    static Display *dpy = nullptr;
    if (!dpy) {
        std::string display = x_display();
        if (display.empty()) return nullptr;
        // A window that goes away while it is looked at is no failure.
        XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
        dpy = XOpenDisplay(display.c_str());
    }
    return dpy;
}

// Where the game window is on the screen; the whole screen when unknown.
region window_region(const game &g) {
    region r;
    Display *dpy = screen_display();
    if (!dpy || !g.window) return r;
    XWindowAttributes attributes;
    Window child;
    int x = 0, y = 0;
    if (!XGetWindowAttributes(dpy, g.window, &attributes) ||
        !XTranslateCoordinates(dpy, g.window, DefaultRootWindow(dpy), 0, 0, &x, &y, &child))
        return r;
    r.x = std::max(0, x);
    r.y = std::max(0, y);
    r.w = std::min(attributes.width, 1024 - r.x);
    r.h = std::min(attributes.height, 768 - r.y);
    return r;
}

bool same_region(const pixels &a, const pixels &b, region r) {
    if (a.size() != 1024u * 768u || b.size() != a.size()) return false;
    for (int y = r.y; y < r.y + r.h; y++)
        if (!std::equal(a.begin() + y * 1024 + r.x, a.begin() + y * 1024 + r.x + r.w,
                        b.begin() + y * 1024 + r.x))
            return false;
    return true;
}

}  // namespace

pixels screen_pixels() {
    pixels out;
    Display *dpy = screen_display();
    if (!dpy) return out;
    XImage *image = XGetImage(dpy, DefaultRootWindow(dpy), 0, 0, 1024, 768, AllPlanes, ZPixmap);
    if (!image) return out;
    out.resize(1024u * 768u);
    for (int y = 0; y < 768; y++)
        for (int x = 0; x < 1024; x++)
            out[y * 1024 + x] = static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu;
    XDestroyImage(image);
    return out;
}

bool wait_screen_change(game &g, const pixels &before, double seconds, region where) {
    return wait_until(g, [&] { return !same_region(screen_pixels(), before, where); }, seconds);
}

bool wait_screen_steady(game &g, int still_ms, double seconds) {
    pixels last = screen_pixels();
    auto still_since = clock::now();
    return wait_until(g, [&] {
        pixels now = screen_pixels();
        if (now.empty()) return false;
        if (!same_region(now, last, window_region(g))) {
            last = std::move(now);
            still_since = clock::now();
            return false;
        }
        return seconds_since(still_since) * 1000 >= still_ms;
    }, seconds);
}

bool wait_drawn(game &g, double seconds) {
    if (!g.window && !wait_window(g, seconds)) return false;
    return wait_until(g, [&] {
        region r = window_region(g);
        pixels now = screen_pixels();
        if (now.empty() || r.w <= 0 || r.h <= 0) return false;
        uint32_t first = now[r.y * 1024 + r.x];
        for (int y = r.y; y < r.y + r.h; y++)
            for (int x = r.x; x < r.x + r.w; x++)
                if (now[y * 1024 + x] != first) return true;
        return false;
    }, seconds);
}

namespace {

// The lit item's text colour in the game's palette.
constexpr uint32_t LIT_COLOUR = 0xFFD730;
// In a picture 240 lines tall the menu texts start 20 pixels in from the
// left and the top, in lines 12 pixels apart: the title, an empty line,
// then the items (smaller pictures have a smaller font). Nothing but menu
// texts is drawn in the lit colour within MENU_RIGHT pixels.
constexpr int MENU_LEFT = 20, MENU_FIRST_ITEM = 44, MENU_LINE = 12, MENU_RIGHT = 300;

// The game window's place and its picture's scale (the picture is 320
// pixels wide, shown at a whole-number scale).
bool window_scale(game &g, region &r, int &scale) {
    if (!g.window && !wait_window(g)) return false;
    r = window_region(g);
    if (r.w >= 1024) {   // the window went away: a new graphics mode brings a new one
        if (!wait_window(g)) return false;
        r = window_region(g);
    }
    scale = r.w / 320;
    return scale >= 1 && r.h >= 100 * scale;
}

// The picture's rows (top to bottom) of the menu corner, one character a
// pixel: '#' where the lit colour is.
std::vector<std::string> lit_rows(game &g) {
    std::vector<std::string> rows;
    region r;
    int scale = 0;
    if (!window_scale(g, r, scale)) return rows;
    pixels p = screen_pixels();
    if (p.empty()) return rows;
    for (int y = 0; y < r.h / scale; y++) {
        std::string row;
        for (int x = MENU_LEFT / 2; x < MENU_RIGHT; x++) {
            size_t at = static_cast<size_t>(r.y + y * scale) * 1024 + static_cast<size_t>(r.x + x * scale);
            row += p[at] == LIT_COLOUR ? '#' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

int lit_item(game &g) {
    std::vector<std::string> rows = lit_rows(g);
    int top = -1, count = 0;
    for (int y = 0; y < static_cast<int>(rows.size()); y++) {
        int n = static_cast<int>(std::count(rows[y].begin(), rows[y].end(), '#'));
        if (n > 0 && top < 0) top = y;
        count += n;
    }
    if (count < 8) return -1;   // a few pixels of the colour are no text
    return std::max(0, (top + 1 - MENU_FIRST_ITEM + MENU_LINE / 2) / MENU_LINE);
}

std::string lit_text(game &g) {
    std::string out;
    for (const std::string &row : lit_rows(g)) out += row;
    return out;
}

bool wait_menu_ready(game &g, double seconds) {
    std::string last;
    auto still_since = clock::now();
    return wait_until(g, [&] {
        if (lit_item(g) < 0) return false;
        std::string now = lit_text(g);
        if (now != last) {
            last = now;
            still_since = clock::now();
            return false;
        }
        return seconds_since(still_since) >= 0.3;
    }, seconds);
}

bool press_until(game &g, const std::string &key, const std::function<bool()> &done,
                 double seconds) {
    auto start_time = clock::now();
    while (seconds_since(start_time) < seconds && !g.exited) {
        if (!send_keys(g, {key})) return false;
        if (wait_until(g, done, KEY_RETRY_SECONDS)) return true;
    }
    return done();
}

bool menu_keys(game &g, const std::vector<std::string> &keys, const std::string &line, int times,
               double seconds) {
    for (size_t i = 0; i < keys.size(); i++) {
        bool by_line = !line.empty() && i + 1 == keys.size();
        if (!wait_menu_ready(g, seconds)) {
            ADD_FAILURE() << "no menu ready for " << keys[i];
            return false;
        }
        std::string before = lit_text(g);
        bool done = press_until(g, keys[i], [&] {
            return by_line ? count_in_log(g, line) >= times : lit_text(g) != before;
        }, seconds);
        if (!done) {
            ADD_FAILURE() << "the menu did not take " << keys[i]
                          << (by_line ? " (waited for " + line + ")" : std::string());
            return false;
        }
    }
    return true;
}

bool keys_and_wait(game &g, const std::vector<std::string> &keys, const std::string &line,
                   int times, double seconds) {
    if (keys.empty()) return false;
    std::vector<std::string> first(keys.begin(), keys.end() - 1);
    if (!menu_keys(g, first, "", 1, seconds)) return false;
    wait_menu_ready(g, seconds);
    std::string before = lit_text(g);
    if (!menu_keys(g, {keys.back()}, line, times, seconds)) return false;
    bool changed = wait_until(g, [&] { return lit_text(g) != before; }, seconds);
    bool ready = changed && wait_menu_ready(g, seconds);
    return ready;
}

bool key_prompt_shows() {
    pixels now = screen_pixels();
    int red = 0;
    for (size_t y = 380; y < 480 && !now.empty(); y++)
        for (size_t x = 300; x < 640; x++) red += now[y * 1024 + x] == 0xE33028;
    return red > 2000;   // thousands of pixels; a red bag walking by is a few hundred
}

bool hold_key_until(game &g, const std::string &key, const std::function<bool()> &done,
                    double seconds) {
    if (!g.window && !wait_window(g)) return false;
    std::string w = std::to_string(g.window);
    run({"xdotool", "windowfocus", w});
    run({"xdotool", "keydown", key});
    bool ok = wait_until(g, done, seconds);
    run({"xdotool", "keyup", key});
    return ok;
}

bool pause_play(game &g) {
    int paused = count_in_log(g, log_line::pause_menu);
    if (!hold_key_until(g, "Escape", [&] { return count_in_log(g, log_line::pause_menu) > paused; }))
        return false;
    return wait_menu_ready(g);
}

int xdotool(const std::string &args) {
    std::string cmd = "DISPLAY=" + x_display() + " xdotool " + args + " >/dev/null 2>&1";
    return std::system(cmd.c_str());
}

bool leave_with_escape(game &g) {
    // Escape steps back towards the title menu, and there to "exit" and out;
    // one that comes while a menu draws itself is dropped, so it is pressed
    // until the log is closed.
    auto start_time = clock::now();
    while (!g.exited && seconds_since(start_time) < WAIT_SECONDS &&
           count_in_log(g, log_line::closing_log) == 0) {
        send_keys(g, {"Escape"});   // the window may be gone before xdotool returns
        wait_log(g, log_line::closing_log, 0.5);
    }
    return wait_exit(g) && g.exit_code == 0;
}

std::vector<std::string> open_message_boxes(const game &g) {
    std::vector<std::string> texts;
    for (const box_process &b : box_processes(g)) texts.push_back(b.text);
    return texts;
}

bool wait_message_box(game &g, double seconds, std::string *text) {
    auto start_time = clock::now();
    while (seconds_since(start_time) < seconds) {
        std::vector<box_process> boxes = box_processes(g);
        std::string out;
        if (!boxes.empty() &&
            run({"xdotool", "search", "--onlyvisible", "--class", "xmessage"}, &out) == 0 &&
            !window_ids(out).empty()) {   // on screen, not just started
            if (text) *text = boxes.front().text;
            return true;
        }
        bool keep = g.auto_dismiss;
        g.auto_dismiss = false;
        poll_game(g);
        g.auto_dismiss = keep;
        if (g.exited) return false;
        pause_briefly();
    }
    return false;
}

bool dismiss_message_box(game &g) {
    std::vector<box_process> boxes = box_processes(g);
    if (boxes.empty()) return false;
    const box_process &box = boxes.front();
    g.message_boxes.push_back(box.text);
    // Press OK the way a player would: Return on the box's window. Only
    // this game's boxes live on the private display. A box that has closed
    // but is not yet reaped by the game is a zombie and no longer counts.
    auto still_open = [&] {
        for (const box_process &b : box_processes(g))
            if (b.pid == box.pid) return true;
        return false;
    };
    auto start_time = clock::now();
    while (seconds_since(start_time) < WAIT_SECONDS) {
        std::string out;
        run({"xdotool", "search", "--class", "xmessage"}, &out);
        for (unsigned long id : window_ids(out))
            run({"xdotool", "key", "--window", std::to_string(id), "Return"});
        for (int i = 0; i < 10 && still_open(); i++) pause_briefly();
        if (!still_open()) return true;
    }
    ADD_FAILURE() << "message box would not close: " << box.text;
    kill(box.pid, SIGTERM);
    return false;
}

std::string screenshot(const game &g, const std::string &name) {
    (void)g;
    std::string path = shots_dir() + "/" + current_test_name() + "-" + name + ".png";
    if (run({"import", "-window", "root", path}) != 0) {
        ADD_FAILURE() << "screenshot failed: " << path;
        return "";
    }
    return path;
}

std::vector<std::string> lines(const std::string &text) {
    std::vector<std::string> out;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) out.push_back(line);
    return out;
}

}  // namespace e2e
