/*
 * Puts the play controller's pickup font on a label, and on the tooltip's label before its text is
 * shown; without a controller the label keeps its font.
 */
#include "progression/LanguageFont.h"

#include "core/LanguageRule.h"
#include "platform/engine/Object.h"
#include "platform/ui/Label.h"
#include "platform/ui/Tooltip.h"
#include "play/GameManager.h"

namespace pellmoor {

void UseLanguageFont(Label* label) {
  if (const GameManager* gm = GameManager::Instance()) PutFont(label, gm->pickupFont);
}

void ShowTooltipText(std::string_view text) {
  if (Tooltip* tip = Tooltip::Instance()) {
    Label* label = tip->label ? tip->label : tip->Object().GetInChildren<Label>(true);
    UseLanguageFont(label);
  }
  Tooltip::ShowText(text);
}

}  // namespace pellmoor
