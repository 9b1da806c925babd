// libFuzzer target: any bytes as progress.txt. Loading must end without a
// crash and give a level no further than the last; a level it accepts must
// be the one loaded, and what the game writes for that level must read back
// as it. (A hand-edited "07" is read as 7: the accepted text need not be
// the game's own.)
#include <cstring>
#include <string>

#include "base/progress.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz_start("progress-fuzz");
    std::string text(reinterpret_cast<const char *>(data), size);
    fuzz_file("progress.txt", text);
    load_progress("progress.txt", 16);
    if (furthest_level() > 16) abort();
    uint16_t level = 0;
    if (text.find('\0') == std::string::npos && parse_progress(text.c_str(), 16, &level)) {
        char again[64];
        progress_text(level, again);
        uint16_t reread = 0;
        if (furthest_level() != level || !parse_progress(again, 16, &reread) || reread != level) abort();
    }
    return 0;
}
