/*
 * Compares the object's x with both screen edges each frame and starts or stops the spray child
 * only when that changes its state.
 */
#include "play/Waterfall.h"

#include "platform/engine/Object.h"
#include "platform/engine/Particles.h"

namespace pellmoor {

void ParticleManager::Describe(TypeBuilder<ParticleManager>&) {}

void ParticleManager::OnCreate() {
  particles = Object().FindChild("WaterfallParticles");
  emitter_ = particles ? particles->Get<ParticleEmitter>() : nullptr;
}

bool ParticleManager::IsPlaying() const {
  if (emitter_) return emitter_->IsEmitting();
  return particles && particles->ActiveSelf();
}

void ParticleManager::SetPlaying(bool playing) {
  // Relies on OnFrame having tested particles for null; without an emitter the whole child is
  // switched on or off.
  if (!emitter_) {
    particles->SetActive(playing);
    return;
  }
  if (playing)
    emitter_->Play();
  else
    emitter_->Stop();
}

void ParticleManager::OnFrame(float) {
  if (!particles) return;
  const float x = Object().Position().x;
  const bool onScreen = x <= kScreenEdge && x >= -kScreenEdge;
  if (onScreen != IsPlaying()) SetPlaying(onScreen);
}

}  // namespace pellmoor
