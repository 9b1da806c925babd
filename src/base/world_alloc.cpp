/*
 * Wraps calloc and free with a count of live blocks and a countdown that fails one chosen
 * allocation.
 */
#include "base/world_alloc.h"

#include <cstdlib>

namespace {
long allowed = -1;   // allocations before the one that fails; negative: none fails
long live = 0;
}

void *world_alloc(size_t size) {
    if (allowed == 0) {
        allowed = -1;
        return nullptr;
    }
    if (allowed > 0) allowed--;
    // A zero size still asks for one byte, so a successful call never returns null.
    void *p = std::calloc(1, size == 0 ? 1 : size);
    if (p) live++;
    return p;
}

void world_free(void *p) {
    if (!p) return;
    live--;
    std::free(p);
}

void fail_world_alloc_after(long n) { allowed = n; }

long world_alloc_live() { return live; }
