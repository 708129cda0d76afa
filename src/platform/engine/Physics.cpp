#include "platform/engine/Physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Props.h"
#include "platform/engine/Scene.h"

namespace pellmoor {

void RigidBody::Configure(const Props& props) {
  mass = props.Float("mass", mass);
  drag = props.Float("drag", drag);
  useGravity = props.Bool("gravity", useGravity);
  kinematic = props.Bool("kinematic", kinematic);
  velocity = props.Vector("velocity", {velocity.x, velocity.y, 0}).XY();
}

void Collider::Configure(const Props& props) {
  const std::string s = props.Text("shape", shape == Shape::Box ? "box" : "circle");
  if (s == "box")
    shape = Shape::Box;
  else if (s == "circle")
    shape = Shape::Circle;
  else
    props.Fail("shape", "expected \"box\" or \"circle\"");
  size = props.Vector("size", {size.x, size.y, 0}).XY();
  radius = props.Float("radius", radius);
  offset = props.Vector("offset", {offset.x, offset.y, 0}).XY();
  trigger = props.Bool("trigger", trigger);
}

void Collider::OnDeactivate() { GetEngine().GetPhysics().Forget(*this); }

Collider::Bounds Collider::WorldBounds() const {
  const SceneObject& o = Object();
  const Vec3 s = o.LossyScale();
  const Vec3 c = o.TransformPoint({offset.x, offset.y, 0});
  float hx, hy;
  if (shape == Shape::Circle) {
    hx = hy = radius * std::max(std::fabs(s.x), std::fabs(s.y));
  } else {
    // A rotated box is bounded by the box around its corners.
    const float rot = o.Rotation() * kDegToRad;
    const float ax = std::fabs(size.x * s.x) * 0.5f, ay = std::fabs(size.y * s.y) * 0.5f;
    const float c0 = std::fabs(std::cos(rot)), s0 = std::fabs(std::sin(rot));
    hx = ax * c0 + ay * s0;
    hy = ax * s0 + ay * c0;
  }
  return {c.x - hx, c.y - hy, c.x + hx, c.y + hy};
}

bool Collider::ContainsPoint(Vec2 p) const {
  if (shape == Shape::Circle) {
    const SceneObject& o = Object();
    const Vec3 s = o.LossyScale();
    const Vec3 c = o.TransformPoint({offset.x, offset.y, 0});
    const float r = radius * std::max(std::fabs(s.x), std::fabs(s.y));
    const float dx = p.x - c.x, dy = p.y - c.y;
    return dx * dx + dy * dy <= r * r;
  }
  const Bounds b = WorldBounds();
  return p.x >= b.minX && p.x <= b.maxX && p.y >= b.minY && p.y <= b.maxY;
}

bool Collider::Overlaps(const Collider& other) const {
  const Bounds a = WorldBounds(), b = other.WorldBounds();
  if (a.maxX < b.minX || b.maxX < a.minX || a.maxY < b.minY || b.maxY < a.minY) return false;
  if (shape == Shape::Circle && other.shape == Shape::Circle) {
    const float ra = (a.maxX - a.minX) * 0.5f, rb = (b.maxX - b.minX) * 0.5f;
    const float dx = (a.minX + a.maxX - b.minX - b.maxX) * 0.5f,
                dy = (a.minY + a.maxY - b.minY - b.maxY) * 0.5f;
    return dx * dx + dy * dy <= (ra + rb) * (ra + rb);
  }
  if (shape != other.shape) {
    const Bounds& box = shape == Shape::Box ? a : b;
    const Bounds& circle = shape == Shape::Box ? b : a;
    const float r = (circle.maxX - circle.minX) * 0.5f;
    const float cx = (circle.minX + circle.maxX) * 0.5f, cy = (circle.minY + circle.maxY) * 0.5f;
    const float nx = std::clamp(cx, box.minX, box.maxX), ny = std::clamp(cy, box.minY, box.maxY);
    return (cx - nx) * (cx - nx) + (cy - ny) * (cy - ny) <= r * r;
  }
  return true;
}

RigidBody* Collider::Body() const {
  for (const SceneObject* o = &Object(); o; o = o->Parent())
    if (Component* b = o->FindKind(kBody)) return static_cast<RigidBody*>(b);
  return nullptr;
}

void Physics::Gather(Scene* const* scenes, std::size_t sceneCount) {
  bodies_.clear();
  colliders_.clear();
  for (std::size_t s = 0; s < sceneCount; ++s) {
    for (Component* c : scenes[s]->LiveBodies()) bodies_.push_back(static_cast<RigidBody*>(c));
    for (Component* c : scenes[s]->LiveColliders())
      if (!c->IsKind(Component::kBody)) colliders_.push_back(static_cast<Collider*>(c));
  }
}

void Physics::Step(Scene* const* scenes, std::size_t sceneCount, float dt) {
  Gather(scenes, sceneCount);
  for (RigidBody* b : bodies_) {
    if (b->kinematic) {
      b->pendingForce_ = {};
      continue;
    }
    const float m = b->mass > 0 ? b->mass : 1;
    b->velocity += b->pendingForce_ * (dt / m);
    b->pendingForce_ = {};
    if (b->useGravity) b->velocity.y += kGravityY * dt;
    b->velocity *= std::max(0.0f, 1 - b->drag * dt);
    SceneObject& o = b->Object();
    o.SetPosition(o.Position() + Vec3(b->velocity * dt, 0));
  }

  // Sweep along x over the colliders' bounds; pairs need a body on at least one side.
  entries_.clear();
  for (Collider* c : colliders_) entries_.push_back({c, c->WorldBounds(), c->Body() != nullptr});
  std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
    if (a.bounds.minX != b.bounds.minX) return a.bounds.minX < b.bounds.minX;
    return a.collider->Object().Id() < b.collider->Object().Id();
  });
  next_.clear();
  began_.clear();
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Entry& a = entries_[i];
    for (std::size_t j = i + 1; j < entries_.size() && entries_[j].bounds.minX <= a.bounds.maxX; ++j) {
      const Entry& b = entries_[j];
      if (!a.moving && !b.moving) continue;
      if (&a.collider->Object() == &b.collider->Object()) continue;
      if (a.bounds.maxY < b.bounds.minY || b.bounds.maxY < a.bounds.minY) continue;
      if (!a.collider->Overlaps(*b.collider)) continue;
      const bool aFirst = std::less<>()(a.collider, b.collider);
      const Pair pair{aFirst ? a.collider : b.collider, aFirst ? b.collider : a.collider};
      next_.push_back(pair);
      if (!std::binary_search(contacts_.begin(), contacts_.end(), pair))
        began_.emplace_back(a.collider, b.collider);
    }
  }
  std::sort(next_.begin(), next_.end());
  next_.erase(std::unique(next_.begin(), next_.end()), next_.end());
  contacts_.swap(next_);

  // Hooks run after the pass, so they may move, deactivate or release objects freely.
  for (auto [a, b] : began_) {
    if (!a->IsLive() || !b->IsLive()) continue;
    SceneObject& oa = a->Object();
    SceneObject& ob = b->Object();
    for (std::size_t k = 0; k < oa.Components().size(); ++k)
      if (oa.Components()[k]->IsLive()) oa.Components()[k]->OnTrigger(ob);
    if (!b->IsLive()) continue;
    for (std::size_t k = 0; k < ob.Components().size(); ++k)
      if (ob.Components()[k]->IsLive()) ob.Components()[k]->OnTrigger(oa);
  }
}

void Physics::Forget(const Collider& c) {
  std::erase_if(contacts_, [&](const Pair& p) { return p.lo == &c || p.hi == &c; });
}

void Physics::ForgetComponent(const Component& c) {
  if (c.IsKind(Component::kCollider)) Forget(static_cast<const Collider&>(c));
}

void Physics::OverlapPoint(Scene* const* scenes, std::size_t sceneCount, Vec2 world,
                           std::vector<Collider*>& out) {
  out.clear();
  for (std::size_t s = 0; s < sceneCount; ++s)
    for (Component* c : scenes[s]->LiveColliders())
      if (static_cast<Collider*>(c)->ContainsPoint(world)) out.push_back(static_cast<Collider*>(c));
  // Nearest first: lower z is in front.
  std::stable_sort(out.begin(), out.end(), [](const Collider* a, const Collider* b) {
    return a->Object().Position().z < b->Object().Position().z;
  });
}

RayHit Physics::Raycast(Scene* const* scenes, std::size_t sceneCount, Vec2 origin, Vec2 direction,
                        float maxDistance) {
  RayHit best;
  const float len = direction.Length();
  if (len <= 0) return best;
  const Vec2 d = direction / len;
  float bestT = std::numeric_limits<float>::max();
  for (std::size_t s = 0; s < sceneCount; ++s) {
    for (Component* c : scenes[s]->LiveColliders()) {
      auto* col = static_cast<Collider*>(c);
      // Slab test against the collider's bounds.
      const Collider::Bounds b = col->WorldBounds();
      float t0 = 0, t1 = maxDistance;
      bool hit = true;
      for (int axis = 0; axis < 2 && hit; ++axis) {
        const float o = axis ? origin.y : origin.x, v = axis ? d.y : d.x;
        const float lo = axis ? b.minY : b.minX, hi = axis ? b.maxY : b.maxX;
        if (std::fabs(v) < 1e-9f) {
          if (o < lo || o > hi) hit = false;
          continue;
        }
        float ta = (lo - o) / v, tb = (hi - o) / v;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) hit = false;
      }
      if (hit && t0 < bestT) {
        bestT = t0;
        best = {col, t0, origin + d * t0};
      }
    }
  }
  return best;
}

}  // namespace pellmoor
