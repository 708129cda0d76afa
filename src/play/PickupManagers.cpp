/*
 * Runs each pickup through two phases kept apart by bFly: while it is false, physics moves the
 * drop, and once the landing test passes OnFrame eases it toward targetPos. On arrival the
 * subclass's Arrive pays the reward, and the object then goes back to the pool its Pool names. The
 * subclasses supply those hooks, a target name and tuning values, while the movement stays in the
 * base class.
 */
#include "play/PickupManagers.h"

#include <algorithm>
#include <cmath>

#include "core/SoundManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Render.h"
#include "platform/engine/Scene.h"
#include "play/GameManager.h"
#include "play/RunDrops.h"
#include "play/RunEconomy.h"
#include "play/RunLinks.h"

namespace pellmoor {

void FlyingPickup::OnStart() {
  myTransform = &Object();
  // If the counter is not found, targetRead_ stays false and a later call searches again.
  if (targetRead_) return;
  // Read once: the counters do not move during a run.
  if (SceneObject* target = Object().OwnerScene().Find(TargetName())) {
    targetPos = target->LocalPosition() + TargetOffset();
    targetRead_ = true;
  }
}

void FlyingPickup::OnActivate() { bFly = false; }

void FlyingPickup::Sound(std::string_view name, float volume) const {
  if (SoundManager* sound = SoundManager::Instance()) sound->Play_Effect_Sound(name, false, volume);
}

void FlyingPickup::OnFrame(float step) {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  SceneObject& self = Object();
  if (!bFly) {
    const float y = self.LocalPosition().y;
    if (y <= kLandY || StartsFlyingEarly()) {
      // Gravity and leftover velocity would pull against the flight. A drop without a body still
      // takes off.
      if (RigidBody* body = self.Get<RigidBody>()) {
        body->velocity = {0, 0};
        body->useGravity = false;
      }
      bFly = true;
    }
    return;
  }
  const Vec3 p = self.LocalPosition();
  // A frame of 1/60 s at rate 8 covers 13% of what is left; the clamp makes a 0.2 s frame (1.6)
  // land on the target instead of past it.
  const float t = std::clamp(step * LerpRate(), 0.0f, 1.0f);
  const Vec3 next{p.x + (targetPos.x - p.x) * t, p.y + (targetPos.y - p.y) * t, p.z};
  self.SetLocalPosition(next);
  const float dx = targetPos.x - next.x, dy = targetPos.y - next.y;
  // Below t = 1 each step leaves part of the gap, so a radius has to end the flight.
  if (std::sqrt(dx * dx + dy * dy) >= ArrivalDistance()) return;
  bFly = false;
  Arrive(*gm);
  if (ScenePool* pool = Pool(*gm)) gm->ReleaseAfter(*pool, &self, 0);
}

ScenePool* CoinManager::Pool(GameManager& gm) const { return &gm.Pool(PoolId::Coin); }
void CoinManager::Arrive(GameManager& gm) {
  gm.economy->AddGold(coinAmount);
  Sound("sfx_se_get_gold_01", 0.4f);
}

ScenePool* GemManager::Pool(GameManager& gm) const { return &gm.Pool(PoolId::Gem); }
void GemManager::Arrive(GameManager&) {
  // Without a hero nothing is added, yet the sound plays and the gem still returns to its pool.
  if (RunHero* hero = runlinks::Hero()) hero->AddGem(1);
  Sound("sfx_se_get_crystal_01", 0.65f);
}

ScenePool* KeyManager::Pool(GameManager& gm) const { return &gm.Pool(PoolId::Key); }
void KeyManager::Arrive(GameManager&) {
  if (RunHero* hero = runlinks::Hero()) hero->AddKey(1);
  Sound("sfx_se_get_chest_key_01", 0.65f);
}

ScenePool* PotionManager::Pool(GameManager& gm) const { return &gm.Pool(PoolId::Potion); }
void PotionManager::Arrive(GameManager&) {
  if (RunHero* hero = runlinks::Hero()) hero->AddHPPotion(1);
  Sound("sfx_se_get_potion_01", 0.65f);
}

ScenePool* ManaPotionManager::Pool(GameManager& gm) const { return &gm.Pool(PoolId::ManaPotion); }
void ManaPotionManager::Arrive(GameManager&) {
  if (RunHero* hero = runlinks::Hero()) hero->AddManaPotion(1);
  Sound("sfx_se_get_potion_01", 0.65f);
}

void SpecialItemManager::Describe(TypeBuilder<SpecialItemManager>& b) {
  b.Op("AddForce", &SpecialItemManager::AddForce);
}

void SpecialItemManager::AddForce() {
  if (RigidBody* body = Object().Get<RigidBody>()) body->AddForce({power.x, power.y});
  bForce = true;
}

// Only a pushed item takes off in the air; without AddForce it waits for the landing line like the
// rest.
bool SpecialItemManager::StartsFlyingEarly() const { return bForce && Object().LocalPosition().y >= 100; }

ScenePool* SpecialItemManager::Pool(GameManager& gm) const { return &gm.Pool(PoolId::Special); }
void SpecialItemManager::Arrive(GameManager& gm) {
  // OnActivate does not clear this, so a push left set could make the copy's next use take off
  // early.
  bForce = false;
  std::string_view name;
  if (const QuadRenderer* quad = Object().GetInChildren<QuadRenderer>(true)) {
    const std::string_view file = GetEngine().GetResources().PictureFile(quad->picture);
    const std::size_t slash = file.find_last_of("/\\");
    // Path and extension go: "art/ring.png" becomes "ring". With no renderer the name stays empty
    // and is still passed on.
    name = file.substr(slash == std::string_view::npos ? 0 : slash + 1);
    if (const std::size_t dot = name.find_last_of('.'); dot != std::string_view::npos)
      name = name.substr(0, dot);
  }
  gm.drops->SetSpecialItem(name);
  Sound("sfx_se_get_special_01", 0.65f);
}

}  // namespace pellmoor
