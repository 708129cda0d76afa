// The tutorial windows and tips of the play scene and the flags that say which have been shown, on the
// controller's object ("PlayTutorials"). The flags are shared by all slots: 1 once that window or tip has
// been shown, so each is seen once per installation. Most windows pause the run while they are up; some
// refuse to open after the run has stopped (game over, the break, the pause).
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/engine/Component.h"
#include "play/GameManager.h"

namespace pellmoor {

class GameManager;

class PlayTutorials : public Component {
 public:
  static void Describe(TypeBuilder<PlayTutorials>& b);

  void Configure(const Props& props) override;
  void OnFrame(float step) override;

  // Reads the flags from the saved state (LoadTutorialState).
  void Load();
  // The first tip window shown, in the order Escape closes them; null when none is.
  SceneObject* FirstShownTip() const;
  bool Shown(const SceneObject* tip) const;
  // Any tutorial window is up (the run's keys then wait).
  bool AnyShown() const;
  // The topmost window shown, for the confirm and back commands; null when none is.
  SceneObject* TopWindow() const;
  // Closes a window as its own close control does (the special cases included); false when `window` is
  // not one of the tutorials' windows.
  bool Close(SceneObject* window);

  // --- Opening: each shows its window, marks its flag shown and pauses where the window does ---------
  void ActiveTutorialStart();
  void ActiveTutorialCharacter();
  void ActiveTutorialItem();
  void ActiveTutorialTipAbility();
  void ActiveTutorialTipPotion();
  void ActiveTutorialTipAngel();
  void ActiveTutorialTipAir();
  void ActiveTutorialTipChest();
  void ActiveTutorialTipTooltip();
  void ActiveTutorialTipShop();
  void ActiveTutorialTipDeco();
  void ActiveTutorialTipCharge();
  void ActiveTutorialTipSpecial();
  void ActiveTutorialViral1();
  void ActiveTutorialViral2();
  void ActiveTutorialViral3();
  // Windows the scene holds but the game never opens.
  void ActiveTutorialViral4() {}
  void ActiveTutorialViral5() {}

  // --- Closing ---------------------------------------------------------------------------------------
  void DeactiveTutorialStart();
  void DeactiveTutorialCharacter();
  void DeactiveTutorialItem();
  void DeactiveTutorialTipAbility();
  void DeactiveTutorialTipPotion();
  void DeactiveTutorialTipAngel();
  void DeactiveTutorialTipAir();
  void DeactiveTutorialTipChest();
  void DeactiveTutorialTipTooltip();
  void DeactiveTutorialShop();
  void DeactiveTutorialDeco();
  void DeactiveTutorialTipCharge();
  void DeactiveTutorialTipSpecial();
  void DeactiveTutorialViral1();
  void DeactiveTutorialViral2();
  void DeactiveTutorialViral3();

  // --- The windows' buttons (the scene adds what the shop and the hero do) ----------------------------
  void AcceptTutorialCharacter();
  void CancelTutorialCharacter() { DeactiveTutorialCharacter(); }
  void AcceptTutorialItem();
  void CancelTutorialItem() { DeactiveTutorialItem(); }
  void AcceptTutorialPotion();
  void AcceptTutorialViral1();
  void AcceptTutorialViral2();
  void AcceptTutorialViral3();

  // --- When the game meets something for the first time ----------------------------------------------
  // Each opens its window when its flag is still 0 (and the window's own rules let it).
  void OnHeroHit(int hpLeft);
  void OnKnockback(int monsterLevel);
  // A special item reached the hero; true when its tip opened (the item is then not announced).
  bool OnSpecialItem();
  void OnShareClosed();
  void OnGameOverPanel();
  void OnShopOpened();
  void OnAttributeUp();
  void OnAngel();
  void OnChest();
  void OnDecoration();
  // Each frame: the reward prompts during a game over.
  void CheckTutorialViral();

  // The page the store prompt opens, by edition (build settings).
  std::string_view StorePage() const;

  SceneObject *objTutorial = nullptr, *objCharacterUp = nullptr, *objItemUp = nullptr,
              *objTipAbility = nullptr, *objTipPotion = nullptr, *objTipAngel = nullptr, *objTipAir = nullptr,
              *objTipChest = nullptr, *objTipTooltip = nullptr, *objTipShop = nullptr, *objTipDeco = nullptr,
              *objViral1 = nullptr, *objViral2 = nullptr, *objViral3 = nullptr, *objViral4 = nullptr,
              *objViral5 = nullptr, *objShare = nullptr, *objTipCharge = nullptr, *objTipSpecial = nullptr;
  int tutorialStart = 0, tutorialCharacter = 0, tutorialItem = 0, tutorialTipAbility = 0,
      tutorialTipPotion = 0, tutorialTipAngel = 0, tutorialTipAir = 0, tutorialTipChest = 0,
      tutorialTipTooltip = 0, tutorialTipShop = 0, tutorialTipDeco = 0, tutorialTipCharge = 0,
      tutorialTipSpecial = 0, tutorialViral1 = 0, tutorialViral2 = 0, tutorialViral3 = 0;
  // The gold at which the equipment tip first opens during play.
  int itemTipGold = 1000;

  struct Window {
    SceneObject* PlayTutorials::*window;
    int PlayTutorials::*flag;
    std::string_view key;
    bool pauses;
    bool refuses;  // in GAMEOVER, BREAKTIME and PAUSE
  };

 private:
  GameManager* Game() const;
  const Window* Find(const SceneObject* window) const;
  // Opens a window by its rules; false when it was refused or is missing.
  bool Open(const Window& w);
  // Opens it only while its flag is 0.
  bool Offer(SceneObject* PlayTutorials::*window);
  void OfferSoon(SceneObject* PlayTutorials::*window);
  void Hide(const Window& w);
  void GiveGems(int count);
  bool Refused() const;

  // The play state each pausing window found when it opened, given back when it closes.
  std::array<GameState, 16> resume_{};
  bool started_ = false;
  int startGems_ = 0;
  unsigned pending_ = 0;
};

}  // namespace pellmoor
