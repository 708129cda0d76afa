// The endless mode's bonfire: the one "Bonfire(Clone)" of the bonfire pool carries it. It moves left with
// the ground while the world scrolls and goes back to its pool when it has left the screen.
//
// For now: the speed, the moving and the release. The flame frames and starting break time at the hero
// come with the world scrolling work.
#pragma once
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "play/ObjectPool.h"

namespace pellmoor {

enum class BonfireState : std::uint8_t { READY = 0, MOVE = 1 };

class BonfireManager : public Component {
 public:
  static void Describe(TypeBuilder<BonfireManager>& b);

  void OnStart() override;
  void OnActivate() override;
  void OnFrame(float step) override;

  void UpdateSpeed();
  // Back into the bonfire pool on the next frame.
  void DeactiveBonfire();
  Routine PushGO(ScenePool& pool, SceneObject* obj, float waitSecond);

  BonfireState bonfireState = BonfireState::READY;
  float speed = 0;
  bool isPass = false;

 private:
  bool releasing_ = false;
};

}  // namespace pellmoor
