// The boss projectiles: the Horned Demon's horn shot and the dragons' boss
// fire. Both fly at the hero until they meet it or one of its attacks; a sword
// or the laser destroys them at once, fireballs only at the third hit. Each is
// a pooled object that goes back to its pool once per launch.
#pragma once
#include "core/ObjectPool.h"
#include "platform/engine/Component.h"

namespace pellmoor {

// What the two have in common; the hero's damage and the pool differ.
class BossProjectile : public Component {
 public:
  void OnActivate() override;
  void OnTrigger(SceneObject &other) override;
  bool IsReleasing() const { return releasing_; }

  int iCounter = 0;  // fireball hits taken

 protected:
  virtual int HeroDamage() = 0;
  virtual ScenePool *Pool() = 0;
  // Whether the third fireball also leaves a spark.
  virtual bool SparkOnThirdFireball() const = 0;
  void Release();

 private:
  bool releasing_ = false;
};

class HornshotManager : public BossProjectile {
 public:
  static void Describe(TypeBuilder<HornshotManager> &b);
  void DeactiveHornshot() { Release(); }

 protected:
  int HeroDamage() override;
  ScenePool *Pool() override;
  bool SparkOnThirdFireball() const override { return false; }
};

}  // namespace pellmoor
