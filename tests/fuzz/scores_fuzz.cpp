// libFuzzer target: any bytes as scores.txt. Reading must end without a
// crash, give at most ten runs best first, and the table it gives must
// save and read back the same.
#include <cstring>
#include <string>

#include "base/high_scores.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz_start("scores-fuzz");
    fuzz_file("scores.txt", std::string(reinterpret_cast<const char *>(data), size));
    high_score_table t{};
    load_high_scores("scores.txt", &t);
    if (t.count < 0 || t.count > HIGH_SCORE_ENTRIES) abort();
    for (int i = 1; i < t.count; i++)
        if (t.entries[i].score > t.entries[i - 1].score) abort();
    if (save_high_scores("scores.txt", &t) != 0) abort();
    high_score_table back{};
    load_high_scores("scores.txt", &back);
    if (back.count != t.count) abort();
    for (int i = 0; i < t.count; i++)
        if (back.entries[i].score != t.entries[i].score || back.entries[i].level != t.entries[i].level ||
            std::strcmp(back.entries[i].name, t.entries[i].name) != 0 ||
            std::strcmp(back.entries[i].date, t.entries[i].date) != 0)
            abort();
    return 0;
}
