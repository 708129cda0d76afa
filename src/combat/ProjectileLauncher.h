// The launches of the play scene, on the controller's object ("ProjectileLauncher"): the bosses' horn
// shots and fires, flying from a boss at the hero; the special items' five meteors and the thrown bomb;
// and the boss call button. The objects come from the controller's pools and decide themselves what they
// hit (HornShotManager, MeteoManager). The bosses call it directly; play asks for the special items'
// launches through runlinks::Launcher().
#pragma once
#include "combat/CombatTypes.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace pellmoor {

class ProjectileLauncher : public Component {
 public:
  static ProjectileLauncher* Instance() { return instance_; }
  static void Describe(TypeBuilder<ProjectileLauncher>& b);

  ~ProjectileLauncher() override;
  void OnCreate() override { instance_ = this; }

  // A horn shot or a boss fire from a boss's world position, flying at the hero.
  void PickupHornshot(Vec3 position);
  void PickupBossFire(Vec3 position);
  // Five meteors, each after its own random delay of up to 0.4 s (ShootMeteo launches one).
  void PickupMeteo();
  void ShootMeteo();
  // One bomb thrown from the hero.
  void PickupBomb();
  // The boss call: num 0 calls the current stage's boss.
  void ClickCallBoss(int num);
  void ClickCallBossButton() { ClickCallBoss(0); }

  // The boss on the field (Monster while none): the dragons' fire and breath hurt by which one it is.
  void SetBoss(BossList boss) { boss_ = boss; }
  static BossList FightingBoss() { return instance_ ? instance_->boss_ : BossList::Monster; }

 private:
  static ProjectileLauncher* instance_;
  BossList boss_ = BossList::Monster;
};

}  // namespace pellmoor
