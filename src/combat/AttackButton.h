// The attack button: a press reaches the hero controls' LeftSkillButtonDown and its release
// LeftSkillButtonUp, so holding it charges the attack. It sits beside the button's own Pressable.
#pragma once
#include "platform/engine/Component.h"

namespace pellmoor {

class AttackButton : public Component {
 public:
  void OnPress(bool down) override;
  void OnDeactivate() override;

 private:
  bool held_ = false;
};

}  // namespace pellmoor
