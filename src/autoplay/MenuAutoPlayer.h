// The headless player's part in the menu (--autoplay without a run on the command line): from the title it
// opens the slots, picks the save slot it was given, creates a hero when the slot is empty (the class drawn
// from the game's random source), opens the highest open stage and reads through the prologue, so a long
// headless run goes boot -> menu -> play -> menu -> ... like a player. It presses what a keyboard player
// presses: the arrow keys, Return and Escape, which reach the menu as its navigation commands. In the play
// scene it does nothing.
#pragma once
#include "autoplay/NavPresser.h"
#include "platform/engine/Engine.h"

namespace pellmoor {

class MainMenuManager;

class MenuAutoPlayer final : public FrameStage {
 public:
  explicit MenuAutoPlayer(int slot) : slot_(slot < 0 || slot > 2 ? 0 : slot) {}
  void AfterInput(Engine& engine) override;

  // A look at each menu layer before pressing on, in seconds of the game's clock.
  static constexpr double kLookSeconds = 0.5;

  int presses = 0;

 private:
  // The next press for what the menu shows; false when there is nothing to press.
  bool Act(Engine& engine, MainMenuManager& menu);
  bool Press(Engine& engine, NavCommand c);

  NavPresser keys_;
  int slot_ = 0;
  int classChoice_ = -1;  // 0 Knight, 1 Sorceress; drawn when the class choice comes up
  double nextAction_ = -1;
  const MainMenuManager* seen_ = nullptr;
};

}  // namespace pellmoor
