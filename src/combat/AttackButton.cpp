#include "combat/AttackButton.h"

#include "play/GameManager.h"

namespace pellmoor {

void AttackButton::OnPress(bool down) {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  if (down) {
    held_ = true;
    gm->LeftSkillButtonDown();
  } else if (held_) {
    held_ = false;
    gm->LeftSkillButtonUp();
  }
}

// A button that goes away while held (the interface hidden for a window) lets the charge go.
void AttackButton::OnDeactivate() {
  if (!held_) return;
  held_ = false;
  if (GameManager* gm = GameManager::Instance()) gm->LeftSkillButtonUp();
}

}  // namespace pellmoor
