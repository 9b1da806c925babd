// libFuzzer target: any bytes as a datafile's contents. The check must end
// without a crash, and whatever it lets through must load.
#include <allegro.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "base/datafile_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static bool ready = false;
    if (!ready) {
        install_allegro(SYSTEM_NONE, &errno, atexit);
        char dir[] = "/tmp/tundel-dat-fuzz-XXXXXX";
        if (!mkdtemp(dir) || chdir(dir) != 0) abort();
        ready = true;
    }
    if (check_datafile_bytes(data, size) != nullptr) return 0;
    FILE *f = std::fopen("case.dat", "wb");
    std::fwrite("slh.", 1, 4, f);
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    DATAFILE *d = load_datafile("case.dat");
    if (!d) abort();
    unload_datafile(d);
    return 0;
}
