// The controller-only player (--autoplay --pad): it plugs in the back end's own game controller and,
// pressing nothing but its buttons, walks the whole road a new player takes: from the boot scene to the
// menu, a new hero in its slot, stage 1, the shop, a game over, a retry, a second game over and back to the
// menu. Every window it passes it reads through the same navigation commands a player's controller gives,
// so the run shows that the game is whole without a mouse. The road it has walked goes into the run
// report ("pad_road", "pad_presses").
#pragma once
#include <string>
#include <vector>

#include "autoplay/NavPresser.h"
#include "platform/engine/Engine.h"

namespace pellmoor {

class GameManager;
class MainMenuManager;

class PadAutoPlayer final : public FrameStage {
 public:
  PadAutoPlayer(Engine& engine, int slot);
  ~PadAutoPlayer() override;
  void AfterInput(Engine& engine) override;

  // Seconds of real time between two presses, as a player reads the screen.
  static constexpr double kLookSeconds = 0.35;
  static constexpr double kPanelSeconds = 1.2;

  const std::vector<std::string>& Road() const { return road_; }
  bool Plugged() const { return plugged_; }

 private:
  void Reach(const std::string& milestone);
  bool Menu(Engine& engine, MainMenuManager& menu);
  bool Play(Engine& engine, GameManager& gm);
  bool Press(Engine& engine, NavCommand c);

  Engine& engine_;
  NavPresser presser_;
  int slot_ = 0;
  bool plugged_ = false;
  double nextAt_ = 0;
  double panelSince_ = -1;
  int menuVisits_ = 0;
  int gameOvers_ = 0;
  bool shopSeen_ = false;
  bool retried_ = false;
  bool done_ = false;
  int strikes_ = 0;
  static constexpr int kStrikes = 12;
  const void* lastScene_ = nullptr;
  std::vector<std::string> road_;
};

}  // namespace pellmoor
