/*
 * Plays music, loops and one-shot effects through SDL2_mixer, whose functions are looked up at run
 * time and called through one table of pointers. Open must succeed before anything else here can
 * run, since it fills that table and opens the device. A play call then turns its sound id into
 * loaded data through a cache, sets the volume and starts the sound on the music stream or a
 * channel. Each channel's own volume is remembered, so that a change of the effect volume can be
 * applied to sounds already playing.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace pellmoor {
namespace {
constexpr int kLoopChannel = 0;
constexpr int kAmbientChannel = 1;
// A group tag, not a channel number; that it equals kAmbientChannel means nothing.
constexpr int kEffectGroup = 1;

// The mixer is opened when sound is: a headless run (tests, soak and balance runs, screenshots) never
// maps it and the dozen decoders it pulls in, which makes its start quicker and its footprint smaller.
struct Mixer {
  // decltype takes the types from the mixer's header without using the functions, so these fields
  // do not make the program link against the library.
  decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&::Mix_FreeMusic) FreeMusic = nullptr;
  decltype(&::Mix_GroupAvailable) GroupAvailable = nullptr;
  decltype(&::Mix_GroupChannels) GroupChannels = nullptr;
  decltype(&::Mix_GroupOldest) GroupOldest = nullptr;
  decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&::Mix_HaltMusic) HaltMusic = nullptr;
  decltype(&::Mix_Init) Init = nullptr;
  decltype(&::Mix_LoadMUS) LoadMUS = nullptr;
  decltype(&::Mix_LoadWAV) LoadWAV = nullptr;
  decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&::Mix_PlayChannel) PlayChannel = nullptr;
  decltype(&::Mix_PlayMusic) PlayMusic = nullptr;
  decltype(&::Mix_Quit) Quit = nullptr;
  decltype(&::Mix_ReserveChannels) ReserveChannels = nullptr;
  decltype(&::Mix_Volume) Volume = nullptr;
  decltype(&::Mix_VolumeMusic) VolumeMusic = nullptr;
};
Mixer g_mix;

template <class Fn>
bool Bind(Fn& fn, const char* name, void* library) {
  // dlsym returns an untyped pointer; the cast takes its type from the field, so name and field
  // must belong to the same function.
  fn = reinterpret_cast<Fn>(dlsym(library, name));
  return fn != nullptr;
}

bool LoadMixer(std::string& error) {
  // g_mix is only ever assigned whole, so one pointer that is set shows that all are.
  if (g_mix.OpenAudio) return true;
  // RTLD_NOW resolves the library's own symbols here, so a missing dependency fails this call and
  // not a later one in the middle of play.
  void* library = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* why = dlerror();
    error = std::string("no sound: the mixer library cannot be loaded (") + (why ? why : "?") + ")";
    return false;
  }
  // Bound into a local table first: a failure part of the way leaves g_mix empty, and the next
  // Open tries again.
  Mixer m;
  const bool all =
      Bind(m.AllocateChannels, "Mix_AllocateChannels", library) &&
      Bind(m.CloseAudio, "Mix_CloseAudio", library) && Bind(m.FreeChunk, "Mix_FreeChunk", library) &&
      Bind(m.FreeMusic, "Mix_FreeMusic", library) && Bind(m.GroupAvailable, "Mix_GroupAvailable", library) &&
      Bind(m.GroupChannels, "Mix_GroupChannels", library) &&
      Bind(m.GroupOldest, "Mix_GroupOldest", library) && Bind(m.HaltChannel, "Mix_HaltChannel", library) &&
      Bind(m.HaltMusic, "Mix_HaltMusic", library) && Bind(m.Init, "Mix_Init", library) &&
      Bind(m.LoadMUS, "Mix_LoadMUS", library) && Bind(m.LoadWAV, "Mix_LoadWAV", library) &&
      Bind(m.OpenAudio, "Mix_OpenAudio", library) && Bind(m.PlayChannel, "Mix_PlayChannel", library) &&
      Bind(m.PlayMusic, "Mix_PlayMusic", library) && Bind(m.Quit, "Mix_Quit", library) &&
      Bind(m.ReserveChannels, "Mix_ReserveChannels", library) && Bind(m.Volume, "Mix_Volume", library) &&
      Bind(m.VolumeMusic, "Mix_VolumeMusic", library);
  if (!all) {
    error = "no sound: the mixer library lacks a function the game uses";
    dlclose(library);
    return false;
  }
  g_mix = m;  // the library stays loaded for the rest of the process
  return true;
}
// Turns 0..1 into the mixer's 0..128, rounded to the nearest step: 0.4 gives 51.2, so 51. Values
// outside the range are clamped, which matters because Mix_Volume takes a negative number as a
// query and changes nothing.
int MixVolume(float v) {
  return std::clamp(static_cast<int>(std::lround(v * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}
}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::Open(std::string& error) {
  if (!LoadMixer(error)) return nullptr;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("no sound: ") + SDL_GetError();
    return nullptr;
  }
  // 1024 sample frames at 44100 Hz make a buffer of about 23 ms, the step in which newly started
  // sounds become audible.
  if (g_mix.OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    error = std::string("cannot open the audio device: ") + Mix_GetError();
    // Undoes the SDL_InitSubSystem above, as no object exists whose destructor would do it.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // Music and the ambience are Ogg Vorbis; without the decoder they would play as nothing, so say so.
  if ((g_mix.Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
    log::Warning(std::string("the mixer cannot decode Ogg Vorbis, music stays silent: ") + Mix_GetError());
  std::unique_ptr<SdlAudio> a(new SdlAudio());
  g_mix.AllocateChannels(kChannels);
  // Channels 0 and 1 are kept for the two loops; one-shot effects take the others, the oldest giving way
  // when all play.
  g_mix.ReserveChannels(2);
  // Tags channels 2 to 15, which leaves 14 for effects. PlayOnce looks only in this group, so it
  // cannot cut off a loop.
  g_mix.GroupChannels(2, kChannels - 1, kEffectGroup);
  return a;
}

// Playback stops first, then the sounds are freed while the device is still open, and the decoders
// and SDL's audio go last. The function table stays filled, so a later Open skips the loading.
SdlAudio::~SdlAudio() {
  g_mix.HaltChannel(-1);
  g_mix.HaltMusic();
  for (Mix_Chunk* c : chunks_)
    if (c) g_mix.FreeChunk(c);
  for (Mix_Music* m : music_)
    if (m) g_mix.FreeMusic(m);
  g_mix.CloseAudio();
  g_mix.Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Failed loads are null and not counted; a sound used both as an effect and as music counts twice.
std::size_t SdlAudio::LoadedSounds() const {
  return static_cast<std::size_t>(
      std::count_if(chunks_.begin(), chunks_.end(), [](Mix_Chunk* c) { return c; }) +
      std::count_if(music_.begin(), music_.end(), [](Mix_Music* m) { return m; }));
}

// Returns the cached chunk for an id, loading it on the first request. Null means there is nothing
// to play: id 0, no resources yet, or a file that could not be read.
Mix_Chunk* SdlAudio::Chunk(SoundId id) {
  if (id == 0 || !resources_) return nullptr;
  if (id >= chunks_.size()) {
    chunks_.resize(id + 1, nullptr);
    tried_.resize(id + 1, false);
  }
  if (!tried_[id]) {
    // Marked before loading, so a bad file is read and logged once and not at every play.
    tried_[id] = true;
    const std::string& file = resources_->SoundFile(id);
    chunks_[id] = file.empty() ? nullptr : g_mix.LoadWAV(file.c_str());
    if (!chunks_[id])
      log::Warning("sound '" + file + "' cannot be read: " + Mix_GetError() + "; it plays as nothing");
  }
  return chunks_[id];
}

// The same scheme as Chunk with a cache of its own, because the mixer's music type is separate
// from its chunks.
Mix_Music* SdlAudio::Music(SoundId id) {
  if (id == 0 || !resources_) return nullptr;
  if (id >= music_.size()) {
    music_.resize(id + 1, nullptr);
    musicTried_.resize(id + 1, false);
  }
  if (!musicTried_[id]) {
    musicTried_[id] = true;
    const std::string& file = resources_->SoundFile(id);
    music_[id] = file.empty() ? nullptr : g_mix.LoadMUS(file.c_str());
    if (!music_[id])
      log::Warning("music '" + file + "' cannot be read: " + Mix_GetError() + "; it plays as nothing");
  }
  return music_[id];
}

void SdlAudio::PlayMusic(SoundId sound, float volume, bool loop) {
  Mix_Music* m = Music(sound);
  if (!m) {
    // Music that cannot be loaded still ends the previous piece.
    g_mix.HaltMusic();
    return;
  }
  g_mix.VolumeMusic(MixVolume(volume));
  if (g_mix.PlayMusic(m, loop ? -1 : 1) != 0)
    log::Warning(std::string("music does not play: ") + Mix_GetError());
}

void SdlAudio::StopMusic() { g_mix.HaltMusic(); }

void SdlAudio::SetMusicVolume(float volume) { g_mix.VolumeMusic(MixVolume(volume)); }

// The one place where a channel's own volume meets the effect volume: 0.8 at an effect volume of
// 0.5 gives 51 of 128. Music does not pass through here.
void SdlAudio::ApplyVolume(int channel) {
  g_mix.Volume(channel, MixVolume(channelVolume_[channel] * effectVolume_));
}

void SdlAudio::PlayLoop(SoundId sound, float volume) {
  // Halted before the lookup, so an unknown sound leaves silence and not the old loop.
  g_mix.HaltChannel(kLoopChannel);
  Mix_Chunk* c = Chunk(sound);
  if (!c) return;
  channelVolume_[kLoopChannel] = volume;
  ApplyVolume(kLoopChannel);
  // -1 repeats until the channel is halted.
  g_mix.PlayChannel(kLoopChannel, c, -1);
}

void SdlAudio::StopLoop() { g_mix.HaltChannel(kLoopChannel); }

void SdlAudio::SetLoopVolume(float volume) {
  channelVolume_[kLoopChannel] = volume;
  ApplyVolume(kLoopChannel);
}

void SdlAudio::PlayAmbient(SoundId sound, float volume) {
  g_mix.HaltChannel(kAmbientChannel);
  Mix_Chunk* c = Chunk(sound);
  if (!c) return;
  channelVolume_[kAmbientChannel] = volume;
  ApplyVolume(kAmbientChannel);
  g_mix.PlayChannel(kAmbientChannel, c, -1);
}

void SdlAudio::StopAmbient() { g_mix.HaltChannel(kAmbientChannel); }

void SdlAudio::PlayOnce(SoundId sound, float volume) {
  Mix_Chunk* c = Chunk(sound);
  if (!c) return;
  int channel = g_mix.GroupAvailable(kEffectGroup);
  // GroupAvailable gives -1 when all effect channels are busy; the one that started first is then
  // reused, and playing on it ends its old sound.
  if (channel < 0) channel = g_mix.GroupOldest(kEffectGroup);
  if (channel < 0) return;
  // The volume is set before the sound starts, so no sample plays at the previous one.
  channelVolume_[channel] = volume;
  ApplyVolume(channel);
  g_mix.PlayChannel(channel, c, 0);
}

void SdlAudio::SetEffectVolume(float volume) {
  effectVolume_ = Clamp01(volume);
  // Channels that have never played hold 0 and are set to silence, which does no harm as each play
  // sets its own volume first.
  for (int ch = 0; ch < kChannels; ++ch) ApplyVolume(ch);
}

void SdlAudio::StopAll() {
  g_mix.HaltChannel(-1);
  g_mix.HaltMusic();
}

}  // namespace pellmoor
