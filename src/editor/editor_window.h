// The level editor's window: the level drawn as the game draws it, the
// palette of the game's sprites, the warnings, and the mouse and keys that
// edit, save, export and test-play. The edits themselves are edit_level's.
#pragma once

// Runs the editor on `path` (a level source, a map file or "maps.dat#N";
// a file that does not exist yet starts an empty level that saves there;
// none starts an empty level). The game must be initialised (window,
// sprites, keyboard, mouse, tick interrupt). Returns when the user quits.
void run_editor(const char *path);
