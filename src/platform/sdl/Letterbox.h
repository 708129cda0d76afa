// The virtual 1280 x 720 screen shown in a window of any size: scaled to fit, centred, with black bars.
#pragma once
#include <algorithm>

#include "platform/engine/Math.h"
#include "platform/engine/Render.h"

namespace pellmoor {

struct Letterbox {
  float x = 0, y = 0, w = kScreenWidth, h = kScreenHeight;  // the screen's rectangle in the window
};

inline Letterbox FitLetterbox(float windowW, float windowH) {
  Letterbox lb;
  if (windowW <= 0 || windowH <= 0) return lb;
  const float scale = std::min(windowW / kScreenWidth, windowH / kScreenHeight);
  lb.w = kScreenWidth * scale;
  lb.h = kScreenHeight * scale;
  lb.x = (windowW - lb.w) / 2;
  lb.y = (windowH - lb.h) / 2;
  return lb;
}

// A window point (origin top left, y down) to virtual pixels (origin at the screen's centre, y up). Points
// on the bars map outside the screen.
inline Vec2 WindowToVirtual(const Letterbox& lb, float wx, float wy) {
  return {(wx - lb.x) / lb.w * kScreenWidth - kScreenWidth / 2,
          kScreenHeight / 2 - (wy - lb.y) / lb.h * kScreenHeight};
}

}  // namespace pellmoor
