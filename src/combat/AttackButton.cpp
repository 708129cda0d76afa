#include "combat/AttackButton.h"

#include "combat/HeroControls.h"

namespace pellmoor {

void AttackButton::OnPress(bool down) {
  HeroControls* controls = HeroControls::Instance();
  if (!controls) return;
  if (down) {
    held_ = true;
    controls->LeftSkillButtonDown();
  } else if (held_) {
    held_ = false;
    controls->LeftSkillButtonUp();
  }
}

// A button that goes away while held (the interface hidden for a window) lets the charge go.
void AttackButton::OnDeactivate() {
  if (!held_) return;
  held_ = false;
  if (HeroControls* controls = HeroControls::Instance()) controls->LeftSkillButtonUp();
}

}  // namespace pellmoor
