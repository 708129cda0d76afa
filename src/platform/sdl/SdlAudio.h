// Audio through SDL2_mixer: music on the mixer's music stream, one reserved channel for the looping
// effect, one for the looping ambience (rain), and the other channels for one-shot effects, all effects
// scaled by one effect volume. Sounds are loaded on first use from the resources' files and kept.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Backend.h"
#include "platform/engine/Resources.h"

struct Mix_Chunk;
// The library's own tag name, declared here so that callers need not include the library.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
typedef struct _Mix_Music Mix_Music;

namespace pellmoor {

class SdlAudio final : public AudioOut {
 public:
  // Starts SDL's audio and opens the device (the dummy driver when the caller chose it); null with a
  // reason when it fails. Closing stops SDL's audio again.
  static std::unique_ptr<SdlAudio> Open(std::string& error);
  ~SdlAudio() override;

  void SetResources(const Resources* resources) { resources_ = resources; }

  void PlayMusic(SoundId sound, float volume, bool loop) override;
  void StopMusic() override;
  void SetMusicVolume(float volume) override;
  void PlayLoop(SoundId sound, float volume) override;
  void StopLoop() override;
  void PlayOnce(SoundId sound, float volume) override;
  void SetEffectVolume(float volume) override;
  void StopAll() override;
  void SetLoopVolume(float volume) override;
  void PlayAmbient(SoundId sound, float volume) override;
  void StopAmbient() override;

  static constexpr int kChannels = 16;  // channel 0 loops, channel 1 the ambience, the rest one-shot effects
  std::size_t LoadedSounds() const;

 private:
  SdlAudio() = default;
  Mix_Chunk* Chunk(SoundId id);
  Mix_Music* Music(SoundId id);
  void ApplyVolume(int channel);

  const Resources* resources_ = nullptr;
  std::vector<Mix_Chunk*> chunks_;
  std::vector<Mix_Music*> music_;
  std::vector<bool> tried_;  // chunks
  std::vector<bool> musicTried_;
  std::array<float, kChannels> channelVolume_{};
  float effectVolume_ = 1;
};

}  // namespace pellmoor
