// Where the game's files go: everything in the working folder, unless the
// program is installed beside its data or TUNDEL_DATA names the data; then
// the player's XDG folders, made as needed, with the folders that cannot be
// made reported.
#include <allegro.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/game_paths.h"
#include "base/manager.h"
#include "foundation_scratch.h"
#include "video/video.h"

namespace {

const char *const VARIABLES[] = {"HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME",
                                 "TUNDEL_DATA"};

// Sets the variables the folders depend on for one test and puts the old
// values back afterwards; the folders go back to the working folder.
struct environment {
    std::vector<std::pair<std::string, std::string>> saved;   // name, value ("\1" if unset)
    environment() {
        for (const char *name : VARIABLES) {
            const char *v = std::getenv(name);
            saved.push_back({name, v ? v : "\1"});
            unsetenv(name);
        }
    }
    ~environment() {
        for (const auto &s : saved)
            s.second == "\1" ? unsetenv(s.first.c_str()) : setenv(s.first.c_str(), s.second.c_str(), 1);
        reset_game_folders();
    }
};

bool is_dir(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

TEST(GamePaths, AProgramThatIsNotInstalledKeepsEverythingInTheWorkingFolder) {
    // The test program sits in the build, like the game run from there:
    // with or without maps.dat in the folder, every file is the bare name.
    for (bool with_maps : {false, true}) {
        SCOPED_TRACE(with_maps);
        scratch_dir dir;
        environment env;
        setenv("HOME", (dir.path + "/home").c_str(), 1);
        if (with_maps) write_text("maps.dat", "x");
        std::vector<std::string> problems;
        set_game_folders(&problems);

        EXPECT_TRUE(problems.empty());
        EXPECT_TRUE(current_game_folders().working_folder);
        for (game_file_kind kind : {GAME_FILE_DATA, GAME_FILE_CONFIG, GAME_FILE_STATE})
            EXPECT_EQ(game_path(kind, "x.dat"), "x.dat");
        EXPECT_EQ(game_path(GAME_FILE_SCREENSHOT, "screens/tundel_0.bmp"), "screens/tundel_0.bmp");
        EXPECT_EQ(datafile_object_path("maps.dat#5"), "maps.dat#5");
        // No folder is named in the log, none is made here or under HOME.
        captured_log log;
        log_game_folders();
        EXPECT_EQ(log.text(), "");
        EXPECT_EQ(make_folder_for("screens/tundel_0.bmp"), 0);
        EXPECT_FALSE(is_dir("screens"));
        EXPECT_FALSE(is_dir(dir.path + "/home"));
    }
}

TEST(GamePaths, AnInstalledProgramIsKnownByTheDataFolderBesideIt) {
    scratch_dir dir;
    const std::string p = dir.path + "/prefix";
    ASSERT_EQ(system(("mkdir -p " + p + "/bin " + p + "/games " + p + "/share/tundel " + dir.path +
                      "/build/run").c_str()),
              0);
    // Without share/games/tundel beside it, no program counts as installed.
    EXPECT_EQ(installed_data_beside(p + "/bin/tundel"), "");
    ASSERT_EQ(system(("mkdir -p " + p + "/share/games/tundel").c_str()), 0);
    const struct {
        std::string program, data;
    } cases[] = {
        {p + "/bin/tundel", p + "/share/games/tundel"},
        {p + "/games/tundel", p + "/share/games/tundel"},   // Debian's games folder
        {dir.path + "/build/run/tundel", ""},
        {"tundel", ""},
        {"", ""},
    };
    for (const auto &c : cases) EXPECT_EQ(installed_data_beside(c.program), c.data) << c.program;
}

TEST(GamePaths, ElsewhereTheDataAndThePlayersFoldersAreUsed) {
    scratch_dir dir;
    const std::string h = dir.path + "/home";
    const struct {
        const char *what;
        std::vector<std::pair<const char *, std::string>> set;
        std::string data, config, state, shots;
    } cases[] = {
        {"defaults under HOME", {{"HOME", h}, {"TUNDEL_DATA", "/opt/tundel-data"}},
         "/opt/tundel-data", h + "/.config/tundel", h + "/.local/state/tundel",
         h + "/.local/share/tundel"},
        {"XDG folders and TUNDEL_DATA",
         {{"HOME", h}, {"XDG_CONFIG_HOME", dir.path + "/xc"}, {"XDG_STATE_HOME", dir.path + "/xs"},
          {"XDG_DATA_HOME", dir.path + "/xd"}, {"TUNDEL_DATA", "/opt/tundel-data"}},
         "/opt/tundel-data", dir.path + "/xc/tundel", dir.path + "/xs/tundel",
         dir.path + "/xd/tundel"},
        {"relative XDG folders are ignored",
         {{"HOME", h}, {"XDG_CONFIG_HOME", "c"}, {"XDG_STATE_HOME", "s"}, {"XDG_DATA_HOME", "d"},
          {"TUNDEL_DATA", "/opt/tundel-data"}},
         "/opt/tundel-data", h + "/.config/tundel", h + "/.local/state/tundel",
         h + "/.local/share/tundel"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        environment env;
        for (const auto &s : c.set) setenv(s.first, s.second.c_str(), 1);
        std::vector<std::string> problems;
        set_game_folders(&problems);

        EXPECT_TRUE(problems.empty());
        EXPECT_FALSE(current_game_folders().working_folder);
        EXPECT_EQ(game_path(GAME_FILE_DATA, "maps.dat"), c.data + "/maps.dat");
        EXPECT_EQ(game_path(GAME_FILE_CONFIG, "tundel.cfg"), c.config + "/tundel.cfg");
        EXPECT_EQ(game_path(GAME_FILE_STATE, "log.txt"), c.state + "/log.txt");
        EXPECT_EQ(game_path(GAME_FILE_SCREENSHOT, "screens/tundel_0.bmp"),
                  c.shots + "/screens/tundel_0.bmp");
        // The folders written at once are made; the screenshots' on demand.
        EXPECT_TRUE(is_dir(c.config));
        EXPECT_TRUE(is_dir(c.state));
        EXPECT_FALSE(is_dir(c.shots));
        EXPECT_FALSE(is_dir("c") || is_dir("s") || is_dir("d"));
        // Every folder is named in the log, as none is the working folder.
        captured_log log;
        log_game_folders();
        EXPECT_EQ(log.text(), "Data folder: " + c.data + "\nSettings folder: " + c.config +
                                  "\nLog, scores and progress folder: " + c.state +
                                  "\nScreenshots folder: " + c.shots + "/screens\n");
    }
}

TEST(GamePaths, ALevelOfTheGamesDatafileIsFoundFromAnyFolder) {
    scratch_dir dir;
    environment env;
    setenv("HOME", (dir.path + "/home").c_str(), 1);
    setenv("TUNDEL_DATA", "/opt/tundel-data", 1);
    std::vector<std::string> problems;
    set_game_folders(&problems);
    const struct {
        const char *name, *path;
    } cases[] = {
        {"maps.dat#5", "/opt/tundel-data/maps.dat#5"},
        {"other.dat#0", "/opt/tundel-data/other.dat#0"},
        {"mylevel.txt", "mylevel.txt"},               // not a datafile object
        {"/abs/maps.dat#5", "/abs/maps.dat#5"},
        {"#5", "#5"},
    };
    for (const auto &c : cases) EXPECT_EQ(datafile_object_path(c.name), c.path) << c.name;
    // A datafile of that name in the working folder is the one meant.
    write_text("maps.dat", "x");
    EXPECT_EQ(datafile_object_path("maps.dat#5"), "maps.dat#5");
}

TEST(GamePaths, FoldersThatCannotBeMadeAreReportedOnceAndTheGameGoesOn) {
    scratch_dir dir;
    environment env;
    setenv("TUNDEL_DATA", "/opt/tundel-data", 1);
    write_text("in-the-way", "a file, not a folder");
    setenv("HOME", (dir.path + "/in-the-way").c_str(), 1);
    std::vector<std::string> problems;
    set_game_folders(&problems);

    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0], "Could not create or write the folder \"" + dir.path +
                               "/in-the-way/.config/tundel\" (Not a directory).  Settings will "
                               "not be saved.\n");
    EXPECT_EQ(problems[1], "Could not create or write the folder \"" + dir.path +
                               "/in-the-way/.local/state/tundel\" (Not a directory).  The log, "
                               "scores and progress will not be saved.\n");

    // A screenshot folder that cannot be made: told once, in the log and
    // on standard error, however often it is tried.
    captured_log log;
    testing::internal::CaptureStderr();
    const std::string shot = game_path(GAME_FILE_SCREENSHOT, "screens/tundel_0.bmp");
    EXPECT_EQ(make_folder_for(shot), 1);
    EXPECT_EQ(make_folder_for(shot), 1);
    const std::string told = "Could not create or write the folder \"" + dir.path +
                             "/in-the-way/.local/share/tundel/screens\" (Not a directory).  "
                             "Files in it will not be saved.\n";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Tundel 0.81:  " + told);
    EXPECT_EQ(log.text(), "\nERROR:  " + told);
}

TEST(GamePaths, ScreenshotsGoToThePlayersDataFolderMadeWhenFirstNeeded) {
    scratch_dir dir;
    environment env;
    setenv("XDG_DATA_HOME", (dir.path + "/d").c_str(), 1);
    setenv("HOME", (dir.path + "/home").c_str(), 1);
    setenv("TUNDEL_DATA", "/opt/tundel-data", 1);
    std::vector<std::string> problems;
    set_game_folders(&problems);
    captured_log log;
    offscreen = create_bitmap_ex(8, OFFSCREEN_W, OFFSCREEN_H);
    ASSERT_NE(offscreen, nullptr);
    clear_to_color(offscreen, 3);

    take_screenshot();
    take_screenshot();
    destroy_bitmap(offscreen);
    offscreen = nullptr;

    const std::string shots = dir.path + "/d/tundel/screens/";
    EXPECT_EQ(log.text(), "Screenshot saved to \"" + shots + "tundel_0.bmp\".\n"
                          "Screenshot saved to \"" + shots + "tundel_1.bmp\".\n");
    EXPECT_TRUE(exists((shots + "tundel_1.bmp").c_str()));
    EXPECT_FALSE(is_dir("screens"));
}
