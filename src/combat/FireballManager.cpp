/*
 * Flies a pooled fireball until it hits something or leaves the field, then hands it back.
 * Activation clears releasing_, and the launcher then sets MOVE, without which contacts are
 * ignored. Every ending goes through DeactiveFireball, whose flag stops movement and further
 * contacts until Release finishes on the next frame.
 */
#include "combat/FireballManager.h"

#include <string>

#include "combat/DamageRules.h"
#include "combat/MonsterManager.h"
#include "core/NameVariants.h"
#include "core/SoundManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "play/DecoManager.h"
#include "play/FxManager.h"
#include "play/GameManager.h"

namespace pellmoor {

void FireballManager::Describe(TypeBuilder<FireballManager>& b) {
  b.Op("DeactiveFireball", &FireballManager::DeactiveFireball)
      .Op("UpdateSpeed", &FireballManager::UpdateSpeed);
}

void FireballManager::OnActivate() { releasing_ = false; }

void FireballManager::OnFrame(float step) {
  if (releasing_) return;
  // Along its own left-hand axis: the template is turned so that this points at the monsters.
  Object().Translate({-kSpeed * step, 0, 0});
  if (Object().LocalPosition().x > kLeaveX) DeactiveFireball();
}

void FireballManager::OnTrigger(SceneObject& other) {
  if (releasing_ || fireballState != FireballState::MOVE) return;
  if (other.CompareTag("Monster")) {
    auto* monster = other.Get<MonsterManager>();
    if (!monster || monster->IsReleasing()) return;
    if (FxManager* fx = FxManager::Instance())
      if (SceneObject* e = fx->PlayFor("FX_Attack", Object().Position(), 0.6f)) {
        const Vec3 p = e->LocalPosition();
        // Takes the monster's x but keeps the effect's own height; z is fixed at -5.
        e->SetLocalPosition({other.LocalPosition().x, p.y, -5});
      }
    static const NameVariants kHitSounds(kHitSoundPrefix, 1, 3);
    if (SoundManager* sound = SoundManager::Instance())
      sound->Play_Effect_Sound(kHitSounds[GetEngine().GetRandom().Range(1, 4)], false, 0.65f);
    // Released before the monster is hit, so whatever the hit sets off finds this ball already
    // spent.
    DeactiveFireball();
    monster->Hitted(AttackType::FIREBALL);
  } else if (other.CompareTag("Deco") || other.CompareTag("deco")) {
    DeactiveFireball();
    if (auto* deco = other.Get<DecoManager>()) deco->DropCoin(0);
  } else if (other.CompareTag("hornshot") || other.CompareTag("bossfire")) {
    DeactiveFireball();
  }
}

void FireballManager::DeactiveFireball() {
  // Without this test two contacts in one frame would push the same object into the pool twice.
  if (releasing_ || !Object().ActiveInScene()) return;
  releasing_ = true;
  StartRoutine(Release());
}

Routine FireballManager::Release() {
  co_await NextFrame();
  fireballState = FireballState::READY;
  // Switched off before it enters the pool, so a ball taken out again gets a real activation,
  // which clears releasing_.
  Object().SetActive(false);
  if (GameManager* gm = GameManager::Instance()) gm->Pool(PoolId::Fireball).push(&Object());
}

}  // namespace pellmoor
