/*
 * Keeps a record of three channels (music, loop, effect) and passes each change on to the engine's
 * audio output. LoadSounds fills a table of ids by name, and the play calls look their sound up
 * there, so they do nothing audible until it is loaded. Playing, stopping and muting first pick a
 * manager through Target(), which depends on the instance pointer that Instance, OnCreate and
 * OnDestroy maintain. The volume sent out comes from a channel's record, where a mute turns it
 * into 0.
 */
#include "core/SoundManager.h"

#include "core/KeptInstance.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"

namespace pellmoor {

SoundManager* SoundManager::instance_ = nullptr;
const SoundManager::Options* SoundManager::options_ = nullptr;

namespace {
constexpr const char* kSoundFolder = "Sounds";
constexpr const char* kTemplate = "Templates/SoundManager";
}  // namespace

void SoundManager::RegisterType() { TypeRegistry::Get().Add<SoundManager>("SoundManager"); }

void SoundManager::Describe(TypeBuilder<SoundManager>& b) {
  b.Op("LoadSounds", &SoundManager::LoadSounds)
      .Op("StopLoopEffect", &SoundManager::StopLoopEffect)
      .Op("StopAmbient", &SoundManager::StopAmbient)
      .Op("StopBGM", &SoundManager::StopBGM)
      .Op("OnBGM", &SoundManager::OnBGM)
      .Op("OffBGM", &SoundManager::OffBGM)
      .Op("OnSFX", &SoundManager::OnSFX)
      .Op("OffSFX", &SoundManager::OffSFX)
      .Op("ApplyBGMOption", &SoundManager::ApplyBGMOption)
      .Op("ApplySFXOption", &SoundManager::ApplySFXOption);
}

SoundManager* SoundManager::Instance() {
  if (instance_) return instance_;
  if (!Engine::HasCurrent()) return nullptr;
  Engine& engine = Engine::Current();
  // One placed in a scene but not awake yet (inactive) still counts.
  if (SoundManager* found = FindInLiveScenes<SoundManager>(engine)) return instance_ = found;

  RegisterType();
  SoundManager* made = &MakeKept<SoundManager>(engine, kTemplate, "SoundManager");
  instance_ = made;
  // Made on first use, so no start-up step will load the bank for it.
  made->LoadSounds();
  return made;
}

// The first manager to get here becomes the instance. Instance() may have stored this very object
// before it woke, hence the second test: without it, that object would mark itself a duplicate.
void SoundManager::OnCreate() {
  if (instance_ && instance_ != this) {
    duplicate_ = true;
    log::Info("a second SoundManager passes its calls to the one kept across scenes");
    return;
  }
  instance_ = this;
}

// A duplicate is not moved to the kept objects. The effect option is applied here because the
// effect calls do not look at it, while PlayBGM applies the music option at each start.
void SoundManager::OnStart() {
  if (duplicate_) return;
  GetEngine().Scenes().KeepAcrossScenes(Object());
  ApplySFXOption();
}

// A duplicate going with its scene must not clear the pointer to the kept manager.
void SoundManager::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
}

// A duplicate whose kept manager is gone falls back to its own channels and table.
SoundManager& SoundManager::Target() { return duplicate_ && instance_ ? *instance_ : *this; }
const SoundManager& SoundManager::Target() const { return duplicate_ && instance_ ? *instance_ : *this; }

AudioOut& SoundManager::Audio() const { return GetEngine().Audio(); }

void SoundManager::LoadSounds() {
  SoundManager& m = Target();
  // A filled table is the sign of a finished load, so a bank that gave no sounds is tried again at
  // the next call.
  if (!m.soundLocalRes.empty()) {
    log::Info("Sound source is already loaded");
    return;
  }
  Resources& res = GetEngine().GetResources();
  for (const std::string& path : res.List(kSoundFolder)) {
    const SoundId id = res.LoadSound(path);
    if (!id) continue;
    // The key is what follows the last slash: Sounds/a.wav becomes a.wav. Without a slash rfind
    // gives npos, npos + 1 wraps to 0 and the whole path is the key.
    const std::string name = path.substr(path.rfind('/') + 1);
    if (!m.soundLocalRes.emplace(name, id).second)
      log::Warning("two sounds are named " + name + "; the first is kept");
  }
  if (m.soundLocalRes.empty()) log::Warning(std::string("no sounds under ") + kSoundFolder);
}

SoundId SoundManager::FindSound(std::string_view name) const {
  const SoundTable& table = Target().soundLocalRes;
  const auto it = table.find(name);
  return it == table.end() ? 0 : it->second;
}

void SoundManager::Play_Effect_Sound(std::string_view name, bool loop, float volume) {
  SoundManager& m = Target();
  if (m.soundLocalRes.empty()) return;
  const SoundId clip = FindSound(name);
  if (!clip) {
    log::Warning("Sound source is NULL!!! (" + std::string(name) + ")");
    return;
  }
  if (loop) {
    m.loopsrc_.clip = clip;
    m.loopsrc_.volume = volume;
    m.loopsrc_.playing = true;
    // A muted loop still starts, at volume 0, so OnSFX only has to restore the volume.
    Audio().PlayLoop(clip, m.loopsrc_.Audible());
    return;
  }
  // The volume is the channel's: it applies to everything the effect channel plays, the ambient too.
  m.effectsrc_.volume = volume;
  Audio().SetEffectVolume(m.effectsrc_.Audible());
  // Full volume here, since the channel already carries the requested one. The clip and playing
  // fields stay untouched because they describe the ambient loop.
  Audio().PlayOnce(clip, 1.0f);
}

void SoundManager::StopLoopEffect() {
  SoundManager& m = Target();
  m.loopsrc_.playing = false;
  Audio().StopLoop();
}

void SoundManager::PlayAmbient(std::string_view name, float volume) {
  SoundManager& m = Target();
  const SoundId clip = FindSound(name);
  if (!clip) {
    log::Warning("Sound source is NULL!!! (" + std::string(name) + ")");
    return;
  }
  m.effectsrc_.clip = clip;
  m.effectsrc_.volume = volume;
  m.effectsrc_.playing = true;
  Audio().SetEffectVolume(m.effectsrc_.Audible());
  Audio().PlayAmbient(clip, 1.0f);
}

void SoundManager::StopAmbient() {
  SoundManager& m = Target();
  m.effectsrc_.playing = false;
  Audio().StopAmbient();
}

void SoundManager::PlayBGM(std::string_view name, float volume) {
  SoundManager& m = Target();
  const SoundId clip = FindSound(name);
  if (!clip) return;
  m.bgmsrc_.clip = clip;
  m.bgmsrc_.volume = volume;
  m.bgmsrc_.playing = true;
  // The option first, so music the player turned off never starts audible.
  m.ApplyBGMOption();
  // With the music option off, a call at 0.35 gets here with mute set and starts at 0; OnBGM later
  // brings the 0.35 back.
  Audio().PlayMusic(clip, m.bgmsrc_.Audible(), true);
}

void SoundManager::StopBGM() {
  SoundManager& m = Target();
  m.bgmsrc_.playing = false;
  Audio().StopMusic();
}

void SoundManager::OnBGM() {
  SoundManager& m = Target();
  m.bgmsrc_.mute = false;
  Audio().SetMusicVolume(m.bgmsrc_.Audible());
}

void SoundManager::OffBGM() {
  SoundManager& m = Target();
  m.bgmsrc_.mute = true;
  Audio().SetMusicVolume(0);
}

void SoundManager::OnSFX() {
  SoundManager& m = Target();
  m.effectsrc_.mute = false;
  m.loopsrc_.mute = false;
  Audio().SetEffectVolume(m.effectsrc_.Audible());
  Audio().SetLoopVolume(m.loopsrc_.Audible());
}

void SoundManager::OffSFX() {
  SoundManager& m = Target();
  m.effectsrc_.mute = true;
  m.loopsrc_.mute = true;
  Audio().SetEffectVolume(0);
  Audio().SetLoopVolume(0);
}

// This can only mute: an option of 1 leaves an earlier mute in place, and OnBGM is what lifts it.
void SoundManager::ApplyBGMOption() {
  if (options_ && options_->GetBGMOption() == 0) OffBGM();
}

void SoundManager::ApplySFXOption() {
  if (options_ && options_->GetSFXOption() == 0) OffSFX();
}

}  // namespace pellmoor
