// What the boss projectiles and the special items' hazards share: the hit spark
// at a point, the explosion "effect03" whose tag tells monsters how they are
// hit, and the release of a pooled object that may carry a trail (the trail is
// cleared for one frame so it does not stretch from the last launch to the next
// one).
#pragma once
#include <string_view>

#include "core/ObjectPool.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"

namespace pellmoor {

class SceneObject;
class Component;

namespace projectile {

// The local y of the ground line under the stage root: what a falling meteor or
// bomb lands on when the scene has no "land" collider in its way.
constexpr float kGroundY = -155;

// "FX_Attack" at the world position, nearer than the field (z -5), released
// after 0.6 s.
void HitSpark(Vec3 world);
// "effect03" at the world position (z -5) tagged `tag` ("explosion" or "bomb"),
// released after 0.3 s, with its sound, a camera shake of 0.3 / 0.02 and a
// short vibration.
void Explode(Vec3 world, std::string_view tag);
// Deactivates `obj` and pushes it into `pool`; with a trail, after clearing it
// until the end of the frame. The caller guards against a second release of the
// same launch.
Routine ReleaseWithTrail(SceneObject *obj, ScenePool *pool);
// Deactivates and pushes at once.
void ReleaseNow(SceneObject &obj, ScenePool &pool);

}  // namespace projectile
}  // namespace pellmoor
