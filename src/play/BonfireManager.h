// The endless mode's bonfire: the one "Bonfire(Clone)" of the bonfire pool carries it. It moves left with
// the ground while the world scrolls, flickers between its two flame pictures, starts break time when it
// reaches the hero, and goes back to its pool when it has left the screen.
#pragma once
#include <array>
#include <cstdint>

#include "core/ObjectPool.h"
#include "platform/engine/Component.h"
#include "platform/engine/Render.h"
#include "platform/engine/Routine.h"

namespace pellmoor {

class Drawable;

enum class BonfireState : std::uint8_t { READY = 0, MOVE = 1 };

class BonfireManager : public Component {
 public:
  static constexpr float kLeaveX = -700;
  // Break time starts when the bonfire is inside this band, just left of the hero's centre line.
  static constexpr float kRestFromX = -50, kRestToX = 0;

  static void Describe(TypeBuilder<BonfireManager>& b);

  void OnCreate() override;
  void OnStart() override;
  void OnActivate() override;
  void OnFrame(float step) override;

  void UpdateSpeed();
  // Back into the bonfire pool on the next frame.
  void DeactiveBonfire();
  Routine PushGO(ScenePool& pool, SceneObject* obj, float waitSecond);
  // One step of the two flame pictures.
  void AnimateFlame(float step);

  BonfireState bonfireState = BonfireState::READY;
  float speed = 0;
  std::array<PictureId, 2> bonfireTexture{};
  float aniSpeed = 0.3f;
  float delayTime = 0;
  int aniKey = 0;
  bool isPass = false;
  SceneObject* myTransform = nullptr;

 private:
  bool releasing_ = false;
  Drawable* body_ = nullptr;
};

}  // namespace pellmoor
