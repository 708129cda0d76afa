// A small deterministic 2D integrator with trigger contacts, in world units. Gravity is (0, -9.81); a force
// changes the velocity by force / mass x 0.02 at the next fixed step; drag scales the velocity by
// max(0, 1 - drag x 0.02) each step. A contact is reported once, to both objects, when two colliders start
// to overlap and at least one of them has a rigid body (on its object or an ancestor).
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace pellmoor {

class Scene;

class RigidBody : public Component {
 public:
  Vec2 velocity;
  float mass = 1;
  float drag = 0;
  bool useGravity = true;
  bool kinematic = false;  // moved by code only

  void AddForce(Vec2 force) { pendingForce_ += force; }
  void Configure(const Props& props) override;

 private:
  friend class Physics;
  Vec2 pendingForce_;
};

class Collider : public Component {
 public:
  enum class Shape : std::uint8_t { Box, Circle };
  Shape shape = Shape::Box;
  Vec2 size{1, 1};      // box, in the object's local units (scaled by its scale)
  float radius = 0.5f;  // circle, local units
  Vec2 offset;
  bool trigger = true;
  // Colliders of one contact group ("group" in a scene file) never meet each other: a crowd of the same
  // kind (monsters in a heap) costs nothing among itself. 0: no group, meets everything.
  std::uint16_t group = 0;
  static std::uint16_t GroupId(std::string_view name);

  // World-space bounds.
  struct Bounds {
    float minX, minY, maxX, maxY;
  };
  Bounds WorldBounds() const;
  bool ContainsPoint(Vec2 world) const;
  bool Overlaps(const Collider& other) const;
  // Whether colliders of these shapes with these world bounds overlap.
  static bool BoundsOverlap(Shape shapeA, const Bounds& a, Shape shapeB, const Bounds& b);
  // The rigid body that moves this collider, if any.
  RigidBody* Body() const;
  void Configure(const Props& props) override;
  void OnDeactivate() override;

 private:
  friend class Physics;
  // Names the collider in the contacts; a new one after it is forgotten (0: none yet).
  mutable std::uint32_t contactId_ = 0;
};

struct RayHit {
  Collider* collider = nullptr;
  float distance = 0;
  Vec2 point;
};

class Physics {
 public:
  static constexpr float kGravityY = -9.81f;

  Physics() {
    bodies_.reserve(1024);
    colliders_.reserve(1024);
    began_.reserve(256);
    entries_.reserve(1024);
    gathered_.reserve(1024);
    keys_.reserve(1024);
    norm_.reserve(1024);
    cells_.reserve(8192);
    candidates_.reserve(8192);
    isBig_.reserve(1024);
    table_.resize(4096);
    spare_.resize(4096);
  }
  // Contacts are found by a sweep along x, or through a grid when the sweep would meet many pairs (colliders
  // stacked along y); both find the same contacts in the same order.
  enum class Broadphase : std::uint8_t { Automatic, Sweep, Grid };
  Broadphase broadphase = Broadphase::Automatic;
  // One fixed step: integrate the bodies of `scenes`, then report the contacts that began.
  void Step(Scene* const* scenes, std::size_t sceneCount, float dt);
  // Colliders under a world point, topmost (nearest z) first.
  void OverlapPoint(Scene* const* scenes, std::size_t sceneCount, Vec2 world, std::vector<Collider*>& out);
  // The nearest collider along a ray.
  RayHit Raycast(Scene* const* scenes, std::size_t sceneCount, Vec2 origin, Vec2 direction,
                 float maxDistance);
  // Forgets contacts of a collider that left the scene's activity, so meeting again reports again.
  void Forget(const Collider& c);
  void ForgetComponent(const Component& c);

 private:
  void Gather(Scene* const* scenes, std::size_t sceneCount);
  bool UseGrid() const;
  void PairsBySweep();
  void PairsByGrid();
  // Records the pair of sorted entries i < j when they touch and one of them moves.
  void Consider(std::size_t i, std::size_t j);
  // Marks the pair of contact ids as touching in this step; true when it touched in the step before.
  bool Renew(std::uint64_t key);
  void Rehash();
  std::vector<RigidBody*> bodies_;
  std::vector<Collider*> colliders_;
  struct Entry {
    Collider* collider;
    const SceneObject* object;
    Collider::Bounds bounds;
    std::uint32_t contactId;
    Collider::Shape shape;
    bool moving;
    std::uint16_t group;
  };
  std::vector<Entry> entries_;  // sorted along x
  std::vector<Entry> gathered_;
  struct SortKey {
    float minX;
    std::uint32_t objectId;
    std::uint32_t index;  // in gathered_
  };
  std::vector<SortKey> keys_;
  std::vector<SortKey> sortedKeys_;
  struct RadixItem {
    std::uint64_t key;
    std::uint32_t index;
  };
  std::vector<RadixItem> radix_;
  std::vector<RadixItem> radixSpare_;
  void SortEntryKeys();
  std::vector<Collider::Bounds> norm_;
  struct CellItem {
    std::uint64_t key;
    std::uint32_t entry;
  };
  std::vector<CellItem> cells_;
  std::vector<CellItem> sorted_;
  std::vector<std::uint32_t> starts_;  // of each cell's items, when counted
  std::vector<std::uint32_t> big_;
  std::vector<std::uint8_t> isBig_;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> candidates_;
  // The contacts: an open-addressed set of contact-id pairs, each stamped with the last step it touched
  // in, so that a step needs neither a sort nor a clearing pass. Entries of older steps and of forgotten
  // ids are dropped when the set is rebuilt.
  struct Slot {
    std::uint64_t key = 0;  // 0: empty
    std::uint32_t stamp = 0;
  };
  std::vector<Slot> table_;
  std::vector<Slot> spare_;
  std::size_t used_ = 0;
  std::uint32_t stamp_ = 1;
  std::uint32_t nextContactId_ = 1;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> began_;  // entries, in the order of their hooks
};

}  // namespace pellmoor
