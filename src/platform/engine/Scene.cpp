/*
 * Owns a scene's objects and carries their components through creation, activation, start and
 * destruction. Objects are built first and woken afterwards, parents before children; OnStart() is
 * queued and runs in RunPendingStarts(). Destroy() only marks and queues a tree, and Collect()
 * later runs the final hooks and frees it. Components sit in `dispatch_` and, while live, in
 * sorted lists by kind. Hooks may add, switch off or destroy things at any point, which is why
 * loops that call them go by index and test flags again.
 */
#include "platform/engine/Scene.h"

#include <algorithm>
#include <functional>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneFile.h"

namespace pellmoor {

Scene::Scene(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {
  dispatch_.reserve(1024);
  live_.reserve(1024);
  liveDrawing_.reserve(1024);
  liveBodies_.reserve(256);
  liveColliders_.reserve(1024);
  destroyQueue_.reserve(64);
  collecting_.reserve(64);
  pendingStarts_.reserve(256);
}

// Works in three passes so that routines and calls are stopped before the first OnDestroy() runs,
// and each such hook still finds the other components in memory.
Scene::~Scene() {
  // Tear down without activity hooks: the scene is gone, only destruction hooks run.
  for (Component* c : dispatch_) {
    if (!c) continue;
    engine_.Calls().CancelAll(*c);
    engine_.Routines().StopAll(*c);
  }
  for (Component* c : dispatch_)
    if (c && c->created_) c->OnDestroy();
  for (Component* c : dispatch_)
    if (c) engine_.GetPhysics().ForgetComponent(*c);
}

// A parent that belongs to another scene is ignored and the object becomes a root. `index_`
// records its slot, so that removal needs no search.
SceneObject& Scene::Create(std::string name, SceneObject* parent) {
  auto owned = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name), nextId_++));
  SceneObject& obj = *owned;
  obj.index_ = objects_.size();
  objects_.push_back(std::move(owned));
  if (parent && &parent->OwnerScene() == this) {
    obj.parent_ = parent;
    parent->children_.push_back(&obj);
  } else {
    MakeRoot(obj);
  }
  obj.activeInScene_ = obj.activeSelf_ && (!obj.parent_ || obj.parent_->activeInScene_);
  peakCheck();
  return obj;
}

void Scene::peakCheck() { engine_.NoteObjectCount(ObjectCount()); }

// The copy is woken only after ConfigureAll(), so its hooks don't run on a half-built tree. In a
// scene that is not live yet, waking is left to GoLive().
SceneObject& Scene::Instantiate(const Template& source, SceneObject* parent) {
  SceneBuilder builder(*this, &source.file);
  SceneObject& root = builder.BuildTemplate(source, parent);
  builder.ConfigureAll();
  if (isLive_) builder.WakeUp(root);
  return root;
}

void Scene::MarkDestroyed(SceneObject& o) {
  o.destroyed_ = true;
  for (SceneObject* c : o.children_) MarkDestroyed(*c);
}

// The object stays in memory until Collect(), so pointers to it hold until then. The whole subtree
// is marked, so destroying a child after its parent does nothing. The activity is read before
// marking so that the hooks run only for a tree that was active.
void Scene::Destroy(SceneObject& object) {
  if (object.destroyed_) return;
  ++structureVersion_;
  const bool wasActive = object.activeInScene_;
  MarkDestroyed(object);
  if (wasActive) object.RefreshActivity(false);
  destroyQueue_.push_back(&object);
}

// Each destroyed component and object leaves a hole in its list, in constant time; the lists close their
// holes once these make up half of them, keeping their order.
void Scene::Finish(SceneObject& o) {
  ++structureVersion_;
  for (auto& c : o.components_) {
    engine_.Calls().CancelAll(*c);
    engine_.Routines().StopAll(*c);
    engine_.GetPhysics().ForgetComponent(*c);
    if (c->created_) c->OnDestroy();
    c->destroyed_ = true;
    Unlist(*c);
    if (c->dispatchIndex_ < dispatch_.size() && dispatch_[c->dispatchIndex_] == c.get()) {
      dispatch_[c->dispatchIndex_] = nullptr;
      ++dispatchHoles_;
    }
    // The entry is blanked instead of erased because RunPendingStarts() may be walking this list
    // by index.
    if (c->startQueued_)
      std::replace(pendingStarts_.begin(), pendingStarts_.end(), c.get(), static_cast<Component*>(nullptr));
  }
  for (SceneObject* child : o.children_) Finish(*child);
}

// Children go first, since freeing the object also frees its list of them. The slot is checked
// against the object before it is emptied.
void Scene::DropObject(SceneObject& o) {
  for (SceneObject* child : o.children_) DropObject(*child);
  if (o.index_ < objects_.size() && objects_[o.index_].get() == &o) {
    objects_[o.index_].reset();
    ++objectHoles_;
  }
}

void Scene::Collect() {
  if (destroyQueue_.empty()) return;
  collecting_.clear();
  // Swapping gives Destroy() calls made by the hooks below an empty queue to fill; the next
  // Collect() handles them.
  collecting_.swap(destroyQueue_);
  for (SceneObject* root : collecting_) {
    Finish(*root);
    if (root->parent_) {
      // Unlinking matters when a child and then its parent were destroyed in the same batch:
      // without it, the parent's turn would finish the child again.
      std::erase(root->parent_->children_, root);
    } else {
      RemoveRoot(*root);
    }
  }
  // Freed only after the whole batch is finished, so an OnDestroy() hook can still reach other
  // objects that die with it.
  for (SceneObject* root : collecting_) DropObject(*root);
  collecting_.clear();
  // With 100 slots, 50 holes are left alone and 51 are closed. The stored indexes must then be
  // renumbered, since Finish() and MoveTree() find slots by them.
  if (dispatchHoles_ * 2 > dispatch_.size()) {
    std::erase(dispatch_, nullptr);
    for (std::size_t i = 0; i < dispatch_.size(); ++i) dispatch_[i]->dispatchIndex_ = i;
    dispatchHoles_ = 0;
  }
  if (objectHoles_ * 2 > objects_.size()) {
    std::erase(objects_, nullptr);
    for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->index_ = i;
    objectHoles_ = 0;
  }
}

namespace {
// Plain recursion: finds run during play and must not allocate.
template <class Match>
SceneObject* FindActive(SceneObject* o, const Match& match) {
  // An inactive object hides its whole subtree from the search.
  if (!o->ActiveInScene()) return nullptr;
  if (match(*o)) return o;
  for (SceneObject* c : o->Children())
    if (SceneObject* f = FindActive(c, match)) return f;
  return nullptr;
}
}  // namespace

SceneObject* Scene::Find(std::string_view name) const {
  auto match = [name](const SceneObject& o) { return o.Name() == name; };
  for (SceneObject* r : roots_)
    if (SceneObject* f = FindActive(r, match)) return f;
  return nullptr;
}

// Splits at the first slash: "/A/B/C" looks for a root "A" and asks it for "B/C". If that fails,
// the next root named "A" is tried. Unlike Find(), it also accepts inactive roots.
SceneObject* Scene::FindPath(std::string_view path) const {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (SceneObject* r : roots_) {
    if (r->destroyed_ || r->name_ != head) continue;
    if (slash == std::string_view::npos) return r;
    if (SceneObject* f = r->FindChild(path.substr(slash + 1))) return f;
  }
  return nullptr;
}

SceneObject* Scene::FindWithTag(std::string_view tag) const {
  auto match = [tag](const SceneObject& o) { return o.Tag() == tag; };
  for (SceneObject* r : roots_)
    if (SceneObject* f = FindActive(r, match)) return f;
  return nullptr;
}

namespace {
// Compares type addresses, so only the exact type matches, not one derived from it.
Component* OfType(const SceneObject& o, const ComponentType& type) {
  for (const auto& c : o.Components())
    if (c->Type() == &type) return c.get();
  return nullptr;
}
Component* FirstOfTypeUnder(SceneObject& o, const ComponentType& type) {
  if (o.IsDestroyed()) return nullptr;
  if (Component* c = OfType(o, type)) return c;
  for (SceneObject* child : o.Children())
    if (Component* c = FirstOfTypeUnder(*child, type)) return c;
  return nullptr;
}
}  // namespace

// Depth-first and including inactive objects. A null answer is remembered too. Code that adds,
// destroys or moves components must raise `structureVersion_`, or an outdated pointer would be
// returned.
Component* Scene::FirstOfType(const ComponentType& type) {
  // A scene's buttons bind to a handful of types: the walk runs once per type while nothing changes.
  if (firstOfTypeVersion_ != structureVersion_) {
    firstOfType_.clear();
    firstOfTypeVersion_ = structureVersion_;
  }
  for (const auto& [t, c] : firstOfType_)
    if (t == &type) return c;
  Component* found = nullptr;
  for (std::size_t i = 0; i < roots_.size() && !found; ++i) found = FirstOfTypeUnder(*roots_[i], type);
  firstOfType_.emplace_back(&type, found);
  return found;
}

const Template* Scene::FindTemplate(std::string_view name) const {
  for (const auto& t : templates_)
    if (t->name == name) return t.get();
  return nullptr;
}

// Shared ownership keeps the parsed nodes valid as long as the scene lives; a document already
// held is not added twice.
void Scene::KeepDocument(std::shared_ptr<const nlohmann::json> doc) {
  for (const auto& d : documents_)
    if (d == doc) return;
  documents_.push_back(std::move(doc));
}

void Scene::AddTemplate(Template t) {
  if (FindTemplate(t.name)) throw SceneError(t.file + ": duplicate template '" + t.name + "'");
  // Each template has its own allocation, so pointers from FindTemplate() survive growth of the
  // list.
  templates_.push_back(std::make_unique<Template>(std::move(t)));
}

namespace {
bool ByOrder(const Component* a, const Component* b) { return a->DispatchOrder() < b->DispatchOrder(); }

void Insert(std::vector<Component*>& list, Component& c) {
  // New components come last in the order, so this is mostly an append.
  if (list.empty() || list.back()->DispatchOrder() < c.DispatchOrder()) {
    list.push_back(&c);
    return;
  }
  list.insert(std::upper_bound(list.begin(), list.end(), &c, ByOrder), &c);
}

// The binary search relies on the list being sorted, so a component's order must not change while
// it is listed.
void Remove(std::vector<Component*>& list, Component& c) {
  auto it = std::lower_bound(list.begin(), list.end(), &c, ByOrder);
  if (it != list.end() && *it == &c) list.erase(it);
}
}  // namespace

// Brings the lists in line with IsLive(). `listed_` makes repeated calls harmless and prevents
// double entries.
void Scene::RefreshLive(Component& c) {
  const bool want = c.IsLive();
  if (want == c.listed_) return;
  if (!want) {
    Unlist(c);
    return;
  }
  c.listed_ = true;
  ++liveVersion_;
  Insert(live_, c);
  if (c.IsKind(Component::kDrawable) || c.IsKind(Component::kCamera)) Insert(liveDrawing_, c);
  if (c.IsKind(Component::kBody)) Insert(liveBodies_, c);
  if (c.IsKind(Component::kCollider)) Insert(liveColliders_, c);
  if (c.IsKind(Component::kPressTarget)) Insert(livePressTargets_, c);
  // Each of the low three bits of `hooks_` selects one list: a value of 5 enters lists 0 and 2.
  for (int h = 0; h < 3; ++h)
    if (c.hooks_ & (1 << h)) Insert(liveHooked_[h], c);
}

// Tests the same kinds and hook bits as RefreshLive(), so these must not change while the
// component is listed, or an entry would stay behind.
void Scene::Unlist(Component& c) {
  if (!c.listed_) return;
  c.listed_ = false;
  ++liveVersion_;
  Remove(live_, c);
  if (c.IsKind(Component::kDrawable) || c.IsKind(Component::kCamera)) Remove(liveDrawing_, c);
  if (c.IsKind(Component::kBody)) Remove(liveBodies_, c);
  if (c.IsKind(Component::kCollider)) Remove(liveColliders_, c);
  if (c.IsKind(Component::kPressTarget)) Remove(livePressTargets_, c);
  for (int h = 0; h < 3; ++h)
    if (c.hooks_ & (1 << h)) Remove(liveHooked_[h], c);
}

void Scene::Register(Component& component) {
  ++structureVersion_;
  component.order_ = nextOrder_++;
  component.dispatchIndex_ = dispatch_.size();
  dispatch_.push_back(&component);
  RefreshLive(component);
  // A component added to a live, active object comes alive at once.
  if (isLive_ && building_ == 0 && component.object_->activeInScene_) {
    component.created_ = true;
    component.OnCreate();
    // OnCreate() may have switched the object off or destroyed the component, so both are checked
    // again.
    if (component.object_->activeInScene_ && !component.destroyed_) {
      component.OnActivate();
      QueueStart(component);
    }
  }
}

void Scene::QueueStart(Component& c) {
  if (c.started_ || c.startQueued_) return;
  c.startQueued_ = true;
  pendingStarts_.push_back(&c);
}

// Returns whether the list held anything, even if no OnStart() ran. A component that is no longer
// live is dropped from the queue unstarted, and can be queued again when it is next activated.
bool Scene::RunPendingStarts() {
  if (pendingStarts_.empty()) return false;
  // Starts may activate more objects, which queue more starts: run until none are left.
  for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
    Component* c = pendingStarts_[i];
    if (!c) continue;
    c->startQueued_ = false;
    if (c->started_ || !c->IsLive()) continue;
    c->started_ = true;
    c->OnStart();
  }
  pendingStarts_.clear();
  return true;
}

// Does nothing before the scene is live or during building; WakeTree() covers those objects later.
// OnCreate() runs only on the first activation.
void Scene::OnActivityChanged(SceneObject& object, bool nowActive) {
  if (!isLive_ || building_ > 0) return;
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (c.destroyed_) continue;
    if (nowActive) {
      if (!c.created_) {
        c.created_ = true;
        c.OnCreate();
      }
      if (!object.activeInScene_) return;  // the creation hook switched it off again
      if (c.enabled_) {
        c.OnActivate();
        QueueStart(c);
      }
    } else {
      // Routines end even for a disabled component. Entries in Calls() are not cancelled here,
      // unlike in Finish().
      engine_.Routines().StopAll(c);
      if (c.created_ && c.enabled_) c.OnDeactivate();
      engine_.GetPhysics().ForgetComponent(c);
    }
  }
}

void Scene::GoLive() {
  // Set first, because WakeTree() returns at once while the scene is not live.
  isLive_ = true;
  for (std::size_t i = 0; i < roots_.size(); ++i) WakeTree(*roots_[i]);
}

// Builds can nest, and only the outermost one wakes anything: going from 2 to 1 just queues the
// root, going from 1 to 0 wakes all queued roots.
void Scene::FinishBuilding(SceneObject* root) {
  if (root) deferredWake_.push_back(root);
  if (--building_ > 0) return;
  // Waking may build more trees (a creation hook filling a pool), which wake on their own.
  std::vector<SceneObject*> wake;
  // Taken out of the member so that builds started by the hooks can queue their own roots without
  // disturbing this loop.
  wake.swap(deferredWake_);
  for (SceneObject* o : wake)
    if (!o->destroyed_ && o->activeInScene_) WakeTree(*o);
  // The list's room goes back, so that the next copy of a template queues without allocating.
  wake.clear();
  if (deferredWake_.empty() && deferredWake_.capacity() < wake.capacity()) deferredWake_.swap(wake);
}

// Wakes an object's components before its children. `created_` is set ahead of the hook, so a
// nested wake skips the component. An inactive object is left out with its subtree until it is
// activated.
void Scene::WakeObject(SceneObject& o) {
  if (!o.activeInScene_) return;
  for (std::size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (c.created_ || c.destroyed_) continue;
    c.created_ = true;
    c.OnCreate();
    if (o.activeInScene_ && c.enabled_) {
      c.OnActivate();
      QueueStart(c);
    }
  }
  for (std::size_t i = 0; i < o.children_.size(); ++i) WakeObject(*o.children_[i]);
}

void Scene::WakeTree(SceneObject& root) {
  if (!isLive_ || building_ > 0) return;
  WakeObject(root);
}

void Scene::MakeRoot(SceneObject& object) {
  ++structureVersion_;
  roots_.push_back(&object);
}
void Scene::RemoveRoot(SceneObject& object) {
  ++structureVersion_;
  std::erase(roots_, &object);
}

// Ownership moves from one list to the other, so the object keeps its address and outside pointers
// stay valid.
void Scene::MoveTree(SceneObject& o, Scene& target) {
  ++structureVersion_;
  ++target.structureVersion_;
  if (o.index_ < objects_.size() && objects_[o.index_].get() == &o) {
    target.objects_.push_back(std::move(objects_[o.index_]));
    ++objectHoles_;
    o.index_ = target.objects_.size() - 1;
  }
  o.scene_ = &target;
  for (auto& c : o.components_) {
    // Has to come before the order changes, since Remove() searches by the old order.
    Unlist(*c);
    if (c->dispatchIndex_ < dispatch_.size() && dispatch_[c->dispatchIndex_] == c.get()) {
      dispatch_[c->dispatchIndex_] = nullptr;
      ++dispatchHoles_;
    }
    // Moved components come after everything the target scene already has, as if attached there now.
    c->order_ = nextOrder_++;
    c->dispatchIndex_ = target.dispatch_.size();
    target.dispatch_.push_back(c.get());
    if (c->startQueued_) {
      // The pending start moves along: its old entry is blanked and `startQueued_` stays set, so
      // the component starts from the target's queue.
      std::replace(pendingStarts_.begin(), pendingStarts_.end(), c.get(), static_cast<Component*>(nullptr));
      target.pendingStarts_.push_back(c.get());
    }
    target.RefreshLive(*c);
  }
  for (SceneObject* child : o.children_) MoveTree(*child, target);
}

// MoveTree() leaves the root lists alone, so they are updated around it, and only for an object
// without a parent.
void Scene::TransferRoot(SceneObject& root, Scene& target) {
  if (&target == this) return;
  if (!root.parent_) RemoveRoot(root);
  MoveTree(root, target);
  if (!root.parent_) target.MakeRoot(root);
}

}  // namespace pellmoor
