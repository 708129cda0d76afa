// A breakable decoration: every "Deco(Clone)" of the deco pool carries one. It moves left with the ground
// while the world scrolls and goes back to its pool when it has left the screen. A tap, a finger sliding
// onto it, or a hit by the hero's attacks breaks it: it bursts with the effect of its kind, drops gold
// (more in a quick run of breaks), adds score and goes back to its pool.
#pragma once
#include <cstdint>
#include <string_view>

#include "core/ObjectPool.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace pellmoor {

enum class DecoState : std::uint8_t { READY = 0, MOVE = 1 };

class DecoManager : public Component {
 public:
  // Kinds of break: a hit (the hero's attacks) or a tap.
  static constexpr int kHit = 0, kTap = 1;
  static constexpr float kLeaveX = -700;
  static constexpr float kEffectSeconds = 1.01f;
  static constexpr int kDecoTypes = 5;

  static void Describe(TypeBuilder<DecoManager>& b);

  void OnCreate() override;
  void OnStart() override;
  void OnActivate() override;
  void OnFrame(float step) override;
  void OnPress(bool down) override;
  void OnTrigger(SceneObject& other) override;

  void UpdateSpeed();
  // Back into the deco pool on the next frame.
  void DeactiveDeco();
  void DisableEnter() { bEnter = false; }
  void SetDecoType(int t) { decoType = t; }
  void SetState(DecoState s) { decoState = s; }
  DecoState GetState() const { return decoState; }
  Routine PushGO(ScenePool& pool, SceneObject* obj, float waitSecond);

  // A finger slid onto it, or it was tapped: breaks it once, except in the shop and while paused.
  void OnTouchEnter();
  // Breaks it: `type` kHit or kTap.
  void DropCoin(int type);
  // The burst, its sound, and the count of tapped plain decorations.
  void PlayDestroyEffect(int type);
  // "FX_Destroy001" .. "FX_Destroy005" by kind; empty for another kind.
  static std::string_view DestroyEffectName(int decoType);
  // A gold amount of four digits or more keeps only its two leading digits (12345 becomes 12000).
  static std::int64_t CutToTwoDigits(std::int64_t g);
  bool IsBroken() const { return releasing_; }

  DecoState decoState = DecoState::READY;
  bool bEnter = false;
  float speed = 0;
  int decoType = 0;
  SceneObject* myTransform = nullptr;
  // Gold of the last break, before the combo factor (the run report and tests read it).
  std::int64_t lastGoldRoll = 0;

 private:
  bool releasing_ = false;
};

}  // namespace pellmoor
