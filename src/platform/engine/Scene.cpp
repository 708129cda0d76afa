#include "platform/engine/Scene.h"

#include <algorithm>
#include <functional>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneFile.h"

namespace pellmoor {

Scene::Scene(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {
  dispatch_.reserve(1024);
  destroyQueue_.reserve(64);
  pendingStarts_.reserve(256);
}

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

SceneObject& Scene::Create(std::string name, SceneObject* parent) {
  auto owned = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name), nextId_++));
  SceneObject& obj = *owned;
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

void Scene::peakCheck() { engine_.NoteObjectCount(objects_.size()); }

SceneObject& Scene::Instantiate(const Template& source, SceneObject* parent) {
  SceneBuilder builder(*this, source.file);
  SceneObject& root = builder.BuildTemplate(source, parent);
  builder.ConfigureAll();
  if (live_) builder.WakeUp(root);
  return root;
}

void Scene::Destroy(SceneObject& object) {
  if (object.destroyed_) return;
  std::function<void(SceneObject&)> mark = [&](SceneObject& o) {
    o.destroyed_ = true;
    for (SceneObject* c : o.children_) mark(*c);
  };
  const bool wasActive = object.activeInScene_;
  mark(object);
  if (wasActive) object.RefreshActivity(false);
  destroyQueue_.push_back(&object);
}

void Scene::Collect() {
  if (dispatchHasHoles_) {
    std::erase(dispatch_, nullptr);
    dispatchHasHoles_ = false;
  }
  if (destroyQueue_.empty()) return;
  std::vector<SceneObject*> queue;
  queue.swap(destroyQueue_);
  for (SceneObject* root : queue) {
    std::function<void(SceneObject&)> finish = [&](SceneObject& o) {
      for (auto& c : o.components_) {
        engine_.Calls().CancelAll(*c);
        engine_.Routines().StopAll(*c);
        engine_.GetPhysics().ForgetComponent(*c);
        if (c->created_) c->OnDestroy();
        c->destroyed_ = true;
        std::replace(dispatch_.begin(), dispatch_.end(), c.get(), static_cast<Component*>(nullptr));
        std::replace(pendingStarts_.begin(), pendingStarts_.end(), c.get(), static_cast<Component*>(nullptr));
      }
      for (SceneObject* child : o.children_) finish(*child);
    };
    finish(*root);
    if (root->parent_) {
      std::erase(root->parent_->children_, root);
    } else {
      RemoveRoot(*root);
    }
  }
  std::erase(dispatch_, nullptr);
  std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return o->destroyed_; });
}

namespace {
// Plain recursion: finds run during play and must not allocate.
template <class Match>
SceneObject* FindActive(SceneObject* o, const Match& match) {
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

const Template* Scene::FindTemplate(std::string_view name) const {
  for (const auto& t : templates_)
    if (t->name == name) return t.get();
  return nullptr;
}

void Scene::AddTemplate(Template t) {
  if (FindTemplate(t.name)) throw SceneError(t.file + ": duplicate template '" + t.name + "'");
  templates_.push_back(std::make_unique<Template>(std::move(t)));
}

void Scene::Register(Component& component) {
  dispatch_.push_back(&component);
  // A component added to a live, active object comes alive at once.
  if (live_ && building_ == 0 && component.object_->activeInScene_) {
    component.created_ = true;
    component.OnCreate();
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

void Scene::OnActivityChanged(SceneObject& object, bool nowActive) {
  if (!live_ || building_ > 0) return;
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
      engine_.Routines().StopAll(c);
      if (c.created_ && c.enabled_) c.OnDeactivate();
      engine_.GetPhysics().ForgetComponent(c);
    }
  }
}

void Scene::GoLive() {
  live_ = true;
  for (std::size_t i = 0; i < roots_.size(); ++i) WakeTree(*roots_[i]);
}

void Scene::FinishBuilding(SceneObject* root) {
  if (root) deferredWake_.push_back(root);
  if (--building_ > 0) return;
  // Waking may build more trees (a creation hook filling a pool), which wake on their own.
  std::vector<SceneObject*> wake;
  wake.swap(deferredWake_);
  for (SceneObject* o : wake)
    if (!o->destroyed_ && o->activeInScene_) WakeTree(*o);
}

void Scene::WakeTree(SceneObject& root) {
  if (!live_ || building_ > 0) return;
  std::function<void(SceneObject&)> wake = [&](SceneObject& o) {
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
    for (std::size_t i = 0; i < o.children_.size(); ++i) wake(*o.children_[i]);
  };
  wake(root);
}

void Scene::MakeRoot(SceneObject& object) { roots_.push_back(&object); }
void Scene::RemoveRoot(SceneObject& object) { std::erase(roots_, &object); }

void Scene::TransferRoot(SceneObject& root, Scene& target) {
  if (&target == this) return;
  std::function<void(SceneObject&)> move = [&](SceneObject& o) {
    auto it = std::find_if(objects_.begin(), objects_.end(), [&](const auto& p) { return p.get() == &o; });
    if (it != objects_.end()) {
      target.objects_.push_back(std::move(*it));
      objects_.erase(it);
    }
    o.scene_ = &target;
    for (auto& c : o.components_) {
      std::replace(dispatch_.begin(), dispatch_.end(), c.get(), static_cast<Component*>(nullptr));
      dispatchHasHoles_ = true;
      target.dispatch_.push_back(c.get());
      if (c->startQueued_) {
        std::replace(pendingStarts_.begin(), pendingStarts_.end(), c.get(), static_cast<Component*>(nullptr));
        target.pendingStarts_.push_back(c.get());
      }
    }
    for (SceneObject* child : o.children_) move(*child);
  };
  if (!root.parent_) RemoveRoot(root);
  move(root);
  if (!root.parent_) target.MakeRoot(root);
}

}  // namespace pellmoor
