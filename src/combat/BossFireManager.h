// The dragons' boss fire: a horn shot's flight and contacts (HornShotManager.h)
// with the dragons' damage.
#pragma once
#include "combat/CombatTypes.h"
#include "combat/HornShotManager.h"

namespace pellmoor {

class BossFireManager : public BossProjectile {
 public:
  static void Describe(TypeBuilder<BossFireManager> &b);
  void DeactiveBossFire() { Release(); }

  // The damage to the hero by the current boss type: Red Dragon 5500, Purple
  // Dragon 3000, else 2800.
  static int DamageFor(BossList boss);

 protected:
  int HeroDamage() override;
  ScenePool *Pool() override;
  bool SparkOnThirdFireball() const override { return true; }
};

}  // namespace pellmoor
