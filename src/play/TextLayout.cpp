#include "play/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Render.h"

namespace pellmoor {

bool FloatingTextLayout::Overlap(const Start& s, Vec2 at, Vec2 half) {
  return std::abs(s.at.x - at.x) < s.half.x + half.x + kDrift &&
         std::abs(s.at.y - at.y) < s.half.y + half.y + kGap;
}

Vec2 FloatingTextLayout::InsideScreen(Vec2 at, Vec2 size) {
  const float maxX = kScreenWidth / 2 - kEdge - std::max(size.x, 0.0f) / 2;
  const float maxY = kScreenHeight / 2 - kEdge - std::max(size.y, 0.0f) / 2;
  return {maxX > 0 ? std::clamp(at.x, -maxX, maxX) : 0, maxY > 0 ? std::clamp(at.y, -maxY, maxY) : 0};
}

Vec2 FloatingTextLayout::Place(Vec2 want, Vec2 size, double now) {
  const Vec2 half{std::max(size.x, 1.0f) / 2, std::max(size.y, 1.0f) / 2};
  const float maxY = kScreenHeight / 2 - kEdge - half.y;
  const auto clampInto = [&](Vec2 p) { return InsideScreen(p, size); };
  // Inside the screen first, so that a text pushed up from the edge does not land back on another.
  Vec2 at = clampInto(want);
  // Rise above every text of this moment that is in the way; each step clears one, so the count of
  // recent starts bounds the loop.
  for (std::size_t step = 0; step < recent_.size(); ++step) {
    const Start* blocking = nullptr;
    for (const Start& s : recent_)
      if (now - s.time < kSameMoment && Overlap(s, at, half) && (!blocking || s.at.y > blocking->at.y))
        blocking = &s;
    if (!blocking) break;
    const float above = blocking->at.y + blocking->half.y + half.y + kGap;
    if (above > maxY) {
      // No room above: beside it, on the side nearer the screen's middle.
      at.y = blocking->at.y;
      at.x = blocking->at.x + (blocking->at.x > 0 ? -1.0f : 1.0f) * (blocking->half.x + half.x + kGap);
      at = clampInto(at);
      break;
    }
    at.y = above;
  }
  recent_[next_] = {at, half, now};
  next_ = (next_ + 1) % recent_.size();
  return at;
}

}  // namespace pellmoor
