// Counts heap allocations made through operator new, so benchmarks and tests can show that a steady
// frame allocates nothing. Linking AllocCounter.cpp replaces the global operator new of the program.
#pragma once
#include <cstdint>

namespace pellmoor::alloc {

// Allocations made since the program started.
std::uint64_t Count();

// Counts the allocations made while an instance lives.
class Scope {
 public:
  Scope() : start_(Count()) {}
  std::uint64_t Allocations() const { return Count() - start_; }

 private:
  std::uint64_t start_;
};

}  // namespace pellmoor::alloc
