#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace pellmoor {
namespace {
constexpr int kLoopChannel = 0;
constexpr int kAmbientChannel = 1;
constexpr int kEffectGroup = 1;

int MixVolume(float v) {
  return std::clamp(static_cast<int>(std::lround(v * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}
}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::Open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("no sound: ") + SDL_GetError();
    return nullptr;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    error = std::string("cannot open the audio device: ") + Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // Music and the ambience are Ogg Vorbis; without the decoder they would play as nothing, so say so.
  if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
    log::Warning(std::string("the mixer cannot decode Ogg Vorbis, music stays silent: ") + Mix_GetError());
  std::unique_ptr<SdlAudio> a(new SdlAudio());
  Mix_AllocateChannels(kChannels);
  // Channels 0 and 1 are kept for the two loops; one-shot effects take the others, the oldest giving way
  // when all play.
  Mix_ReserveChannels(2);
  Mix_GroupChannels(2, kChannels - 1, kEffectGroup);
  return a;
}

SdlAudio::~SdlAudio() {
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  for (Mix_Chunk* c : chunks_)
    if (c) Mix_FreeChunk(c);
  for (Mix_Music* m : music_)
    if (m) Mix_FreeMusic(m);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::size_t SdlAudio::LoadedSounds() const {
  return static_cast<std::size_t>(
      std::count_if(chunks_.begin(), chunks_.end(), [](Mix_Chunk* c) { return c; }) +
      std::count_if(music_.begin(), music_.end(), [](Mix_Music* m) { return m; }));
}

Mix_Chunk* SdlAudio::Chunk(SoundId id) {
  if (id == 0 || !resources_) return nullptr;
  if (id >= chunks_.size()) {
    chunks_.resize(id + 1, nullptr);
    tried_.resize(id + 1, false);
  }
  if (!tried_[id]) {
    tried_[id] = true;
    const std::string& file = resources_->SoundFile(id);
    chunks_[id] = file.empty() ? nullptr : Mix_LoadWAV(file.c_str());
    if (!chunks_[id])
      log::Warning("sound '" + file + "' cannot be read: " + Mix_GetError() + "; it plays as nothing");
  }
  return chunks_[id];
}

Mix_Music* SdlAudio::Music(SoundId id) {
  if (id == 0 || !resources_) return nullptr;
  if (id >= music_.size()) {
    music_.resize(id + 1, nullptr);
    musicTried_.resize(id + 1, false);
  }
  if (!musicTried_[id]) {
    musicTried_[id] = true;
    const std::string& file = resources_->SoundFile(id);
    music_[id] = file.empty() ? nullptr : Mix_LoadMUS(file.c_str());
    if (!music_[id])
      log::Warning("music '" + file + "' cannot be read: " + Mix_GetError() + "; it plays as nothing");
  }
  return music_[id];
}

void SdlAudio::PlayMusic(SoundId sound, float volume, bool loop) {
  Mix_Music* m = Music(sound);
  if (!m) {
    Mix_HaltMusic();
    return;
  }
  Mix_VolumeMusic(MixVolume(volume));
  if (Mix_PlayMusic(m, loop ? -1 : 1) != 0)
    log::Warning(std::string("music does not play: ") + Mix_GetError());
}

void SdlAudio::StopMusic() { Mix_HaltMusic(); }

void SdlAudio::SetMusicVolume(float volume) { Mix_VolumeMusic(MixVolume(volume)); }

void SdlAudio::ApplyVolume(int channel) {
  Mix_Volume(channel, MixVolume(channelVolume_[channel] * effectVolume_));
}

void SdlAudio::PlayLoop(SoundId sound, float volume) {
  Mix_HaltChannel(kLoopChannel);
  Mix_Chunk* c = Chunk(sound);
  if (!c) return;
  channelVolume_[kLoopChannel] = volume;
  ApplyVolume(kLoopChannel);
  Mix_PlayChannel(kLoopChannel, c, -1);
}

void SdlAudio::StopLoop() { Mix_HaltChannel(kLoopChannel); }

void SdlAudio::SetLoopVolume(float volume) {
  channelVolume_[kLoopChannel] = volume;
  ApplyVolume(kLoopChannel);
}

void SdlAudio::PlayAmbient(SoundId sound, float volume) {
  Mix_HaltChannel(kAmbientChannel);
  Mix_Chunk* c = Chunk(sound);
  if (!c) return;
  channelVolume_[kAmbientChannel] = volume;
  ApplyVolume(kAmbientChannel);
  Mix_PlayChannel(kAmbientChannel, c, -1);
}

void SdlAudio::StopAmbient() { Mix_HaltChannel(kAmbientChannel); }

void SdlAudio::PlayOnce(SoundId sound, float volume) {
  Mix_Chunk* c = Chunk(sound);
  if (!c) return;
  int channel = Mix_GroupAvailable(kEffectGroup);
  if (channel < 0) channel = Mix_GroupOldest(kEffectGroup);
  if (channel < 0) return;
  // The volume is set before the sound starts, so no sample plays at the previous one.
  channelVolume_[channel] = volume;
  ApplyVolume(channel);
  Mix_PlayChannel(channel, c, 0);
}

void SdlAudio::SetEffectVolume(float volume) {
  effectVolume_ = Clamp01(volume);
  for (int ch = 0; ch < kChannels; ++ch) ApplyVolume(ch);
}

void SdlAudio::StopAll() {
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
}

}  // namespace pellmoor
