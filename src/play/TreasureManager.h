// A treasure chest: every "Treasure(Clone)" of the treasure pool carries one. It moves left with the
// ground while the world scrolls and goes back to its pool when it has left the screen.
//
// For now: the speed, the moving and the release. Opening (keys, drops, the open picture) comes with the
// drops work.
#pragma once
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "play/ObjectPool.h"

namespace pellmoor {

enum class TreasureState : std::uint8_t { READY = 0, MOVE = 1 };

class TreasureManager : public Component {
 public:
  static void Describe(TypeBuilder<TreasureManager>& b);

  void OnStart() override;
  void OnActivate() override;
  void OnFrame(float step) override;

  void UpdateSpeed();
  // Back into the treasure pool on the next frame.
  void DeactiveTreasure();
  Routine PushGO(ScenePool& pool, SceneObject* obj, float waitSecond);

  TreasureState treasureState = TreasureState::READY;
  bool bOpened = false;
  float speed = 0;

 private:
  bool releasing_ = false;
};

}  // namespace pellmoor
