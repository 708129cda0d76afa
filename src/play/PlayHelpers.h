// Small helpers the play scene's components share: show or hide an object, ask whether it shows or is
// animating (a missing object neither shows nor animates), and play through the scene's sound manager
// when it has one.
#pragma once
#include <string_view>

#include "core/SoundManager.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Object.h"

namespace pellmoor {

inline void SetShown(SceneObject* obj, bool shown) {
  if (obj) obj->SetActive(shown);
}

inline bool Shown(const SceneObject* obj) { return obj && obj->ActiveInScene(); }

// Shows or hides the child at `path` under `root`, when both are there.
inline void SetChildShown(SceneObject* root, std::string_view path, bool shown) {
  if (!root) return;
  if (SceneObject* child = root->FindChild(path)) child->SetActive(shown);
}

inline bool AnimationPlaying(const SceneObject* obj) {
  if (!obj) return false;
  const Animator* a = obj->Get<Animator>();
  return a && a->IsPlaying();
}

inline void PlayEffectSound(std::string_view name, float volume) {
  if (SoundManager* sound = SoundManager::Instance()) sound->Play_Effect_Sound(name, false, volume);
}
inline void PlayBGM(std::string_view name, float volume) {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayBGM(name, volume);
}
inline void StopBGM() {
  if (SoundManager* sound = SoundManager::Instance()) sound->StopBGM();
}
inline void PlayAmbient(std::string_view name, float volume) {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayAmbient(name, volume);
}
inline void StopAmbient() {
  if (SoundManager* sound = SoundManager::Instance()) sound->StopAmbient();
}

}  // namespace pellmoor
