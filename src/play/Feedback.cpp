#include "play/Feedback.h"

#include "core/PlayerOptions.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Render.h"

namespace pellmoor {
namespace {

Feedback::RumbleHook& Hook() {
  static Feedback::RumbleHook hook;
  return hook;
}

// Puts the renderer back on however the blink ends: run out, or stopped with its owner.
struct ShowAtEnd {
  Drawable* renderer;
  ~ShowAtEnd() { renderer->SetVisible(true); }
};

}  // namespace

void Feedback::SetRumbleHook(RumbleHook hook) { Hook() = std::move(hook); }

Feedback::Feedback(Engine& engine) : engine_(engine) {}

void Feedback::SetCamera(SceneObject* camera) {
  mainCameraTransform = camera;
  if (camera) originPosition = camera->LocalPosition();
}

void Feedback::Shake(float t, float d) {
  // Reduced motion: a quarter of the shake, fading as fast.
  const float scale = ReducedMotion() ? kReducedShake : 1.0f;
  shake_intensity = t * scale;
  shake_decay = d * scale;
}

void Feedback::TimeSlow(float time) {
  if (ReducedMotion()) return;
  if (time < timeTerm) return;
  isTimeSlow = true;
  timeTerm = time;
  timeCheck = engine_.GetTime().RealTime();
  // A frozen game (a window is open) stays frozen; the slow motion only runs its clock.
  if (engine_.GetTime().TimeScale() != 0) engine_.GetTime().SetTimeScale(kSlowTimeScale);
}

void Feedback::UpdateTimeSlow() {
  if (!isTimeSlow) return;
  if (engine_.GetTime().RealTime() - timeCheck <= timeTerm) return;
  timeTerm = 0;
  isTimeSlow = false;
  // Back to full speed, unless something else set the scale meanwhile (a pause must not end by itself).
  if (engine_.GetTime().TimeScale() == kSlowTimeScale) engine_.GetTime().SetTimeScale(1);
}

Vec3 Feedback::InsideUnitSphere() {
  Random& r = engine_.GetRandom();
  for (;;) {
    const Vec3 p{r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f)};
    if (p.x * p.x + p.y * p.y + p.z * p.z <= 1) return p;
  }
}

void Feedback::UpdateShake() {
  if (vibrating_ && engine_.GetTime().RealTime() >= vibrateUntil_) CancelVibration();
  if (!mainCameraTransform) {
    if (shake_intensity > 0) shake_intensity -= shake_decay;
    return;
  }
  Vec3 at = originPosition;
  if (shake_intensity > 0) {
    at += InsideUnitSphere() * shake_intensity;
    shake_intensity -= shake_decay;
  }
  if (screenRumble_) {
    Vec3 p = InsideUnitSphere();
    p.z = 0;
    at += p * (rumbleStrength * vibratePower_);
  }
  mainCameraTransform->SetLocalPosition(at);
}

void Feedback::Update() {
  UpdateTimeSlow();
  UpdateShake();
}

Drawable* Feedback::RendererOf(SceneObject& obj) {
  if (Component* c = obj.FindKind(Component::kDrawable)) return static_cast<Drawable*>(c);
  return obj.GetInChildren<Drawable>(true);
}

Routine Feedback::BlinkEffect(SceneObject* obj, float waitTime, float term) {
  Drawable* renderer = obj ? RendererOf(*obj) : nullptr;
  if (!renderer || ReducedMotion()) co_return;
  const ShowAtEnd guard{renderer};
  const double end = engine_.GetTime().GameTime() + waitTime;
  while (engine_.GetTime().GameTime() < end) {
    renderer->SetVisible(false);
    co_await WaitSeconds(term);
    renderer->SetVisible(true);
    co_await WaitSeconds(term);
  }
}

void Feedback::Vibrate(float power, float time, bool bStroke) {
  if (!bStroke) return;
  if (canVibrate && !canVibrate()) return;
  vibrating_ = true;
  vibratePower_ = power;
  vibrateUntil_ = engine_.GetTime().RealTime() + time;
  // Tests install a hook; the game asks the platform's controller.
  padRumble_ = Hook() ? Hook()(power, time) : engine_.App().Rumble(power, time);
  screenRumble_ = !padRumble_;
}

void Feedback::CancelVibration() {
  if (padRumble_) {
    if (Hook())
      Hook()(0, 0);
    else
      engine_.App().Rumble(0, 0);
  }
  vibrating_ = false;
  screenRumble_ = false;
  padRumble_ = false;
  if (mainCameraTransform && shake_intensity <= 0) mainCameraTransform->SetLocalPosition(originPosition);
}

}  // namespace pellmoor
