// Value noise that wraps around horizontally, so strips and landscapes tile when placed side by side.
#pragma once

#include <cmath>
#include <cstdint>

#include "Palette.h"

namespace pellmoor::artgen {

// Smooth noise in [0, 1]; `period` is the picture width in the same units as x, `cell` the feature
// size. The period is rounded to whole cells so the wrap is exact.
inline float WrapNoise(float x, float y, int period, float cell, uint64_t seed) {
  int cells = std::max(1, int(std::lround(period / cell)));
  float c = float(period) / cells;
  float fx = x / c, fy = y / c;
  int ix = int(std::floor(fx)), iy = int(std::floor(fy));
  float tx = fx - ix, ty = fy - iy;
  auto h = [&](int a, int b) {
    int w = ((a % cells) + cells) % cells;
    uint64_t v = Hash(std::string_view(reinterpret_cast<const char*>(&w), sizeof w),
                      seed ^ (uint64_t(uint32_t(b)) << 20));
    return float(v >> 40) / float(1 << 24);
  };
  auto s = [](float t) { return t * t * (3 - 2 * t); };
  float a = h(ix, iy), b = h(ix + 1, iy), cc = h(ix, iy + 1), d = h(ix + 1, iy + 1);
  float top = a + (b - a) * s(tx), bot = cc + (d - cc) * s(tx);
  return top + (bot - top) * s(ty);
}

// A few octaves of WrapNoise.
inline float WrapFbm(float x, float y, int period, float cell, uint64_t seed, int octaves = 3) {
  float sum = 0, amp = 1, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += WrapNoise(x, y, period, cell, seed + uint64_t(o) * 131) * amp;
    norm += amp;
    amp *= 0.5f;
    cell = std::max(1.0f, cell / 2);
  }
  return sum / norm;
}

}  // namespace pellmoor::artgen
