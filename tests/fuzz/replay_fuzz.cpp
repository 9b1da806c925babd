// libFuzzer target: any bytes as a replay file. Reading must end without a
// crash; a refusal says why, and a replay it accepts is whole (one input a
// tick, each within the seven bits) and written back exactly as read.
#include <string>

#include "fuzz_support.h"
#include "play/replay_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz_start("replay-fuzz");
    std::string text(reinterpret_cast<const char *>(data), size), error;
    replay r;
    if (!parse_replay(text, &r, &error)) {
        if (error.empty()) abort();
        return 0;
    }
    if (r.inputs.size() != r.ticks) abort();
    for (uint8_t b : r.inputs)
        if (b >= (1u << TICK_INPUT_BITS)) abort();
    replay again;
    if (!parse_replay(replay_text(r), &again, &error) || replay_text(again) != replay_text(r)) abort();
    return 0;
}
