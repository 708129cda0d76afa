// The tutorial windows and tips of the play scene and the flags that say which have been shown, on the
// controller's object ("PlayTutorials"). The flags are shared by all slots: 1 once that window or tip has
// been shown. The controller asks it which tip is up; the tutorials feature opens them.
#pragma once
#include "platform/engine/Component.h"

namespace pellmoor {

class PlayTutorials : public Component {
 public:
  static void Describe(TypeBuilder<PlayTutorials>&) {}

  void Configure(const Props& props) override;

  // Reads the flags from the saved state.
  void Load();
  // The first tip window shown, in the order Escape closes them; null when none is.
  SceneObject* FirstShownTip() const;
  bool Shown(const SceneObject* tip) const;
  // A special item is held: the first one's tip counts as seen (its window comes with the tutorials).
  void SeeSpecialTip();

  SceneObject *objTutorial = nullptr, *objCharacterUp = nullptr, *objItemUp = nullptr,
              *objTipAbility = nullptr, *objTipPotion = nullptr, *objTipAngel = nullptr, *objTipAir = nullptr,
              *objTipChest = nullptr, *objTipTooltip = nullptr, *objTipShop = nullptr, *objTipDeco = nullptr,
              *objViral1 = nullptr, *objViral2 = nullptr, *objViral3 = nullptr, *objViral4 = nullptr,
              *objViral5 = nullptr, *objShare = nullptr, *objTipCharge = nullptr, *objTipSpecial = nullptr;
  int tutorialStart = 0, tutorialCharacter = 0, tutorialItem = 0, tutorialTipAbility = 0,
      tutorialTipPotion = 0, tutorialTipAngel = 0, tutorialTipAir = 0, tutorialTipChest = 0,
      tutorialTipTooltip = 0, tutorialTipShop = 0, tutorialTipDeco = 0, tutorialTipCharge = 0,
      tutorialTipSpecial = 0;
};

}  // namespace pellmoor
