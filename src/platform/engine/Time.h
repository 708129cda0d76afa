// The engine's clocks. Frame step = real frame time x time scale; fixed step = 0.02 s of scaled time;
// game time sums scaled steps; real time counts unscaled seconds since start.
#pragma once
#include <cstdint>

namespace pellmoor {

class Time {
 public:
  static constexpr float kFixedStep = 0.02f;
  // Catch-up cap: a long hitch runs at most this many fixed steps in one frame.
  static constexpr int kMaxFixedStepsPerFrame = 8;

  float FrameStep() const { return frameStep_; }
  float RealFrameStep() const { return realFrameStep_; }
  float FixedStep() const { return kFixedStep; }
  double GameTime() const { return gameTime_; }
  double RealTime() const { return realTime_; }
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  std::uint64_t FrameCount() const { return frameCount_; }
  int TargetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

  // Engine side: advances the clocks by one frame and returns how many fixed steps are due.
  int BeginFrame(double realSeconds);
  void AdvanceFixed() { fixedTime_ += kFixedStep; }

 private:
  float frameStep_ = 0;
  float realFrameStep_ = 0;
  double gameTime_ = 0;
  double realTime_ = 0;
  double fixedTime_ = 0;
  double accumulator_ = 0;
  float timeScale_ = 1;
  std::uint64_t frameCount_ = 0;
  int targetFrameRate_ = 60;
};

}  // namespace pellmoor
