/*
 * Checks the physics step, contact reports, the ways of finding overlapping pairs, and point and
 * ray queries. A frame of 0.02 s makes one fixed step, so velocities and contacts can be worked
 * out step by step. Contacts show up as journal lines such as "Sword.trigger:rock", which the
 * Recorder of each object in the pair writes with the other's tag. Two large scenes generated from
 * fixed seeds hold the pair-finding methods to the same contacts in the same order.
 */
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
  // One step: 300 / 1 * 0.02 = 6 for the default mass, 3 for mass 2, and 6 - 0.196 = 5.804 for the
  // body under gravity.
  Frames(1, 0.02);
  EXPECT_FLOAT_EQ(free->velocity.y, 6.0f);
  EXPECT_FLOAT_EQ(heavy->velocity.y, 3.0f);
  EXPECT_NEAR(falling->velocity.y, 6.0f - 9.81f * 0.02f, 1e-5);
  Frames(1, 0.02);
  EXPECT_FLOAT_EQ(free->velocity.y, 6.0f) << "a force acts for one step only";
  EXPECT_NEAR(falling->velocity.y, 6.0f - 2 * 9.81f * 0.02f, 1e-5);
  // Two moves of 6 * 0.02 make 0.24. The first step counts in full because position moves with the
  // velocity the force has just changed, not with the zero from before.
  EXPECT_NEAR(Find("/Free").Position().y, 2 * 6 * 0.02f, 1e-5);
}

TEST_F(PhysicsTest, DragScalesVelocityEachStep) {
  Load(R"({"objects": [{"name": "B", "components": [{"type": "RigidBody", "gravity": false, "drag": 5,
                                                      "velocity": [10, 0]}]}]})");
  auto* b = Find("/B").Get<RigidBody>();
  Frames(1, 0.02);
  // The factor is 1 - 5 * 0.02 = 0.9, so 10 becomes 9.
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
  // Only Sword has a body, and a pair needs at least one. Sword spans x -1.25 to -0.75 and Monster
  // -0.25 to 0.25, so those two are apart. Three steps are run to show that a lasting overlap is
  // reported only at its start.
  Frames(3, 0.02);
  // Sword and Rock overlap from the start; Rock and Monster have no body between them.
  EXPECT_THAT(Journal(), ::testing::UnorderedElementsAre("Sword.trigger:rock", "Rock.trigger:sword"));
  Journal().clear();
  Find("/Sword").SetPosition({0, 0, 0});
  Frames(3, 0.02);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Sword.trigger:Monster", "Monster.trigger:sword"}));
  Journal().clear();
  // One step apart is enough to end the contact, so the return in the next step is a new start and
  // both sides hear of it again.
  Find("/Sword").SetPosition({3, 0, 0});
  Frames(1, 0.02);
  Find("/Sword").SetPosition({0, 0, 0});
  Frames(1, 0.02);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Sword.trigger:Monster", "Monster.trigger:sword"}));
  Journal().clear();
  // Leaving the scene's activity and coming back within one frame counts as a new contact.
  Find("/Monster").SetActive(false);
  // No step runs between the two calls, so the pair is never seen apart. The contact has to be
  // forgotten on deactivation itself, or the still overlapping boxes would report nothing.
  Find("/Monster").SetActive(true);
  Frames(1, 0.02);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Monster.deactivate", "Monster.activate",
                                                 "Sword.trigger:Monster", "Monster.trigger:sword"}));
}

TEST_F(PhysicsTest, CollidersOfOneGroupNeverMeetButMeetEveryoneElse) {
  // Both ways of finding pairs must apply the group rule. The four objects share one place, which
  // gives six pairs; without M1 and M2 that leaves five, with two journal lines each.
  for (auto mode : {Physics::Broadphase::Sweep, Physics::Broadphase::Grid}) {
    engine().GetPhysics().broadphase = mode;
    Load(R"({"objects": [
      {"name": "M1", "tag": "m1", "components": [{"type": "Recorder", "frames": false},
        {"type": "RigidBody", "gravity": false}, {"type": "Collider", "group": "monsters"}]},
      {"name": "M2", "tag": "m2", "components": [{"type": "Recorder", "frames": false},
        {"type": "RigidBody", "gravity": false}, {"type": "Collider", "group": "monsters"}]},
      {"name": "Coin", "tag": "coin", "components": [{"type": "Recorder", "frames": false},
        {"type": "RigidBody", "gravity": false}, {"type": "Collider", "group": "coins"}]},
      {"name": "Hero", "tag": "hero", "components": [{"type": "Recorder", "frames": false},
        {"type": "Collider"}]}]})");
    Journal().clear();
    Frames(2, 0.02);
    EXPECT_THAT(Journal(), ::testing::UnorderedElementsAre(
                               "M1.trigger:coin", "Coin.trigger:m1", "M2.trigger:coin", "Coin.trigger:m2",
                               "M1.trigger:hero", "Hero.trigger:m1", "M2.trigger:hero", "Hero.trigger:m2",
                               "Coin.trigger:hero", "Hero.trigger:coin"))
        << "everything overlaps; only the two monsters do not meet";
  }
  // The same name has to give the same number each time, since colliders are compared by it. Hero
  // names no group and so meets everyone.
  EXPECT_EQ(Collider::GroupId("monsters"), Collider::GroupId("monsters"));
  EXPECT_NE(Collider::GroupId("monsters"), Collider::GroupId("coins"));
  EXPECT_EQ(Collider::GroupId(""), 0) << "no group";
}

// A crowded field: hundreds of boxes and circles of mixed sizes, some turned, a third of them moving, two
// strips as long as the field; contacts found through the grid must be those of the sweep, in its order.
std::string CrowdedField() {
  // The seed is fixed, so each call builds the same text. Every value comes from this one
  // sequence, so adding, dropping or moving a draw changes the objects after it.
  std::uint32_t seed = 12345;
  auto next = [&seed](float lo, float hi) {
    // Unsigned arithmetic wraps, so the sequence is well defined. The upper 24 bits over 2^24 give
    // a fraction from 0 to just under 1, which a float holds exactly.
    seed = seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  std::string objects;
  for (int i = 0; i < 600; ++i) {
    // 200 objects move and 120 are circles. The strips, 7 and 400, are neither: 7 leaves 2 and 400
    // leaves 0 when divided by 5, and both leave 1 when divided by 3. Strip 7 is also among the
    // turned ones, while 400 lies flat.
    const bool moving = i % 3 == 0, circle = i % 5 == 1, strip = i == 7 || i == 400;
    std::string c = R"({"type": "Recorder", "frames": false})";
    if (moving)
      c += R"(, {"type": "RigidBody", "gravity": false, "velocity": [)" + std::to_string(next(-2, 2)) + ", " +
           std::to_string(next(-2, 2)) + "]}";
    if (strip)
      c += R"(, {"type": "Collider", "size": [12, 0.05]})";
    else if (circle)
      c +=
          R"(, {"type": "Collider", "shape": "circle", "radius": )" + std::to_string(next(0.02f, 0.1f)) + "}";
    else
      c += R"(, {"type": "Collider", "size": [)" + std::to_string(next(0.02f, 0.2f)) + ", " +
           std::to_string(next(0.02f, 0.2f)) + "]}";
    if (i) objects += ",";
    objects += R"({"name": "O)" + std::to_string(i) + R"(", "tag": "t)" + std::to_string(i) +
               R"(", "position": [)" + std::to_string(next(-3, 3)) + ", " + std::to_string(next(-2, 2)) +
               R"(], "rotation": )" + std::to_string(i % 7 == 0 ? next(0, 90) : 0) + R"(, "components": [)" +
               c + "]}";
  }
  return R"({"objects": [)" + objects + "]}";
}

TEST_F(PhysicsTest, GridFindsTheSweepsContactsInTheSweepsOrder) {
  std::vector<std::string> journals[2];
  // Round 0 uses the sweep and round 1 the grid, on the same field. The journals are compared as
  // ordered lists, so the same contacts in another order fail too.
  for (int grid = 0; grid < 2; ++grid) {
    engine().GetPhysics().broadphase = grid ? Physics::Broadphase::Grid : Physics::Broadphase::Sweep;
    Load(CrowdedField(), grid ? "Grid" : "Sweep");
    Journal().clear();
    Frames(40, 0.02);
    journals[grid] = Journal();
  }
  // Two empty journals would also be equal, so this makes sure the field really produced contacts.
  EXPECT_GT(journals[0].size(), 200u);
  EXPECT_EQ(journals[0], journals[1]);
}

// Pushes its body about by a seeded random force every step, and now and then takes its object out of the
// scene's activity for a step: a heap of monsters jostling over the hero.
class Jostle : public Component {
 public:
  // Each component keeps its own sequence, so its draws do not depend on how many others there are
  // or on the order they run in.
  std::uint32_t seed = 1;
  void Configure(const Props& p) override { seed = static_cast<std::uint32_t>(p.Int("seed", 1)); }
  float Next(float lo, float hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  }
  void OnFixedStep(float) override {
    if (auto* body = Object().Get<RigidBody>()) {
      // Braces evaluate their values from left to right, so x always takes the first draw and y
      // the second. With mass 1, a force of 40 changes the velocity by at most 0.8 per step.
      body->AddForce({Next(-40, 40), Next(-40, 40)});
      // Held near the heap, as the field's rules keep monsters in play.
      const Vec3 p = Object().LocalPosition();
      // Past 0.5 units from the parent's origin the velocity is reversed and halved. A coin lying
      // further out gets this every step, so it trembles about its place instead of travelling to
      // the heap.
      if (p.x * p.x + p.y * p.y > 0.25f) body->velocity *= -0.5f;
    }
    // About one step in a hundred turns the object to 30 degrees, or back to 0 if it was turned.
    // The draw is made on every step, with or without a body, so the sequence does not depend on
    // the outcome.
    if (Next(0, 1) < 0.01f) Object().SetLocalRotation(Object().LocalRotation() == 0 ? 30.0f : 0.0f);
  }
};

std::string Heap() {
  std::uint32_t seed = 777;
  auto next = [&seed](float lo, float hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  // Every fourth collider is a circle and takes one draw, while a box takes two. Both come from
  // the sequence that also places the objects, so changing a shape shifts everything after it.
  auto collider = [&](int i) {
    return i % 4 == 1 ? R"({"type": "Collider", "shape": "circle", "radius": )" +
                            std::to_string(next(0.05f, 0.15f)) + "}"
                      : R"({"type": "Collider", "size": [)" + std::to_string(next(0.1f, 0.3f)) + ", " +
                            std::to_string(next(0.1f, 0.3f)) + "]}";
  };
  std::string objects;
  for (int i = 0; i < 90; ++i) {
    if (i) objects += ",";
    // Some of the heap hangs under a turned, scaled parent that itself moves.
    const bool nested = i % 9 == 0;
    // Every sixth object, from M5 on, gets no body, so contacts between two such objects are left
    // out. The seeds run from 1 to 90 here, apart from Twin's 99 and the coins' 1000 and up, so no
    // two objects jostle alike.
    std::string node = R"({"name": "M)" + std::to_string(i) + R"(", "tag": "m)" + std::to_string(i) +
                       R"(", "position": [)" + std::to_string(next(-0.3f, 0.3f)) + ", " +
                       std::to_string(next(-0.3f, 0.3f)) +
                       R"(], "components": [{"type": "Recorder", "frames": false},
                       {"type": "Jostle", "seed": )" +
                       std::to_string(i + 1) + "}, " + collider(i) +
                       (i % 6 == 5 ? "" : R"(, {"type": "RigidBody", "gravity": false, "drag": 1})") + "]}";
    // Ten of the ninety sit under a parent of their own, named P0, P9 and so on. Their path then
    // starts with that parent, so "/M9" finds nothing.
    if (nested)
      node = R"({"name": "P)" + std::to_string(i) + R"(", "rotation": 20, "scale": [1.5, 0.8, 1],
                 "components": [{"type": "RigidBody", "gravity": false, "velocity": [0.1, 0]}],
                 "children": [)" +
             node + "]}";
    objects += node;
  }
  // Coins strewn over the field about the heap, enough for the sort of many colliders.
  for (int i = 0; i < 250; ++i)
    objects += R"(, {"name": "C)" + std::to_string(i) + R"(", "tag": "c)" + std::to_string(i) +
               R"(", "position": [)" + std::to_string(next(-4, 4)) + ", " + std::to_string(next(-1, 1)) +
               R"(], "components": [{"type": "Recorder", "frames": false}, {"type": "Jostle", "seed": )" +
               std::to_string(1000 + i) + R"(}, {"type": "Collider", "shape": "circle", "radius": 0.05},
               {"type": "RigidBody", "gravity": false}]})";
  // One with two colliders starting at the same x while it is not turned: a tie for the sort along x.
  objects += R"(, {"name": "Twin", "tag": "twin", "components": [{"type": "Recorder", "frames": false},
                  {"type": "Jostle", "seed": 99}, {"type": "RigidBody", "gravity": false},
                  {"type": "Collider", "size": [0.2, 0.2]}, {"type": "Collider", "size": [0.2, 0.6]}]})";
  // The ground under the heap, a strip as long as the field.
  objects += R"(, {"name": "Ground", "tag": "ground", "position": [0, -0.25],
                  "components": [{"type": "Recorder", "frames": false}, {"type": "Collider", "size": [20, 0.1]}]})";
  // That makes 343 colliders: 90 in the heap, 250 coins, two on Twin and the ground.
  return R"({"objects": [)" + objects + "]}";
}

// The contacts of a jostling heap and the order of their hooks, summed up as they are known to be: the
// game's seeded runs rest on both staying exactly so, whichever way the pairs are found.
TEST_F(PhysicsTest, AJostlingHeapReportsItsContactsInAFixedOrder) {
  // Only this test uses Jostle, so it is registered here, before the first heap is loaded.
  TypeRegistry::Get().Add<Jostle>("Jostle");
  const Physics::Broadphase ways[] = {Physics::Broadphase::Automatic, Physics::Broadphase::Sweep,
                                      Physics::Broadphase::Grid};
  for (Physics::Broadphase way : ways) {
    engine().GetPhysics().broadphase = way;
    Load(Heap(), "Heap" + std::to_string(static_cast<int>(way)));
    Journal().clear();
    // Picks one of M1 to M88, stepping over those that hang under a parent: frame 3 gives 1 + 39 =
    // 40 and so "/M40", while frame 136 gives 1 + 1768 % 88 = 9, which becomes "/M10".
    auto leaver = [](int f) {
      const int i = 1 + (f * 13) % 88;
      return "/M" + std::to_string(i % 9 == 0 ? i + 1 : i);
    };
    for (int f = 0; f < 300; ++f) {
      // Now and then one leaves the heap for a frame and comes back.
      if (f % 7 == 3) Find(leaver(f)).SetActive(false);
      // The name is worked out from the frame before, so the one that left is the one that
      // returns. The last to leave goes at frame 297 and is back at 298, before the run ends.
      if (f % 7 == 4) Find(leaver(f - 1)).SetActive(true);
      Frames(1, 0.02);
    }
    std::uint64_t digest = 1469598103934665603ull;
    std::size_t triggers = 0;
    for (const std::string& line : Journal()) {
      triggers += line.find(".trigger:") != std::string::npos;
      // Each byte is mixed into the product of all earlier ones, so the result depends on order as
      // well as content. The cast to unsigned char keeps byte values at 0 to 255, and the newline
      // added below marks where a line ends.
      for (unsigned char ch : line) digest = (digest ^ ch) * 1099511628211ull;
      digest = (digest ^ '\n') * 1099511628211ull;
    }
    SCOPED_TRACE(static_cast<int>(way));
    // The count covers trigger lines only, while the digest also takes in the activate and
    // deactivate lines. A right count with a wrong digest therefore points to a change in order,
    // names or the other hooks.
    EXPECT_EQ(triggers, 40698u);
    EXPECT_EQ(digest, 10091794701989250942ull);
  }
}

TEST_F(PhysicsTest, PointAndRayQueries) {
  Load(R"({"objects": [
    {"name": "Near", "position": [0, 0, -1], "components": [{"type": "Collider", "size": [1, 1]}]},
    {"name": "Far", "position": [0, 0, 0], "components": [{"type": "Collider", "shape": "circle", "radius": 1}]},
    {"name": "Right", "position": [3, 0, 0], "components": [{"type": "Collider", "size": [1, 1]}]}]})");
  Scene* scenes[2];
  const std::size_t n = engine().Scenes().LiveScenes(scenes);
  std::vector<Collider*> hits;
  // The point lies inside both Near's box, which reaches 0.5 each way, and Far's circle. Near
  // comes first because its z of -1 is nearer than 0.
  engine().GetPhysics().OverlapPoint(scenes, n, {0.2f, 0.2f}, hits);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0]->Object().Name(), "Near");
  // The point is about 1.27 from the centre, outside the radius of 1 though inside the square
  // around the circle. The list still held two hits, so an empty result also shows that the query
  // replaces its content.
  engine().GetPhysics().OverlapPoint(scenes, n, {0.9f, 0.9f}, hits);  // outside the circle's round edge
  EXPECT_TRUE(hits.empty());
  // Right spans x 2.5 to 3.5, so a ray from 1.5 reaches it after 1 unit. Near and Far end at 0.5
  // and 1, behind the start.
  const RayHit hit = engine().GetPhysics().Raycast(scenes, n, {1.5f, 0}, {1, 0}, 10);
  ASSERT_NE(hit.collider, nullptr);
  EXPECT_EQ(hit.collider->Object().Name(), "Right");
  EXPECT_NEAR(hit.distance, 1.0f, 1e-5);
}

}  // namespace
}  // namespace pellmoor::testing
