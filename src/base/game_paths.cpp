// The folders of the game's files.
#include "base/game_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/log.h"
#include "base/manager.h"
#include "base/tundel.h"

// Where `cmake --install` puts the data, below the prefix; the build passes
// it in. The default fits a build without it (the tests).
#ifndef TUNDEL_INSTALL_DATADIR
#define TUNDEL_INSTALL_DATADIR "share"
#endif

namespace {

game_folders folders = {true, "", "", "", ""};
std::vector<std::string> reported;   // folders already told to have failed

std::string env_text(const char *name) {
    const char *v = std::getenv(name);
    return v ? v : "";
}

std::string working_folder() {
    char buf[PATH_MAX];
    return getcwd(buf, sizeof buf) ? buf : ".";
}

// The player's home: $HOME, or the working folder when it is not set.
std::string home_folder() {
    std::string home = env_text("HOME");
    return home.empty() ? working_folder() : home;
}

// An XDG base folder: the variable when it holds an absolute path (the XDG
// rules ignore relative ones), else the default under the home folder.
std::string xdg_folder(const char *variable, const char *default_under_home) {
    std::string v = env_text(variable);
    if (!v.empty() && v[0] == '/') return v;
    return home_folder() + "/" + default_under_home;
}

// The program's own path, "" when the system does not say.
std::string program_path() {
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return "";
    exe[n] = '\0';
    return exe;
}

bool is_folder(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Makes `dir` and its parents; 0 on success, else errno.
int make_folders(const std::string &dir) {
    if (dir.empty()) return 0;
    struct stat st;
    if (stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    size_t slash = dir.find_last_of('/');
    if (slash != std::string::npos && slash > 0) {
        int e = make_folders(dir.substr(0, slash));
        if (e) return e;
    }
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return errno;
    return 0;
}

// Makes the folder and checks that files can be made in it; 0 or an errno.
int make_writable_folder(const std::string &dir) {
    int e = make_folders(dir);
    if (e) return e;
    return access(dir.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

std::string folder_problem(const std::string &dir, int error, const char *what) {
    return "Could not create or write the folder \"" + dir + "\" (" + std::strerror(error) +
           ").  " + what + " will not be saved.\n";
}

}  // namespace

std::string installed_data_beside(const std::string &program) {
    // <prefix>/<bin folder>/tundel: the program's folder, then the prefix.
    size_t slash = program.rfind('/');
    if (slash == std::string::npos || slash == 0) return "";
    const std::string folder = program.substr(0, slash);
    slash = folder.rfind('/');
    if (slash == std::string::npos) return "";
    const std::string prefix = folder.substr(0, slash);
    const std::string datadir = TUNDEL_INSTALL_DATADIR;
    const std::string data =
        (datadir[0] == '/' ? datadir : prefix + "/" + datadir) + "/" + INSTALLED_DATA_SUBFOLDER;
    return is_folder(data) ? data : "";
}

void set_game_folders(std::vector<std::string> *problems) {
    reported.clear();
    std::string data = env_text("TUNDEL_DATA");
    if (data.empty()) data = installed_data_beside(program_path());
    if (data.empty()) {
        std::string here = working_folder();
        folders = {true, here, here, here, here};
        return;
    }
    folders = {false, data, xdg_folder("XDG_CONFIG_HOME", ".config") + "/tundel",
               xdg_folder("XDG_STATE_HOME", ".local/state") + "/tundel",
               xdg_folder("XDG_DATA_HOME", ".local/share") + "/tundel"};

    const struct {
        const std::string &dir;
        const char *what;
    } written[] = {
        {folders.config, "Settings"},
        {folders.state, "The log, scores and progress"},
    };
    for (const auto &w : written) {
        int e = make_writable_folder(w.dir);
        if (e) {
            problems->push_back(folder_problem(w.dir, e, w.what));
            reported.push_back(w.dir);
        }
    }
}

void reset_game_folders() {
    folders = {true, "", "", "", ""};
    reported.clear();
}

const game_folders &current_game_folders() {
    return folders;
}

std::string game_path(game_file_kind kind, const char *name) {
    if (folders.working_folder) return name;
    switch (kind) {
    case GAME_FILE_DATA:
        return folders.data + "/" + name;
    case GAME_FILE_CONFIG:
        return folders.config + "/" + name;
    case GAME_FILE_STATE:
        return folders.state + "/" + name;
    case GAME_FILE_SCREENSHOT:
        return folders.shots + "/" + name;
    }
    return name;
}

void log_game_folders() {
    const std::string here = working_folder();
    const struct {
        const char *label;
        std::string dir;
    } lines[] = {
        {"Data folder", folders.data},
        {"Settings folder", folders.config},
        {"Log, scores and progress folder", folders.state},
        {"Screenshots folder", folders.shots + "/screens"},
    };
    for (const auto &line : lines)
        if (!folders.working_folder && line.dir != here && line.dir != here + "/screens")
            write_to_log(manager.log, 0, "%s: %s\n", line.label, line.dir.c_str());
}

std::string datafile_object_path(const char *name) {
    const std::string text = name;
    const size_t hash = text.find('#');
    if (folders.working_folder || hash == std::string::npos || hash == 0 || text[0] == '/')
        return text;
    // A datafile in the working folder is the one meant.
    const std::string file = text.substr(0, hash);
    struct stat st;
    if (stat(file.c_str(), &st) == 0) return text;
    return folders.data + "/" + text;
}

int make_folder_for(const std::string &path) {
    if (folders.working_folder) return 0;
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return 0;
    std::string dir = path.substr(0, slash);
    int e = make_writable_folder(dir);
    if (e == 0) return 0;
    for (const std::string &r : reported)
        if (r == dir) return 1;
    reported.push_back(dir);
    std::string text = folder_problem(dir, e, "Files in it");
    write_to_log(manager.log, 1, "%s", text.c_str());
    std::fprintf(stderr, "%s %s:  %s", TUNDEL_NAME, TUNDEL_VERSION, text.c_str());
    return 1;
}
