// Input state of the current frame: keys, the primary pointer, touches with phases (the mouse is finger
// 0) and one gamepad. Back ends feed it between frames; tests drive it directly.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace pellmoor {

enum class Key : std::uint8_t {
  Escape,
  Return,
  Space,
  V,
  S,
  Z,
  J,
  K,
  Q,
  E,
  Left,
  Right,
  Up,
  Down,
  F11,
  F12,
  Backspace,
  Tab,
  // The rest of a full keyboard, for the keys a player may bind to the play controls.
  A,
  B,
  C,
  D,
  F,
  G,
  H,
  I,
  L,
  M,
  N,
  O,
  P,
  R,
  T,
  U,
  W,
  X,
  Y,
  Num0,
  Num1,
  Num2,
  Num3,
  Num4,
  Num5,
  Num6,
  Num7,
  Num8,
  Num9,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  LeftShift,
  RightShift,
  LeftCtrl,
  RightCtrl,
  LeftAlt,
  RightAlt,
  Insert,
  Delete,
  Home,
  End,
  PageUp,
  PageDown,
  Minus,
  Equals,
  LeftBracket,
  RightBracket,
  Semicolon,
  Apostrophe,
  Comma,
  Period,
  Slash,
  Backslash,
  Grave,
  Kp0,
  Kp1,
  Kp2,
  Kp3,
  Kp4,
  Kp5,
  Kp6,
  Kp7,
  Kp8,
  Kp9,
  KpPlus,
  KpMinus,
  KpMultiply,
  KpDivide,
  KpPeriod,
  Count
};

// The name a player reads for a key ("Space", "Q", "Left Shift"), and back; an unknown name is nullopt.
std::string_view KeyName(Key k);
std::optional<Key> KeyFromName(std::string_view name);

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
  int fingerId = 0;
  Vec2 position;  // virtual screen pixels, origin at the centre, y up
  Vec2 delta;
  TouchPhase phase = TouchPhase::Began;
};

enum class PadButton : std::uint8_t {
  A,
  B,
  X,
  Y,
  LeftShoulder,
  RightShoulder,
  Back,
  Start,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  Count
};
enum class PadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

class Input {
 public:
  Input() { touches_.reserve(16); }

  // A key pressed and released between two frames (a quick tap, or a slow frame) is both down and up in
  // the frame that sees it, so the press is never lost.
  bool KeyDown(Key k) const { return IsDown(keys_[Index(k)]); }
  bool KeyUp(Key k) const { return IsUp(keys_[Index(k)]); }
  bool KeyHeld(Key k) const { return keys_[Index(k)] == State::Down || keys_[Index(k)] == State::Held; }

  const std::vector<Touch>& Touches() const { return touches_; }
  std::size_t TouchCount() const { return touches_.size(); }
  // The primary pointer: the first touch, or the last known position.
  Vec2 PointerPosition() const { return pointer_; }
  bool PointerPressed() const { return pointerDown_; }

  bool PadConnected() const { return padConnected_; }
  bool PadDown(PadButton b) const { return IsDown(pad_[PadIndex(b)]); }
  bool PadUp(PadButton b) const { return IsUp(pad_[PadIndex(b)]); }
  bool PadHeld(PadButton b) const {
    return pad_[PadIndex(b)] == State::Down || pad_[PadIndex(b)] == State::Held;
  }
  float PadAxisValue(PadAxis a) const { return axes_[static_cast<std::size_t>(a)]; }

  // Feeding side (back ends and tests). BeginFrame turns last frame's edges into held/idle states and
  // moves ended touches out, so every event is seen for exactly one frame.
  void BeginFrame();
  void SetKey(Key k, bool down);
  void TouchDown(int finger, Vec2 position);
  void TouchMove(int finger, Vec2 position);
  void TouchUp(int finger, Vec2 position, bool cancelled = false);
  void SetPadConnected(bool connected);
  void SetPadButton(PadButton b, bool down);
  void SetPadAxis(PadAxis a, float value) { axes_[static_cast<std::size_t>(a)] = value; }
  void ReleaseAll();

 private:
  // Tapped: went down and came up again since the last frame.
  enum class State : std::uint8_t { Idle, Down, Held, Up, Tapped };
  static bool IsDown(State s) { return s == State::Down || s == State::Tapped; }
  static bool IsUp(State s) { return s == State::Up || s == State::Tapped; }
  static std::size_t Index(Key k) { return static_cast<std::size_t>(k); }
  static std::size_t PadIndex(PadButton b) { return static_cast<std::size_t>(b); }
  static void Press(State& s, bool down);
  Touch* FindTouch(int finger);

  std::array<State, static_cast<std::size_t>(Key::Count)> keys_{};
  std::array<State, static_cast<std::size_t>(PadButton::Count)> pad_{};
  std::array<float, static_cast<std::size_t>(PadAxis::Count)> axes_{};
  std::vector<Touch> touches_;
  Vec2 pointer_;
  bool pointerDown_ = false;
  bool padConnected_ = false;
};

}  // namespace pellmoor
