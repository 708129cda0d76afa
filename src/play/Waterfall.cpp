#include "play/Waterfall.h"

#include "platform/engine/Object.h"

namespace pellmoor {

void ParticleManager::Describe(TypeBuilder<ParticleManager>&) {}

void ParticleManager::OnCreate() { particles = Object().FindChild("WaterfallParticles"); }

bool ParticleManager::IsPlaying() const { return particles && particles->ActiveSelf(); }

void ParticleManager::OnFrame(float) {
  if (!particles) return;
  const float x = Object().Position().x;
  const bool onScreen = x <= kScreenEdge && x >= -kScreenEdge;
  if (onScreen != IsPlaying()) particles->SetActive(onScreen);
}

}  // namespace pellmoor
