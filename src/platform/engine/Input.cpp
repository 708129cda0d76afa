/*
 * Folds key, button and touch calls into one small state per key or button and a list of live
 * touches. BeginFrame has to run before a frame's new events are fed: run after them, it would
 * settle fresh edges to Held or Idle before a reader saw them. Touch calls move the pointer when
 * their finger stands first in the list.
 */
#include "platform/engine/Input.h"

#include <algorithm>

namespace pellmoor {

void Input::Press(State& s, bool down) {
  if (down) {
    // A second press while Down or Held changes nothing, so a keyboard's auto-repeat makes no new
    // edge.
    if (s == State::Idle || s == State::Up || s == State::Tapped) s = State::Down;
  } else if (s == State::Down) {
    s = State::Tapped;  // down since the last frame: the frame still sees the press
  } else if (s == State::Held) {
    s = State::Up;
  }
}

void Input::BeginFrame() {
  auto settle = [](State& s) {
    if (s == State::Down)
      s = State::Held;
    else if (s == State::Up || s == State::Tapped)
      s = State::Idle;
  };
  for (auto& s : keys_) settle(s);
  for (auto& s : pad_) settle(s);
  // Finished touches go first: the loop below would turn them back to Stationary and keep them in
  // the list.
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
  });
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.delta = {};
  }
}

void Input::SetKey(Key k, bool down) { Press(keys_[Index(k)], down); }

Touch* Input::FindTouch(int finger) {
  for (auto& t : touches_)
    if (t.fingerId == finger) return &t;
  return nullptr;
}

void Input::TouchDown(int finger, Vec2 position) {
  if (Touch* t = FindTouch(finger)) {
    t->position = position;
    t->phase = TouchPhase::Began;
  } else {
    touches_.push_back({finger, position, {}, TouchPhase::Began});
  }
  if (touches_.front().fingerId == finger) {
    pointer_ = position;
    pointerDown_ = true;
  }
}

void Input::TouchMove(int finger, Vec2 position) {
  Touch* t = FindTouch(finger);
  if (!t) {
    if (finger == 0) pointer_ = position;  // a mouse moving with no button held
    return;
  }
  // Moves within one frame add up: from x 0 to 3 and then to 5 leaves a delta of 5.
  t->delta += position - t->position;
  t->position = position;
  // A touch that began this frame stays Began however far it moves, so its start is still seen.
  if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
  if (touches_.front().fingerId == finger) pointer_ = position;
}

void Input::TouchUp(int finger, Vec2 position, bool cancelled) {
  Touch* t = FindTouch(finger);
  if (!t) return;
  t->delta += position - t->position;
  t->position = position;
  t->phase = cancelled ? TouchPhase::Cancelled : TouchPhase::Ended;
  if (touches_.front().fingerId == finger) {
    pointer_ = position;
    pointerDown_ = false;
  }
}

void Input::SetPadConnected(bool connected) {
  // A controller plugged in or out starts from nothing held.
  if (connected != padConnected_) {
    pad_.fill(State::Idle);
    axes_.fill(0);
  }
  padConnected_ = connected;
}

void Input::SetPadButton(PadButton b, bool down) { Press(pad_[PadIndex(b)], down); }

void Input::ReleaseAll() {
  // Going through Press gives a held key its Up edge instead of dropping it straight to Idle.
  for (auto& s : keys_) Press(s, false);
  for (auto& s : pad_) Press(s, false);
  for (auto& t : touches_) t.phase = TouchPhase::Cancelled;
  pointerDown_ = false;
}

}  // namespace pellmoor
