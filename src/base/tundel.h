// Program identity and the fixed file names of the game.
#pragma once

constexpr const char *TUNDEL_NAME = "Tundel";
constexpr const char *TUNDEL_VERSION = "0.81";

constexpr const char *LOG_FILE = "log.txt";
constexpr const char *CONFIG_FILE = "tundel.cfg";
constexpr const char *MAPS_FILE = "maps.dat";
constexpr const char *SPRITES_FILE = "sprites7.dat";
