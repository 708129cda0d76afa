/*
 * Turns a navigation command into one held control, a key or a pad button or trigger, and
 * remembers which until Release lets go of it. One control can be down at a time: a press while
 * another is held is refused. The caller must therefore call Release before the next press, or the
 * control stays down.
 */
#include "autoplay/NavPresser.h"

namespace pellmoor {

namespace {
struct Binding {
  bool hasKey;
  Key key;
  bool hasButton;
  PadButton button;
};

Binding BindingOf(NavCommand c) {
  switch (c) {
    case NavCommand::Up:
      return {true, Key::Up, true, PadButton::DpadUp};
    case NavCommand::Down:
      return {true, Key::Down, true, PadButton::DpadDown};
    case NavCommand::Left:
      return {true, Key::Left, true, PadButton::DpadLeft};
    case NavCommand::Right:
      return {true, Key::Right, true, PadButton::DpadRight};
    case NavCommand::Confirm:
      return {true, Key::Return, true, PadButton::A};
    case NavCommand::Back:
      return {true, Key::Escape, true, PadButton::B};
    case NavCommand::TabLeft:
      // With hasKey false the key beside it is a filler that Press does not read.
      return {false, Key::Return, true, PadButton::LeftShoulder};
    case NavCommand::TabRight:
      return {false, Key::Return, true, PadButton::RightShoulder};
    case NavCommand::Pause:
      return {false, Key::Return, true, PadButton::Start};
    case NavCommand::Trigger:
    case NavCommand::Count:
      break;
  }
  return {false, Key::Return, false, PadButton::A};
}
}  // namespace

bool NavPresser::Press(Engine& engine, NavCommand c) {
  if (down_) return false;
  // Handled before BindingOf because the trigger is an axis, which a Binding cannot hold.
  if (c == NavCommand::Trigger) {
    if (!pad_) return false;
    PullTrigger(PadAxis::RightTrigger);
    return true;
  }
  const Binding b = BindingOf(c);
  if (pad_) {
    if (!b.hasButton) return false;
    // PressButton sets the held state and counts the press itself, so the count below is for the
    // key path.
    PressButton(b.button);
    return true;
  }
  if (!b.hasKey) return false;
  engine.GetInput().SetKey(b.key, true);
  down_ = true;
  held_ = Held::Key;
  key_ = b.key;
  ++presses;
  return true;
}

void NavPresser::PressButton(PadButton b) {
  if (!pad_ || down_) return;
  pad_->SetButton(b, true);
  down_ = true;
  held_ = Held::Button;
  button_ = b;
  ++presses;
}

void NavPresser::PullTrigger(PadAxis trigger) {
  if (!pad_ || down_) return;
  pad_->SetAxis(trigger, 1.0f);
  down_ = true;
  held_ = Held::Axis;
  axis_ = trigger;
  ++presses;
}

// Callers stop for the frame on true, so a control is seen up for a frame before the next press.
bool NavPresser::Release(Engine& engine) {
  if (!down_) return false;
  switch (held_) {
    case Held::Key:
      engine.GetInput().SetKey(key_, false);
      break;
    case Held::Button:
      // No null test is needed: held_ becomes Button or Axis only after pad_ was checked.
      pad_->SetButton(button_, false);
      break;
    case Held::Axis:
      pad_->SetAxis(axis_, 0.0f);
      break;
    case Held::None:
      break;
  }
  down_ = false;
  held_ = Held::None;
  return true;
}

}  // namespace pellmoor
