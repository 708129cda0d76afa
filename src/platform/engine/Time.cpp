#include "platform/engine/Time.h"

#include <algorithm>

namespace pellmoor {

int Time::BeginFrame(double realSeconds) {
  // A frame longer than a quarter second (a debugger stop, a dragged window) counts as a quarter second.
  realSeconds = std::clamp(realSeconds, 0.0, 0.25);
  ++frameCount_;
  realFrameStep_ = static_cast<float>(realSeconds);
  realTime_ += realSeconds;
  frameStep_ = static_cast<float>(realSeconds * timeScale_);
  gameTime_ += frameStep_;
  accumulator_ += frameStep_;
  int steps = 0;
  // The small epsilon keeps 50 steps per scaled second despite float rounding of 1/60 frames.
  while (accumulator_ + 1e-9 >= kFixedStep && steps < kMaxFixedStepsPerFrame) {
    accumulator_ -= kFixedStep;
    ++steps;
  }
  if (steps == kMaxFixedStepsPerFrame) accumulator_ = std::min<double>(accumulator_, kFixedStep);
  return steps;
}

}  // namespace pellmoor
