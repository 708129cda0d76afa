// The crypto library allocates through malloc, not operator new: route it through the counter too, so
// that digests of saved values show in "allocs_per_frame". It takes its allocator only before its first
// allocation, hence a static initialiser. SQLite's heap blocks are counted by the store's own allocator
// (platform/prefs/SqliteMemory.h); the run benchmarks add them.
#include <openssl/crypto.h>

#include <cstdlib>

#include "support/AllocCounter.h"

namespace {

void* CryptoAlloc(std::size_t n, const char*, int) {
  pellmoor::alloc::NoteMalloc(n);
  return std::malloc(n);
}
void* CryptoRealloc(void* p, std::size_t n, const char*, int) {
  pellmoor::alloc::NoteMalloc(n);
  return std::realloc(p, n);
}
void CryptoFree(void* p, const char*, int) { std::free(p); }

struct Install {
  Install() { CRYPTO_set_mem_functions(CryptoAlloc, CryptoRealloc, CryptoFree); }
} g_install;

}  // namespace
