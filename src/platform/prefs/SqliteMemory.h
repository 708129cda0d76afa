// SQLite's memory. The saved state commits at the end of every frame, and each commit has SQLite make and
// free a few small blocks (cursors, records); this build of SQLite has no per-connection block cache, so
// the store gives SQLite an allocator of its own that keeps freed blocks by size and hands them out again.
// A steady frame's commit then takes nothing from the heap.
#pragma once
#include <cstdint>

namespace pellmoor::sqlitememory {

// Puts the allocator in place; it must run before SQLite's first use in the process (the store's
// constructor calls it). False when SQLite already runs (it then keeps its own allocator).
bool Install();

// Blocks taken from the heap so far.
std::uint64_t HeapAllocations();

}  // namespace pellmoor::sqlitememory
