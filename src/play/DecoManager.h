// A breakable decoration: every "Deco(Clone)" of the deco pool carries one. It moves left with the ground
// while the world scrolls and goes back to its pool when it has left the screen.
//
// For now: the speed, the moving and the release. Breaking (taps, hits, gold, combo, destroy effects)
// comes with the world scrolling and decoration work.
#pragma once
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "play/ObjectPool.h"

namespace pellmoor {

enum class DecoState : std::uint8_t { READY = 0, MOVE = 1 };

class DecoManager : public Component {
 public:
  static void Describe(TypeBuilder<DecoManager>& b);

  void OnStart() override;
  void OnActivate() override;
  void OnFrame(float step) override;

  void UpdateSpeed();
  // Back into the deco pool on the next frame.
  void DeactiveDeco();
  void DisableEnter() { bEnter = false; }
  void SetDecoType(int t) { decoType = t; }
  void SetState(DecoState s) { decoState = s; }
  DecoState GetState() const { return decoState; }
  Routine PushGO(ScenePool& pool, SceneObject* obj, float waitSecond);

  DecoState decoState = DecoState::READY;
  bool bEnter = false;
  float speed = 0;
  int decoType = 0;

 private:
  bool releasing_ = false;
};

}  // namespace pellmoor
