// Presses navigation commands as a player does: with the keyboard (arrows, Return, Escape) or with a game
// controller (D-pad, A, B, shoulders, the right trigger, Start) through the back end's own controller.
// A press lasts one frame; Release lets go of it the frame after.
#pragma once
#include "platform/engine/Engine.h"
#include "platform/engine/Navigation.h"

namespace pellmoor {

class NavPresser {
 public:
  // With `pad` the presses go through that controller, else through the keys.
  explicit NavPresser(PadFeed* pad = nullptr) : pad_(pad) {}
  bool UsesPad() const { return pad_ != nullptr; }
  // False when the device has no such control (the keyboard has no shoulders).
  bool Press(Engine& engine, NavCommand c);
  // A controller button of its own (X, Y, Back), or an analogue trigger pulled all the way.
  void PressButton(PadButton b);
  void PullTrigger(PadAxis trigger);
  // Lets go of what was pressed; true when something was.
  bool Release(Engine& engine);
  bool Holding() const { return down_; }
  int presses = 0;

 private:
  enum class Held : std::uint8_t { None, Key, Button, Axis };
  PadFeed* pad_;
  bool down_ = false;
  Held held_ = Held::None;
  Key key_ = Key::Return;
  PadButton button_ = PadButton::A;
  PadAxis axis_ = PadAxis::RightTrigger;
};

}  // namespace pellmoor
