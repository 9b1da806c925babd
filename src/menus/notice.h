// A short notice over the current picture, for failures the player must
// hear about but that do not end the game.
#pragma once

// Says over the picture in the off-screen bitmap (the menu just left) that
// the settings could not be saved, until a key is pressed.
void show_settings_not_saved();
