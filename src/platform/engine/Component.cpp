/*
 * Connects a component to the engine's services, reached through its object's scene: named
 * operations go to the call scheduler or run at once, and routines go to the routine runner. All
 * of this needs object_ to be set, so none of it may be used in a constructor.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"

namespace pellmoor {

Engine& Component::GetEngine() const { return object_->OwnerScene().GetEngine(); }

bool Component::IsLive() const { return enabled_ && !destroyed_ && object_->ActiveInScene(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Runs before the early return below, so the scene hears of the change even when no hook is due.
  object_->OwnerScene().RefreshLive(*this);
  if (!object_->ActiveInScene() || !object_->OwnerScene().IsLive() || !created_) return;
  if (enabled) {
    OnActivate();
    // A component first enabled after creation has not started yet, so its start is queued after
    // OnActivate.
    if (!started_) object_->OwnerScene().QueueStart(*this);
  } else {
    OnDeactivate();
  }
}

void Component::CallLater(std::string_view operation, float seconds) {
  const Operation* op = type_ ? type_->FindOperation(operation) : nullptr;
  if (!op) {
    log::Error("delayed call of unknown operation " + std::string(type_ ? type_->name : "?") + "." +
               std::string(operation));
    return;
  }
  Engine& e = GetEngine();
  // The delay counts in game time: 0.5 seconds asked for at 12.0 is due at 12.5 and runs in the
  // first pass at or after that. With no delay, a call made in a frame hook still runs in the same
  // frame.
  e.Calls().Schedule(*this, *op, e.GetTime().GameTime() + seconds);
}

void Component::CancelCall(std::string_view operation) { GetEngine().Calls().Cancel(*this, operation); }
void Component::CancelAllCalls() { GetEngine().Calls().CancelAll(*this); }
bool Component::IsCallPending(std::string_view operation) const {
  return GetEngine().Calls().Pending(*this, operation);
}

bool Component::CallOperation(std::string_view operation) {
  const Operation* op = type_ ? type_->FindOperation(operation) : nullptr;
  if (!op) return false;
  op->call(*this);
  return true;
}

RoutineId Component::StartRoutine(Routine routine) {
  // A routine cannot run on an object that is not active in the scene; it would stop at once anyway.
  if (!object_->ActiveInScene()) return 0;
  return GetEngine().Routines().Start(*this, std::move(routine));
}
void Component::StopRoutine(RoutineId id) { GetEngine().Routines().Stop(id); }
void Component::StopAllRoutines() { GetEngine().Routines().StopAll(*this); }

}  // namespace pellmoor
