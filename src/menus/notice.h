// A short notice over the current picture, for failures the player must
// hear about but that do not end the game.
#pragma once
#include <initializer_list>
#include <string>

// Says over the picture in the off-screen bitmap (the menu just left) that
// the settings could not be saved, until a key is pressed.
void show_settings_not_saved();

// Says `lines` (a few short ones) at the foot of the picture in the
// off-screen bitmap, until a key is pressed.
void show_notice(std::initializer_list<std::string> lines);
