// The windows and panels of the play scene and the operations that open and close them, on the
// controller's object ("PlayWindows"): the shop, the pause, the options, the leave-for-the-menu question,
// the potion offer, the game-over, rest, clear and rebirth panels, the endings and the credits, and the go
// and shop buttons. Opening a window sets the run's state on the controller; the scene's buttons bind
// these operations by name.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"

namespace pellmoor {

enum class GameState : std::uint8_t;

class Button;
class GameManager;
class Label;

class PlayWindows : public Component {
 public:
  static void Describe(TypeBuilder<PlayWindows>& b);

  void Configure(const Props& props) override;
  // The keys that press buttons: Z the go button, Return the confirming button of the open window.
  void OnFrame(float step) override;

  void OpenShop();
  // Back to a game over (a rest in endless mode), or to play when the shop was opened at a run's start.
  void CloseShop();
  void ActivePause();
  void DisablePause();
  void OpenOption();
  void CloseOption();
  bool IsOptionOpen() const;
  void CancelMainMenu();
  void CancelRebirth();
  void GotoMainMenu();
  void ActiveBuyPotion();
  // Refused with a message, and nothing paid, on a stage cleared before.
  void AcceptBuyPotion();
  void CancelBuyPotion();
  void EnablePlauButton();
  void DisablePlayButton();
  void EnableShopButton();
  void DisableShopButton();
  // The go and shop buttons play their closing animations and go half a second later.
  void CloseGoAndShop();
  void HideGoAndShop();

  SceneObject *objShop = nullptr, *objGameover = nullptr, *objBreaktime = nullptr, *objBuyPotion = nullptr,
              *objGotoMenu = nullptr, *objEnding = nullptr, *objCredit = nullptr, *objResult = nullptr,
              *objRealEnding = nullptr, *objBadEnding = nullptr, *objOptionWindow = nullptr,
              *objGoButton = nullptr, *objPause = nullptr, *objClearPanel = nullptr, *objRebirth = nullptr;
  Label* labelShop = nullptr;

 private:
  bool RefusePotionOnClearedStage();
  static bool ClickFirstShown(const std::vector<Button*>& buttons);
  std::vector<Button*> zKeyButtons_, returnKeyButtons_;
  bool shopFromPlay_ = false;    // the shop was opened from play (the start-of-run button)
  GameManager* game_ = nullptr;  // the controller beside it; a scene without one is refused
};

}  // namespace pellmoor
