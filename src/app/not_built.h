// Marks a routine whose body has not been written yet. Calling it stops the
// program with its name, so nothing can silently pretend to work.
#pragma once
#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void not_built(const char *what) {
    std::fprintf(stderr, "not built yet: %s\n", what);
    std::abort();
}
#define NOT_BUILT() not_built(__func__)
