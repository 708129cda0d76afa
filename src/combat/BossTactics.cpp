/*
 * Scans the stage pool for a living boss around the hero and turns its current stance into one
 * tactic. AdviseBossTactic chains the two steps and gives None when the scan finds nothing. No
 * result is kept between calls, so the advice follows the stance of the moment.
 */
#include "combat/BossTactics.h"

#include "combat/BossManager.h"
#include "combat/CharacterManager.h"
#include "combat/MonsterManager.h"
#include "platform/engine/Object.h"
#include "play/GameManager.h"

namespace pellmoor {

namespace {
constexpr int kMeteorItem = 2;
}

BossManager* BossInReach(float reach) {
  const GameManager* gm = GameManager::Instance();
  const CharacterManager* hero = CharacterManager::Instance();
  // With no stage pool, no hero or no boss mode there is nothing to scan, and callers get the same
  // null as for a boss out of reach.
  if (!gm || !gm->stagePool || !hero || !gm->isBossMode) return nullptr;
  const float heroX = hero->Object().LocalPosition().x;
  for (SceneObject* m : gm->stagePool->Children()) {
    if (!m->ActiveSelf() || m->Name() != "Monster(Clone)") continue;
    auto* boss = m->Get<BossManager>();
    // Ordinary monsters share the object name, so the type tells a boss apart. A dying boss is
    // passed over too.
    if (!boss || !boss->Monster() || boss->Monster()->BossType == BossList::Monster ||
        boss->Monster()->bBossDeath)
      continue;
    const float dx = m->LocalPosition().x - heroX;
    // Both bounds are strict, and a boss slightly behind the hero still counts. With the hero at
    // -200 and a reach of 300, a boss at -230 (dx -30) or 99 (dx 299) is taken, one at 100 is not.
    // The first match in pool order wins, not the nearest.
    if (dx > -40 && dx < reach) return boss;
  }
  return nullptr;
}

BossTactic ChooseBossTactic(const BossManager& boss, bool canCastSkill, int specialItem) {
  // Shared by the stances where a plain swing is no use: without the mana for a skill the answer
  // is to wait.
  const BossTactic skillOrHold = canCastSkill ? BossTactic::Skill : BossTactic::Hold;
  switch (boss.State()) {
    case BossState::W_SHILD:
    case BossState::M_SHILD:
    case BossState::CHARGE:
    case BossState::BREATH:
      return BossTactic::Charge;
    case BossState::B_SHILD:
      return skillOrHold;
    case BossState::R_SHILD:
      return BossTactic::Attack;
    case BossState::DEF:
      // The Skeleton Warrior's guard shows 0; the trolls' guard breaks on the fifth lightning.
      if (boss.Type() == BossList::Skeleton_Warrior) return BossTactic::Hold;
      return canCastSkill ? BossTactic::Skill : BossTactic::Attack;
    case BossState::ATK:
      if (boss.Type() == BossList::Horned_Demon)
        return specialItem == kMeteorItem ? BossTactic::Special
                                          : BossTactic::Attack;  // swords stop horn shots
      return BossTactic::Attack;
    case BossState::STUN:
      if (boss.Type() == BossList::Horned_Demon) return skillOrHold;
      return canCastSkill ? BossTactic::Skill : BossTactic::Attack;
    default:
      return BossTactic::Attack;
  }
}

BossTactic AdviseBossTactic(float reach, bool canCastSkill, int specialItem) {
  const BossManager* boss = BossInReach(reach);
  return boss ? ChooseBossTactic(*boss, canCastSkill, specialItem) : BossTactic::None;
}

}  // namespace pellmoor
