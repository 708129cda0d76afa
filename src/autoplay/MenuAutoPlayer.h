// The headless player's part in the menu (--autoplay without a run on the command line): from the title it
// opens the slots, picks the save slot it was given, creates a hero when the slot is empty (the class drawn
// from the game's random source), opens the highest open stage and reads through the prologue, so a long
// headless run goes boot -> menu -> play -> menu -> ... like a player. It presses what a player presses:
// touches on the menu's buttons, Return for the prologue. In the play scene it does nothing.
#pragma once
#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"

namespace pellmoor {

class MainMenuManager;
class SceneObject;

class MenuAutoPlayer final : public FrameStage {
 public:
  explicit MenuAutoPlayer(int slot) : slot_(slot) {}
  void AfterInput(Engine& engine) override;

  // A look at each menu layer before pressing on, in seconds of the game's clock.
  static constexpr double kLookSeconds = 0.5;

  int presses = 0;

 private:
  // The next press for what the menu shows; false when there is nothing to press.
  bool Act(Engine& engine, MainMenuManager& menu);
  bool TapObject(Engine& engine, const SceneObject* target);

  static constexpr int kFinger = 8;  // its own finger, apart from the play scene's player
  int slot_ = 0;
  bool fingerDown_ = false;
  bool keyDown_ = false;
  Vec2 tapAt_;
  double nextAction_ = -1;
  const MainMenuManager* seen_ = nullptr;
};

}  // namespace pellmoor
