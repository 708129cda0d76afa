// All of the game's audio: the sound bank loaded once, music on one channel, one-shot effects and an
// ambient loop on the effect channel, and a looping effect channel (the charge sound). The player's
// music and effect options mute the channels; a muted channel keeps its sound and volume, so unmuting
// is heard at once. One manager lives for the whole run: it moves to the kept objects when it starts and
// is made on first use when no scene holds one.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/engine/Backend.h"
#include "platform/engine/Component.h"
#include "platform/engine/TextMap.h"

namespace pellmoor {

class SoundManager : public Component {
 public:
  // The player's sound options as the options window keeps them (1 on, 0 off). The option manager
  // registers itself here when it is created and clears it when it goes.
  class Options {
   public:
    virtual ~Options() = default;
    virtual int GetBGMOption() const = 0;
    virtual int GetSFXOption() const = 0;
  };
  static void SetOptions(const Options* options) { options_ = options; }
  static const Options* GetOptions() { return options_; }

  // The volumes the game plays at unless a caller says otherwise.
  static constexpr float kEffectVolume = 0.65f;
  static constexpr float kCoinVolume = 0.4f;
  static constexpr float kMusicVolume = 0.35f;
  static constexpr float kAmbientVolume = 0.35f;

  // What a channel holds; muting keeps the sound and the volume.
  struct Channel {
    SoundId clip = 0;
    float volume = 1;
    bool playing = false;
    bool mute = false;
    float Audible() const { return mute ? 0.0f : volume; }
  };

  using SoundTable = TextMap<SoundId>;

  // The manager; when none exists, one is made from the template "Templates/SoundManager" (or a bare
  // object when that is missing) among the kept objects, and the sound bank is loaded. Null without a
  // running engine.
  static SoundManager* Instance();
  // The manager if one exists, without making one.
  static SoundManager* Existing() { return instance_; }
  static void RegisterType();
  static void Describe(TypeBuilder<SoundManager>& b);

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

  // Loads every sound under the resource folder "Sounds" by its name; a second call only logs.
  void LoadSounds();
  // A named effect: with `loop` on the looping channel (replacing its sound), otherwise once on the
  // effect channel, whose volume becomes `volume` for everything it plays. An unknown name logs
  // "Sound source is NULL!!!" and plays nothing.
  void Play_Effect_Sound(std::string_view name, bool loop, float volume);
  void StopLoopEffect();
  // A named sound looping on the effect channel (the rain).
  void PlayAmbient(std::string_view name, float volume);
  void StopAmbient();
  // Named music, looping; an unknown name is skipped without a word.
  void PlayBGM(std::string_view name, float volume);
  void StopBGM();
  void OnBGM();
  void OffBGM();
  void OnSFX();
  void OffSFX();
  // Mute by the player's options, when an option manager exists and its option is off.
  void ApplyBGMOption();
  void ApplySFXOption();

  SoundId FindSound(std::string_view name) const;
  const Channel& Music() const { return Target().bgmsrc_; }
  const Channel& LoopChannel() const { return Target().loopsrc_; }
  const Channel& EffectChannel() const { return Target().effectsrc_; }

  // Every sound of the game, by name.
  SoundTable soundLocalRes;

 private:
  // A second manager in a later scene passes its calls to the one that lives on.
  SoundManager& Target();
  const SoundManager& Target() const;
  AudioOut& Audio() const;

  Channel bgmsrc_;
  Channel loopsrc_;
  Channel effectsrc_;  // clip and playing: the ambient loop
  bool duplicate_ = false;

  static SoundManager* instance_;
  static const Options* options_;
};

}  // namespace pellmoor
