// A waterfall's spray only runs while the waterfall is on the screen.
#pragma once
#include "platform/engine/Component.h"

namespace pellmoor {

class ParticleEmitter;

class ParticleManager : public Component {
 public:
  // The screen's half width in world units (640 stage units).
  static constexpr float kScreenEdge = 1.94f;
  static void Describe(TypeBuilder<ParticleManager>& b);

  // The spray: the child "WaterfallParticles", an emitter; a child without one counts as playing while
  // it is active.
  SceneObject* particles = nullptr;

  bool IsPlaying() const;
  void OnCreate() override;
  void OnFrame(float step) override;

 private:
  void SetPlaying(bool playing);
  ParticleEmitter* emitter_ = nullptr;
};

}  // namespace pellmoor
