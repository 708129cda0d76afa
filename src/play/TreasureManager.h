// A treasure chest: every "Treasure(Clone)" of the treasure pool carries one. It moves left with the
// ground while the world scrolls and goes back to its pool when it has left the screen; a tap opens it.
//
// Opening it (GameManagerDrops.cpp) uses a key, shows the open picture and drops the contents.
#pragma once
#include <cstdint>

#include "core/ObjectPool.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace pellmoor {

enum class TreasureState : std::uint8_t { READY = 0, MOVE = 1 };

class TreasureManager : public Component {
 public:
  static constexpr float kLeaveX = -700;

  static void Describe(TypeBuilder<TreasureManager>& b);

  void OnCreate() override;
  void OnStart() override;
  void OnActivate() override;
  void OnFrame(float step) override;
  void OnPress(bool down) override;

  void UpdateSpeed();
  // Back into the treasure pool on the next frame.
  void DeactiveTreasure();
  Routine PushGO(ScenePool& pool, SceneObject* obj, float waitSecond);
  // A finger slid onto it or it was tapped: opens it, except in the shop and while paused.
  void OnTouchEnter();
  void OpenChest();

  TreasureState treasureState = TreasureState::READY;
  bool bOpened = false;
  float speed = 0;
  SceneObject* myTransform = nullptr;

 private:
  bool releasing_ = false;
};

}  // namespace pellmoor
