/*
 * Replaces the program's global operator new and delete with versions that tally each request
 * before taking memory from the C heap. The throwing and nothrow forms all go through
 * CountedAlloc, which records the size with Note, applies the ceiling and then allocates; totals
 * are added up only when read. The ceiling is one process-wide value that CountedAlloc alone
 * checks, so bytes reported through NoteMalloc are counted but not limited. The counters are
 * constant-initialised, so allocations by other files' static initialisers already count.
 */
#include "support/AllocCounter.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {
// Each thread counts in a slot of its own with plain atomic loads and stores: a locked add on every
// allocation cost the measured code a tenth of its time. Threads past the slots share one counted with
// locked adds. Count() and Bytes() sum the slots.
struct alignas(64) Slot {
  std::atomic<std::uint64_t> allocations{0};
  std::atomic<std::uint64_t> bytes{0};
};
constexpr unsigned kSlots = 64;
Slot g_slots[kSlots];
Slot g_shared;
std::atomic<unsigned> g_slotsTaken{0};
std::atomic<std::uint64_t> g_ceiling{0};  // 0: no ceiling
thread_local Slot* t_slot = nullptr;

// A thread gets its slot at its first counted allocation and keeps it. Slots are not handed back
// when a thread ends, so its figures stay in the totals.
void Note(std::size_t bytes) {
  if (!t_slot) {
    const unsigned i = g_slotsTaken.fetch_add(1, std::memory_order_relaxed);
    t_slot = i < kSlots ? &g_slots[i] : &g_shared;
  }
  if (t_slot == &g_shared) {
    g_shared.allocations.fetch_add(1, std::memory_order_relaxed);
    g_shared.bytes.fetch_add(bytes, std::memory_order_relaxed);
    return;
  }
  // Only this thread writes its slot.
  t_slot->allocations.store(t_slot->allocations.load(std::memory_order_relaxed) + 1,
                            std::memory_order_relaxed);
  t_slot->bytes.store(t_slot->bytes.load(std::memory_order_relaxed) + bytes, std::memory_order_relaxed);
}

// Only the slots taken: benchmarks read the count a few times a frame.
std::uint64_t Sum(std::atomic<std::uint64_t> Slot::*field) {
  std::uint64_t total = (g_shared.*field).load(std::memory_order_relaxed);
  // g_slotsTaken keeps rising past the array: after 70 threads it reads 70, the loop stops at 64
  // and the other six are in g_shared.
  const unsigned taken = std::min(g_slotsTaken.load(std::memory_order_relaxed), kSlots);
  for (unsigned i = 0; i < taken; ++i) total += (g_slots[i].*field).load(std::memory_order_relaxed);
  return total;
}

void* CountedAlloc(std::size_t size, std::size_t align) {
  Note(size);
  // The limit applies to one request, not to a running total, and a request of exactly the ceiling
  // passes.
  if (const std::uint64_t ceiling = g_ceiling.load(std::memory_order_relaxed); ceiling && size > ceiling)
    throw std::bad_alloc();
  // malloc(0) may return null, which would look like a failure below; operator new must return a
  // real pointer. The count has already recorded 0 bytes.
  if (size == 0) size = 1;
  // aligned_alloc wants a multiple of the alignment: 100 bytes at 64 become 163 / 64 * 64 = 128,
  // while Bytes() still grows by 100.
  void* p = align > alignof(std::max_align_t) ? std::aligned_alloc(align, (size + align - 1) / align * align)
                                              : std::malloc(size);
  if (!p) throw std::bad_alloc();
  return p;
}
}  // namespace

namespace pellmoor::alloc {
std::uint64_t Count() { return Sum(&Slot::allocations); }
std::uint64_t Bytes() { return Sum(&Slot::bytes); }
void NoteMalloc(std::size_t bytes) { Note(bytes); }
// Swapping returns the ceiling in force, which the destructor puts back; nested instances must
// therefore end in reverse order. An inner one replaces the outer limit, even with a higher one.
Ceiling::Ceiling(std::uint64_t bytes) : previous_(g_ceiling.exchange(bytes)) {}
Ceiling::~Ceiling() { g_ceiling.store(previous_); }
}  // namespace pellmoor::alloc

void* operator new(std::size_t size) { return CountedAlloc(size, alignof(std::max_align_t)); }
void* operator new[](std::size_t size) { return CountedAlloc(size, alignof(std::max_align_t)); }
void* operator new(std::size_t size, std::align_val_t a) {
  return CountedAlloc(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
  return CountedAlloc(size, static_cast<std::size_t>(a));
}
// free takes blocks from both malloc and aligned_alloc, so every form ignores size and alignment.
// The counters never go down.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
// The nothrow forms must come from the same family, or a sanitizer sees new/free mismatches.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  // The function is noexcept: a bad_alloc that escaped would end the program, so a refusal becomes
  // null.
  try {
    return CountedAlloc(size, alignof(std::max_align_t));
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return CountedAlloc(size, alignof(std::max_align_t));
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  try {
    return CountedAlloc(size, static_cast<std::size_t>(a));
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  try {
    return CountedAlloc(size, static_cast<std::size_t>(a));
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
