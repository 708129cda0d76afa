/*
 * Computes the outcome of hits between hero and monsters, and the figures that follow from them.
 * MakeHeroStrike gathers the hero's numbers, and MonsterHitted turns them into a result in stages:
 * base damage by attack type, a random part, a critical, then the hit option, which decides who
 * loses HP. HeroHitted does the opposite direction with defence and absorption. Nothing is stored
 * between calls; the one thing they share is the caller's random source, whose order of draws must
 * be kept. Sums run in 64 bits and are clamped on the way out.
 */
#include "combat/DamageRules.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/engine/Math.h"
#include "platform/engine/Random.h"

namespace pellmoor {
namespace {

// A uniform integer from a to b, both included, without overflow at the top of the int range.
int RangeInclusive(Random& random, int a, int b) {
  // At the top of the int range b + 1 would overflow, so b itself is left out of the draw there.
  if (b == std::numeric_limits<int>::max()) return b <= a ? a : random.Range(a, b);
  return random.Range(a, b + 1);
}

// A chance that cannot pass draws nothing, so that unworn artifacts leave the sequence alone.
bool Chance(Random& random, int rate) { return rate > 0 && IsChance(random, rate); }

}  // namespace

bool IsChance(Random& random, int rate) { return random.Range(0, 100) < rate; }

// Takes a snapshot, abilities included, so that one hit is worked out from one consistent set of
// numbers.
HeroStrike MakeHeroStrike(const HeroAttributes& hero, const ITEM& weapon, const EquipmentOptions& options,
                          const ArtifactAbility& ability, bool powerBoost, bool isEndlessMode,
                          bool heroDead) {
  HeroStrike s;
  s.minNormalAtk = hero.GetMinNoramlAtk(weapon, ability, powerBoost);
  s.maxNormalAtk = hero.GetMaxNormalAtk(weapon, ability, powerBoost);
  s.skillAtk = hero.GetSkillAtk();
  s.bombAtk = hero.GetBombAtk();
  s.rateCritical = hero.GetRateCritical();
  s.knockbackChance = KnockbackChance(options, ability, isEndlessMode);
  s.heroDead = heroDead;
  s.ability = ability;
  return s;
}

MonsterHit MonsterHitted(AttackType type, HitOption iOption, const HeroStrike& hero, const MonsterTarget& mon,
                         Random& random) {
  MonsterHit hit;
  hit.type = type;
  // Set in advance so that the early returns, for an ignored or a fully reflected hit, report the
  // HP unchanged.
  hit.hpAfter = mon.hp;
  if (mon.monState == MonState::DEAD || hero.heroDead || !IsAttackType(type)) {
    hit.ignored = true;
    return hit;
  }

  // Drawn for every attack type, even those that do not use n, so it holds a fixed place in the
  // random sequence.
  const int n = RangeInclusive(random, hero.minNormalAtk, hero.maxNormalAtk);
  const bool air = mon.monState == MonState::AIR;
  const ArtifactAbility& ab = hero.ability;
  // The K knock-back: never for a boss.
  auto chanceKnockback = [&] {
    if (!mon.isBoss && Chance(random, hero.knockbackChance)) hit.knockback = KnockKind::GROUND;
  };

  std::int64_t base = 0;
  bool canCrit = true;
  switch (type) {
    case AttackType::SWORD:
      base = std::int64_t{n} - mon.p_def;
      hit.stop = true;
      chanceKnockback();
      // The push is an alternative to the knock-back and is drawn only when that failed; its force
      // is 5 to 9.
      if (hit.knockback == KnockKind::NONE) hit.pushForce = random.Range(5, 10);
      hit.necklaceMana = Chance(random, ab.chanceManaRecover);
      hit.vibrate = true;
      break;
    case AttackType::SKILL:
      base = std::int64_t{hero.skillAtk} - mon.m_def;
      if (air) {
        // Half as much again in the air: an attack of 200 against a defence of 40 gives 160, then
        // 240.
        base = base * 3 / 2;
        // Only the reported type changes. The lightning step below tests the incoming `type`, so a
        // bolt in the air can still call extra ones.
        hit.type = AttackType::SKILL_SECOND;
        if (mon.scaleX < 192) hit.knockback = KnockKind::SKILL;
        canCrit = false;
      } else {
        chanceKnockback();
      }
      break;
    case AttackType::AIR_ATTACK:
      // Defence comes off before the division: 100 against 10 gives 30.
      base = (std::int64_t{n} - mon.p_def) / 3;
      hit.airHitEffect = true;
      hit.knockback = KnockKind::AIR;
      hit.massTwo = true;
      hit.airSkill = Chance(random, ab.chanceAirSkill);
      break;
    case AttackType::LAMP_EXPLOSION:
      // A third of the monster's own maximum HP, whatever the hero's attack or the monster's
      // defence.
      base = mon.hpMax / 3;
      canCrit = false;
      break;
    case AttackType::SKILL_SECOND:
      base = std::int64_t{hero.skillAtk} - mon.m_def;
      if (air) {
        base *= 2;
        hit.knockback = KnockKind::SKILL;
        canCrit = false;
      } else {
        chanceKnockback();
        hit.type = AttackType::SKILL;
      }
      break;
    case AttackType::FIREBALL:
      base = (std::int64_t{n} - mon.p_def) / 4;
      if (!mon.isBoss && IsChance(random, 20)) {
        hit.stop = true;
        hit.pushForce = random.Range(10, 30);
      }
      break;
    case AttackType::POWER_SWORD:
      // Uses the top of the attack range instead of n: a maximum of 150 against a defence of 30
      // gives 180 - 30 = 150.
      base = std::int64_t{hero.maxNormalAtk} * 12 / 10 - mon.p_def;
      hit.stop = true;
      chanceKnockback();
      canCrit = false;
      break;
    case AttackType::LASER:
      base = std::int64_t{2} * hero.skillAtk - mon.m_def;
      hit.stop = true;
      chanceKnockback();
      canCrit = false;
      break;
    case AttackType::EXPLOSION:
      base = std::int64_t{hero.bombAtk} - mon.p_def;
      hit.stop = true;
      canCrit = false;
      break;
    case AttackType::BOMB:
      base = std::int64_t{hero.bombAtk} * 12 / 10 - mon.p_def;
      hit.stop = true;
      // Unlike the other ground knock-backs in this switch, this one needs no chance roll.
      if (!mon.isBoss) hit.knockback = KnockKind::GROUND;
      break;
  }
  // Lightning in either form.
  if (type == AttackType::SKILL || type == AttackType::SKILL_SECOND) {
    if (mon.isHornedDemon) base = base + 1000 > 0 ? base + 1000 : 1000;
    // Only the player's own bolt may call extra ones: the extra bolts hit as the second form, and if they
    // could call more, a high-level spell book would keep casting without end.
    if (type == AttackType::SKILL && Chance(random, ab.chanceAddSkill))
      hit.addSkills = std::max(0, ab.numAddSkill);
  }
  hit.base = ClampToInt(base);

  const int r = random.Range(1, 6);
  // A negative base counts as nothing, so the random part alone remains: a base of -30 with r = 3
  // gives 3. At this point a hit is worth at least 1.
  std::int64_t damage = base >= 0 ? base + r : r;

  if (canCrit) {
    if (iOption == HitOption::FORCED_CRITICAL || iOption == HitOption::FORCED_CRITICAL_REFLECTED) {
      hit.critical = true;
    } else {
      // With a rate of 15 the rolls 86 to 100 are critical. A rate of 0 cannot pass but still uses
      // up a draw.
      hit.critical = random.Range(1, 101) > 100 - hero.rateCritical;
    }
  }
  if (hit.critical) {
    damage = damage * 3 / 2;
    // The knock-back of this very hit has already sent the monster up.
    const bool airNow = air || hit.knockback != KnockKind::NONE;
    if (!mon.isBoss && !airNow && Chance(random, ab.chanceCriticalKnockback)) {
      hit.knockback = KnockKind::GROUND;
      hit.featherGriffon = true;
    }
  }

  int applied = ClampToInt(damage);
  switch (iOption) {
    case HitOption::REFLECTED:
    case HitOption::FORCED_CRITICAL_REFLECTED:
      hit.damage = applied;
      hit.reflected = true;
      hit.reflectedDamage = applied;
      hit.reverseSound = true;
      // Leaving here keeps hpAfter at the monster's present HP and hpChanged and killed false.
      return hit;  // the monster takes nothing
    case HitOption::HALF_REFLECTED:
      hit.reflected = true;
      // The hero's half is rounded down while the monster takes the whole: 75 gives 37 and 75.
      hit.reflectedDamage = applied / 2;
      break;
    case HitOption::SHIELDED:
      // Whole-number division, so a hit of 3 or less shows 0 and takes no HP.
      applied /= 4;
      hit.showNumber = true;
      hit.shownNumber = applied;
      break;
    case HitOption::IMMUNE:
      hit.showNumber = true;
      hit.shownNumber = 0;
      // Recorded before applied is zeroed; the test after the switch keeps this value from being
      // overwritten with 0.
      hit.damage = applied;
      applied = 0;
      break;
    case HitOption::PLAIN:
    case HitOption::FORCED_CRITICAL:
    default:  // an option no rule gives is taken as a plain hit
      hit.showNumber = true;
      hit.shownNumber = applied;
      break;
  }
  if (iOption != HitOption::IMMUNE) hit.damage = applied;
  hit.damageToMonster = applied;
  hit.hpAfter = ClampToInt(std::max<std::int64_t>(0, std::int64_t{mon.hp} - applied));
  hit.hpChanged = true;
  hit.killed = hit.hpAfter <= 0;
  return hit;
}

HeroHit HeroHitted(int monAtk, int type, const HeroTarget& hero, Random& random) {
  HeroHit hit;
  hit.curHp = hero.curHp;
  if (hero.shieldShown || hero.runBoost) {
    hit.ignored = true;
    return hit;
  }
  hit.r = random.Range(1, monAtk / 10);
  std::int64_t base = std::int64_t{monAtk} - hero.def;
  // Only the part above the defence is halved, before r is added: 120 against 40 leaves 80, then
  // 40, and r = 5 makes 45.
  if (type == 1) base /= 2;
  hit.damage = ClampToInt(base > 0 ? base + hit.r : hit.r);
  // Absorption past 100 % would turn a hit into a heal, and below 0 % would add to it: hold it to 0..100.
  const std::int64_t absorption =
      std::clamp<std::int64_t>(std::int64_t{hero.helmetOption2} + hero.shoesOption2, 0, 100);
  // Helmet 20 and shoes 15 absorb 35 %, so a damage of 45 costs 65 * 45 / 100 = 29 HP. The
  // floating number still shows 45.
  hit.hpLoss = ClampToInt((100 - absorption) * hit.damage / 100);
  hit.curHp = ClampToInt(std::max<std::int64_t>(0, std::int64_t{hero.curHp} - hit.hpLoss));
  hit.dead = hit.curHp <= 0;
  hit.lowHp = hit.curHp < 100 && hit.curHp > 0;
  return hit;
}

int MonsterContactAttack(int atk, Random& random) {
  // For an attack of 55 the bounds are 49 and 60, so the result is 49 to 59.
  return random.Range(ClampToInt(std::int64_t{atk} * 9 / 10), ClampToInt(std::int64_t{atk} * 11 / 10));
}

KnockbackMotion KnockbackForce(KnockKind kind) {
  switch (kind) {
    case KnockKind::GROUND:
      return {30, 300, 3};
    case KnockKind::SKILL:
      return {10, 100, 3};
    case KnockKind::AIR:
      return {5, 50, 1};
    case KnockKind::NONE:
      break;
  }
  return {0, 0, 0};
}

float KnockbackGround(bool isElite, float scaleX) {
  // Elite is tested first and so wins over the size. LandingGround goes by size alone.
  if (isElite) return -125;
  return scaleX == 256 ? -90.0f : -155.0f;
}

float LandingGround(float scaleX) {
  if (scaleX == 256) return -90;
  if (scaleX == 192) return -125;
  return -155;
}

long long KillPoints(int chain, AttackType type, bool isElite, int lv) {
  long long per = 500;
  if (type == AttackType::AIR_ATTACK) per = 2500;
  if (type == AttackType::SKILL_SECOND) per = 5000;
  long long points = static_cast<long long>(chain) * per;
  if (isElite) points *= 10;
  // The bonuses multiply: chain 3 by an air attack on an elite at level 20 gives 7500, then 75000,
  // then 1500000. Level 0 also passes this test.
  if (lv % 10 == 0) points *= 20;
  return points;
}

int KillGold(int drop_money, int lv) {
  // Multiplying before dividing keeps the fraction of lv / 50: 40 gold at level 75 gives 3000 / 50
  // = 60.
  if (lv > 50) return ClampToInt(std::int64_t{drop_money} * lv / 50);
  return drop_money;
}

// The division alone would give 0 below level 15. Level 29 still gives 1, and level 30 gives 2.
int KillGemValue(int lv) { return lv < 16 ? 1 : lv / 15; }

float BarFill(int current, int maximum) {
  // Returning here also keeps the division below from meeting a zero maximum.
  if (maximum <= 0) return 0;
  return std::clamp(static_cast<float>(current) / static_cast<float>(maximum), 0.0f, 1.0f);
}

}  // namespace pellmoor
