/*
 * Supplies repeatable randomness and the five-shade colour ramps that pictures are drawn with.
 * Base colours sit in a table of hue, saturation and lightness; on first use each row is expanded
 * into a ramp running from dark to light, and later lookups return references into that one cached
 * set. Tinting takes a finished ramp back to hue, saturation and lightness, shifts it and converts
 * it again, leaving the cached ramps unchanged.
 */
#include "Palette.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace pellmoor::artgen {

// FNV-1a style: xor a byte, then multiply. The salt alters the start value, so the same text gives
// unrelated streams for different salts. Changing a constant changes every picture built from
// these values.
uint64_t Hash(std::string_view text, uint64_t salt) {
  uint64_t h = 1469598103934665603ull ^ (salt * 0x9E3779B97F4A7C15ull);
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// SplitMix64: the state advances by a fixed odd step and the shifts and multiplications scramble a
// copy, so equal seeds replay equal sequences.
uint64_t Rng::Next() {
  uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

int Rng::Int(int lo, int hi) {
  // Both ends are inclusive. An empty or reversed range returns lo without using up a draw, which
  // leaves the following numbers unshifted.
  if (hi <= lo) return lo;
  return lo + int(Next() % uint64_t(hi - lo + 1));
}

// 24 bits fit a float exactly, so the fraction stays below 1 instead of rounding up to it.
float Rng::Real(float lo, float hi) { return lo + (hi - lo) * float((Next() >> 40) / double(1ull << 24)); }

namespace {

Rgba Hsl(float h, float s, float l) {
  h = std::fmod(h, 360.0f);
  // fmod keeps the sign, so -30 becomes 330 here. Callers may therefore pass hues outside 0 to
  // 360.
  if (h < 0) h += 360;
  s = std::clamp(s, 0.0f, 1.0f);
  l = std::clamp(l, 0.0f, 1.0f);
  float c = (1 - std::fabs(2 * l - 1)) * s;
  float x = c * (1 - std::fabs(std::fmod(h / 60.0f, 2.0f) - 1));
  float m = l - c / 2;
  float r = 0, g = 0, b = 0;
  if (h < 60)
    r = c, g = x;
  else if (h < 120)
    r = x, g = c;
  else if (h < 180)
    g = c, b = x;
  else if (h < 240)
    g = x, b = c;
  else if (h < 300)
    r = x, b = c;
  else
    r = c, b = x;
  auto u = [](float v) { return uint8_t(std::clamp(v * 255.0f + 0.5f, 0.0f, 255.0f)); };
  return Rgba{u(r + m), u(g + m), u(b + m), 255};
}

// Moves hue a toward b by t of the shorter way round.
float HueToward(float a, float b, float t) {
  // From 350 to 50: fmod(240, 360) - 180 = 60, so the hue moves forward through 360 rather than
  // back by 300.
  float d = std::fmod(b - a + 540.0f, 360.0f) - 180.0f;
  return a + d * t;
}

}  // namespace

Ramp MakeRamp(float hue, float sat, float light) {
  Ramp r;
  // Lightness steps around the base; saturation peaks in the middle shades.
  static constexpr float kL[5] = {-0.40f, -0.22f, 0.0f, 0.15f, 0.28f};
  static constexpr float kS[5] = {0.55f, 0.85f, 1.0f, 0.95f, 0.75f};
  for (int i = 0; i < 5; ++i) {
    float t = (i - 2) / 2.0f;  // -1 .. 1
    // Shadows lean toward blue-violet and highlights toward yellow; at i = 2, t is 0 and the base
    // hue stays.
    float h = t < 0 ? HueToward(hue, 255.0f, -t * 0.22f) : HueToward(hue, 50.0f, t * 0.18f);
    float l = light + kL[i] * (i < 2 ? std::max(0.55f, light + 0.2f) : 1.0f);
    // This cap only bites for bases lighter than 0.8: at 0.90 the darkest shade would be 0.46 and
    // is held to 0.425.
    if (i == 0) l = std::min(l, 0.2f + light * 0.25f);
    r[i] = Hsl(h, sat * kS[i], std::clamp(l, 0.06f, 0.96f));
  }
  return r;
}

namespace {

struct Def {
  float h, s, l;
};

// Rows are indexed by the numeric value of Hue, so their order must match the enum. A missing row
// would still compile, as zeros.
constexpr Def kDefs[int(Hue::Count)] = {
    {2, 0.72f, 0.50f},    // Red
    {348, 0.65f, 0.40f},  // Crimson
    {24, 0.85f, 0.55f},   // Orange
    {38, 0.85f, 0.55f},   // Amber
    {46, 0.82f, 0.55f},   // Gold
    {54, 0.88f, 0.62f},   // Yellow
    {88, 0.62f, 0.52f},   // Lime
    {122, 0.48f, 0.45f},  // Green
    {140, 0.42f, 0.32f},  // Forest
    {172, 0.52f, 0.42f},  // Teal
    {188, 0.62f, 0.55f},  // Cyan
    {204, 0.68f, 0.60f},  // Sky
    {218, 0.58f, 0.50f},  // Blue
    {228, 0.45f, 0.32f},  // Navy
    {246, 0.42f, 0.45f},  // Indigo
    {274, 0.42f, 0.48f},  // Purple
    {290, 0.48f, 0.55f},  // Violet
    {318, 0.55f, 0.52f},  // Magenta
    {342, 0.68f, 0.70f},  // Pink
    {24, 0.42f, 0.36f},   // Brown
    {34, 0.40f, 0.60f},   // Tan
    {24, 0.62f, 0.70f},   // Skin
    {20, 0.40f, 0.45f},   // SkinDark
    {42, 0.28f, 0.80f},   // Bone
    {230, 0.08f, 0.55f},  // Gray
    {214, 0.20f, 0.45f},  // Slate
    {250, 0.16f, 0.24f},  // Charcoal
    {30, 0.30f, 0.32f},   // Mud
    {66, 0.40f, 0.40f},   // Olive
    {196, 0.45f, 0.78f},  // Ice
    {45, 0.25f, 0.90f},   // White
    {42, 0.52f, 0.66f},   // Sand
    {16, 0.55f, 0.40f},   // Rust
    {100, 0.38f, 0.38f},  // Moss
    {14, 0.92f, 0.52f},   // Lava
    {262, 0.25f, 0.22f},  // Shadow
};

const std::array<Ramp, int(Hue::Count)>& All() {
  // A function-local static is built once, even if several threads arrive together, and lives
  // until exit, so references from R stay valid.
  static const std::array<Ramp, int(Hue::Count)> all = [] {
    std::array<Ramp, int(Hue::Count)> a;
    for (int i = 0; i < int(Hue::Count); ++i) a[i] = MakeRamp(kDefs[i].h, kDefs[i].s, kDefs[i].l);
    return a;
  }();
  return all;
}

}  // namespace

const Ramp& R(Hue h) { return All()[size_t(h)]; }

Ramp Tint(const Ramp& r, float hueShift, float satScale, float lightShift) {
  Ramp out;
  for (int i = 0; i < 5; ++i) {
    Rgba c = r[i];
    float fr = c.r / 255.0f, fg = c.g / 255.0f, fb = c.b / 255.0f;
    float mx = std::max({fr, fg, fb}), mn = std::min({fr, fg, fb});
    float l = (mx + mn) / 2, s = 0, h = 0;
    // Grays skip this block, which avoids dividing by zero; with s at 0 only lightShift affects
    // them.
    if (mx > mn) {
      float d = mx - mn;
      s = l > 0.5f ? d / (2 - mx - mn) : d / (mx + mn);
      if (mx == fr)
        h = 60 * std::fmod((fg - fb) / d, 6.0f);
      else if (mx == fg)
        h = 60 * ((fb - fr) / d + 2);
      else
        h = 60 * ((fr - fg) / d + 4);
    }
    out[i] = Hsl(h + hueShift, s * satScale, l + lightShift);
  }
  return out;
}

}  // namespace pellmoor::artgen
