// Components give scene objects their behaviour. The base type owns the dispatch; game classes override the
// hooks they need and stay plain.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/engine/Registry.h"

namespace pellmoor {

class SceneObject;
class Props;
class Routine;
class Engine;

using RoutineId = std::uint32_t;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  SceneObject& Object() const { return *object_; }
  const ComponentType* Type() const { return type_; }
  Engine& GetEngine() const;

  // A disabled component gets no frame, fixed-step or late-frame hooks; its object stays as it is.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and its object active in the scene.
  bool IsLive() const;

  // What the engine's own passes look for, worked out once when the component is attached, so the
  // per-frame passes need no type tests.
  enum Kind : std::uint8_t {
    kDrawable = 1,
    kBody = 2,
    kCollider = 4,
    kCamera = 8,
    kPressTarget = 16,
    kPanel = 32,  // the UI's panels, which every widget looks for among its ancestors each frame
  };
  bool IsKind(Kind k) const { return (kinds_ & k) != 0; }
  // The per-frame hooks, as the passes skip those a type leaves to the base.
  enum Hook : std::uint8_t { kFixedStepHook = 1, kFrameHook = 2, kLateFrameHook = 4 };
  // Place in the order the engine's passes reach components.
  std::uint64_t DispatchOrder() const { return order_; }

  // Hooks, in the engine's call order. Creation runs once, the first time the object is active in the scene
  // (at scene load in scene order, for all objects before any start hook); start runs once before the first
  // frame hook; activate and deactivate follow the object's activity in the scene.
  virtual void OnCreate() {}
  virtual void OnActivate() {}
  virtual void OnStart() {}
  virtual void OnFixedStep(float /*step*/) {}
  virtual void OnFrame(float /*step*/) {}
  virtual void OnLateFrame(float /*step*/) {}
  virtual void OnDeactivate() {}
  virtual void OnDestroy() {}
  // A trigger contact began between a collider of this object and one of `other`.
  virtual void OnTrigger(SceneObject& /*other*/) {}
  // The UI camera or the touch listener pressed (true) or released (false) this object.
  virtual void OnPress(bool /*down*/) {}
  // The application went to the background (true) or came back (false).
  virtual void OnAppPause(bool /*paused*/) {}
  // Properties from the scene file; may run more than once (template overrides), so read only keys present.
  virtual void Configure(const Props& /*props*/) {}

 protected:
  // Kinds the engine cannot tell from its own types (kPressTarget: the UI's press targets), so that
  // layers above it get live lists of their own without walking every component.
  virtual std::uint8_t ExtraKinds() const { return 0; }

 public:
  // Delayed calls of this component's named operations, in game time.
  void CallLater(std::string_view operation, float seconds);
  void CancelCall(std::string_view operation);
  void CancelAllCalls();
  bool IsCallPending(std::string_view operation) const;
  // Runs a named operation now; false when the type has no such operation.
  bool CallOperation(std::string_view operation);

  // Waiting routines owned by this component; they stop when its object leaves the scene's activity.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

 private:
  friend class SceneObject;
  friend class Scene;
  friend class Engine;
  SceneObject* object_ = nullptr;
  const ComponentType* type_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyed_ = false;
  bool listed_ = false;  // in its scene's live lists
  std::uint8_t kinds_ = 0;
  std::uint8_t hooks_ = 0xFF;  // the type's per-frame hooks (ComponentType::hooks); all when unknown
  // Place in the engine's dispatch order: later attached (or moved to another scene) is later.
  std::uint64_t order_ = 0;
  std::size_t dispatchIndex_ = 0;
};

}  // namespace pellmoor
