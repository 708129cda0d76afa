// The special items' hazards: meteors fall from the sky and bombs are thrown
// from the hero, and both burst into the explosion "effect03" where they land.
// Its tag tells the monsters it touches how they are hit: a meteor's
// "explosion" (attack type 8, what stuns the Horned Demon), a bomb's "bomb"
// (attack type 9).
#pragma once
#include "core/ObjectPool.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace pellmoor {

// Shared by the two: the burst at the first contact that counts, then one
// release per launch.
class FallingHazard : public Component {
 public:
  void OnActivate() override;
  void OnFixedStep(float step) override;
  void OnTrigger(SceneObject &other) override;
  bool IsReleasing() const { return releasing_; }
  // How many times this object has gone back to its pool (tests read it).
  int releases = 0;

 protected:
  virtual bool Bursts(const SceneObject &other) const = 0;
  virtual const char *ExplosionTag() const = 0;
  virtual ScenePool *Pool() = 0;
  void Burst();
  void Release();

 private:
  bool releasing_ = false;
};

class MeteoManager : public FallingHazard {
 public:
  static void Describe(TypeBuilder<MeteoManager> &b);
  // Released this many seconds of real time after its launch unless it has
  // burst by then.
  static constexpr double kLifeSeconds = 2.1;
  void DeactiveMeteo() { Release(); }
  // Starts the real-time end of this launch.
  void Launch();

 protected:
  bool Bursts(const SceneObject &other) const override;
  const char *ExplosionTag() const override { return "explosion"; }
  ScenePool *Pool() override;

 private:
  Routine Expire();
};

class BombManager : public FallingHazard {
 public:
  static void Describe(TypeBuilder<BombManager> &b);
  void DeactiveBomb() { Release(); }

 protected:
  bool Bursts(const SceneObject &other) const override;
  const char *ExplosionTag() const override { return "bomb"; }
  ScenePool *Pool() override;
};

}  // namespace pellmoor
