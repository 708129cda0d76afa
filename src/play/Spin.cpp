/*
 * Keeps the object's starting scale, then each frame sets the width to that scale times the cosine
 * of the angle, so rounding never accumulates.
 */
#include "play/Spin.h"

#include <cmath>

#include "platform/engine/Object.h"

namespace pellmoor {

void Rotation_Ani::Describe(TypeBuilder<Rotation_Ani>&) {}

void Rotation_Ani::OnStart() { baseScale_ = Object().LocalScale(); }

void Rotation_Ani::OnFrame(float) {
  angle = std::fmod(angle + kDegreesPerFrame, 360.0f);
  Vec3 s = baseScale_;
  s.x = baseScale_.x * std::cos(angle * kDegToRad);
  Object().SetLocalScale(s);
}

}  // namespace pellmoor
