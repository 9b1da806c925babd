// Where the game's files are read and written. Every file name the game
// opens goes through game_path, so the folders are decided in one place.
//
// Where the program is decides. An installed program, in <prefix>/bin (or
// any folder of <prefix>) beside <prefix>/share/games/tundel, reads its data
// there and writes to the player's own folders: settings in
// $XDG_CONFIG_HOME/tundel, the log, scores and progress in
// $XDG_STATE_HOME/tundel, screenshots in $XDG_DATA_HOME/tundel/screens.
// $TUNDEL_DATA names another data folder and makes any program use the
// player's folders. Any other program (the build's, one copied anywhere)
// keeps every file in the working folder.
#pragma once
#include <string>
#include <vector>

enum game_file_kind {
    GAME_FILE_DATA,         // maps.dat, sprites7.dat and the other datafiles
    GAME_FILE_CONFIG,       // tundel.cfg
    GAME_FILE_STATE,        // log.txt, progress and high scores
    GAME_FILE_SCREENSHOT,   // screens/tundel_*.bmp
};

// The folders in use. In the working folder every one is empty, and a path
// is the bare name, exactly as before these folders existed.
struct game_folders {
    bool working_folder;
    std::string data;      // read only
    std::string config;
    std::string state;
    std::string shots;     // holds screens/
};

// Decides the folders from the program's place and the environment and makes
// the ones the game writes to. A folder that cannot be made or written is
// described in one line each in *problems (the game plays on without what
// would have gone there). Until this runs, every path is the bare name.
void set_game_folders(std::vector<std::string> *problems);

// The data folder of a program installed at `program` (a full path), or ""
// when it does not sit beside one.
std::string installed_data_beside(const std::string &program);

// Below the data prefix ("share"): where the installed datafiles are.
constexpr const char *INSTALLED_DATA_SUBFOLDER = "games/tundel";

// Logs one line for each folder in use that is not the working folder.
void log_game_folders();

// A relative datafile object name such as "maps.dat#5": the game's own
// datafile when no such file is in the working folder; any other name as
// it is.
std::string datafile_object_path(const char *name);

// Back to the working folder for everything (tests).
void reset_game_folders();

const game_folders &current_game_folders();

// The path of the file `name` of the given kind.
std::string game_path(game_file_kind kind, const char *name);

// Makes the folder that the file `path` (a game_path result) goes into,
// with its parents. 0 when it exists afterwards; otherwise the first failure
// is told once in the log and on standard error, and 1 is returned.
// Nothing is made in the working folder, which has always been left alone.
int make_folder_for(const std::string &path);
