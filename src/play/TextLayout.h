// Where the floating texts of the fight start (damage numbers, "CRITICAL", scores, messages): a text that
// starts on the spot of another one that started a moment ago goes above it instead of on top of it, and
// every text starts inside the screen. The texts themselves, and when they show, are the economy's.
#pragma once
#include <array>

#include "platform/engine/Math.h"

namespace pellmoor {

class FloatingTextLayout {
 public:
  // Texts that start less than this many seconds apart share the moment.
  static constexpr double kSameMoment = 0.35;
  // Space kept between stacked texts, and kept free at the screen's edges, in screen pixels.
  static constexpr float kGap = 4;
  static constexpr float kEdge = 8;
  // Texts drift sideways as they fly: ones this much further apart still count as on the same spot.
  static constexpr float kDrift = 24;

  // The centre a text of `size` (printed width and height) starts at, when it asks for `want` (local
  // units of the stage, the screen's pixels with the origin at its centre) at time `now`.
  Vec2 Place(Vec2 want, Vec2 size, double now);
  // The nearest centre to `at` at which a text of `size` lies inside the screen.
  static Vec2 InsideScreen(Vec2 at, Vec2 size);

 private:
  struct Start {
    Vec2 at;
    Vec2 half;
    double time = -1000;
  };
  static bool Overlap(const Start& s, Vec2 at, Vec2 half);
  std::array<Start, 24> recent_{};  // a ring of the latest starts; fixed so that play allocates nothing
  std::size_t next_ = 0;
};

}  // namespace pellmoor
