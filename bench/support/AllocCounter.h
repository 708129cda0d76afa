// Counts heap allocations made through operator new, so benchmarks and tests can show that a steady
// frame allocates nothing. Linking AllocCounter.cpp replaces the global operator new of the program.
#pragma once
#include <cstddef>
#include <cstdint>

namespace pellmoor::alloc {

// Allocations made since the program started, and the bytes they asked for.
std::uint64_t Count();
std::uint64_t Bytes();
// Counts an allocation made outside operator new (a library's own malloc), for the same figures.
void NoteMalloc(std::size_t bytes);

// Counts the allocations made while an instance lives.
class Scope {
 public:
  Scope() : start_(Count()), startBytes_(Bytes()) {}
  std::uint64_t Allocations() const { return Count() - start_; }
  std::uint64_t AllocatedBytes() const { return Bytes() - startBytes_; }

 private:
  std::uint64_t start_;
  std::uint64_t startBytes_;
};

// While an instance lives, any single allocation larger than `bytes` throws std::bad_alloc instead of
// being made: a test of a memory bound then fails cleanly instead of exhausting the machine.
class Ceiling {
 public:
  explicit Ceiling(std::uint64_t bytes);
  ~Ceiling();
  Ceiling(const Ceiling&) = delete;
  Ceiling& operator=(const Ceiling&) = delete;

 private:
  std::uint64_t previous_;
};

}  // namespace pellmoor::alloc
