// Allocation for the world's own records (lists, nodes, maps, tiles, texts,
// entities). Everything goes through here so that a test can make the n-th
// allocation fail and check that nothing built so far is left behind.
#pragma once
#include <cstddef>

// Zero-filled storage of `size` bytes, or none when memory is exhausted (or
// when a test asked for this allocation to fail).
void *world_alloc(size_t size);
void world_free(void *p);

// Test hook: the next `n` allocations succeed, the one after them fails, and
// the rest succeed again. A negative `n` (the default) fails none.
void fail_world_alloc_after(long n);
// Allocations made through world_alloc and not yet freed.
long world_alloc_live();
