/*
 * Fills the process-wide type registry with the engine's component types, tying each C++ class to
 * a string name spelled the same as the class.
 */
#include "platform/engine/Animation.h"
#include "platform/engine/CompanionPicture.h"
#include "platform/engine/Particles.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Render.h"

namespace pellmoor {

void RegisterEngineTypes() {
  auto& r = TypeRegistry::Get();
  r.Add<RigidBody>("RigidBody");
  r.Add<Collider>("Collider");
  r.Add<QuadRenderer>("QuadRenderer");
  r.Add<CompanionPicture>("CompanionPicture");
  r.Add<Camera>("Camera");
  r.Add<Animator>("Animator");
  r.Add<ParticleEmitter>("ParticleEmitter");
  r.Add<Trail>("Trail");
}

}  // namespace pellmoor
