// Where the game's files are read and written. Every file name the game
// opens goes through game_path, so the folders are decided in one place.
//
// Started from a folder that holds maps.dat (as build/run does), the game
// keeps everything in that folder, as it always has. Started from anywhere
// else (an installed game, from a desktop menu), it reads its data from
// $TUNDEL_DATA or the installed data folder and writes to the player's own
// folders: settings in $XDG_CONFIG_HOME/tundel, the log, scores and progress
// in $XDG_STATE_HOME/tundel, screenshots in $XDG_DATA_HOME/tundel/screens.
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

// Decides the folders from the working folder and the environment and makes
// the ones the game writes to. A folder that cannot be made or written is
// described in one line each in *problems (the game plays on without what
// would have gone there). Until this runs, every path is the bare name.
void set_game_folders(std::vector<std::string> *problems);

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
