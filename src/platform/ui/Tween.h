// Tweens: a value moved from `from` to `to` over `duration` seconds after `delay`, once, looping or back
// and forth. They run in game time, or in real time with `ignoreTimeScale` (windows that animate while the
// game is paused). A tween plays from its beginning each time its object becomes active unless
// `playOnActivate` is false; a once tween that reaches its end stops and fires `onFinished`.
//   TweenPosition: the object's local position.   TweenScale: its local scale.
//   TweenAlpha: the alpha of the object's panel, or else of its widgets (`includeChildren`: and of the
//     widgets under it).   TweenColor: the colour of its widgets (likewise).
// Running allocates nothing.
#pragma once
#include <functional>

#include "platform/engine/Math.h"
#include "platform/engine/Props.h"

namespace pellmoor {

enum class TweenStyle : std::uint8_t { Once, Loop, PingPong };
enum class TweenMethod : std::uint8_t { Linear, EaseIn, EaseOut, EaseInOut };

class Tween : public Component {
 public:
  float duration = 1;
  float delay = 0;
  TweenStyle style = TweenStyle::Once;
  TweenMethod method = TweenMethod::Linear;
  bool ignoreTimeScale = false;
  bool playOnActivate = true;
  // Code-side handler, run after the scene's binding when a once tween finishes.
  std::function<void()> onFinishedCallback;

  template <class T>
  static void Describe(TypeBuilder<T>& b) {
    b.Op("PlayForward", &Tween::PlayForward)
        .Op("PlayReverse", &Tween::PlayReverse)
        .Op("ResetToBeginning", &Tween::ResetToBeginning)
        .Op("Toggle", &Tween::Toggle);
  }

  // Plays towards `to` (forward) or back towards `from` from where the tween stands now.
  void PlayForward() { Play(true); }
  void PlayReverse() { Play(false); }
  void Play(bool forward);
  // Plays the other way.
  void Toggle() { Play(direction_ < 0); }
  // Back to the start of the current direction (from when forward, to when reversed), with the delay
  // again; the start value is applied at once.
  void ResetToBeginning();
  // Stops where it is.
  void Stop() { playing_ = false; }
  // Applies the value at a position 0..1 of the way.
  void Sample(float factor);

  float Factor() const { return factor_; }
  bool IsPlaying() const { return playing_; }
  bool Forward() const { return direction_ > 0; }
  void SetOnFinished(Binding b) { onFinished_ = b; }

  void OnActivate() override;
  void OnFrame(float step) override;

 protected:
  // Applies the eased position 0..1 between from and to.
  virtual void Apply(float t) = 0;
  void ConfigureTiming(const Props& props);

 private:
  void Finish();
  float factor_ = 0;
  float delayLeft_ = 0;
  int direction_ = 1;
  bool playing_ = false;
  Binding onFinished_;
};

class TweenPosition : public Tween {
 public:
  Vec3 from, to;
  void Configure(const Props& props) override;

 protected:
  void Apply(float t) override;
};

class TweenScale : public Tween {
 public:
  Vec3 from{1, 1, 1}, to{1, 1, 1};
  void Configure(const Props& props) override;

 protected:
  void Apply(float t) override;
};

class TweenAlpha : public Tween {
 public:
  float from = 1, to = 1;
  bool includeChildren = false;
  void Configure(const Props& props) override;

 protected:
  void Apply(float t) override;
};

class TweenColor : public Tween {
 public:
  Color from, to;
  bool includeChildren = false;
  void Configure(const Props& props) override;

 protected:
  void Apply(float t) override;
};

}  // namespace pellmoor
