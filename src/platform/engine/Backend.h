// The narrow interfaces through which the engine reaches a platform back end: drawing, text metrics,
// audio and the window's events. The null back end (NullBackend.h) implements them without a device.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"
#include "platform/engine/Render.h"

namespace pellmoor {

class Input;
class Resources;
using SoundId = std::uint32_t;  // 0: no sound

class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void Render(const DrawList& list, const Resources& resources) = 0;
  // Writes the last rendered frame as PNG; false with a logged reason when it cannot.
  virtual bool Capture(const std::string& pngPath) = 0;
  // Printed size in pixels of a single-line text in a font.
  virtual Vec2 MeasureText(FontId font, float size, std::string_view text) = 0;
};

class AudioOut {
 public:
  virtual ~AudioOut() = default;
  // Music: one track at a time.
  virtual void PlayMusic(SoundId sound, float volume, bool loop) = 0;
  virtual void StopMusic() = 0;
  virtual void SetMusicVolume(float volume) = 0;
  // One looping effect channel (the charge sound, the rain ambience).
  virtual void PlayLoop(SoundId sound, float volume) = 0;
  virtual void StopLoop() = 0;
  // One-shot effects share one volume that scales every effect.
  virtual void PlayOnce(SoundId sound, float volume) = 0;
  virtual void SetEffectVolume(float volume) = 0;
  virtual void StopAll() = 0;
  // Muting and unmuting the looping channel without restarting its sound.
  virtual void SetLoopVolume(float /*volume*/) {}
  // A looping sound on the one-shot channel (the rain): the effect volume scales it as it scales the
  // one-shots, so it can run beside the looping channel's sound.
  virtual void PlayAmbient(SoundId /*sound*/, float /*volume*/) {}
  virtual void StopAmbient() {}
};

// Window and device events: fills Input between frames, reports pause/resume and quit requests.
class EventSource {
 public:
  virtual ~EventSource() = default;
  struct Events {
    bool quit = false;
    bool pause = false;   // the window was minimised or lost focus
    bool resume = false;  // it came back
  };
  virtual Events Poll(Input& input) = 0;
  virtual bool OpenAddress(const std::string& url) = 0;
  virtual void SetFullscreen(bool /*fullscreen*/) {}
  // Whether the window is in full screen; nullopt without a window.
  virtual std::optional<bool> Fullscreen() const { return std::nullopt; }
  // Rumbles the game controller at `power` (0..1) for `seconds`; false when there is none to take it.
  virtual bool Rumble(float /*power*/, float /*seconds*/) { return false; }
};

}  // namespace pellmoor
