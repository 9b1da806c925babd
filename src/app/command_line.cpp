// Reading the command line.
#include "app/command_line.h"

#include <cstring>

// Later options override earlier ones (--windowed then --fullscreen gives full screen; a second
// --level replaces the first), and each recognised option is consumed whatever else is on the
// line.
void parse_command_line(int argc, char **argv, command_line *cl) {
    *cl = command_line{false, false, CMD_SCREEN_AS_SET, nullptr, nullptr, {}};
    for (int i = 1; i < argc; ++i) {
        const char *a = argv[i];
        if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
            cl->help = true;
        } else if (std::strcmp(a, "--version") == 0) {
            cl->version = true;
        } else if (std::strcmp(a, "--windowed") == 0) {
            cl->fullscreen = CMD_SCREEN_WINDOWED;
        } else if (std::strcmp(a, "--fullscreen") == 0) {
            cl->fullscreen = CMD_SCREEN_FULLSCREEN;
        } else if (std::strcmp(a, "--level") == 0 && i + 1 < argc && argv[i + 1][0] != '\0') {
            cl->level_file = argv[++i];
        } else if (std::strcmp(a, "--replay") == 0 && i + 1 < argc && argv[i + 1][0] != '\0') {
            cl->replay_file = argv[++i];
        } else {
            cl->ignored.push_back(a);
        }
    }
}

// The wording follows the count, and each argument is quoted: {"-x", "y"} gives "Ignoring unknown
// command-line arguments: '-x' 'y'.\n".
std::string ignored_arguments_text(const command_line &cl) {
    if (cl.ignored.empty()) return "";
    std::string text = cl.ignored.size() == 1 ? "Ignoring an unknown command-line argument:"
                                              : "Ignoring unknown command-line arguments:";
    for (const std::string &a : cl.ignored) text += " '" + a + "'";
    return text + ".\n";
}

const char *command_line_usage() {
    return "Usage: tundel [OPTION]...\n"
           "Tundel, an arcade puzzle game on ice.\n"
           "\n"
           "  --windowed      play in a window this time\n"
           "  --fullscreen    play full screen this time\n"
           "  --level FILE    play one level file (a level source, a map file, or a\n"
           "                  level of the game such as maps.dat#5)\n"
           "  --replay FILE   watch a recorded attempt (the game keeps the last ones\n"
           "                  in the replays folder beside its log); Escape leaves\n"
           "  -h, --help      show this help and exit\n"
           "  --version       show the version and exit\n"
           "\n"
           "Other arguments are ignored.\n";
}
