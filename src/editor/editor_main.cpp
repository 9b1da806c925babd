// tundel-edit: the level editor, on the game's own start-up and drawing.
#include <allegro.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/startup.h"
#include "base/game_paths.h"
#include "base/log.h"
#include "base/manager.h"
#include "base/program.h"
#include "base/tundel.h"
#include "editor/editor_window.h"
#include "input/window.h"

namespace {

// Printed on stdout by --help or -h, and on stderr after the error line for a bad argument.
const char USAGE[] =
    "Usage: tundel-edit [FILE]\n"
    "The Tundel level editor.\n"
    "\n"
    "FILE is a level source (.txt), a map file, or a level of the game's\n"
    "datafile such as maps.dat#5. A file that does not exist yet starts an\n"
    "empty level that is saved there. Without FILE the editor starts with an\n"
    "empty level and asks for a name when saving.\n"
    "\n"
    "Mouse: left button on the palette picks a tile or an actor; on the level\n"
    "it paints, places, or (with the arrow) picks up and drops elsewhere;\n"
    "the right button erases the topmost actor of a tile.\n"
    "Keys: arrows set the heading, L links the picked baddie to a hive, K\n"
    "unlinks it, Delete erases it, Ctrl+Z / Ctrl+Y undo and redo, T time,\n"
    "N name, H hint, G grid size, F2 (or Ctrl+S) save the source, F3 save\n"
    "as, F4 export a map file, F5 test-play, F6 open, Escape quit.\n"
    "\n"
    "Its log is tundel-edit.log, in the folder of the game's log.txt.\n"
    "\n"
    "  --help      show this help and exit\n"
    "  --version   show the version and exit\n";

}  // namespace

// Arguments are read before init_tundel, so --help and --version answer without opening a window
// or a log.
int main(int argc, char **argv) {
    const char *path = nullptr;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(USAGE, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("%s %s\n", TUNDEL_NAME, TUNDEL_VERSION);
            return 0;
        }
        // Arguments are read left to right, so the first bad one decides: in "tundel-edit a.txt
        // b.txt" the second path exits with 2, and "-x --help" fails before the help is seen.
        if (argv[i][0] == '-' || path != nullptr) {
            std::fprintf(stderr, "tundel-edit: unexpected argument \"%s\"\n%s", argv[i], USAGE);
            return 2;
        }
        // Only one plain argument is kept, as a pointer into argv.
        path = argv[i];
    }

    // Its own log and window class: the game's log.txt stays as the last
    // game left it.
    set_program_name("tundel-edit");
    // A nonzero result is a failure; it is reported to the log, to stderr and in a message box,
    // and cleanup still runs before exit status 1.
    if (init_tundel()) {
        write_to_log(manager.log, 1, "Could not initialize the editor.\n");
        std::fputs(startup_failure_line().c_str(), stderr);
        allegro_message("%s %s:  There were errors initializing the level editor.\nSee log for details.",
                        TUNDEL_NAME, TUNDEL_VERSION);
        cleanup();
        return 1;
    }
    // The editor's window is not the game's picture: F12 takes none here.
    catch_screenshot_key(nullptr);
    // "maps.dat#5" names a level of the game's own datafile.
    const std::string level = path ? datafile_object_path(path) : "";
    // The converted string lives in `level` until run_editor returns, so its c_str stays valid;
    // without a path the editor gets nullptr and starts an empty level.
    run_editor(path ? level.c_str() : nullptr);
    cleanup();
    return 0;
}
// Allegro's macro that lets this main serve as the entry point on each platform.
END_OF_MAIN()
