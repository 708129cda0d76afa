/*
 * Moves a factor between 0 and 1 frame by frame and hands its eased value to the subclass's Apply.
 * OnFrame uses up the delay, advances the factor by the share of the duration that passed, handles
 * the ends according to the style, then samples. Direction, remaining delay and the playing flag
 * persist between calls, so playback can turn round midway.
 */
#include "platform/ui/Tween.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/ui/Widget.h"

namespace pellmoor {
namespace {

// Each curve maps 0 to 0 and 1 to 1, so the method changes only the path between the ends. At t =
// 0.25, EaseIn gives 0.0625, EaseOut 0.4375 and EaseInOut 0.15625.
float Ease(TweenMethod m, float t) {
  switch (m) {
    case TweenMethod::EaseIn:
      return t * t;
    case TweenMethod::EaseOut:
      return 1 - (1 - t) * (1 - t);
    case TweenMethod::EaseInOut:
      return t * t * (3 - 2 * t);
    default:
      return t;
  }
}

// Calls `fn` on every widget of `o`, and of its descendants when `deep`; plain recursion, no allocation.
template <class Fn>
void ForWidgets(SceneObject& o, bool deep, const Fn& fn) {
  for (const auto& c : o.Components())
    if (auto* w = dynamic_cast<Widget*>(c.get())) fn(*w);
  if (!deep) return;
  for (SceneObject* child : o.Children()) ForWidgets(*child, true, fn);
}

}  // namespace

// Leaves the factor and any remaining delay alone, so a tween reversed at 0.3 runs back from 0.3.
void Tween::Play(bool forward) {
  direction_ = forward ? 1 : -1;
  playing_ = true;
}

// Does not touch playing_: a stopped tween takes the start value but stays stopped.
void Tween::ResetToBeginning() {
  factor_ = direction_ > 0 ? 0.0f : 1.0f;
  delayLeft_ = delay;
  Sample(factor_);
}

// Clamps before easing and leaves factor_ unchanged, so sampling by hand does not move the
// playback position.
void Tween::Sample(float factor) { Apply(Ease(method, Clamp01(factor))); }

void Tween::OnActivate() {
  if (!playOnActivate) return;
  // Activation starts forward even if the tween was last played in reverse.
  direction_ = 1;
  ResetToBeginning();
  playing_ = true;
}

void Tween::OnFrame(float step) {
  if (!playing_) return;
  float dt = ignoreTimeScale ? GetEngine().GetTime().RealFrameStep() : step;
  // With no time passed nothing is applied, so a value set elsewhere during a pause is kept.
  if (dt <= 0) return;
  if (delayLeft_ > 0) {
    delayLeft_ -= dt;
    if (delayLeft_ > 0) return;
    // With 0.1 s of delay left and a step of 0.25 s, delayLeft_ becomes -0.15 and the tween
    // advances by 0.15 s in this same frame.
    dt = -delayLeft_;  // what is left of this step after the delay
    delayLeft_ = 0;
  }
  // Jumps to the end and finishes whatever the style, which also keeps the division below away
  // from zero.
  if (duration <= 0) {
    factor_ = direction_ > 0 ? 1.0f : 0.0f;
    Sample(factor_);
    Finish();
    return;
  }
  factor_ += dt / duration * static_cast<float>(direction_);
  bool finished = false;
  switch (style) {
    case TweenStyle::Once:
      // Both ends are tested because a reversed tween finishes at 0.
      if (factor_ >= 1 || factor_ <= 0) {
        factor_ = Clamp01(factor_);
        finished = true;
      }
      break;
    case TweenStyle::Loop:
      // Subtracting the floor wraps both ways: 1.25 becomes 0.25, and in reverse -0.25 becomes
      // 0.75.
      factor_ -= std::floor(factor_);
      break;
    case TweenStyle::PingPong:
      // Reflect off either end, however long the step.
      while (factor_ > 1 || factor_ < 0) {
        if (factor_ > 1) {
          factor_ = 2 - factor_;
          direction_ = -1;
        } else {
          factor_ = -factor_;
          direction_ = 1;
        }
      }
      break;
  }
  // The end value is applied before Finish, so the handlers see the object in its final state.
  Sample(factor_);
  if (finished) Finish();
}

void Tween::Finish() {
  // Cleared before the handlers run, so a handler that plays the tween again is not overruled.
  playing_ = false;
  onFinished_.Call();
  if (onFinishedCallback) onFinishedCallback();
}

void Tween::ConfigureTiming(const Props& props) {
  duration = props.Float("duration", duration);
  delay = props.Float("delay", delay);
  if (props.Has("style")) {
    const std::string s = props.Text("style");
    if (s == "once")
      style = TweenStyle::Once;
    else if (s == "loop")
      style = TweenStyle::Loop;
    else if (s == "pingPong" || s == "pingpong" || s == "ping-pong")
      style = TweenStyle::PingPong;
    else
      props.Fail("style", "expected once, loop or pingPong");
  }
  if (props.Has("method")) {
    const std::string m = props.Text("method");
    if (m == "linear")
      method = TweenMethod::Linear;
    else if (m == "easeIn")
      method = TweenMethod::EaseIn;
    else if (m == "easeOut")
      method = TweenMethod::EaseOut;
    else if (m == "easeInOut")
      method = TweenMethod::EaseInOut;
    else
      props.Fail("method", "expected linear, easeIn, easeOut or easeInOut");
  }
  ignoreTimeScale = props.Bool("ignoreTimeScale", ignoreTimeScale);
  playOnActivate = props.Bool("playOnActivate", playOnActivate);
  if (props.Has("onFinished")) onFinished_ = props.BindingRef("onFinished");
  // Lets a tween started by Play alone, without a reset, still wait for its configured delay.
  delayLeft_ = delay;
}

#define PELLMOOR_TWEEN_KEYS \
  "duration", "delay", "style", "method", "ignoreTimeScale", "playOnActivate", "onFinished", "from", "to"

void TweenPosition::Configure(const Props& props) {
  CheckPropertyKeys(props, {PELLMOOR_TWEEN_KEYS});
  ConfigureTiming(props);
  from = props.Vector("from", from);
  to = props.Vector("to", to);
}

void TweenPosition::Apply(float t) {
  Object().SetLocalPosition({Lerp(from.x, to.x, t), Lerp(from.y, to.y, t), Lerp(from.z, to.z, t)});
}

void TweenScale::Configure(const Props& props) {
  CheckPropertyKeys(props, {PELLMOOR_TWEEN_KEYS});
  ConfigureTiming(props);
  from = props.Vector("from", from);
  to = props.Vector("to", to);
}

void TweenScale::Apply(float t) {
  Object().SetLocalScale({Lerp(from.x, to.x, t), Lerp(from.y, to.y, t), Lerp(from.z, to.z, t)});
}

void TweenAlpha::Configure(const Props& props) {
  CheckPropertyKeys(props, {PELLMOOR_TWEEN_KEYS, "includeChildren"});
  ConfigureTiming(props);
  from = props.Float("from", from);
  to = props.Float("to", to);
  includeChildren = props.Bool("includeChildren", includeChildren);
}

void TweenAlpha::Apply(float t) {
  const float a = Lerp(from, to, t);
  // A panel on the object takes the whole alpha and the widgets keep their own; includeChildren
  // then has no effect.
  if (Panel* p = Object().Get<Panel>()) {
    p->SetAlpha(a);
    return;
  }
  ForWidgets(Object(), includeChildren, [a](Widget& w) { w.SetAlpha(a); });
}

void TweenColor::Configure(const Props& props) {
  CheckPropertyKeys(props, {PELLMOOR_TWEEN_KEYS, "includeChildren"});
  ConfigureTiming(props);
  from = props.ColorValue("from", from);
  to = props.ColorValue("to", to);
  includeChildren = props.Bool("includeChildren", includeChildren);
}

void TweenColor::Apply(float t) {
  const Color c{Lerp(from.r, to.r, t), Lerp(from.g, to.g, t), Lerp(from.b, to.b, t), Lerp(from.a, to.a, t)};
  ForWidgets(Object(), includeChildren, [c](Widget& w) { w.SetColor(c); });
}

}  // namespace pellmoor
