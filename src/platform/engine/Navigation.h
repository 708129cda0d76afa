// The commands that walk windows and menus, read once a frame from the keyboard and the game controller
// alike: the arrow keys, the controller's D-pad and its left stick give the four directions (held, they
// repeat), Return and A confirm, Escape and B go back, the shoulders change tabs, the right trigger and
// Start are their own commands. Menus read these commands, never the keys or buttons behind them, so a
// player with either device (or the headless player) drives every window the same way.
#pragma once
#include <array>
#include <cstdint>

#include "platform/engine/Input.h"

namespace pellmoor {

enum class NavCommand : std::uint8_t {
  Up,
  Down,
  Left,
  Right,
  Confirm,
  Back,
  TabLeft,
  TabRight,
  Trigger,  // the right trigger
  Pause,    // Start
  Count
};

class Navigation {
 public:
  // A stick or trigger counts once it is pushed past this much of its travel.
  static constexpr float kDeadZone = 0.5f;
  // A held direction fires again after this long, then at this interval (real seconds).
  static constexpr double kRepeatDelay = 0.4;
  static constexpr double kRepeatInterval = 0.12;

  // Reads this frame's commands from `input`; `realSeconds` is the unscaled clock, so the repeat also runs
  // while the game is paused.
  void Update(const Input& input, double realSeconds);
  bool Fired(NavCommand c) const { return fired_[Index(c)]; }
  // Any of the four directions, as -1, 0 or 1 along x (right positive) and y (down positive).
  int StepX() const { return (Fired(NavCommand::Right) ? 1 : 0) - (Fired(NavCommand::Left) ? 1 : 0); }
  int StepY() const { return (Fired(NavCommand::Down) ? 1 : 0) - (Fired(NavCommand::Up) ? 1 : 0); }
  // A command taken by one reader is not seen by a later one in the same frame.
  void Consume(NavCommand c) { fired_[Index(c)] = false; }
  void Clear();

  // The left stick's direction past the dead zone: the stronger axis wins, a diagonal counts as neither.
  static int StickDirection(float x, float y);  // -1 none, else the index of Up, Down, Left or Right

 private:
  static std::size_t Index(NavCommand c) { return static_cast<std::size_t>(c); }
  static constexpr std::size_t kCount = static_cast<std::size_t>(NavCommand::Count);

  std::array<bool, kCount> fired_{};
  std::array<bool, 4> held_{};  // the four directions, last frame
  std::array<double, 4> nextRepeat_{};
  int lastStick_ = -1;
  bool triggerIn_ = false;
};

// A game controller the game itself can plug in and press, through the same path as a real one: the
// headless player's controller-only runs and tests use it. Back ends that can make one return it.
class PadFeed {
 public:
  virtual ~PadFeed() = default;
  virtual bool Plug() = 0;
  virtual void Unplug() = 0;
  virtual bool Plugged() const = 0;
  virtual void SetButton(PadButton b, bool down) = 0;
  // Sticks -1..1 with up positive, triggers 0..1, as Input reports them.
  virtual void SetAxis(PadAxis a, float value) = 0;
};

}  // namespace pellmoor
