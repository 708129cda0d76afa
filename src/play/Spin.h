// Small animated decorations of the scene: a sign or coin that turns on its upright axis.
#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace pellmoor {

// Turns the object 8 degrees about its upright axis every frame (by frames, not by time, so it keeps
// turning while the game is paused). The world is flat, so the turn shows as the width narrowing to an
// edge and opening again, mirrored on the way back.
class Rotation_Ani : public Component {
 public:
  static constexpr float kDegreesPerFrame = 8;
  static void Describe(TypeBuilder<Rotation_Ani>& b);

  float angle = 0;  // degrees about the upright axis, 0..360

  void OnStart() override;
  void OnFrame(float step) override;

 private:
  Vec3 baseScale_{1, 1, 1};
};

}  // namespace pellmoor
