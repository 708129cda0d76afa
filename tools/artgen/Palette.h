// The one palette family every picture draws from, and the name-seeded randomness that varies them.
// Ramps are built by one rule (shadows lean toward violet, lights toward warm yellow), so any two ramps
// sit together well.
#pragma once

#include <cstdint>
#include <string_view>

#include "Image.h"

namespace pellmoor::artgen {

// FNV-1a, 64 bits: stable across platforms and runs (std::hash is not).
uint64_t Hash(std::string_view text, uint64_t salt = 0);

// SplitMix64: small, fast and good enough for choosing looks.
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed) {}
  Rng(std::string_view name, uint64_t salt) : s_(Hash(name, salt)) {}
  uint64_t Next();
  int Int(int lo, int hi);         // [lo, hi]
  float Real(float lo, float hi);  // [lo, hi)
  bool Chance(float p) { return Real(0, 1) < p; }
  template <typename T, size_t N>
  const T& Pick(const T (&arr)[N]) {
    return arr[Int(0, int(N) - 1)];
  }

 private:
  uint64_t s_;
};

// A ramp from a base hue (degrees), saturation and lightness (0..1).
Ramp MakeRamp(float hue, float sat, float light);

// The named ramps of the family.
enum class Hue {
  Red,
  Crimson,
  Orange,
  Amber,
  Gold,
  Yellow,
  Lime,
  Green,
  Forest,
  Teal,
  Cyan,
  Sky,
  Blue,
  Navy,
  Indigo,
  Purple,
  Violet,
  Magenta,
  Pink,
  Brown,
  Tan,
  Skin,
  SkinDark,
  Bone,
  Gray,
  Slate,
  Charcoal,
  Mud,
  Olive,
  Ice,
  White,
  Sand,
  Rust,
  Moss,
  Lava,
  Shadow,
  Count
};
const Ramp& R(Hue h);
// A ramp shifted toward another colour (for per-name variation within an archetype).
Ramp Tint(const Ramp& r, float hueShift, float satScale, float lightShift);

// Shared fixed colours.
constexpr Rgba kInk = Hex(0x1b1326);  // outlines
constexpr Rgba kWhite = Hex(0xf4f1e8);
constexpr Rgba kEyeWhite = Hex(0xf2efe4);
constexpr Rgba kPupil = Hex(0x1b1326);

}  // namespace pellmoor::artgen
