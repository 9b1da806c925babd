// libFuzzer target: any bytes as progress.txt. Loading must end without a
// crash and give a level no further than the last; a level it accepts must
// be exactly what the game writes for it.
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
        if (text != again || furthest_level() != level) abort();
    }
    return 0;
}
