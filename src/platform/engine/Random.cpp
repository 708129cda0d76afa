/*
 * Turns one 64-bit seed into a repeatable stream of numbers. Next advances the two state words,
 * and both Range overloads and Value draw from it, so an extra draw anywhere shifts the results of
 * later callers.
 */
#include "platform/engine/Random.h"

namespace pellmoor {
namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::Seed(std::uint64_t seed) {
  seed_ = seed;
  std::uint64_t x = seed;
  state_[0] = SplitMix(x);
  state_[1] = SplitMix(x);
}

// xoroshiro128+: small, fast and good enough for gameplay rolls.
std::uint64_t Random::Next() {
  const std::uint64_t s0 = state_[0];
  std::uint64_t s1 = state_[1];
  const std::uint64_t result = s0 + s1;
  s1 ^= s0;
  state_[0] = Rotl(s0, 24) ^ s1 ^ (s1 << 16);
  state_[1] = Rotl(s1, 37);
  return result;
}

int Random::Range(int a, int b) {
  // An empty or one-value range returns here without calling Next, so the sequence does not
  // advance.
  if (b <= a + 1) return a;
  // Widened before subtracting because the span can exceed an int: -2000000000 to 2000000000 spans
  // 4000000000.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
  return static_cast<int>(a + static_cast<std::int64_t>(Next() % span));
}

float Random::Value() {
  // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
  return static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float a, float b) {
  if (b <= a) return a;
  return a + (b - a) * Value();
}

}  // namespace pellmoor
