// The game's one random source. Seeded once at start, so a seeded headless run is repeatable.
#pragma once
#include <cstdint>

namespace pellmoor {

class Random {
 public:
  explicit Random(std::uint64_t seed = 0x9E3779B97F4A7C15ull) { Seed(seed); }
  void Seed(std::uint64_t seed);
  std::uint64_t Seed() const { return seed_; }

  std::uint64_t Next();
  // Integer in [a, b); a when b <= a + 1.
  int Range(int a, int b);
  // Real in [a, b], both ends included.
  float Range(float a, float b);
  // Real in [0, 1].
  float Value();

 private:
  std::uint64_t seed_ = 0;
  std::uint64_t state_[2] = {0, 0};
};

}  // namespace pellmoor
