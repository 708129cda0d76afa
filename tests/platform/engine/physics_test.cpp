#include "platform/engine/Physics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Recorder.h"
#include "support/EngineFixture.h"

namespace pellmoor::testing {
namespace {

class PhysicsTest : public EngineFixture {
 protected:
  PhysicsTest() {
    RegisterTestTypes();
    Journal().clear();
  }
};

TEST_F(PhysicsTest, ForceChangesVelocityByForceOverMassTimesTheStepThenGravityActs) {
  Load(R"({"objects": [
    {"name": "Free", "components": [{"type": "RigidBody", "gravity": false}]},
    {"name": "Heavy", "components": [{"type": "RigidBody", "gravity": false, "mass": 2}]},
    {"name": "Falling", "components": [{"type": "RigidBody"}]}]})");
  auto* free = Find("/Free").Get<RigidBody>();
  auto* heavy = Find("/Heavy").Get<RigidBody>();
  auto* falling = Find("/Falling").Get<RigidBody>();
  free->AddForce({0, 300});
  heavy->AddForce({0, 300});
  falling->AddForce({0, 300});
  Frames(1, 0.02);
  EXPECT_FLOAT_EQ(free->velocity.y, 6.0f);
  EXPECT_FLOAT_EQ(heavy->velocity.y, 3.0f);
  EXPECT_NEAR(falling->velocity.y, 6.0f - 9.81f * 0.02f, 1e-5);
  Frames(1, 0.02);
  EXPECT_FLOAT_EQ(free->velocity.y, 6.0f) << "a force acts for one step only";
  EXPECT_NEAR(falling->velocity.y, 6.0f - 2 * 9.81f * 0.02f, 1e-5);
  EXPECT_NEAR(Find("/Free").Position().y, 2 * 6 * 0.02f, 1e-5);
}

TEST_F(PhysicsTest, DragScalesVelocityEachStep) {
  Load(R"({"objects": [{"name": "B", "components": [{"type": "RigidBody", "gravity": false, "drag": 5,
                                                      "velocity": [10, 0]}]}]})");
  auto* b = Find("/B").Get<RigidBody>();
  Frames(1, 0.02);
  EXPECT_FLOAT_EQ(b->velocity.x, 10 * (1 - 5 * 0.02f));
  b->drag = 100;  // 1 - 2 < 0: stops dead rather than reversing
  Frames(1, 0.02);
  EXPECT_FLOAT_EQ(b->velocity.x, 0);
}

TEST_F(PhysicsTest, TriggerContactIsReportedOncePerOverlapStartToBothWithTheOthersTag) {
  Load(R"({"objects": [
    {"name": "Sword", "tag": "sword", "position": [-1, 0],
     "components": [{"type": "Recorder", "frames": false}, {"type": "RigidBody", "gravity": false, "kinematic": true},
                    {"type": "Collider", "size": [0.5, 0.5]}]},
    {"name": "Monster", "tag": "Monster", "components": [{"type": "Recorder", "frames": false},
                                                         {"type": "Collider", "size": [0.5, 0.5]}]},
    {"name": "Rock", "tag": "rock", "position": [-1, 0], "components": [{"type": "Recorder", "frames": false},
                                                                       {"type": "Collider"}]}]})");
  Journal().clear();
  Frames(3, 0.02);
  // Sword and Rock overlap from the start; Rock and Monster have no body between them.
  EXPECT_THAT(Journal(), ::testing::UnorderedElementsAre("Sword.trigger:rock", "Rock.trigger:sword"));
  Journal().clear();
  Find("/Sword").SetPosition({0, 0, 0});
  Frames(3, 0.02);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Sword.trigger:Monster", "Monster.trigger:sword"}));
  Journal().clear();
  Find("/Sword").SetPosition({3, 0, 0});
  Frames(1, 0.02);
  Find("/Sword").SetPosition({0, 0, 0});
  Frames(1, 0.02);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Sword.trigger:Monster", "Monster.trigger:sword"}));
  Journal().clear();
  // Leaving the scene's activity and coming back within one frame counts as a new contact.
  Find("/Monster").SetActive(false);
  Find("/Monster").SetActive(true);
  Frames(1, 0.02);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Monster.deactivate", "Monster.activate",
                                                 "Sword.trigger:Monster", "Monster.trigger:sword"}));
}

TEST_F(PhysicsTest, PointAndRayQueries) {
  Load(R"({"objects": [
    {"name": "Near", "position": [0, 0, -1], "components": [{"type": "Collider", "size": [1, 1]}]},
    {"name": "Far", "position": [0, 0, 0], "components": [{"type": "Collider", "shape": "circle", "radius": 1}]},
    {"name": "Right", "position": [3, 0, 0], "components": [{"type": "Collider", "size": [1, 1]}]}]})");
  Scene* scenes[2];
  const std::size_t n = engine().Scenes().LiveScenes(scenes);
  std::vector<Collider*> hits;
  engine().GetPhysics().OverlapPoint(scenes, n, {0.2f, 0.2f}, hits);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0]->Object().Name(), "Near");
  engine().GetPhysics().OverlapPoint(scenes, n, {0.9f, 0.9f}, hits);  // outside the circle's round edge
  EXPECT_TRUE(hits.empty());
  const RayHit hit = engine().GetPhysics().Raycast(scenes, n, {1.5f, 0}, {1, 0}, 10);
  ASSERT_NE(hit.collider, nullptr);
  EXPECT_EQ(hit.collider->Object().Name(), "Right");
  EXPECT_NEAR(hit.distance, 1.0f, 1e-5);
}

}  // namespace
}  // namespace pellmoor::testing
