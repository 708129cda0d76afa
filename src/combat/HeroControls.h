// The hero's controls in the play scene, on the controller's object ("HeroControls"): the attack button
// with its charge bar, the auto-attack setting, the fireball launch and the play keys (by default attack on
// Space or J, held to charge; skill on K or V; potions on Q and E; the bindings are core/KeyBindings). Every
// one of them is a thin call into the hero.
#pragma once
#include "platform/engine/Component.h"

namespace pellmoor {

class Sprite;

class HeroControls : public Component {
 public:
  static HeroControls* Instance() { return instance_; }
  static void Describe(TypeBuilder<HeroControls>& b);

  ~HeroControls() override;
  void Configure(const Props& props) override;
  void OnCreate() override { instance_ = this; }
  void OnStart() override;
  void OnFrame(float step) override;

  // The attack button: a press swings or fires and starts the charge; a release after a full charge
  // sets the charged attack off.
  void LeftSkillButtonDown();
  void LeftSkillButtonUp();
  void OnAutoAttack();
  void OffAutoAttack();
  // The auto-attack toggle: flips the setting, tells the hero, shows the tick and saves it.
  void AutoCheck();
  // Every frame: the charge bar while the attack button is held.
  void UpdateChargeBar();
  // A fireball from the pool, at the hero's hand.
  void PickupFireball();
  // The play keys of the hero.
  void UpdateCombatKeys();

  bool IsCharged() const { return bCharge; }
  bool IsAutoAttack() const { return bAutoAttack; }

  SceneObject* objChargeBar = nullptr;

 private:
  static HeroControls* instance_;
  Sprite* sprChargeBar = nullptr;
  bool bCharge = false;
  float timeButtonA = 0;
  bool bAutoAttack = false;
};

}  // namespace pellmoor
