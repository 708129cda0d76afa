// A scene: the objects of one loaded scene file, its templates, and the queues that keep adds and removals
// at one point of the frame. Scene files are JSON (see SceneFile.h for the format).
#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Object.h"

namespace pellmoor {

class Engine;

// A loading or validation error; the message names the file and the object path.
class SceneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An object tree described in a scene or template file, copied on demand. The node lies in a parsed
// document that `document` keeps alive (the resources keep the documents they read, so a scene that
// comes again is built without reading or parsing its files).
struct Template {
  std::string name;
  std::string file;  // for messages
  const nlohmann::json* node = nullptr;
  std::shared_ptr<const nlohmann::json> document;
};

class Scene {
 public:
  Scene(Engine& engine, std::string name);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  const std::string& Name() const { return name_; }
  Engine& GetEngine() const { return engine_; }

  // A new empty object, active, under `parent` (nullptr: a root).
  SceneObject& Create(std::string name, SceneObject* parent = nullptr);
  // A copy of a template, named template name + "(Clone)", under `parent`. Throws SceneError when the
  // template is malformed.
  SceneObject& Instantiate(const Template& source, SceneObject* parent = nullptr);
  // Deactivates now; detaches and frees at the end of the frame.
  void Destroy(SceneObject& object);

  // First active object with this name, in scene order.
  SceneObject* Find(std::string_view name) const;
  // By a path from a root ("Canvas/Shop/Close"), active or not.
  SceneObject* FindPath(std::string_view path) const;
  SceneObject* FindWithTag(std::string_view tag) const;
  template <class T>
  T* FindComponent(bool includeInactive = false) const {
    for (SceneObject* root : roots_)
      if (T* t = root->GetInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void FindComponents(std::vector<T*>& out, bool includeInactive = false) const {
    for (SceneObject* root : roots_) root->GetAllInChildren(out, includeInactive);
  }
  const std::vector<SceneObject*>& Roots() const { return roots_; }

  // The first component of a registered type in scene order (roots in order, each object before its
  // children), destroyed objects left out; null when none. Bindings resolve through it; the answer is
  // kept until the scene's tree or components change.
  Component* FirstOfType(const ComponentType& type);
  // Something that changes that order happened (a new parent or place among siblings).
  void NoteStructureChange() { ++structureVersion_; }

  const Template* FindTemplate(std::string_view name) const;
  void AddTemplate(Template t);
  // Keeps a parsed document alive as long as the scene: its objects' properties are read from it.
  void KeepDocument(std::shared_ptr<const nlohmann::json> doc);

  std::size_t ObjectCount() const { return objects_.size() - objectHoles_; }
  // Objects made in this scene so far, destroyed or not.
  std::uint32_t ObjectsMade() const { return nextId_ - 1; }
  // Components in creation order, live or not (entries may be null after a destroy).
  const std::vector<Component*>& DispatchList() const { return dispatch_; }
  // The live components (enabled, on an object active in the scene), in the same order; the per-frame
  // passes walk these so that pooled copies cost nothing. LiveVersion changes whenever a list changes.
  const std::vector<Component*>& LiveList() const { return live_; }
  // The live components whose type declares a per-frame hook (Component::Hook: one bit).
  const std::vector<Component*>& LiveWith(Component::Hook hook) const {
    return liveHooked_[hook == Component::kFixedStepHook ? 0 : hook == Component::kFrameHook ? 1 : 2];
  }
  const std::vector<Component*>& LiveDrawing() const { return liveDrawing_; }  // drawables and cameras
  const std::vector<Component*>& LiveBodies() const { return liveBodies_; }
  const std::vector<Component*>& LiveColliders() const { return liveColliders_; }
  const std::vector<Component*>& LivePressTargets() const { return livePressTargets_; }
  std::uint64_t LiveVersion() const { return liveVersion_; }
  // The order the next attached component will get; a pass leaves out what was attached after it began.
  static std::uint64_t NextOrder() { return nextOrder_; }

  // Engine side.
  bool IsLive() const { return isLive_; }
  // Runs creation (and activation) hooks for every active object in scene order, then queues start hooks.
  void GoLive();
  // Creation, activation and queued start hooks for a newly built active tree.
  void WakeTree(SceneObject& root);
  // A builder is done; trees built while others were still building wake when the last one is done.
  void FinishBuilding(SceneObject* root);
  // Frees destroyed objects; called by the engine at the end of each frame.
  void Collect();
  // Moves a root object (and its tree) out of this scene into `target`.
  void TransferRoot(SceneObject& root, Scene& target);
  // Runs queued start hooks; false when there were none.
  bool RunPendingStarts();

 private:
  friend class SceneObject;
  friend class SceneBuilder;
  friend class Component;
  void Register(Component& component);
  void OnActivityChanged(SceneObject& object, bool nowActive);
  void MakeRoot(SceneObject& object);
  void RemoveRoot(SceneObject& object);
  void AdoptTree(SceneObject& object);
  void QueueStart(Component& c);
  void peakCheck();
  // Puts a component in or out of the live lists as its liveness now says.
  void RefreshLive(Component& c);
  void Unlist(Component& c);
  void MarkDestroyed(SceneObject& o);
  void Finish(SceneObject& o);
  void WakeObject(SceneObject& o);
  void MoveTree(SceneObject& o, Scene& target);
  void DropObject(SceneObject& o);

  Engine& engine_;
  std::string name_;
  bool isLive_ = false;
  std::uint32_t nextId_ = 1;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<SceneObject*> roots_;
  std::vector<Component*> dispatch_;
  std::size_t dispatchHoles_ = 0;
  std::size_t objectHoles_ = 0;
  std::vector<Component*> live_;
  std::vector<Component*> liveDrawing_;
  std::vector<Component*> liveBodies_;
  std::vector<Component*> liveColliders_;
  std::vector<Component*> livePressTargets_;
  std::vector<Component*> liveHooked_[3];  // fixed step, frame, late frame
  std::uint64_t liveVersion_ = 0;
  static inline std::uint64_t nextOrder_ = 1;
  std::vector<SceneObject*> destroyQueue_;
  std::vector<SceneObject*> collecting_;
  std::vector<Component*> pendingStarts_;
  std::vector<std::unique_ptr<Template>> templates_;
  std::vector<std::shared_ptr<const nlohmann::json>> documents_;
  std::vector<SceneObject*> deferredWake_;
  int building_ = 0;  // trees being built get their hooks when they are complete
  std::uint64_t structureVersion_ = 0;
  std::uint64_t firstOfTypeVersion_ = ~std::uint64_t{0};
  std::vector<std::pair<const ComponentType*, Component*>> firstOfType_;
};

}  // namespace pellmoor
