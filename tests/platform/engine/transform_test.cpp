// World transforms are kept between changes; they must equal, to the bit, what walking the parent chain
// gives, after any change anywhere up the chain.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "support/EngineFixture.h"

namespace pellmoor::testing {
namespace {

// The chain walked on every call, as the transforms have always been defined.
struct Walked {
  static Vec3 Scale(const SceneObject& o) {
    return o.Parent() ? Scale(*o.Parent()).Scaled(o.LocalScale()) : o.LocalScale();
  }
  // Sums from the root down: at load Leaf gets (33 + -71.5) + 12 = -26.5. Float addition depends
  // on grouping, so a kept value summed in another order could miss the exact comparison.
  static float Rotation(const SceneObject& o) {
    return o.Parent() ? Rotation(*o.Parent()) + o.LocalRotation() : o.LocalRotation();
  }
  // Calls Transform on the parent, which calls Position on that same parent, so the two climb the
  // chain together and stop at a root, whose local position is its world position.
  static Vec3 Position(const SceneObject& o) {
    return o.Parent() ? Transform(*o.Parent(), o.LocalPosition()) : o.LocalPosition();
  }
  // Scale comes first, then rotation, then the offset; z is only scaled and shifted because the
  // rotation acts in the x-y plane.
  static Vec3 Transform(const SceneObject& o, Vec3 local) {
    const Vec3 s = Scale(o);
    const Vec2 r = Rotate({local.x * s.x, local.y * s.y}, Rotation(o));
    const Vec3 p = Position(o);
    return {p.x + r.x, p.y + r.y, p.z + local.z * s.z};
  }
  // Undoes Transform in reverse order: subtract the position, turn back by the negative angle,
  // then divide by the scale.
  static Vec3 Inverse(const SceneObject& o, Vec3 world) {
    const Vec3 s = Scale(o);
    const Vec3 p = Position(o);
    const Vec2 r = Rotate({world.x - p.x, world.y - p.y}, -Rotation(o));
    // A zero scale has no inverse, so that axis maps to 0 instead of infinity or NaN; the last
    // change, root's x scale of 0, reaches this for root, mid and leaf.
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {div(r.x, s.x), div(r.y, s.y), div(world.z - p.z, s.z)};
  }
};

class TransformTest : public EngineFixture {
 protected:
  void ExpectWalked(const std::vector<SceneObject*>& objects, const std::string& after) {
    SCOPED_TRACE(after);
    for (const SceneObject* o : objects) {
      SCOPED_TRACE(o->Name());
      // Three different non-zero components, so a swapped or dropped axis changes the result.
      const Vec3 probe{0.37f, -1.25f, 0.5f};
      // Exact equality: the seeded runs depend on every bit.
      EXPECT_EQ(o->Position(), Walked::Position(*o));
      EXPECT_EQ(o->Rotation(), Walked::Rotation(*o));
      EXPECT_EQ(o->LossyScale(), Walked::Scale(*o));
      EXPECT_EQ(o->TransformPoint(probe), Walked::Transform(*o, probe));
      EXPECT_EQ(o->InverseTransformPoint(probe), Walked::Inverse(*o, probe));
    }
  }
};

TEST_F(TransformTest, KeptTransformsFollowEveryChangeUpTheChain) {
  Load(R"({"objects": [
    {"name": "Root", "position": [1.5, -2], "rotation": 33, "scale": [1.25, 0.8, 1], "children": [
      {"name": "Mid", "position": [0.3, 0.7, -1], "rotation": -71.5, "scale": [2, 3, 0.5], "children": [
        {"name": "Leaf", "position": [0.11, -0.4, 2], "rotation": 12}]}]},
    {"name": "Other", "position": [-3, 1], "rotation": 90, "scale": [0.5, 0.5, 1]}]})");
  // References are taken once, up front, because later changes reparent mid and the paths used
  // here then no longer lead to it.
  SceneObject& root = Find("/Root");
  SceneObject& mid = Find("/Root/Mid");
  SceneObject& leaf = Find("/Root/Mid/Leaf");
  SceneObject& other = Find("/Other");
  const std::vector<SceneObject*> all{&root, &mid, &leaf, &other};
  ExpectWalked(all, "load");

  // Each change is read back through every object before the next, so a stale kept value would show.
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  // The steps run in this order on the same objects and build on each other: once mid hangs under
  // other, moving other has to reach leaf, and after mid becomes a root, turning root must not.
  const Change changes[] = {
      {"root moves",
       [&] {
         root.SetLocalPosition({4, 5, 6});
       }},
      {"root turns", [&] { root.SetLocalRotation(-200.25f); }},
      {"root scales",
       [&] {
         root.SetLocalScale({-1.5f, 2.5f, 3});
       }},
      {"mid turns", [&] { mid.SetLocalRotation(0); }},
      {"mid turns back", [&] { mid.SetLocalRotation(45); }},
      {"leaf placed in the world",
       [&] {
         leaf.SetPosition({7, -8, 9});
       }},
      {"leaf turned in the world", [&] { leaf.SetRotation(100); }},
      {"leaf walks along its axes",
       [&] {
         leaf.Translate({0.5f, 0.25f, 0});
       }},
      {"mid moves to another parent, keeping its place", [&] { mid.SetParent(&other, true); }},
      {"the new parent moves",
       [&] {
         other.SetLocalPosition({0.1f, 0.2f, 0.3f});
       }},
      {"mid becomes a root", [&] { mid.SetParent(nullptr); }},
      {"the old parent turns", [&] { root.SetLocalRotation(5); }},
      {"mid goes back under root", [&] { mid.SetParent(&root); }},
      {"root scales to nothing",
       [&] {
         root.SetLocalScale({0, 1, 1});
       }},
  };
  for (const Change& c : changes) {
    c.apply();
    ExpectWalked(all, c.what);
  }
}

}  // namespace
}  // namespace pellmoor::testing
