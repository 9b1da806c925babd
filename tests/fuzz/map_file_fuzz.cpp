// libFuzzer target: any bytes as a map file, read plain, packed, and as an
// object of a level datafile ("maps.dat#0"). Reading must end without a
// crash, a leak or a read past the data; a map it accepts must write and
// read back to the same bytes.
#include <string>

#include "fuzz_support.h"
#include "sim/map.h"
#include "world/map_file.h"

namespace {

void put32(std::string &out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(v >> shift & 0xff);
}

// An uncompressed datafile of one object named "0" holding `body`.
std::string datafile_with(const std::string &body) {
    std::string out = "slh.ALL.";
    put32(out, 1);
    out += "propNAME";
    put32(out, 1);
    out += "0DATA";
    put32(out, static_cast<uint32_t>(body.size()));
    put32(out, static_cast<uint32_t>(body.size()));
    return out + body;
}

std::string whole(const char *path) {
    std::string out;
    FILE *f = std::fopen(path, "rb");
    if (!f) return out;
    for (int c; (c = std::fgetc(f)) != EOF;) out += static_cast<char>(c);
    std::fclose(f);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz_start("map-file-fuzz");
    std::string bytes(reinterpret_cast<const char *>(data), size);
    fuzz_file("case.map", bytes);
    fuzz_file("maps.dat", datafile_with(bytes));
    for (const char *path : {"case.map", "maps.dat#0"}) {
        for (uint8_t packed : {uint8_t{0}, uint8_t{1}}) {
            map *m = construct_map_from_file(path, packed);
            if (m == nullptr) continue;
            // What was accepted writes out, and that reads back the same.
            if (write_map_to_file(m, "again.map", 0) != 0) abort();
            destruct_map(m);
            map *again = construct_map_from_file("again.map", 0);
            if (again == nullptr) abort();
            std::string first = whole("again.map");
            if (write_map_to_file(again, "again.map", 0) != 0 || whole("again.map") != first) abort();
            destruct_map(again);
        }
    }
    return 0;
}
