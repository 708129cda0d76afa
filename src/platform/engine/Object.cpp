/*
 * Maintains the tree of scene objects: parent links, activity, transforms and attached components.
 * Local transforms are what is stored; Refresh derives the cached world transform from the
 * parent's, so a change to an object must also mark everything below it stale. Activity flows down
 * the same way, an object being active only if it and its whole chain of parents are. Components
 * are owned by their object, while parents and children point to each other with plain pointers.
 */
#include "platform/engine/Object.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "platform/engine/Physics.h"
#include "platform/engine/Render.h"
#include "platform/engine/Scene.h"

namespace pellmoor {

SceneObject::SceneObject(Scene& scene, std::string name, std::uint32_t id)
    : scene_(&scene), name_(std::move(name)), id_(id) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active || destroyed_) return;
  activeSelf_ = active;
  // Under an inactive parent this only records the wish: the object comes on later, when the
  // parent does and the walk reaches it.
  RefreshActivity(parent_ ? parent_->activeInScene_ : true);
}

void SceneObject::RefreshActivity(bool parentActive) {
  const bool now = parentActive && activeSelf_ && !destroyed_;
  if (now != activeInScene_) {
    // Set before the calls below, so code they reach already reads the new state.
    activeInScene_ = now;
    for (auto& c : components_) scene_->RefreshLive(*c);
    scene_->OnActivityChanged(*this, now);
  }
  // Hooks may add or remove children while we walk them.
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActivity(activeInScene_);
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPosition) {
  // Hanging an object under itself or its own descendant would close a loop, and the walks up
  // parent_ would never end.
  if (parent == parent_ || parent == this || (parent && parent->IsDescendantOf(*this))) return;
  // Read before relinking, as both values derive from the old parent.
  const Vec3 world = Position();
  const float worldRot = Rotation();
  if (parent_) {
    std::erase(parent_->children_, this);
  } else {
    scene_->RemoveRoot(*this);
  }
  if (parent && parent->scene_ != scene_) scene_->TransferRoot(*this, *parent->scene_);
  parent_ = parent;
  Invalidate();
  if (parent_) {
    parent_->children_.push_back(this);
  } else {
    scene_->MakeRoot(*this);
  }
  if (keepWorldPosition) {
    // These go through the new parent, so they must follow the assignment to parent_. Scale is not
    // compensated: under a parent of scale 2 the object keeps its place but its local scale now
    // counts double.
    SetPosition(world);
    SetRotation(worldRot);
  }
  RefreshActivity(parent_ ? parent_->activeInScene_ : true);
}

std::size_t SceneObject::SiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->Roots();
  return static_cast<std::size_t>(std::find(list.begin(), list.end(), this) - list.begin());
}

void SceneObject::SetSiblingIndex(std::size_t index) {
  if (!parent_) return;
  auto& list = parent_->children_;
  // The index counts places with this object taken out: in A, B, C, moving A to 1 gives B, A, C.
  // An index too large puts it last.
  std::erase(list, this);
  index = std::min(index, list.size());
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), this);
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
  const SceneObject* current = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty parts are skipped, so "/a//b" equals "a/b" and an empty path returns this object
    // itself.
    if (part.empty() || part == ".") continue;
    const SceneObject* next = nullptr;
    for (SceneObject* c : current->children_)
      if (!c->destroyed_ && c->name_ == part) {
        // The first child of that name is taken for good: if it lacks the next part, a later
        // sibling with the same name is not tried.
        next = c;
        break;
      }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<SceneObject*>(current);
}

std::string SceneObject::Path() const {
  // Built from the object upwards by inserting at the front: C under B under A gives "/A/B/C".
  std::string path = name_;
  for (const SceneObject* p = parent_; p; p = p->parent_) {
    path.insert(0, 1, '/');
    path.insert(0, p->name_);
  }
  path.insert(0, 1, '/');
  return path;
}

bool SceneObject::IsDescendantOf(const SceneObject& other) const {
  for (const SceneObject* p = parent_; p; p = p->parent_)
    if (p == &other) return true;
  return false;
}

void SceneObject::InvalidateTree() {
  worldStale_ = true;
  for (SceneObject* child : children_) child->Invalidate();
}

void SceneObject::Refresh() const {
  WorldTransform w;
  if (parent_) {
    const WorldTransform& p = parent_->World();
    w.scale = p.scale.Scaled(localScale_);
    w.rotation = p.rotation + localRotation_;
    // Scale, then turn, then shift. With a parent at (10, 0), turned 90 degrees and scaled by 2, a
    // local (3, 0) becomes (6, 0), then (0, 6), and lands at (10, 6).
    const Vec2 r = RotateBy({localPosition_.x * p.scale.x, localPosition_.y * p.scale.y}, p.cos, p.sin);
    w.position = {p.position.x + r.x, p.position.y + r.y, p.position.z + localPosition_.z * p.scale.z};
  } else {
    w.scale = localScale_;
    w.rotation = localRotation_;
    w.position = localPosition_;
  }
  // Moving objects mostly keep their rotation: its cosine and sine stay.
  if (std::bit_cast<std::uint32_t>(w.rotation) == std::bit_cast<std::uint32_t>(world_.rotation)) {
    w.cos = world_.cos;
    w.sin = world_.sin;
  } else {
    CosSinOfDegrees(w.rotation, w.cos, w.sin);
    // The inverse pair depends on rotation alone, so a plain move or rescale leaves it valid.
    inverseStale_ = true;
  }
  world_ = w;
  worldStale_ = false;
}

Vec3 SceneObject::TransformPoint(Vec3 local) const {
  const WorldTransform& w = World();
  const Vec2 r = RotateBy({local.x * w.scale.x, local.y * w.scale.y}, w.cos, w.sin);
  return {w.position.x + r.x, w.position.y + r.y, w.position.z + local.z * w.scale.z};
}

Vec3 SceneObject::InverseTransformPoint(Vec3 world) const {
  const WorldTransform& w = World();
  if (inverseStale_) {
    CosSinOfDegrees(-w.rotation, inverseCos_, inverseSin_);
    inverseStale_ = false;
  }
  const Vec3 s = w.scale;
  const Vec3 p = w.position;
  // Undoes TransformPoint in reverse order: shift back, turn back, then divide by scale. In the
  // example from Refresh, (10, 6) becomes (0, 6), then (6, 0), then (3, 0).
  const Vec2 r = RotateBy({world.x - p.x, world.y - p.y}, inverseCos_, inverseSin_);
  // A zero scale flattens its axis and cannot be undone; zero keeps infinity and NaN out of the
  // local position.
  auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  return {div(r.x, s.x), div(r.y, s.y), div(world.z - p.z, s.z)};
}

void SceneObject::SetPosition(Vec3 world) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
  Invalidate();
}

void SceneObject::SetRotation(float worldDegrees) {
  // Rotations add down the tree, so 90 in the world under a parent at 30 is stored as 60.
  localRotation_ = parent_ ? worldDegrees - parent_->Rotation() : worldDegrees;
  Invalidate();
}

void SceneObject::Translate(Vec3 delta, Space space) {
  if (space == Space::Self) {
    // The step is turned but not scaled: one unit along the object's own x is one world unit at
    // any scale.
    const Vec2 r = Rotate(delta.XY(), Rotation());
    delta = {r.x, r.y, delta.z};
  }
  SetPosition(Position() + delta);
}

Component& SceneObject::AddOfType(const ComponentType& type) {
  auto c = type.make();
  // Taken before the pointer is moved away; the component stays where it is on the heap, so the
  // reference holds.
  Component& ref = *c;
  Attach(std::move(c), &type);
  return ref;
}

void SceneObject::Attach(std::unique_ptr<Component> component, const ComponentType* type) {
  component->object_ = this;
  component->type_ = type;
  Component* c = component.get();
  // The casts run once here and are kept as bits. They come before Register, so the scene receives
  // a component with its owner, type and kinds already set.
  c->kinds_ =
      static_cast<std::uint8_t>((dynamic_cast<Drawable*>(c) ? Component::kDrawable : 0) |
                                (dynamic_cast<RigidBody*>(c) ? Component::kBody : 0) |
                                (dynamic_cast<Collider*>(c) ? Component::kCollider : 0) |
                                (dynamic_cast<Camera*>(c) ? Component::kCamera : 0) | c->ExtraKinds());
  Component& ref = *component;
  components_.push_back(std::move(component));
  scene_->Register(ref);
}

}  // namespace pellmoor
