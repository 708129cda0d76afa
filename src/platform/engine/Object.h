// Scene objects: a name, a tag, an active flag, ordered children, a transform and components.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace pellmoor {

class Scene;

enum class Space { Self, World };

class SceneObject {
 public:
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject();

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  bool ActiveSelf() const { return activeSelf_; }
  // Active when it and all its ancestors are active.
  bool ActiveInScene() const { return activeInScene_; }
  void SetActive(bool active);
  bool IsDestroyed() const { return destroyed_; }

  SceneObject* Parent() const { return parent_; }
  const std::vector<SceneObject*>& Children() const { return children_; }
  std::size_t ChildCount() const { return children_.size(); }
  SceneObject* Child(std::size_t index) const {
    return index < children_.size() ? children_[index] : nullptr;
  }
  // Moves the object under `parent` (nullptr: a root of its scene) as the last child. With
  // `keepWorldPosition` the world position stays and the local position is recomputed.
  void SetParent(SceneObject* parent, bool keepWorldPosition = false);
  void SetSiblingIndex(std::size_t index);
  std::size_t SiblingIndex() const;
  // Finds a descendant by a path of names ("Info/Gold/Data"), active or not.
  SceneObject* FindChild(std::string_view path) const;
  // "Root/Panel/Button": names from the root, for messages.
  std::string Path() const;
  bool IsDescendantOf(const SceneObject& other) const;

  // Transform: local position in the parent's space, z rotation in degrees, local scale.
  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    Invalidate();
  }
  float LocalRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees) {
    localRotation_ = degrees;
    Invalidate();
  }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) {
    localScale_ = s;
    Invalidate();
  }
  Vec3 Position() const { return World().position; }
  void SetPosition(Vec3 world);
  float Rotation() const { return World().rotation; }
  void SetRotation(float worldDegrees);
  Vec3 LossyScale() const { return World().scale; }
  // Cosine and sine of the world rotation, as Rotate(v, Rotation()) works them out.
  float RotationCos() const { return World().cos; }
  float RotationSin() const { return World().sin; }
  // Moves by `delta`; in Space::Self along the object's own rotated axes.
  void Translate(Vec3 delta, Space space = Space::Self);
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

  template <class T>
  T* Get() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
  }
  // First component of type T on this object or a descendant (depth first).
  template <class T>
  T* GetInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInScene_) return nullptr;
    if (T* t = Get<T>()) return t;
    for (SceneObject* child : children_)
      if (T* t = child->GetInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetAllInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInScene_) return;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    for (SceneObject* child : children_) child->GetAllInChildren(out, includeInactive);
  }
  template <class T, class... Args>
  T& Add(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    Attach(std::move(owned), TypeRegistry::Get().TypeOf<T>());
    return ref;
  }
  // First live-or-not component of an engine kind (see Component::Kind), without type tests.
  Component* FindKind(Component::Kind kind) const {
    for (const auto& c : components_)
      if (c->IsKind(kind) && !c->destroyed_) return c.get();
    return nullptr;
  }
  // Adds a component made by the registry (scene loading).
  Component& AddOfType(const ComponentType& type);
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  Scene& OwnerScene() const { return *scene_; }
  std::uint32_t Id() const { return id_; }

 private:
  friend class Scene;
  SceneObject(Scene& scene, std::string name, std::uint32_t id);
  void Attach(std::unique_ptr<Component> component, const ComponentType* type);
  void RefreshActivity(bool parentActive);

  // The world transform, worked out from the parent chain when first asked for after a change, by the same
  // arithmetic as walking the chain on every call: the results are the same to the bit. A changed object
  // marks its whole subtree; a marked object's descendants are always marked too.
  struct WorldTransform {
    Vec3 position;
    float rotation = 0;
    Vec3 scale{1, 1, 1};
    float cos = 1, sin = 0;  // of rotation, kept while the rotation stays the same to the bit
  };
  const WorldTransform& World() const {
    if (worldStale_) Refresh();
    return world_;
  }
  void Refresh() const;
  void Invalidate() {
    if (!worldStale_) InvalidateTree();
  }
  void InvalidateTree();

  Scene* scene_;
  std::string name_;
  std::string tag_;
  std::uint32_t id_;
  std::size_t index_ = 0;  // in its scene's object list
  bool activeSelf_ = true;
  bool activeInScene_ = false;
  bool destroyed_ = false;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 localPosition_{};
  float localRotation_ = 0;
  Vec3 localScale_{1, 1, 1};
  mutable WorldTransform world_;
  mutable bool worldStale_ = true;
  mutable bool inverseStale_ = true;
  mutable float inverseCos_ = 1, inverseSin_ = 0;  // of -rotation, for InverseTransformPoint
};

}  // namespace pellmoor
