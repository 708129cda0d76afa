// The play scene's particle effects: one pool of copies per effect template under "Effect/PS/", played by
// name at a place and put back in their pool after a time. Copies live under the play area's object pool
// for the life of the scene; playing and releasing make nothing new once a pool has grown to its peak.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/ObjectPool.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/engine/TextMap.h"

namespace pellmoor {

struct Template;
class Animator;

class FxManager : public Component {
 public:
  // The resource folder of the effect templates, and the clip an effect's animator replays on each play.
  static constexpr std::string_view kFolder = "Effect/PS";
  static constexpr std::string_view kPlayClip = "Play";

  // The instance: the scene's own, or a new object "FxManager" in the active scene when it has none.
  // Null when no scene is loaded.
  static FxManager* Instance();
  static FxManager* Existing() { return instance_; }
  FxManager() { ++alive_; }
  FxManager(const FxManager&) = delete;
  FxManager& operator=(const FxManager&) = delete;
  ~FxManager() override;
  static void RegisterType();
  static void Describe(TypeBuilder<FxManager>& b);
  // The batch size of an effect's pool.
  static std::int16_t BatchSize(std::string_view name);

  void OnCreate() override;
  void OnDestroy() override;

  // Loads every template under "Effect/PS/" and makes a pool for each. Copies go under `objectPool` (the
  // play scene controller sets it before the scene starts; else the object named "ObjectPool", else this
  // manager's own object).
  void LoadFx();
  // Takes a copy from the named pool, puts it at the world position, activates it and returns it. A name
  // without a pool is the caller's mistake: it logs and returns null.
  SceneObject* Play_Fx(std::string_view name, Vec3 position);
  SceneObject* Play_Fx(std::string_view name);
  // A routine for the caller to start: waits `waitSecond` of game time, resets the copy's trails (their
  // time goes to -1 for one frame), deactivates the copy and puts it back in the named pool.
  Routine PushGO(std::string_view name, SceneObject* obj, float waitSecond);
  // The same without the wait: at once, or at the end of this frame when the copy has a trail to reset.
  void PushGO(std::string_view name, SceneObject* obj);
  // PushGO's routine, started on this manager: the release happens even if the caller's object leaves
  // the scene's activity first (a monster that plays its death effect and goes back to its own pool).
  void ReleaseAfter(std::string_view name, SceneObject* obj, float waitSecond);
  // Plays and schedules the release in one call.
  SceneObject* PlayFor(std::string_view name, Vec3 position, float seconds);
  // Destroys every object of `fxObjects`, last first.
  void DestroyFx();

  ScenePool* FindPool(std::string_view name);

  SceneObject* objectPool = nullptr;
  std::vector<SceneObject*> fxObjects;
  std::vector<const Template*> fxData;
  TextMap<ScenePool> fxLocalRes;

 private:
  Routine Release(ScenePool* pool, SceneObject* obj, float waitSecond, bool wait);
  void Activate(SceneObject& copy);

  std::vector<Animator*> animators_;  // reused by Play_Fx
  static FxManager* instance_;
  // Managers that exist in any scene, created or not: with none, Instance() need not walk the scene.
  static int alive_;
};

}  // namespace pellmoor
