// A player for headless runs (--autoplay): it presses the go button when the hero stands waiting and
// attacks when a monster comes near, with reaction times drawn from the game's random source, so a run
// with a given seed plays the same way every time. It drives the game through its input like a player:
// touches on the on-screen controls and the attack key.
#pragma once
#include <cstdint>

#include "platform/engine/Engine.h"

namespace pellmoor {

class AutoPlayer final : public FrameStage {
 public:
  void AfterInput(Engine& engine) override;

  // How near (stage units in front of the hero) a monster must be for an attack.
  static constexpr float kAttackReach = 260;

  int goPresses = 0;
  int attacks = 0;

 private:
  void Tap(Engine& engine, Vec2 screen);
  bool MonsterNear() const;

  static constexpr int kFinger = 7;  // a finger of its own, so it never ends a real touch
  Vec2 tapAt_;
  double nextAction_ = 0;
  bool fingerDown_ = false;
  bool keyDown_ = false;
};

}  // namespace pellmoor
