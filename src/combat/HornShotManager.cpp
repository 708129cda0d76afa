/*
 * Decides what a boss's shot does on contact: it hurts the hero, breaks on a sword or laser, or
 * counts fireballs. The shared base reads the other object's tag and asks the subclass for damage,
 * pool and spark. Endings go through Release, whose flag stays set until the next activation.
 */
#include "combat/HornShotManager.h"

#include "combat/BossFireManager.h"
#include "combat/CharacterManager.h"
#include "combat/ProjectileLauncher.h"
#include "combat/Projectiles.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "play/GameManager.h"

namespace pellmoor {

void BossProjectile::OnActivate() { releasing_ = false; }

void BossProjectile::Release() {
  ScenePool *pool = Pool();
  if (releasing_ || !pool || !Object().ActiveInScene()) return;
  // Set before the routine starts, so contacts during the trail are ignored and a second Release
  // does nothing.
  releasing_ = true;
  StartRoutine(projectile::ReleaseWithTrail(&Object(), pool));
}

void BossProjectile::OnTrigger(SceneObject &other) {
  if (releasing_) return;
  if (other.CompareTag("Character")) {
    if (CharacterManager *hero = CharacterManager::Instance()) hero->Hitted(HeroDamage(), false, 0);
    Release();
  } else if (other.CompareTag("sword") || other.CompareTag("laser")) {
    // The horn shot leaves no spark for the laser; the boss fire does for both.
    if (other.CompareTag("sword") || SparkOnThirdFireball()) projectile::HitSpark(Object().Position());
    Release();
  } else if (other.CompareTag("Fireball")) {
    // The first two fireballs raise the count to 2; the third finds it above 1 and ends the shot.
    if (iCounter > 1) {
      iCounter = 0;
      if (SparkOnThirdFireball()) projectile::HitSpark(Object().Position());
      Release();
    } else {
      ++iCounter;
    }
  }
}

void HornshotManager::Describe(TypeBuilder<HornshotManager> &b) {
  b.Op("DeactiveHornshot", &HornshotManager::DeactiveHornshot);
}

// The upper end is excluded, so the damage is 2000 to 2999.
int HornshotManager::HeroDamage() { return GetEngine().GetRandom().Range(2000, 3000); }

ScenePool *HornshotManager::Pool() {
  GameManager *gm = GameManager::Instance();
  return gm ? &gm->Pool(PoolId::Hornshot) : nullptr;
}

void BossFireManager::Describe(TypeBuilder<BossFireManager> &b) {
  b.Op("DeactiveBossFire", &BossFireManager::DeactiveBossFire);
}

int BossFireManager::DamageFor(BossList boss) {
  if (boss == BossList::Red_Dragon) return 5500;
  if (boss == BossList::Purple_Dragon) return 3000;
  return 2800;
}

int BossFireManager::HeroDamage() { return DamageFor(ProjectileLauncher::FightingBoss()); }

ScenePool *BossFireManager::Pool() {
  GameManager *gm = GameManager::Instance();
  return gm ? &gm->Pool(PoolId::BossFire) : nullptr;
}

}  // namespace pellmoor
