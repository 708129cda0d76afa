/*
 * Checks the camera shake, slow motion, renderer blink and vibration of Feedback in a small scene
 * built from inline JSON. Loading the scene creates the driver, which makes the Feedback; the
 * fixture then hands it the camera, whose position becomes the rest origin. After that a test
 * makes a request and runs frames of 1/60 s, in which the driver's Update carries the effect on.
 * Blinks differ: they are routines that the test starts on the driver.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/Render.h"
#include "platform/engine/Scene.h"
#include "play/Feedback.h"
#include "support/EngineFixture.h"

namespace pellmoor::testing {
namespace {

// Stands in for the play scene controller: owns the feedback, updates it each frame, starts its routines.
class FeedbackDriver : public Component {
 public:
  void OnCreate() override { feedback = std::make_unique<Feedback>(GetEngine()); }
  void OnFrame(float) override { feedback->Update(); }
  std::unique_ptr<Feedback> feedback;
};

class FeedbackTest : public EngineFixture {
 protected:
  FeedbackTest() {
    // Must come before Load, because the scene JSON names this component by its registered string.
    TypeRegistry::Get().Add<FeedbackDriver>("FeedbackDriver");
    Load(R"({"objects": [
      {"name": "Camera", "position": [0.1, 0.2, -10], "components": [{"type": "Camera", "ui": true}]},
      {"name": "Game", "components": [{"type": "FeedbackDriver"}]},
      {"name": "Food", "components": [{"type": "QuadRenderer"}]}]})");
    driver = Find("/Game").Get<FeedbackDriver>();
    fb = driver->feedback.get();
    camera = &Find("/Camera");
    fb->SetCamera(camera);
  }
  // The hook is static, and the one set by the vibration test captures a local vector by
  // reference, so it must not stay installed for the next test.
  ~FeedbackTest() override { Feedback::SetRumbleHook(nullptr); }
  float Offset() const { return (camera->LocalPosition() - fb->originPosition).Length(); }
  Time& Clock() { return engine().GetTime(); }

  FeedbackDriver* driver = nullptr;
  Feedback* fb = nullptr;
  SceneObject* camera = nullptr;
};

TEST_F(FeedbackTest, ShakeMovesTheCameraWhileItDecaysThenRestsAtItsOrigin) {
  EXPECT_EQ(fb->originPosition, Vec3(0.1f, 0.2f, -10));
  // The intensity falls by the second argument each frame: 10, 9 and so on down to 1 gives ten
  // moving frames, and the last five of the fifteen stay at the origin.
  fb->Shake(10, 1);
  int moved = 0;
  for (int frame = 0; frame < 15; ++frame) {
    // Read before the frame runs, because that frame moves the camera by this intensity and then
    // lowers it.
    const float allowed = fb->shake_intensity;
    Frames(1);
    if (Offset() > 1e-6f) {
      ++moved;
      EXPECT_LE(Offset(), allowed + 1e-4f) << "inside the sphere of the intensity at frame " << frame;
    }
  }
  EXPECT_EQ(moved, 10) << "Shake(10, 1) moves the camera for ten frames";
  EXPECT_EQ(camera->LocalPosition(), fb->originPosition);
  EXPECT_LE(fb->shake_intensity, 0);

  fb->Shake(0.3f, 0.02f);
  Frames(5);
  // 0.3 less five steps of 0.02 leaves 0.2.
  EXPECT_NEAR(fb->shake_intensity, 0.2f, 1e-5);
  fb->Shake(0.05f, 0.05f);  // a new shake replaces the running one
  Frames(1);
  EXPECT_LE(Offset(), 0.05f + 1e-5f);
  Frames(1);
  EXPECT_EQ(camera->LocalPosition(), fb->originPosition);
}

TEST_F(FeedbackTest, SlowMotionLastsItsRealTimeAndIgnoresShorterRequests) {
  fb->TimeSlow(2);
  EXPECT_TRUE(fb->isTimeSlow);
  EXPECT_FLOAT_EQ(Clock().TimeScale(), Feedback::kSlowTimeScale);
  const double began = Clock().RealTime();
  Frames(30);  // 0.5 s later a shorter one is ignored
  fb->TimeSlow(1);
  // The term keeps the whole length asked for, not the 1.5 s still left.
  EXPECT_FLOAT_EQ(fb->timeTerm, 2);
  while (fb->isTimeSlow && Clock().RealTime() - began < 5) Frames(1);
  // The loop gives up after 5 s, so a slow motion that never ends fails here instead of hanging
  // the test.
  EXPECT_NEAR(Clock().RealTime() - began, 2, 1.5 / 60) << "two seconds on the clock";
  EXPECT_FLOAT_EQ(Clock().TimeScale(), 1);
  EXPECT_FLOAT_EQ(fb->timeTerm, 0);
  // Two real seconds at a fifth are 0.4 s of game time.
  EXPECT_LT(Clock().GameTime(), 0.5) << "while the game itself ran at a fifth";
  fb->TimeSlow(0.5f);
  EXPECT_TRUE(fb->isTimeSlow) << "after the end any length is taken";
}

TEST_F(FeedbackTest, SlowMotionEndsOnTheClockEvenWhileTheGameIsFrozenAndLeavesThePauseAlone) {
  fb->TimeSlow(1);
  Frames(10);
  Clock().SetTimeScale(0);  // a window opens: the game freezes
  const double frozenAt = Clock().GameTime();
  // With the 10 frames before, 70 have passed, beyond the 60 that one second takes. The end must
  // not write a scale of 1 over the 0.
  Frames(60);
  EXPECT_FALSE(fb->isTimeSlow) << "real time ran on";
  EXPECT_FLOAT_EQ(Clock().TimeScale(), 0) << "the open window keeps the game frozen";
  EXPECT_DOUBLE_EQ(Clock().GameTime(), frozenAt);

  // Asked for while frozen, it runs its clock but does not unfreeze the game.
  fb->TimeSlow(0.5f);
  EXPECT_FLOAT_EQ(Clock().TimeScale(), 0);
  Frames(40);
  EXPECT_FALSE(fb->isTimeSlow);
  EXPECT_FLOAT_EQ(Clock().TimeScale(), 0);
}

TEST_F(FeedbackTest, BlinkTogglesTheRendererForItsTimeAndEndsVisible) {
  auto* renderer = Find("/Food").Get<QuadRenderer>();
  const RoutineId id = driver->StartRoutine(fb->BlinkEffect(&Find("/Food"), 1, 0.25f));
  std::vector<bool> seen;
  for (int i = 0; i < 90; ++i) {
    seen.push_back(renderer->Visible());
    Frames(1);
  }
  int offs = 0;
  // Counts each change from visible to hidden. The first sample has nothing before it, so a blink
  // already off by then is added separately below.
  for (std::size_t i = 1; i < seen.size(); ++i) offs += seen[i - 1] && !seen[i];
  offs += !seen.front();
  EXPECT_EQ(offs, 2) << "two off-on cycles in one second";
  EXPECT_TRUE(renderer->Visible());
  EXPECT_FALSE(engine().Routines().IsRunning(id));

  // Stopped half-way (its owner leaves), the renderer is put back on.
  driver->StartRoutine(fb->BlinkEffect(&Find("/Food"), 5, 0.25f));
  Frames(3);
  ASSERT_FALSE(renderer->Visible());
  driver->StopAllRoutines();
  EXPECT_TRUE(renderer->Visible());

  // Paused, a blink stands still like the rest of the game.
  driver->StartRoutine(fb->BlinkEffect(&Find("/Food"), 1, 0.25f));
  Clock().SetTimeScale(0);
  // Two real seconds, twice the blink's length, pass without the first off phase ending.
  Frames(120);
  EXPECT_FALSE(renderer->Visible());
  Clock().SetTimeScale(1);
  Frames(65);
  EXPECT_TRUE(renderer->Visible());
}

TEST_F(FeedbackTest, VibrationOnlyForStrokesWhenAllowedAsAPadRumbleOrAScreenRumble) {
  bool allowed = false;
  fb->canVibrate = [&] { return allowed; };
  fb->Vibrate(1, 0.1f, true);
  EXPECT_FALSE(fb->IsVibrating()) << "paused or switched off in the options";
  allowed = true;
  fb->Vibrate(1, 0.1f, false);
  EXPECT_FALSE(fb->IsVibrating()) << "not a stroke";

  // No pad: the screen rumbles a little for the vibration's length, then rests.
  fb->Vibrate(1, 0.1f, true);
  EXPECT_TRUE(fb->IsVibrating());
  Frames(1);
  EXPECT_GT(Offset(), 0);
  EXPECT_LE(Offset(), fb->rumbleStrength + 1e-6f);
  // 0.1 s is six frames, so the seventh is past the end; the camera then gets one more frame to
  // return.
  Frames(6);
  EXPECT_FALSE(fb->IsVibrating());
  Frames(1);
  EXPECT_EQ(camera->LocalPosition(), fb->originPosition);

  // A pad takes it: no screen rumble; cancelling stops the pad.
  std::vector<std::pair<float, float>> calls;
  Feedback::SetRumbleHook([&](float power, float seconds) {
    calls.emplace_back(power, seconds);
    // Returning true says the pad took the vibration, which keeps the screen still.
    return true;
  });
  fb->Vibrate(0.5f, 0.1f, true);
  Frames(1);
  EXPECT_EQ(camera->LocalPosition(), fb->originPosition);
  fb->CancelVibration();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0], std::make_pair(0.5f, 0.1f));
  EXPECT_EQ(calls[1], std::make_pair(0.0f, 0.0f));
  EXPECT_FALSE(fb->IsVibrating());
}

}  // namespace
}  // namespace pellmoor::testing
