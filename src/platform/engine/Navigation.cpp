/*
 * Reduces one frame's keys, buttons and axes to a set of fired commands. Update rebuilds that set
 * on each call and carries over only what edges and repeats need: held directions, due times, and
 * the last stick and trigger state. Call it once a frame, after Input has its events, since a
 * second call would fire the same key press again.
 */
#include "platform/engine/Navigation.h"

#include <algorithm>
#include <cmath>

namespace pellmoor {

namespace {
// Both arrays follow the first four NavCommand values, because Update uses one index for key,
// button, stick direction and fired flag.
constexpr Key kArrowKeys[4] = {Key::Up, Key::Down, Key::Left, Key::Right};
constexpr PadButton kDpad[4] = {PadButton::DpadUp, PadButton::DpadDown, PadButton::DpadLeft,
                                PadButton::DpadRight};
}  // namespace

int Navigation::StickDirection(float x, float y) {
  const float ax = std::fabs(x), ay = std::fabs(y);
  // For example, (0.3, 0.8) gives 0 for Up, (-0.9, 0.2) gives 2 for Left, and (0.4, 0.1) gives -1.
  if (std::max(ax, ay) < kDeadZone || ax == ay) return -1;
  if (ay > ax) return y > 0 ? 0 : 1;  // up is positive
  return x < 0 ? 2 : 3;
}

void Navigation::Update(const Input& input, double realSeconds) {
  fired_.fill(false);
  const bool pad = input.PadConnected();
  const int stick =
      pad ? StickDirection(input.PadAxisValue(PadAxis::LeftX), input.PadAxisValue(PadAxis::LeftY)) : -1;
  for (std::size_t d = 0; d < 4; ++d) {
    const bool stickIn = stick == static_cast<int>(d);
    const bool pressed =
        input.KeyDown(kArrowKeys[d]) || (pad && input.PadDown(kDpad[d])) || (stickIn && lastStick_ != stick);
    const bool held = input.KeyHeld(kArrowKeys[d]) || (pad && input.PadHeld(kDpad[d])) || stickIn;
    if (pressed) {
      fired_[d] = true;
      nextRepeat_[d] = realSeconds + kRepeatDelay;
    } else if (held && held_[d] && realSeconds + 1e-9 >= nextRepeat_[d]) {
      fired_[d] = true;
      // Counting from the due time, not from now, keeps the pace even when frames land late: a
      // press at 10.0 repeats at about 10.4, 10.52 and 10.64.
      nextRepeat_[d] += kRepeatInterval;
      if (nextRepeat_[d] < realSeconds) nextRepeat_[d] = realSeconds + kRepeatInterval;  // after a stall
    }
    held_[d] = held || pressed;
  }
  lastStick_ = stick;

  fired_[Index(NavCommand::Confirm)] = input.KeyDown(Key::Return) || (pad && input.PadDown(PadButton::A));
  fired_[Index(NavCommand::Back)] = input.KeyDown(Key::Escape) || (pad && input.PadDown(PadButton::B));
  fired_[Index(NavCommand::TabLeft)] = pad && input.PadDown(PadButton::LeftShoulder);
  fired_[Index(NavCommand::TabRight)] = pad && input.PadDown(PadButton::RightShoulder);
  fired_[Index(NavCommand::Pause)] = pad && input.PadDown(PadButton::Start);
  const bool triggerIn = pad && input.PadAxisValue(PadAxis::RightTrigger) >= kDeadZone;
  fired_[Index(NavCommand::Trigger)] = triggerIn && !triggerIn_;
  triggerIn_ = triggerIn;
}

void Navigation::Clear() {
  fired_.fill(false);
  held_.fill(false);
  lastStick_ = -1;
  triggerIn_ = false;
}

}  // namespace pellmoor
