// The null back end: no window, no audio device, no pixels. Unit and scenario tests run on it.
#pragma once
#include <array>
#include <vector>

#include "platform/engine/Backend.h"
#include "platform/engine/Input.h"
#include "platform/engine/Navigation.h"

namespace pellmoor {

class NullRenderer : public Renderer {
 public:
  void Render(const DrawList& list, const Resources&) override { lastCommandCount = list.Size(); }
  bool Capture(const std::string& path) override;
  // Roughly DejaVu's average advance: good enough for layout code to see widths grow with text.
  Vec2 MeasureText(FontId, float size, std::string_view text) override;
  std::size_t lastCommandCount = 0;
};

class NullAudio : public AudioOut {
 public:
  void PlayMusic(SoundId sound, float volume, bool loop) override {
    music = sound;
    musicVolume = volume;
    musicLoops = loop;
  }
  void StopMusic() override { music = 0; }
  void SetMusicVolume(float volume) override { musicVolume = volume; }
  void PlayLoop(SoundId sound, float volume) override {
    loop = sound;
    loopVolume = volume;
  }
  void StopLoop() override { loop = 0; }
  void PlayOnce(SoundId sound, float volume) override {
    lastOnce = sound;
    lastOnceVolume = volume;
    ++onceCount;
  }
  void SetEffectVolume(float volume) override { effectVolume = volume; }
  void StopAll() override {
    music = 0;
    loop = 0;
    ambient = 0;
  }
  void SetLoopVolume(float volume) override { loopVolume = volume; }
  void PlayAmbient(SoundId sound, float volume) override {
    ambient = sound;
    ambientVolume = volume;
  }
  void StopAmbient() override { ambient = 0; }
  SoundId music = 0, loop = 0, lastOnce = 0, ambient = 0;
  float musicVolume = 0, loopVolume = 0, lastOnceVolume = 0, effectVolume = 1, ambientVolume = 0;
  bool musicLoops = false;
  int onceCount = 0;
};

// A controller of the null back end: what is pressed reaches Input at the next poll, as a device's
// events would.
class NullPad final : public PadFeed {
 public:
  bool Plug() override;
  void Unplug() override;
  bool Plugged() const override { return plugged_; }
  void SetButton(PadButton b, bool down) override;
  void SetAxis(PadAxis a, float value) override;
  void Deliver(Input& input);

 private:
  struct Change {
    enum class Kind : std::uint8_t { Plug, Unplug, Button, Axis } kind;
    PadButton button = PadButton::A;
    PadAxis axis = PadAxis::LeftX;
    float value = 0;
  };
  std::vector<Change> pending_;
  bool plugged_ = false;
};

class NullEvents : public EventSource {
 public:
  Events Poll(Input& input) override {
    pad.Deliver(input);
    Events e = next;
    next = {};
    return e;
  }
  PadFeed* VirtualPad() override { return &pad; }
  NullPad pad;
  bool OpenAddress(const std::string& url) override {
    lastAddress = url;
    return true;
  }
  Events next;
  std::string lastAddress;
};

}  // namespace pellmoor
