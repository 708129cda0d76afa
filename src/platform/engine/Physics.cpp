#include "platform/engine/Physics.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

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
  if (props.Has("group")) group = GroupId(props.Text("group"));
}

std::uint16_t Collider::GroupId(std::string_view name) {
  if (name.empty()) return 0;
  static std::vector<std::string> names;
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<std::uint16_t>(i + 1);
  if (names.size() >= 0xFFFF) throw std::runtime_error("too many collider groups");
  names.emplace_back(name);
  return static_cast<std::uint16_t>(names.size());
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
    const float ax = std::fabs(size.x * s.x) * 0.5f, ay = std::fabs(size.y * s.y) * 0.5f;
    const float c0 = std::fabs(o.RotationCos()), s0 = std::fabs(o.RotationSin());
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
  return BoundsOverlap(shape, WorldBounds(), other.shape, other.WorldBounds());
}

bool Collider::BoundsOverlap(Shape shapeA, const Bounds& a, Shape shapeB, const Bounds& b) {
  if (a.maxX < b.minX || b.maxX < a.minX || a.maxY < b.minY || b.maxY < a.minY) return false;
  if (shapeA == Shape::Circle && shapeB == Shape::Circle) {
    const float ra = (a.maxX - a.minX) * 0.5f, rb = (b.maxX - b.minX) * 0.5f;
    const float dx = (a.minX + a.maxX - b.minX - b.maxX) * 0.5f,
                dy = (a.minY + a.maxY - b.minY - b.maxY) * 0.5f;
    return dx * dx + dy * dy <= (ra + rb) * (ra + rb);
  }
  if (shapeA != shapeB) {
    const Bounds& box = shapeA == Shape::Box ? a : b;
    const Bounds& circle = shapeA == Shape::Box ? b : a;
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

void Physics::Consider(std::size_t i, std::size_t j) {
  const Entry& a = entries_[i];
  const Entry& b = entries_[j];
  if (!a.moving && !b.moving) return;
  if (a.object == b.object) return;
  if (a.group != 0 && a.group == b.group) return;
  if (a.bounds.maxY < b.bounds.minY || b.bounds.maxY < a.bounds.minY) return;
  // The entries hold the bounds of this step: nothing moves during the pass.
  if (!Collider::BoundsOverlap(a.shape, a.bounds, b.shape, b.bounds)) return;
  const std::uint32_t lo = std::min(a.contactId, b.contactId), hi = std::max(a.contactId, b.contactId);
  if (!Renew(static_cast<std::uint64_t>(lo) << 32 | hi))
    began_.emplace_back(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j));
}

namespace {
std::size_t SlotOf(std::uint64_t key, std::size_t mask) {
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}
}  // namespace

bool Physics::Renew(std::uint64_t key) {
  const std::size_t mask = table_.size() - 1;
  for (std::size_t k = SlotOf(key, mask);; k = (k + 1) & mask) {
    Slot& slot = table_[k];
    if (slot.key == key) {
      // Touched in the last step (or already met in this one).
      const bool touched = slot.stamp + 1 >= stamp_;
      slot.stamp = stamp_;
      return touched;
    }
    if (slot.key == 0) {
      // Kept at most half full, so that probes stay short.
      if ((used_ + 1) * 2 > table_.size()) {
        Rehash();
        return Renew(key);
      }
      slot = {key, stamp_};
      ++used_;
      return false;
    }
  }
}

// Keeps the entries of this step and the one before; grows when those alone would fill a quarter.
void Physics::Rehash() {
  std::size_t live = 0;
  for (const Slot& s : table_)
    if (s.key && s.stamp + 1 >= stamp_) ++live;
  std::size_t size = table_.size();
  while (live * 4 > size) size *= 2;
  spare_.assign(size, Slot{});
  const std::size_t mask = size - 1;
  for (const Slot& s : table_) {
    if (!s.key || s.stamp + 1 < stamp_) continue;
    std::size_t k = SlotOf(s.key, mask);
    while (spare_[k].key) k = (k + 1) & mask;
    spare_[k] = s;
  }
  table_.swap(spare_);
  used_ = live;
}

// Few colliders: sweep along x, each one against those that start before it ends.
void Physics::PairsBySweep() {
  for (std::size_t i = 0; i < entries_.size(); ++i)
    for (std::size_t j = i + 1; j < entries_.size() && entries_[j].bounds.minX <= entries_[i].bounds.maxX;
         ++j)
      Consider(i, j);
}

// The sweep costs one cheap test per pair of overlapping x ranges. Past a few dozen per collider the grid,
// which sorts its cells, is cheaper when most of those pairs lie apart along y; not when the colliders are
// heaped on one spot, where nearly every pair the sweep meets touches.
bool Physics::UseGrid() const {
  if (broadphase != Broadphase::Automatic) return broadphase == Broadphase::Grid;
  const std::size_t n = entries_.size();
  if (n < 64) return false;
  const std::size_t budget = 32 * n;
  std::size_t tests = 0;
  for (std::size_t i = 0; i < n && tests <= budget; ++i) {
    const float maxX = entries_[i].bounds.maxX;
    const auto end = std::upper_bound(entries_.begin() + static_cast<std::ptrdiff_t>(i) + 1, entries_.end(),
                                      maxX, [](float x, const Entry& e) { return x < e.bounds.minX; });
    tests += static_cast<std::size_t>(end - entries_.begin()) - i - 1;
  }
  if (tests <= budget) return false;
  // How many of the pairs the sweep meets also meet along y, on a sample of the colliders.
  std::size_t met = 0, alsoY = 0;
  for (std::size_t i = 0; i < n; i += n / 32) {
    const Collider::Bounds& a = entries_[i].bounds;
    for (std::size_t j = i + 1; j < n && entries_[j].bounds.minX <= a.maxX; ++j) {
      ++met;
      const Collider::Bounds& b = entries_[j].bounds;
      if (a.maxY >= b.minY && b.maxY >= a.minY) ++alsoY;
    }
  }
  return alsoY * 4 < met;
}

namespace {
Collider::Bounds Normalised(const Collider::Bounds& b) {
  return {std::min(b.minX, b.maxX), std::min(b.minY, b.maxY), std::max(b.minX, b.maxX),
          std::max(b.minY, b.maxY)};
}
bool BoundsTouch(const Collider::Bounds& a, const Collider::Bounds& b) {
  return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
}
}  // namespace

// Many colliders: a uniform grid of cells about twice the size of the moving ones, so that colliders
// spread along y do not all meet each other as the sweep along x would. Pairs found are met in the
// sweep's order, so the contact hooks run in the same order whichever way they were found.
void Physics::PairsByGrid() {
  const std::size_t n = entries_.size();
  norm_.clear();
  float extent = 0, originX = std::numeric_limits<float>::max(), originY = std::numeric_limits<float>::max();
  int moving = 0;
  for (const Entry& e : entries_) {
    const Collider::Bounds b = Normalised(e.bounds);
    norm_.push_back(b);
    if (!std::isfinite(b.minX) || !std::isfinite(b.minY) || !std::isfinite(b.maxX) || !std::isfinite(b.maxY))
      continue;
    originX = std::min(originX, b.minX);
    originY = std::min(originY, b.minY);
    if (e.moving) {
      extent += std::max(b.maxX - b.minX, b.maxY - b.minY);
      ++moving;
    }
  }
  if (moving == 0) return;  // contacts need a body on one side
  const float cell = std::max(2 * extent / static_cast<float>(moving), 1e-4f);
  constexpr std::int64_t kLastCell = (1 << 20) - 1;
  auto cellOf = [&](float v, float origin) {
    const float f = std::floor((v - origin) / cell);
    if (!(f >= 0)) return std::int64_t{0};  // also NaN
    return f > static_cast<float>(kLastCell) ? kLastCell : static_cast<std::int64_t>(f);
  };
  auto keyOf = [](std::int64_t x, std::int64_t y) {
    return static_cast<std::uint64_t>(x) << 32 | static_cast<std::uint64_t>(y);
  };

  // Room for what a crowded frame needs, so that play does not grow these one frame at a time.
  if (cells_.capacity() < 8 * n) cells_.reserve(8 * n);
  if (sorted_.capacity() < 8 * n) sorted_.reserve(8 * n);
  if (starts_.capacity() < 32 * n + 65) starts_.reserve(32 * n + 65);
  if (candidates_.capacity() < 8 * n) candidates_.reserve(8 * n);
  cells_.clear();
  big_.clear();
  isBig_.assign(n, 0);
  candidates_.clear();
  for (std::size_t i = 0; i < n; ++i) {
    const Collider::Bounds& b = norm_[i];
    if (std::isnan(b.minX) || std::isnan(b.minY) || std::isnan(b.maxX) || std::isnan(b.maxY)) continue;
    const std::int64_t x0 = cellOf(b.minX, originX), x1 = cellOf(b.maxX, originX);
    const std::int64_t y0 = cellOf(b.minY, originY), y1 = cellOf(b.maxY, originY);
    // A collider over many cells (the ground, a screen-wide trigger) is met against all others instead.
    if ((x1 - x0 + 1) * (y1 - y0 + 1) > 64) {
      big_.push_back(static_cast<std::uint32_t>(i));
      isBig_[i] = 1;
      continue;
    }
    for (std::int64_t x = x0; x <= x1; ++x)
      for (std::int64_t y = y0; y <= y1; ++y) cells_.push_back({keyOf(x, y), static_cast<std::uint32_t>(i)});
  }
  // Into cell order, and within a cell into entry order. When the field's cells are not many more than the
  // colliders, counting them does it in linear time (the items of a cell were added in entry order).
  std::uint64_t lastX = 0, lastY = 0;
  for (const CellItem& c : cells_) {
    lastX = std::max(lastX, c.key >> 32);
    lastY = std::max(lastY, c.key & 0xffffffffu);
  }
  const std::uint64_t height = lastY + 1, cellCount = (lastX + 1) * height;
  if (cellCount <= 4 * cells_.size() + 64) {
    starts_.assign(static_cast<std::size_t>(cellCount) + 1, 0);
    auto indexOf = [height](std::uint64_t key) {
      return static_cast<std::size_t>((key >> 32) * height + (key & 0xffffffffu));
    };
    for (const CellItem& c : cells_) ++starts_[indexOf(c.key) + 1];
    for (std::size_t k = 1; k < starts_.size(); ++k) starts_[k] += starts_[k - 1];
    sorted_.resize(cells_.size());
    for (const CellItem& c : cells_) sorted_[starts_[indexOf(c.key)]++] = c;
    cells_.swap(sorted_);
  } else {
    std::sort(cells_.begin(), cells_.end(), [](const CellItem& a, const CellItem& b) {
      return a.key != b.key ? a.key < b.key : a.entry < b.entry;
    });
  }
  for (std::size_t s = 0; s < cells_.size();) {
    std::size_t e = s + 1;
    while (e < cells_.size() && cells_[e].key == cells_[s].key) ++e;
    for (std::size_t p = s; p < e; ++p) {
      const std::uint32_t i = cells_[p].entry;
      for (std::size_t q = p + 1; q < e; ++q) {
        const std::uint32_t j = cells_[q].entry;
        if (!entries_[i].moving && !entries_[j].moving) continue;
        const Collider::Bounds &a = norm_[i], &b = norm_[j];
        if (!BoundsTouch(a, b)) continue;
        // A pair sharing several cells is taken in the one holding the low corner of their overlap.
        if (keyOf(cellOf(std::max(a.minX, b.minX), originX), cellOf(std::max(a.minY, b.minY), originY)) !=
            cells_[s].key)
          continue;
        candidates_.emplace_back(i, j);
      }
    }
    s = e;
  }
  for (std::size_t k = 0; k < big_.size(); ++k) {
    const std::uint32_t i = big_[k];
    for (std::uint32_t j = 0; j < n; ++j) {
      if (j == i || (std::isnan(norm_[j].minX) || std::isnan(norm_[j].minY) || std::isnan(norm_[j].maxX) ||
                     std::isnan(norm_[j].maxY)))
        continue;
      // Two big ones meet once, from the first of them.
      if (isBig_[j] && j < i) continue;
      if (!entries_[i].moving && !entries_[j].moving) continue;
      if (!BoundsTouch(norm_[i], norm_[j])) continue;
      candidates_.emplace_back(std::min(i, j), std::max(i, j));
    }
  }
  // Each pair is a candidate once (a cell pair in one cell only), with i < j.
  for (auto [i, j] : candidates_)
    if (entries_[j].bounds.minX <= entries_[i].bounds.maxX) Consider(i, j);
  // The hooks run in the sweep's order of the pairs.
  std::sort(began_.begin(), began_.end());
}

// By (minX, object id). Many colliders go through a radix sort in linear time; when two keys are equal (two
// colliders of one object starting at the same x) or a bound is not a number, the comparison sort orders
// them, as it always has, so that ties fall as they did.
void Physics::SortEntryKeys() {
  auto less = [](const SortKey& a, const SortKey& b) {
    if (a.minX != b.minX) return a.minX < b.minX;
    return a.objectId < b.objectId;
  };
  const std::size_t n = keys_.size();
  if (n < 256) {
    std::sort(keys_.begin(), keys_.end(), less);
    return;
  }
  radix_.resize(n);
  radixSpare_.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    if (std::isnan(keys_[i].minX)) {
      std::sort(keys_.begin(), keys_.end(), less);
      return;
    }
    radix_[i] = {static_cast<std::uint64_t>(OrderedBits(keys_[i].minX)) << 32 | keys_[i].objectId,
                 static_cast<std::uint32_t>(i)};
  }
  constexpr int kBits = 11;
  constexpr std::size_t kBuckets = std::size_t{1} << kBits;
  std::uint32_t counts[kBuckets];
  for (int shift = 0; shift < 64; shift += kBits) {
    std::fill(std::begin(counts), std::end(counts), 0u);
    for (const RadixItem& r : radix_) ++counts[(r.key >> shift) & (kBuckets - 1)];
    std::uint32_t sum = 0;
    for (std::uint32_t& c : counts) sum += std::exchange(c, sum);
    for (const RadixItem& r : radix_) radixSpare_[counts[(r.key >> shift) & (kBuckets - 1)]++] = r;
    radix_.swap(radixSpare_);
  }
  for (std::size_t i = 1; i < n; ++i)
    if (radix_[i].key == radix_[i - 1].key) {
      std::sort(keys_.begin(), keys_.end(), less);
      return;
    }
  sortedKeys_.clear();
  for (const RadixItem& r : radix_) sortedKeys_.push_back(keys_[r.index]);
  keys_.swap(sortedKeys_);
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

  // Bounds sorted along x: the order in which pairs are met, and so the order of the contact hooks.
  // The sort moves small keys rather than whole entries; it compares the same and so orders the same.
  gathered_.clear();
  keys_.clear();
  for (Collider* c : colliders_) {
    if (c->contactId_ == 0) {
      c->contactId_ = nextContactId_++;
      if (nextContactId_ == 0) nextContactId_ = 1;  // after four billion activations
    }
    const SceneObject& o = c->Object();
    gathered_.push_back({c, &o, c->WorldBounds(), c->contactId_, c->shape, c->Body() != nullptr, c->group});
    keys_.push_back({gathered_.back().bounds.minX, o.Id(), static_cast<std::uint32_t>(keys_.size())});
  }
  SortEntryKeys();
  entries_.clear();
  for (const SortKey& k : keys_) entries_.push_back(gathered_[k.index]);
  // A new stamp: what touched in the last step is what carries the stamp before it.
  ++stamp_;
  began_.clear();
  if (UseGrid())
    PairsByGrid();
  else
    PairsBySweep();

  // Hooks run after the pass, so they may move, deactivate or release objects freely.
  for (auto [i, j] : began_) {
    Collider* a = entries_[i].collider;
    Collider* b = entries_[j].collider;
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

// Its pairs stay in the set under the old id, which nothing carries any more, until the set is rebuilt.
void Physics::Forget(const Collider& c) { c.contactId_ = 0; }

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
