// The short notice a game-services platform shows over the game when an achievement unlocks: the trophy,
// "Achievement unlocked!" and the achievement's name, for a few seconds (real time, so a pause does not
// hold it), one after another when several come at once. It takes the platform's pending notices, so it
// shows in whichever scene is up.
//
// Scene: a Panel (its alpha fades the notice) and a child "Box" (hidden while there is nothing to show)
// with the labels "Box/Title" and "Box/Name". Property: "seconds" (3 by default).
#pragma once
#include <deque>
#include <string>

#include "platform/engine/Component.h"

namespace pellmoor {

class Label;
class Panel;

class AchievementToast : public Component {
 public:
  static constexpr float kDefaultSeconds = 3;
  static constexpr float kFadeSeconds = 0.4f;

  static void RegisterType();
  void Configure(const Props& props) override;
  void OnStart() override;
  void OnFrame(float step) override;

  // The achievement's name shown now; empty while hidden.
  const std::string& ShownName() const { return shown_; }

 private:
  void ShowNext();

  SceneObject* box_ = nullptr;
  Label* title_ = nullptr;
  Label* name_ = nullptr;
  Panel* panel_ = nullptr;
  float seconds_ = kDefaultSeconds;
  float left_ = 0;
  std::deque<std::string> queue_;
  std::string shown_;
};

}  // namespace pellmoor
