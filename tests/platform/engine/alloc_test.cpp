#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/engine/Routine.h"
#include "support/AllocCounter.h"
#include "support/EngineFixture.h"

namespace pellmoor::testing {
namespace {

// Moves and blinks, with a routine per cycle, the way pooled world objects behave in play.
class Walker : public Component {
 public:
  void OnFrame(float dt) override {
    Object().Translate({-0.3f * dt, 0, 0});
    if (Object().Position().x < -2) Object().SetPosition({2, 0, 0});
    if (++frames_ % 30 == 0) StartRoutine(Pause());
  }
  void OnFixedStep(float) override {
    if (auto* b = Object().Get<RigidBody>()) b->AddForce({0, 1});
  }
  Routine Pause() { co_await WaitSeconds(0.1); }

 private:
  int frames_ = 0;
};

TEST_F(EngineFixture, SteadySceneAllocatesNothingPerFrame) {
  TypeRegistry::Get().Add<Walker>("Walker");
  std::string objects;
  for (int i = 0; i < 300; ++i) {
    if (i) objects += ",";
    objects += R"({"name": "W)" + std::to_string(i) + R"(", "position": [)" +
               std::to_string(i % 40 * 0.1 - 2) +
               R"(, 0], "components": [{"type": "Walker"}, {"type": "QuadRenderer"},
                 {"type": "RigidBody", "gravity": false, "kinematic": )" +
               (i % 2 ? "true" : "false") + R"(}, {"type": "Collider", "size": [0.1, 0.1]}]})";
  }
  Load(R"({"objects": [)" + objects + "]}");
  Frames(120);  // warm: pools of frames, contact lists and the draw list reach their sizes
  alloc::Scope scope;
  Frames(120);
  EXPECT_EQ(scope.Allocations(), 0u);
}

}  // namespace
}  // namespace pellmoor::testing
