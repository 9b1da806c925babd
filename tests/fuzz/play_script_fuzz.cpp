// libFuzzer target: any bytes as a play script (the recorded key presses
// of a solution). Parsing must end without a crash, and every refusal must
// say why.
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "play/play_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz_start("play-script-fuzz");
    std::string text(reinterpret_cast<const char *>(data), size), error;
    std::vector<script_step> steps;
    if (!parse_play_script(text, &steps, &error) && error.empty()) abort();
    return 0;
}
