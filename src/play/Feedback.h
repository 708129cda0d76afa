// The play scene's feedback besides particles: camera shake, a short slow motion measured in real time,
// blinking a renderer, and vibration. The play scene controller owns one, calls Update() each frame
// (slow motion first, then the shake) and starts the blink routines on itself.
//
// Vibration on the desktop: a gamepad rumble when the application installs a rumble hook and a pad takes
// it, otherwise a small screen rumble added to the camera for the vibration's length.
#pragma once
#include <functional>

#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"

namespace pellmoor {

class Engine;
class SceneObject;
class Drawable;

class Feedback {
 public:
  static constexpr float kSlowTimeScale = 0.2f;
  // The share of a shake left with reduced motion; blinks and slow motion are then left out.
  static constexpr float kReducedShake = 0.25f;

  // Asked to rumble a gamepad at `power` (0..1) for `seconds`; returns whether a pad took it. Power 0
  // stops a rumble. The application sets it from the SDL back end; tests set their own.
  using RumbleHook = std::function<bool(float power, float seconds)>;
  static void SetRumbleHook(RumbleHook hook);

  explicit Feedback(Engine& engine);
  Feedback(const Feedback&) = delete;
  Feedback& operator=(const Feedback&) = delete;

  // The camera that shakes; its local position now is its rest position.
  void SetCamera(SceneObject* camera);

  // Camera shake: `t` is the intensity (camera units), `d` what it loses each frame. A new shake
  // replaces the running one.
  void Shake(float t, float d);
  // Slow motion at a fifth of the speed for `time` real seconds; a request shorter than the running one
  // is ignored.
  void TimeSlow(float time);
  // Switches the object's renderer off and on every `term` seconds of game time for `waitTime` seconds,
  // ending on; the caller starts the routine. The object must outlive it (pooled objects do).
  Routine BlinkEffect(SceneObject* obj, float waitTime, float term);
  // Vibration for `time` seconds, only for a stroke (`bStroke`) and while `canVibrate` allows it.
  void Vibrate(float power, float time, bool bStroke);
  void CancelVibration();

  // Each frame: the end of the slow motion, then the camera (shake and screen rumble).
  void Update();
  void UpdateTimeSlow();
  void UpdateShake();

  bool IsVibrating() const { return vibrating_; }

  // Whether vibration is wanted now: the controller answers "not paused and the vibration option is on".
  // Unset, it is always wanted.
  std::function<bool()> canVibrate;
  // Screen rumble in camera units at power 1.
  float rumbleStrength = 0.012f;

  float shake_decay = 0;
  float shake_intensity = 0;
  Vec3 originPosition;
  SceneObject* mainCameraTransform = nullptr;
  bool isTimeSlow = false;
  double timeCheck = 0;  // real time when the slow motion began
  float timeTerm = 0;    // its length in real seconds

 private:
  Vec3 InsideUnitSphere();
  static Drawable* RendererOf(SceneObject& obj);

  Engine& engine_;
  bool vibrating_ = false;
  bool screenRumble_ = false;
  bool padRumble_ = false;
  float vibratePower_ = 0;
  double vibrateUntil_ = 0;  // real time
};

}  // namespace pellmoor
