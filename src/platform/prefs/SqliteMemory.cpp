#include "platform/prefs/SqliteMemory.h"

#include <sqlite3.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace pellmoor::sqlitememory {
namespace {

// Blocks of 16 bytes to 16 KB in powers of two are kept (a page of the page cache is 4 KB and a little);
// larger ones go straight back to the heap. A header in front of each block holds its class and size.
constexpr int kClasses = 11;
constexpr std::size_t kSmallest = 16;
constexpr std::size_t kHeader = 16;
// What the kept blocks may hold in all; past it freed blocks go back to the heap.
constexpr std::size_t kKeepAtMost = 8u << 20;

struct Header {
  std::int32_t sizeClass;  // -1: a large block
  std::int32_t size;       // the size SQLite may use
};
static_assert(sizeof(Header) <= kHeader);

struct FreeBlock {
  FreeBlock* next;
};

struct State {
  std::mutex lock;
  std::array<FreeBlock*, kClasses> free{};
  std::size_t kept = 0;
  std::atomic<std::uint64_t> heap{0};
  bool installed = false;
};

State& S() {
  static State state;
  return state;
}

std::size_t ClassSize(int c) { return kSmallest << c; }

int ClassOf(std::size_t n) {
  for (int c = 0; c < kClasses; ++c)
    if (n <= ClassSize(c)) return c;
  return -1;
}

Header* HeaderOf(void* p) { return reinterpret_cast<Header*>(static_cast<char*>(p) - kHeader); }

void* Malloc(int n) {
  if (n <= 0) return nullptr;
  State& s = S();
  const int c = ClassOf(static_cast<std::size_t>(n));
  if (c >= 0) {
    std::lock_guard<std::mutex> guard(s.lock);
    if (FreeBlock* b = s.free[static_cast<std::size_t>(c)]) {
      s.free[static_cast<std::size_t>(c)] = b->next;
      s.kept -= ClassSize(c);
      return b;
    }
  }
  const std::size_t usable = c >= 0 ? ClassSize(c) : static_cast<std::size_t>(n);
  auto* raw = static_cast<char*>(std::malloc(usable + kHeader));
  if (!raw) return nullptr;
  s.heap.fetch_add(1, std::memory_order_relaxed);
  auto* h = reinterpret_cast<Header*>(raw);
  h->sizeClass = c;
  h->size = static_cast<std::int32_t>(usable);
  return raw + kHeader;
}

void Free(void* p) {
  if (!p) return;
  State& s = S();
  Header* h = HeaderOf(p);
  if (h->sizeClass >= 0) {
    std::lock_guard<std::mutex> guard(s.lock);
    const std::size_t size = ClassSize(h->sizeClass);
    if (s.kept + size <= kKeepAtMost) {
      auto* b = static_cast<FreeBlock*>(p);
      b->next = s.free[static_cast<std::size_t>(h->sizeClass)];
      s.free[static_cast<std::size_t>(h->sizeClass)] = b;
      s.kept += size;
      return;
    }
  }
  std::free(h);
}

int Size(void* p) { return p ? HeaderOf(p)->size : 0; }

void* Realloc(void* p, int n) {
  if (!p) return Malloc(n);
  if (n <= 0) {
    Free(p);
    return nullptr;
  }
  const int had = Size(p);
  if (n <= had) return p;
  void* q = Malloc(n);
  if (!q) return nullptr;
  std::memcpy(q, p, static_cast<std::size_t>(had));
  Free(p);
  return q;
}

int Roundup(int n) {
  const int c = ClassOf(static_cast<std::size_t>(n > 0 ? n : 1));
  return c >= 0 ? static_cast<int>(ClassSize(c)) : (n + 7) & ~7;
}

int Init(void*) { return SQLITE_OK; }
void Shutdown(void*) {}

}  // namespace

bool Install() {
  State& s = S();
  static std::once_flag once;
  std::call_once(once, [&s] {
    static const sqlite3_mem_methods methods = {Malloc,  Free, Realloc,  Size,
                                                Roundup, Init, Shutdown, nullptr};
    s.installed = sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK;
  });
  return s.installed;
}

std::uint64_t HeapAllocations() { return S().heap.load(std::memory_order_relaxed); }

}  // namespace pellmoor::sqlitememory
