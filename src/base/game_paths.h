// Where the game's files are read and written. Every file name the game
// opens goes through game_path, so the folders are decided in one place.
#pragma once
#include <string>

enum game_file_kind {
    GAME_FILE_DATA,         // maps.dat, sprites7.dat and the other datafiles
    GAME_FILE_CONFIG,       // tundel.cfg
    GAME_FILE_STATE,        // log.txt, progress and high scores
    GAME_FILE_SCREENSHOT,   // screens/tundel_*.bmp
};

// The path of the file `name` of the given kind. Today every kind is in
// the working directory, so the path is the name itself.
std::string game_path(game_file_kind kind, const char *name);
