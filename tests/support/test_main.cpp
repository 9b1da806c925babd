// Entry point of every in-process test: Allegro without a display gives
// bitmaps, fonts, pack files, datafiles and config files; timers, rest and
// yield_timeslice are not available.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>

int main(int argc, char **argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 2;
    set_color_depth(8);
    srand(1);
    return RUN_ALL_TESTS();
}
