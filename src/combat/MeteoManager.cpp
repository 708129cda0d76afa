#include "combat/MeteoManager.h"

#include "combat/Projectiles.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Physics.h"
#include "play/GameManager.h"

namespace pellmoor {

void FallingHazard::OnActivate() { releasing_ = false; }

void FallingHazard::OnFixedStep(float /*step*/) {
  // The ground line is the land when the scene gives it no collider of its own.
  // A thrown bomb starts just above it and rises first, so only a fall through
  // it counts.
  if (releasing_ || !Object().ActiveInScene()) return;
  if (Object().LocalPosition().y > projectile::kGroundY) return;
  const RigidBody *rb = Object().Get<RigidBody>();
  if (rb && rb->velocity.y > 0) return;
  Burst();
}

void FallingHazard::OnTrigger(SceneObject &other) {
  if (releasing_) return;
  if (Bursts(other)) Burst();
}

void FallingHazard::Burst() {
  if (releasing_) return;
  projectile::Explode(Object().Position(), ExplosionTag());
  Release();
}

void FallingHazard::Release() {
  ScenePool *pool = Pool();
  if (releasing_ || !pool || !Object().ActiveInScene()) return;
  releasing_ = true;
  ++releases;
  projectile::ReleaseNow(Object(), *pool);
}

void MeteoManager::Describe(TypeBuilder<MeteoManager> &b) {
  b.Op("DeactiveMeteo", &MeteoManager::DeactiveMeteo);
}

void MeteoManager::Launch() { StartRoutine(Expire()); }

Routine MeteoManager::Expire() {
  co_await WaitRealSeconds(kLifeSeconds);
  // A meteor that burst went back to its pool then, which ended this routine
  // with it.
  Release();
}

bool MeteoManager::Bursts(const SceneObject &other) const { return other.CompareTag("land"); }

ScenePool *MeteoManager::Pool() {
  GameManager *gm = GameManager::Instance();
  return gm ? &gm->Pool(PoolId::Meteo) : nullptr;
}

void BombManager::Describe(TypeBuilder<BombManager> &b) { b.Op("DeactiveBomb", &BombManager::DeactiveBomb); }

bool BombManager::Bursts(const SceneObject &other) const {
  return other.CompareTag("Monster") || other.CompareTag("Deco") || other.CompareTag("deco") ||
         other.CompareTag("land");
}

ScenePool *BombManager::Pool() {
  GameManager *gm = GameManager::Instance();
  return gm ? &gm->Pool(PoolId::Bomb) : nullptr;
}

}  // namespace pellmoor
