// The play scene walked with directions, confirm and back, from the keyboard or a game controller: the
// game-over and pause cursors, the shop's rows and tabs, the artifact window's cursor, the tutorial
// windows' buttons, the right trigger's special item and Start's pause. It stands beside the play
// controller ("PlayPad") and reads the engine's navigation commands, so the arrow keys, Return and Escape
// do here what the D-pad, the stick, A and B do. While a controller is connected the controls show its
// buttons. (The two arrangements of the potion and skill buttons are the controller's: GameManager.)
#pragma once
#include <array>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace pellmoor {

class GameManager;
class OptionManager;
class SceneObject;

class PlayPad : public Component {
 public:
  static PlayPad* Instance() { return instance_; }
  static void Describe(TypeBuilder<PlayPad>& b);
  ~PlayPad() override;

  void Configure(const Props& props) override;
  void OnCreate() override;
  void OnStart() override;
  void OnFrame(float step) override;

  // --- Directional commands -------------------------------------------------------------------------
  void ChangeUpMenu();
  void ChangeDownMenu();
  void ChangeLeftMenu();
  void ChangeRightMenu();
  // The right trigger: the special item, while the run plays.
  void PressedRT();
  // Highlights entry `pos` of the game-over panel or the pause window and draws the others normally.
  void ChangeOverMenu(int pos);
  void ChangePauseMenu(int pos);

  // --- Controller ------------------------------------------------------------------------------------
  bool CheckJoyPad() const;
  void SetUIforJoyPad();

  // The entries of the two cursors, in their order (set by the scene).
  std::vector<SceneObject*> overMenu, pauseMenu;
  // The controller hints ("Button" children) shown only while a controller is connected.
  std::vector<SceneObject*> padHints;

 private:
  GameManager* Game() const;
  // The options window while it is open in this scene.
  OptionManager* OpenOptions() const;
  // Confirm and back on a tutorial window; true when one took the command.
  bool TutorialCommands();
  // Confirm on the game-over and pause cursors; true when it took it.
  bool CursorConfirm();
  void ShopConfirm();
  void ChangeVertical(int dir);
  void ChangeHorizontal(int dir);
  void Highlight(const std::vector<SceneObject*>& entries, int pos);
  void PlaySound(const char* name);

  bool padShown_ = false;
  bool overWasShown_ = false, pauseWasShown_ = false;
  static PlayPad* instance_;
};

}  // namespace pellmoor
