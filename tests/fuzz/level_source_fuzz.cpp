// libFuzzer target: any bytes as a level source. Parsing must end without
// a crash or a leak, and a level it accepts must come back the same from
// its own canonical text.
#include <string>

#include "fuzz_support.h"
#include "world/level_text.h"
#include "sim/map.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz_start("level-source-fuzz");
    std::string text(reinterpret_cast<const char *>(data), size), error;
    map *m = parse_level_text(text, error);
    if (m == nullptr) {
        if (error.empty()) abort();   // every refusal says why
        return 0;
    }
    std::string canonical = level_text(m);
    destruct_map(m);
    map *again = parse_level_text(canonical, error);
    if (again == nullptr || level_text(again) != canonical) abort();
    destruct_map(again);
    return 0;
}
