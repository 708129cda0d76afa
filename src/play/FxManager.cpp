/*
 * Builds one pool of copies per effect template, hands copies out by name and takes them back.
 * LoadFx has to run before the first play, because until then FindPool finds nothing and Play_Fx
 * logs an error and returns null. A play pops a copy, places it if a position was given, then
 * switches it on and restarts its animators. On the way back a copy is switched off before it is
 * pushed, and one with trails first spends the rest of the frame with them cleared. The static
 * instance pointer is shared by all managers and follows the one created last.
 */
#include "play/FxManager.h"

#include "platform/engine/Animation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Particles.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"

namespace pellmoor {

FxManager* FxManager::instance_ = nullptr;
int FxManager::alive_ = 0;

namespace {

// The trails of a copy while they are reset: their times are put back even if the release routine is
// stopped half-way, so a copy never goes back to its pool with a trail that records nothing.
class TrailReset {
 public:
  static constexpr int kMax = 8;
  explicit TrailReset(SceneObject& root) { Gather(root); }
  TrailReset(const TrailReset&) = delete;
  TrailReset& operator=(const TrailReset&) = delete;
  ~TrailReset() { Restore(); }
  int Count() const { return count_; }
  // Saves each trail's time before overwriting it with -1, so it must not run twice without a
  // Restore between: the second run would save -1 as the time to put back.
  void Begin() {
    for (int i = 0; i < count_; ++i) {
      saved_[i] = trails_[i]->time;
      trails_[i]->time = -1;
      trails_[i]->Clear();
    }
    begun_ = true;
  }
  void Restore() {
    // Without a Begin the saved times are still zeros, and writing them back would wipe the
    // trails' real times.
    if (!begun_) return;
    for (int i = 0; i < count_; ++i) trails_[i]->time = saved_[i];
    begun_ = false;
  }

 private:
  void Gather(SceneObject& o) {
    for (const auto& c : o.Components())
      if (auto* t = dynamic_cast<Trail*>(c.get()); t && count_ < kMax) trails_[count_++] = t;
    for (SceneObject* child : o.Children()) Gather(*child);
  }
  Trail* trails_[kMax]{};
  float saved_[kMax]{};
  int count_ = 0;
  bool begun_ = false;
};

// Stops at the first trail found, in the object itself or at any depth below it. PushGO uses it to
// decide whether a copy can go back at once.
bool HasTrail(const SceneObject& o) {
  for (const auto& c : o.Components())
    if (dynamic_cast<Trail*>(c.get())) return true;
  for (const SceneObject* child : o.Children())
    if (HasTrail(*child)) return true;
  return false;
}

}  // namespace

void FxManager::RegisterType() { TypeRegistry::Get().Add<FxManager>("FxManager"); }

void FxManager::Describe(TypeBuilder<FxManager>& b) {
  b.Op("LoadFx", &FxManager::LoadFx).Op("DestroyFx", &FxManager::DestroyFx);
}

// An effect not listed here gets batches of 30.
std::int16_t FxManager::BatchSize(std::string_view name) {
  if (name == "FX_BossDeath") return 1;
  if (name == "FX_Heal" || name == "FX_Explosion") return 15;
  if (name == "FX_HiddenJewel" || name == "FX_Jump" || name == "FX_Artifact" || name == "FX_Lightning" ||
      name == "FX_UseArtifact")
    return 5;
  return 30;
}

FxManager* FxManager::Instance() {
  if (instance_) return instance_;
  if (!Engine::HasCurrent()) return nullptr;
  Scene* scene = Engine::Current().Scenes().Active();
  if (!scene) return nullptr;
  // The play scene brings none of its own: a retry makes the manager without walking every object.
  if (alive_ > 0)
    if (auto* found = scene->FindComponent<FxManager>(true)) return instance_ = found;
  RegisterType();
  return instance_ = &scene->Create("FxManager").Add<FxManager>();
}

void FxManager::OnCreate() {
  instance_ = this;
  animators_.reserve(16);  // the animators of one copy, gathered at each play
}

FxManager::~FxManager() {
  --alive_;
  // A manager found on an object that never became active is destroyed without OnDestroy.
  if (instance_ == this) instance_ = nullptr;
}

void FxManager::OnDestroy() {
  // A newer manager may have taken the pointer over in its OnCreate; an older one leaving must not
  // clear it.
  if (instance_ == this) instance_ = nullptr;
}

void FxManager::LoadFx() {
  Resources& res = GetEngine().GetResources();
  Scene& scene = Object().OwnerScene();
  SceneObject* parent = objectPool;
  if (!parent) parent = scene.Find("ObjectPool");
  if (!parent) parent = &Object();
  const std::string prefix = "templates/";
  for (const std::string& path : res.List(prefix + std::string(kFolder))) {
    // Drops the leading "templates/" from the listed path: "templates/Effect/PS/X" is loaded as
    // "Effect/PS/X".
    const Template* t = res.LoadTemplate(std::string_view(path).substr(prefix.size()));
    if (!t) {
      log::Error("effect template " + path + " cannot be read");
      continue;
    }
    // Pools are keyed by the template's own name, not its path, so the first template listed under
    // a name keeps it.
    if (fxLocalRes.find(t->name) != fxLocalRes.end()) {
      log::Error("two effect templates are named " + t->name + "; " + path + " is left out");
      continue;
    }
    // A template that cannot be built would fail again on every refill: it gets no pool.
    ScenePool pool(BatchSize(t->name), [&scene, t, parent]() -> SceneObject* {
      // The pool calls this again when it refills during play, so a build failure becomes null
      // here, and Play_Fx passes that null on to its caller.
      try {
        SceneObject& copy = scene.Instantiate(*t, parent);
        copy.SetActive(false);
        return &copy;
      } catch (const SceneError& e) {
        log::Error(e.what());
        return nullptr;
      }
    });
    if (pool.Created() == 0) {
      log::Error("effect " + t->name + " cannot be built; it is left out");
      continue;
    }
    pool.SetName(t->name);
    fxData.push_back(t);
    fxLocalRes.emplace(t->name, std::move(pool));
  }
  if (fxLocalRes.empty()) log::Warning("no effect templates under " + std::string(kFolder));
}

ScenePool* FxManager::FindPool(std::string_view name) {
  const auto it = fxLocalRes.find(name);
  return it == fxLocalRes.end() ? nullptr : &it->second;
}

void FxManager::Activate(SceneObject& copy) {
  copy.SetActive(true);
  // An animated effect replays from its start every time a copy is taken.
  animators_.clear();
  // Clearing keeps the vector's capacity, so gathering reuses the same storage from play to play.
  copy.GetAllInChildren(animators_);
  for (Animator* a : animators_)
    if (a->HasClip(kPlayClip)) a->Play(kPlayClip);
}

SceneObject* FxManager::Play_Fx(std::string_view name, Vec3 position) {
  ScenePool* pool = FindPool(name);
  if (!pool) {
    log::Error("no effect named " + std::string(name));
    return nullptr;
  }
  SceneObject* copy = pool->pop();
  if (!copy) return nullptr;
  // Placed while still inactive, so the effect starts at its new position and not where the copy
  // was last used.
  copy->SetPosition(position);
  Activate(*copy);
  return copy;
}

// Leaves the copy wherever it was last placed; the caller positions it.
SceneObject* FxManager::Play_Fx(std::string_view name) {
  ScenePool* pool = FindPool(name);
  if (!pool) {
    log::Error("no effect named " + std::string(name));
    return nullptr;
  }
  SceneObject* copy = pool->pop();
  if (copy) Activate(*copy);
  return copy;
}

Routine FxManager::Release(ScenePool* pool, SceneObject* obj, float waitSecond, bool wait) {
  if (wait) co_await WaitSeconds(waitSecond);
  // The copy may have been destroyed during the wait; then there is nothing to switch off or push.
  if (!obj || obj->IsDestroyed()) co_return;
  {
    // The inner block ends the reset before the copy is pushed, so the next play finds the trails
    // with their normal times. A copy without trails passes through without waiting for the end of
    // the frame.
    TrailReset reset(*obj);
    if (reset.Count() > 0) {
      reset.Begin();
      co_await EndOfFrame();
    }
  }
  obj->SetActive(false);
  if (pool) pool->push(obj);
}

// A plain function, not a coroutine: the pool is looked up during the call, so the text behind
// `name` need not outlive the wait.
Routine FxManager::PushGO(std::string_view name, SceneObject* obj, float waitSecond) {
  ScenePool* pool = FindPool(name);
  if (!pool) log::Error("no effect pool named " + std::string(name) + "; the copy is only switched off");
  return Release(pool, obj, waitSecond, true);
}

void FxManager::PushGO(std::string_view name, SceneObject* obj) {
  if (!obj) return;
  ScenePool* pool = FindPool(name);
  if (!pool) log::Error("no effect pool named " + std::string(name) + "; the copy is only switched off");
  if (HasTrail(*obj)) {
    StartRoutine(Release(pool, obj, 0, false));
    return;
  }
  obj->SetActive(false);
  if (pool) pool->push(obj);
}

void FxManager::ReleaseAfter(std::string_view name, SceneObject* obj, float waitSecond) {
  if (obj) StartRoutine(PushGO(name, obj, waitSecond));
}

// The release is already scheduled on return, so the caller needs no PushGO for this copy. Returns
// null, with nothing scheduled, when no copy could be taken.
SceneObject* FxManager::PlayFor(std::string_view name, Vec3 position, float seconds) {
  SceneObject* copy = Play_Fx(name, position);
  if (copy) ReleaseAfter(name, copy, seconds);
  return copy;
}

void FxManager::DestroyFx() {
  Scene& scene = Object().OwnerScene();
  // Null entries are simply dropped, and the list ends empty, so a second call does nothing. The
  // pools themselves stay in place.
  while (!fxObjects.empty()) {
    if (SceneObject* o = fxObjects.back()) scene.Destroy(*o);
    fxObjects.pop_back();
  }
}

}  // namespace pellmoor
