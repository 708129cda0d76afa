/*
 * Checks the combat arithmetic by calling plain functions with hand-built heroes and monsters.
 * Chance enters these functions through a Random made from a seed, so a test can sweep many seeds
 * to find the limits of a result, or give two calls the same seed to compare them draw for draw.
 * The builders near the top fix the figures, so that a base damage can be worked out by hand: a
 * normal attack of 100 against a physical defence of 10 gives 90. Most rules are written as tables
 * of cases, and a trace names the failing row. The monster's side comes first, then the hero's,
 * then movement, rewards and limits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>

#include "combat/DamageRules.h"
#include "platform/engine/Random.h"

namespace pellmoor {
namespace {

using AT = AttackType;
using HO = HitOption;
using KK = KnockKind;

// Enough seeds for the one-in-five push to show up reliably: about 24 of 120 are expected, and the
// test accepts 13 to 47.
constexpr int kSeeds = 120;

// A hero whose normal attack is exactly 100 (so N is fixed) and who never crits unless told.
HeroStrike Hero(int rateCritical = 0, int knockbackChance = 0) {
  // The bounds of the normal attack are equal, so drawing from the range cannot change the base.
  // What is left to chance is the 1..5 added to it and the percentage rolls, which are off at
  // their default of 0.
  HeroStrike h;
  h.minNormalAtk = 100;
  h.maxNormalAtk = 100;
  h.skillAtk = 80;
  h.bombAtk = 600;
  h.rateCritical = rateCritical;
  h.knockbackChance = knockbackChance;
  return h;
}

// A boss gets size 256 whatever scaleX the caller passes, so the argument matters only for a
// normal monster.
MonsterTarget Monster(bool air, bool boss, float scaleX = 128) {
  MonsterTarget m;
  m.monState = air ? MonState::AIR : MonState::READY;
  m.isBoss = boss;
  m.scaleX = boss ? 256 : scaleX;
  m.p_def = 10;
  m.m_def = 20;
  // Far above the largest hit these figures allow, a critical bomb at (710 + 5) * 3 / 2 = 1072, so
  // a monster left at this value survives and hpAfter is a plain subtraction.
  m.hp = 100000;
  // Independent of hp, and lower than it on purpose of the arithmetic: the lamp's explosion takes
  // a third of this figure, 900 / 3 = 300.
  m.hpMax = 900;
  return m;
}

// C++ cannot list the values of an enum, so a new attack type has to be added here by hand or the
// sweeps over types will pass without trying it.
const AT kAllTypes[] = {AT::SWORD,    AT::SKILL,       AT::AIR_ATTACK, AT::LAMP_EXPLOSION, AT::SKILL_SECOND,
                        AT::FIREBALL, AT::POWER_SWORD, AT::LASER,      AT::EXPLOSION,      AT::BOMB};
const HO kAllOptions[] = {
    HO::PLAIN,          HO::REFLECTED, HO::FORCED_CRITICAL, HO::FORCED_CRITICAL_REFLECTED,
    HO::HALF_REFLECTED, HO::SHIELDED,  HO::IMMUNE};

// How often a push is expected over the kSeeds runs of one case: in none of them, in each of them,
// or in a share checked against loose limits.
enum class Push { NEVER, ALWAYS, SOMETIMES };

// Every attack type on the ground and in the air, on a normal monster and a boss. N = 100, p_def 10,
// m_def 20, skill attack 80, bomb attack 600, hpMax 900.
struct TypeCase {
  AT type;
  bool air, boss;
  float scaleX;
  // The rows use just 0 or 100, so whether the knock-back roll succeeds is certain and knock can
  // hold one exact answer.
  int knockbackChance;
  // Damage before the random 1..5 and before a critical. Fractions are cut: the fireball's quarter
  // of 90 is 22, not 22.5. The charged sword scales before defence is taken off, 100 * 1.2 - 10 =
  // 110, and so does the bomb, 600 * 1.2 - 10 = 710.
  int base;
  // The type the hit reports back, which can differ from the one passed in. Kill points are worked
  // out from the reported type.
  AT countsAs;
  bool canCrit;
  KK knock;
  // Not read for a Push::SOMETIMES row, where the stop has to follow the push of the same hit
  // instead.
  bool stop;
  Push push;
  int pushLo, pushHi;  // both included
};

const TypeCase kTypeCases[] = {
    // sword: K knock-back, otherwise (and always for a boss) a push of 5..9
    {AT::SWORD, false, false, 128, 100, 90, AT::SWORD, true, KK::GROUND, true, Push::NEVER, 0, 0},
    {AT::SWORD, false, false, 128, 0, 90, AT::SWORD, true, KK::NONE, true, Push::ALWAYS, 5, 9},
    {AT::SWORD, false, true, 256, 100, 90, AT::SWORD, true, KK::NONE, true, Push::ALWAYS, 5, 9},
    {AT::SWORD, true, false, 128, 100, 90, AT::SWORD, true, KK::GROUND, true, Push::NEVER, 0, 0},
    // lightning: in the air ×1.5, counts as the second form, no critical, knocked up again below size 192
    {AT::SKILL, false, false, 128, 100, 60, AT::SKILL, true, KK::GROUND, false, Push::NEVER, 0, 0},
    {AT::SKILL, false, false, 128, 0, 60, AT::SKILL, true, KK::NONE, false, Push::NEVER, 0, 0},
    {AT::SKILL, false, true, 256, 100, 60, AT::SKILL, true, KK::NONE, false, Push::NEVER, 0, 0},
    {AT::SKILL, true, false, 128, 0, 90, AT::SKILL_SECOND, false, KK::SKILL, false, Push::NEVER, 0, 0},
    {AT::SKILL, true, false, 192, 100, 90, AT::SKILL_SECOND, false, KK::NONE, false, Push::NEVER, 0, 0},
    {AT::SKILL, true, true, 256, 100, 90, AT::SKILL_SECOND, false, KK::NONE, false, Push::NEVER, 0, 0},
    // air attack: a third of the weapon damage, always knock kind 2
    {AT::AIR_ATTACK, true, false, 128, 0, 30, AT::AIR_ATTACK, true, KK::AIR, false, Push::NEVER, 0, 0},
    {AT::AIR_ATTACK, false, false, 128, 0, 30, AT::AIR_ATTACK, true, KK::AIR, false, Push::NEVER, 0, 0},
    {AT::AIR_ATTACK, false, true, 256, 0, 30, AT::AIR_ATTACK, true, KK::AIR, false, Push::NEVER, 0, 0},
    // the lamp's explosion: a third of the monster's maximum HP
    {AT::LAMP_EXPLOSION, false, false, 128, 100, 300, AT::LAMP_EXPLOSION, false, KK::NONE, false, Push::NEVER,
     0, 0},
    {AT::LAMP_EXPLOSION, true, true, 256, 100, 300, AT::LAMP_EXPLOSION, false, KK::NONE, false, Push::NEVER,
     0, 0},
    // second lightning form: in the air ×2 and knocked up whatever its size; on the ground counts as the
    // first
    {AT::SKILL_SECOND, false, false, 128, 100, 60, AT::SKILL, true, KK::GROUND, false, Push::NEVER, 0, 0},
    {AT::SKILL_SECOND, false, false, 128, 0, 60, AT::SKILL, true, KK::NONE, false, Push::NEVER, 0, 0},
    {AT::SKILL_SECOND, false, true, 256, 100, 60, AT::SKILL, true, KK::NONE, false, Push::NEVER, 0, 0},
    {AT::SKILL_SECOND, true, false, 128, 0, 120, AT::SKILL_SECOND, false, KK::SKILL, false, Push::NEVER, 0,
     0},
    {AT::SKILL_SECOND, true, false, 192, 0, 120, AT::SKILL_SECOND, false, KK::SKILL, false, Push::NEVER, 0,
     0},
    // fireball: a quarter; one time in five a stop and a push of 10..29, never for a boss
    {AT::FIREBALL, false, false, 128, 100, 22, AT::FIREBALL, true, KK::NONE, false, Push::SOMETIMES, 10, 29},
    {AT::FIREBALL, false, true, 256, 100, 22, AT::FIREBALL, true, KK::NONE, false, Push::NEVER, 0, 0},
    // charged sword: 1.2 × the top of the range
    {AT::POWER_SWORD, false, false, 128, 100, 110, AT::POWER_SWORD, false, KK::GROUND, true, Push::NEVER, 0,
     0},
    {AT::POWER_SWORD, false, true, 256, 100, 110, AT::POWER_SWORD, false, KK::NONE, true, Push::NEVER, 0, 0},
    {AT::LASER, false, false, 128, 100, 140, AT::LASER, false, KK::GROUND, true, Push::NEVER, 0, 0},
    {AT::LASER, true, true, 256, 100, 140, AT::LASER, false, KK::NONE, true, Push::NEVER, 0, 0},
    {AT::EXPLOSION, false, false, 128, 100, 590, AT::EXPLOSION, false, KK::NONE, true, Push::NEVER, 0, 0},
    {AT::EXPLOSION, true, true, 256, 100, 590, AT::EXPLOSION, false, KK::NONE, true, Push::NEVER, 0, 0},
    // bomb: 1.2 × the bomb attack, always knocked up unless a boss
    {AT::BOMB, false, false, 128, 0, 710, AT::BOMB, true, KK::GROUND, true, Push::NEVER, 0, 0},
    {AT::BOMB, false, true, 256, 0, 710, AT::BOMB, true, KK::NONE, true, Push::NEVER, 0, 0},
};

// The knock-back chance is part of the text because some rows differ in nothing else, such as the
// first two sword rows.
std::string Describe(const TypeCase& c) {
  return testing::PrintToString(ToInt(c.type)) + (c.air ? " air" : " ground") +
         (c.boss ? " boss" : " normal") + " size " + testing::PrintToString(c.scaleX) + " K " +
         testing::PrintToString(c.knockbackChance);
}

TEST(MonsterHitted, EachAttackTypeGivesItsBaseTypeAndMovement) {
  for (const TypeCase& c : kTypeCases) {
    SCOPED_TRACE(Describe(c));
    MonsterTarget mon = Monster(c.air, c.boss, c.scaleX);
    // Counted per case over the whole seed sweep, because a single hit cannot tell a push that
    // happens sometimes from one that happens each time.
    int pushes = 0;
    for (int seed = 1; seed <= kSeeds; ++seed) {
      Random random(seed);
      const MonsterHit hit = MonsterHitted(c.type, HO::PLAIN, Hero(0, c.knockbackChance), mon, random);
      ASSERT_FALSE(hit.ignored);
      EXPECT_EQ(hit.base, c.base);
      EXPECT_EQ(hit.type, c.countsAs);
      EXPECT_FALSE(hit.critical);
      // The critical rate is 0 here, so the damage is the base plus the random 1..5 and nothing
      // else: 91..95 for a sword.
      EXPECT_GE(hit.damage, c.base + 1);
      EXPECT_LE(hit.damage, c.base + 5);
      EXPECT_EQ(hit.knockback, c.knock);
      if (c.push == Push::SOMETIMES) {
        EXPECT_EQ(hit.stop, hit.pushForce > 0);  // the fireball stops only the monster it pushes
      } else {
        EXPECT_EQ(hit.stop, c.stop);
      }
      if (hit.pushForce > 0) {
        ++pushes;
        EXPECT_GE(hit.pushForce, c.pushLo);
        EXPECT_LE(hit.pushForce, c.pushHi);
      }
      EXPECT_EQ(hit.massTwo, c.type == AT::AIR_ATTACK);
      EXPECT_EQ(hit.airHitEffect, c.type == AT::AIR_ATTACK);
      EXPECT_EQ(hit.vibrate, c.type == AT::SWORD);
      EXPECT_EQ(hit.damageToMonster, hit.damage);
      EXPECT_EQ(hit.hpAfter, mon.hp - hit.damage);
    }
    switch (c.push) {
      case Push::NEVER:
        EXPECT_EQ(pushes, 0);
        break;
      case Push::ALWAYS:
        EXPECT_EQ(pushes, kSeeds);
        break;
      case Push::SOMETIMES:  // 20 %
        EXPECT_GT(pushes, kSeeds / 10);
        EXPECT_LT(pushes, kSeeds * 4 / 10);
        break;
    }

    // Crits where the type allows them: always at 100 %, or forced by options 2 and 3 at 0 %.
    for (HO option : {HO::PLAIN, HO::FORCED_CRITICAL, HO::FORCED_CRITICAL_REFLECTED}) {
      // A plain hit gets its critical from a rate of 100, while the forced options must manage it
      // at a rate of 0. Where canCrit is false, neither way may produce one.
      const int rate = option == HO::PLAIN ? 100 : 0;
      Random random(99);
      const MonsterHit hit = MonsterHitted(c.type, option, Hero(rate, c.knockbackChance), mon, random);
      EXPECT_EQ(hit.critical, c.canCrit) << "option " << ToInt(option);
      if (c.canCrit) {
        // The random part is added before the critical multiplies by 3/2, and the fraction is cut
        // afterwards. For a sword that gives 91 * 3 / 2 = 136 up to 95 * 3 / 2 = 142.
        EXPECT_GE(hit.damage, (c.base + 1) * 3 / 2);
        EXPECT_LE(hit.damage, (c.base + 5) * 3 / 2);
      }
    }
  }
}

// States the critical rule a second time, apart from the canCrit column of the case table, so a
// change to the rule has to be made in both. Either lightning form may be critical on the ground,
// where it counts as the first, and neither may in the air.
bool CritAllowed(AT type, bool air) {
  switch (type) {
    case AT::LAMP_EXPLOSION:
    case AT::POWER_SWORD:
    case AT::LASER:
    case AT::EXPLOSION:
      return false;
    case AT::SKILL:
    case AT::SKILL_SECOND:
      return !air;
    default:
      return true;
  }
}

// The hit options compared with a plain hit drawn from the same seed, over every attack type, boss or not,
// airborne or not, with criticals and knock-backs left to chance.
TEST(MonsterHitted, HitOptionsAcrossEveryTypeBossAndAirState) {
  for (AT type : kAllTypes) {
    for (bool boss : {false, true}) {
      for (bool air : {false, true}) {
        SCOPED_TRACE(testing::Message()
                     << "type " << ToInt(type) << (boss ? " boss" : "") << (air ? " air" : ""));
        const MonsterTarget mon = Monster(air, boss);
        const HeroStrike hero = Hero(30, 50);
        for (int seed = 1; seed <= 40; ++seed) {
          // Builds a new Random from the seed on each call, so two options see the same sequence
          // of draws. With one generator shared between calls, the differences below would come
          // from chance and not from the option.
          auto hitWith = [&](HO option) {
            Random random(seed);
            return MonsterHitted(type, option, hero, mon, random);
          };
          const MonsterHit plain = hitWith(HO::PLAIN);
          const MonsterHit forced = hitWith(HO::FORCED_CRITICAL);
          ASSERT_GE(plain.damage, 1);
          EXPECT_TRUE(plain.showNumber);
          EXPECT_EQ(plain.shownNumber, plain.damage);
          EXPECT_EQ(plain.damageToMonster, plain.damage);
          EXPECT_FALSE(plain.reflected);
          EXPECT_EQ(forced.critical, CritAllowed(type, air));
          EXPECT_EQ(forced.damageToMonster, forced.damage);

          for (HO option : kAllOptions) {
            SCOPED_TRACE(testing::Message() << "option " << ToInt(option) << " seed " << seed);
            const MonsterHit hit = hitWith(option);
            ASSERT_FALSE(hit.ignored);
            EXPECT_EQ(hit.type, plain.type);
            // With a 50 % knock-back chance, this agrees across seeds only if an option leaves the
            // outcome of the knock-back roll alone. An extra draw placed before that roll would
            // shift the sequence and show up here.
            EXPECT_EQ(hit.knockback == KK::NONE, plain.knockback == KK::NONE);
            switch (option) {
              case HO::PLAIN:
                break;
              case HO::REFLECTED:
              case HO::FORCED_CRITICAL_REFLECTED: {
                // The reflected damage is compared with the hit that has the same critical rule:
                // the plain one, where the critical is left to chance, or the forced one.
                const MonsterHit& same = option == HO::REFLECTED ? plain : forced;
                EXPECT_TRUE(hit.reflected);
                EXPECT_TRUE(hit.reverseSound);
                EXPECT_EQ(hit.reflectedDamage, same.damage);
                EXPECT_EQ(hit.critical, same.critical);
                EXPECT_EQ(hit.damageToMonster, 0);
                EXPECT_EQ(hit.hpAfter, mon.hp);
                EXPECT_FALSE(hit.hpChanged);
                EXPECT_FALSE(hit.killed);
                EXPECT_FALSE(hit.showNumber);
                break;
              }
              case HO::FORCED_CRITICAL:
                EXPECT_EQ(hit.critical, CritAllowed(type, air));
                break;
              case HO::HALF_REFLECTED:
                EXPECT_TRUE(hit.reflected);
                // The hero gets half back, cut to a whole number, so a damage of 91 reflects 45.
                // The monster still loses the full 91, unlike with a full reflection, where it
                // loses nothing.
                EXPECT_EQ(hit.reflectedDamage, plain.damage / 2);
                EXPECT_EQ(hit.damageToMonster, plain.damage);
                EXPECT_FALSE(hit.showNumber);
                break;
              case HO::SHIELDED:
                EXPECT_EQ(hit.damageToMonster, plain.damage / 4);
                EXPECT_EQ(hit.shownNumber, plain.damage / 4);
                EXPECT_EQ(hit.hpAfter, mon.hp - plain.damage / 4);
                break;
              case HO::IMMUNE:
                EXPECT_TRUE(hit.showNumber);
                // An immune monster still shows a number, and that number is 0. A reflected hit
                // shows none at all.
                EXPECT_EQ(hit.shownNumber, 0);
                EXPECT_EQ(hit.damageToMonster, 0);
                EXPECT_EQ(hit.hpAfter, mon.hp);
                break;
            }
          }
        }
      }
    }
  }
}

TEST(MonsterHitted, ANegativeBaseStillDoesOneToFiveForEveryType) {
  for (AT type : kAllTypes) {
    SCOPED_TRACE(ToInt(type));
    MonsterTarget mon = Monster(false, false);
    // Defence far above the attack would make the base negative. It has to be held at 0 before the
    // random part is added, or the damage would fall below 1 and the hit would heal.
    mon.p_def = mon.m_def = 100000;
    mon.hpMax = 0;  // the lamp's explosion: a third of nothing
    std::set<int> seen;
    for (int seed = 1; seed <= 200; ++seed) {
      Random random(seed);
      const MonsterHit hit = MonsterHitted(type, HO::PLAIN, Hero(), mon, random);
      seen.insert(hit.damage);
    }
    // Comparing the whole set proves both ends of the random part and the values between them:
    // nothing outside 1..5 appears, and none of the five is left out.
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5}));
  }
}

TEST(MonsterHitted, AShieldedHitOfTenShowsAndRemovesTwo) {
  MonsterTarget mon = Monster(false, true);
  mon.p_def = 95;  // base 5: damage 6..10
  int found = 0;
  for (int seed = 1; seed <= 200 && found < 3; ++seed) {
    // Two generators with the same seed: the first finds a seed whose plain damage is exactly 10,
    // and the second replays that hit with the shield. A quarter of 10 is 2.5, which is cut to 2.
    Random a(seed), b(seed);
    if (MonsterHitted(AT::SWORD, HO::PLAIN, Hero(), mon, a).damage != 10) continue;
    ++found;
    const MonsterHit shielded = MonsterHitted(AT::SWORD, HO::SHIELDED, Hero(), mon, b);
    EXPECT_EQ(shielded.shownNumber, 2);
    EXPECT_EQ(shielded.hpAfter, mon.hp - 2);
  }
  // Without this the test would pass having checked nothing, should no seed give a damage of 10.
  EXPECT_GT(found, 0);
}

TEST(MonsterHitted, AReflectionNeverKillsEvenAtOneHp) {
  MonsterTarget mon = Monster(false, true);
  mon.hp = 1;
  for (HO option : {HO::REFLECTED, HO::FORCED_CRITICAL_REFLECTED}) {
    Random random(3);
    const MonsterHit hit = MonsterHitted(AT::POWER_SWORD, option, Hero(), mon, random);
    EXPECT_FALSE(hit.killed);
    EXPECT_EQ(hit.hpAfter, 1);
    EXPECT_GT(hit.reflectedDamage, 0);
  }
  // The control for the loop above: the same attack from the same seed, not reflected, kills the
  // monster and leaves its HP at 0, not below.
  Random random(3);
  const MonsterHit plain = MonsterHitted(AT::POWER_SWORD, HO::PLAIN, Hero(), mon, random);
  EXPECT_TRUE(plain.killed);
  EXPECT_EQ(plain.hpAfter, 0);
}

TEST(MonsterHitted, LightningOnAnAirborneNormalMonsterCountsAsTheSecondFormForTheKill) {
  MonsterTarget mon = Monster(true, false);
  // Below the smallest possible damage of 91 (base 90 plus 1), so the kill is certain. The hero's
  // critical rate of 100 must still give no critical, because the second form does not allow one.
  mon.hp = 10;
  Random random(5);
  const MonsterHit hit = MonsterHitted(AT::SKILL, HO::PLAIN, Hero(100), mon, random);
  EXPECT_EQ(hit.type, AT::SKILL_SECOND);
  EXPECT_EQ(hit.knockback, KK::SKILL);
  EXPECT_FALSE(hit.critical);
  EXPECT_TRUE(hit.killed);
  EXPECT_EQ(KillPoints(1, hit.type, false, 3), 5000);
  EXPECT_EQ(KillPoints(2, hit.type, false, 3), 10000);
  // On the ground the same bolt scores as a plain kill.
  Random again(5);
  const MonsterHit ground = MonsterHitted(AT::SKILL, HO::PLAIN, Hero(), Monster(false, false), again);
  EXPECT_EQ(KillPoints(1, ground.type, false, 3), 500);
}

TEST(MonsterHitted, NothingHappensToADeadMonsterForADeadHeroOrForAnUnknownType) {
  MonsterTarget dead = Monster(false, false);
  dead.monState = MonState::DEAD;
  HeroStrike deadHero = Hero();
  deadHero.heroDead = true;
  // Holds references, so the monsters and heroes are named objects that outlive the table. A copy
  // is not needed, as the hits leave them unchanged.
  struct Case {
    AT type;
    const MonsterTarget& mon;
    const HeroStrike& hero;
  };
  const MonsterTarget alive = Monster(false, false);
  const HeroStrike hero = Hero();
  const Case cases[] = {{AT::SWORD, dead, hero},
                        {AT::BOMB, alive, deadHero},
                        {static_cast<AT>(10), alive, hero},
                        {static_cast<AT>(-1), alive, hero}};
  for (const Case& c : cases) {
    Random random(1);
    // The first number a fresh generator with this seed gives. If the ignored hit had drawn
    // anything, the next number from random would be a later one.
    const std::uint64_t before = Random(1).Next();
    const MonsterHit hit = MonsterHitted(c.type, HO::PLAIN, c.hero, c.mon, random);
    EXPECT_TRUE(hit.ignored);
    EXPECT_EQ(hit.damageToMonster, 0);
    EXPECT_EQ(hit.hpAfter, c.mon.hp);
    EXPECT_FALSE(hit.killed);
    EXPECT_EQ(random.Next(), before) << "an ignored hit draws nothing";
  }
}

TEST(MonsterHitted, AnOptionNoRuleGivesIsAPlainHit) {
  Random a(8), b(8);
  const MonsterHit odd = MonsterHitted(AT::SWORD, static_cast<HO>(7), Hero(), Monster(false, false), a);
  const MonsterHit plain = MonsterHitted(AT::SWORD, HO::PLAIN, Hero(), Monster(false, false), b);
  EXPECT_EQ(odd.damageToMonster, plain.damageToMonster);
  EXPECT_TRUE(odd.showNumber);
  EXPECT_FALSE(odd.reflected);
}

TEST(MonsterHitted, HornedDemonTakesAThousandMoreFromLightningInEitherForm) {
  struct Case {
    AT type;
    int m_def;
    int base;
  };
  // The bonus of 1000 is added after the base is held at 0: 80 - 20 + 1000 = 1060, but with a
  // defence of 5000 the result is exactly 1000 and not negative. The sword and laser rows show
  // that other attacks get no bonus. The forced critical does not show in base either.
  const Case cases[] = {{AT::SKILL, 20, 1060},
                        {AT::SKILL_SECOND, 20, 1060},
                        {AT::SKILL, 5000, 1000},
                        {AT::SWORD, 20, 90},
                        {AT::LASER, 20, 140}};
  for (const Case& c : cases) {
    MonsterTarget mon = Monster(false, true);
    mon.isHornedDemon = true;
    mon.m_def = c.m_def;
    Random random(2);
    EXPECT_EQ(MonsterHitted(c.type, HO::FORCED_CRITICAL, Hero(), mon, random).base, c.base) << ToInt(c.type);
  }
}

TEST(MonsterHitted, ArtifactsFireOnTheirOwnHits) {
  HeroStrike hero = Hero();
  // At 100 each artifact is certain to fire when its hit allows it, so a false or 0 in the table
  // means the attack type rules it out and not that the roll failed.
  hero.ability.chanceManaRecover = 100;
  hero.ability.chanceAirSkill = 100;
  hero.ability.chanceAddSkill = 100;
  hero.ability.numAddSkill = 3;
  struct Case {
    AT type;
    bool air;
    bool mana, airSkill;
    int addSkills;
  };
  const Case cases[] = {
      {AT::SWORD, false, true, false, 0},
      {AT::FIREBALL, false, false, false, 0},
      {AT::AIR_ATTACK, true, false, true, 0},
      {AT::SKILL, false, false, false, 3},
      {AT::SKILL, true, false, false, 3},
      // The extra bolts hit as the second form and call no more, or they would never stop.
      {AT::SKILL_SECOND, false, false, false, 0},
      {AT::SKILL_SECOND, true, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToInt(c.type));
    Random random(4);
    const MonsterHit hit = MonsterHitted(c.type, HO::PLAIN, hero, Monster(c.air, false), random);
    EXPECT_EQ(hit.necklaceMana, c.mana);
    EXPECT_EQ(hit.airSkill, c.airSkill);
    EXPECT_EQ(hit.addSkills, c.addSkills);
  }
}

TEST(MonsterHitted, FeatherGriffonKnocksUpOnACriticalUnlessBossOrAlreadyUp) {
  HeroStrike hero = Hero(100, 0);
  hero.ability.chanceCriticalKnockback = 100;
  struct Case {
    bool air, boss;
    int knockbackChance;
    KK knock;
    bool feather;
  };
  const Case cases[] = {
      {false, false, 0, KK::GROUND, true},
      {false, true, 0, KK::NONE, false},
      {true, false, 0, KK::NONE, false},
      {false, false, 100, KK::GROUND, false},  // the hit's own knock-back came first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.air << c.boss << c.knockbackChance);
    // The one hero is reused, so this must be set for each case, or the chance of an earlier row
    // would carry over.
    hero.knockbackChance = c.knockbackChance;
    Random random(6);
    const MonsterHit hit = MonsterHitted(AT::SWORD, HO::PLAIN, hero, Monster(c.air, c.boss), random);
    ASSERT_TRUE(hit.critical);
    EXPECT_EQ(hit.knockback, c.knock);
    EXPECT_EQ(hit.featherGriffon, c.feather);
  }
}

TEST(MonsterHitted, TheNormalAttackIsDrawnFromTheWholeRangeBothEndsIncluded) {
  HeroStrike hero = Hero();
  hero.minNormalAtk = 50;
  hero.maxNormalAtk = 52;
  MonsterTarget mon = Monster(false, false);
  // With no defence the base is the drawn attack itself, which makes the range 50..52 directly
  // visible.
  mon.p_def = 0;
  std::set<int> bases;
  for (int seed = 1; seed <= 100; ++seed) {
    Random random(seed);
    bases.insert(MonsterHitted(AT::SWORD, HO::PLAIN, hero, mon, random).base);
  }
  EXPECT_EQ(bases, (std::set<int>{50, 51, 52}));
}

struct HeroCase {
  const char* what;
  int monAtk, type, def, helmet, shoes, curHp;
  int damageLo, damageHi;
  bool lossIsDamage;  // else the loss is given by lossPercent
  int lossPercent;
};

TEST(HeroHitted, DamageFromAttackDefenceAndAbsorption) {
  // The random part runs from 1 to below a tenth of the attack, so 500 against a defence of 100
  // gives 400 + 1..49 = 401..449. Type 1 halves before that part is added, 400 / 2 + 1..49 =
  // 201..249. An attack too weak to pass the defence still does 1.
  const HeroCase cases[] = {
      {"weak monster, absorbing hero", 15, 0, 20, 1, 0, 500, 1, 1, false, 99},
      {"weak monster, bare hero", 15, 0, 20, 0, 0, 500, 1, 1, true, 100},
      {"strong monster", 500, 0, 100, 0, 0, 5000, 401, 449, true, 100},
      {"half damage", 500, 1, 100, 0, 0, 5000, 201, 249, true, 100},
      {"absorption", 500, 0, 100, 10, 15, 5000, 401, 449, false, 75},
      {"nothing to hit with", 0, 0, 20, 0, 0, 500, 1, 1, true, 100},
      {"negative attack", -300, 0, 20, 0, 0, 500, 1, 1, true, 100},
      // Absorption past 100 % would heal: it is held at 100 %, so the hit costs nothing.
      {"absorption above 100", 500, 0, 100, 80, 50, 5000, 401, 449, false, 0},
      {"negative absorption", 500, 0, 100, -50, 0, 5000, 401, 449, false, 100},
  };
  for (const HeroCase& c : cases) {
    SCOPED_TRACE(c.what);
    HeroTarget hero;
    hero.def = c.def;
    hero.helmetOption2 = c.helmet;
    hero.shoesOption2 = c.shoes;
    hero.curHp = c.curHp;
    for (int seed = 1; seed <= 60; ++seed) {
      Random random(seed);
      const HeroHit hit = HeroHitted(c.monAtk, c.type, hero, random);
      ASSERT_FALSE(hit.ignored);
      EXPECT_GE(hit.damage, c.damageLo);
      EXPECT_LE(hit.damage, c.damageHi);
      // Multiplies before dividing, so the fraction is cut once at the end: 75 % of 401 is 300.
      // With 99 % of a damage of 1 the loss is 0, so even 1 % absorption cancels the weakest hit.
      const int loss = c.lossIsDamage ? hit.damage : c.lossPercent * hit.damage / 100;
      EXPECT_EQ(hit.hpLoss, loss);
      EXPECT_GE(hit.hpLoss, 0);
      EXPECT_EQ(hit.curHp, c.curHp - loss);
    }
  }
}

TEST(HeroHitted, TheRandomPartRunsFromOneToBelowATenthOfTheAttack) {
  HeroTarget hero;
  hero.def = 100;
  hero.curHp = 100000;
  std::set<int> seen;
  // Many more seeds than the 49 possible values, since each of them has to turn up for the size
  // check to hold.
  for (int seed = 1; seed <= 3000; ++seed) {
    Random random(seed);
    seen.insert(HeroHitted(500, 0, hero, random).r);
  }
  EXPECT_EQ(*seen.begin(), 1);
  EXPECT_EQ(*seen.rbegin(), 49);
  EXPECT_EQ(seen.size(), 49u);
}

TEST(HeroHitted, ShieldOrRunBoostTakeNothingAndDeathAndTheLowHpTipFollowTheHp) {
  for (bool shield : {false, true}) {
    for (bool run : {false, true}) {
      if (!shield && !run) continue;
      HeroTarget hero;
      hero.curHp = 50;
      hero.shieldShown = shield;
      hero.runBoost = run;
      Random random(1);
      const HeroHit hit = HeroHitted(100000, 0, hero, random);
      EXPECT_TRUE(hit.ignored);
      EXPECT_EQ(hit.damage, 0);
      EXPECT_EQ(hit.curHp, 50);
      EXPECT_FALSE(hit.dead);
    }
  }
  struct Case {
    int curHp, monAtk;
    bool dead, lowHp;
  };
  // The dead hero must not raise the low-HP tip as well, although no HP is left. The other two
  // rows take the same attack and differ only in the HP they start with.
  const Case cases[] = {{50, 100000, true, false}, {150, 60, false, true}, {1000, 60, false, false}};
  for (const Case& c : cases) {
    HeroTarget hero;
    hero.curHp = c.curHp;
    Random random(1);
    const HeroHit hit = HeroHitted(c.monAtk, 0, hero, random);
    EXPECT_EQ(hit.curHp, std::max(0, c.curHp - hit.hpLoss));
    EXPECT_EQ(hit.dead, c.dead) << c.curHp;
    EXPECT_EQ(hit.lowHp, c.lowHp) << c.curHp;
  }
}

TEST(MonsterContactAttack, DrawsFromNinetyToBelowOneHundredTenPercent) {
  struct Case {
    int atk, lo, hi;
  };
  // Both limits are cut to whole numbers and the upper one is left out. For 25 they are 22.5 and
  // 27.5, so the draw runs from 22 to 26. An attack of 0 leaves no range to draw from and must
  // give 0.
  const Case cases[] = {{100, 90, 109}, {10, 9, 10}, {0, 0, 0}, {25, 22, 26}};
  for (const Case& c : cases) {
    std::set<int> seen;
    for (int seed = 1; seed <= 400; ++seed) {
      Random random(seed);
      seen.insert(MonsterContactAttack(c.atk, random));
    }
    EXPECT_EQ(*seen.begin(), c.lo) << c.atk;
    EXPECT_EQ(*seen.rbegin(), c.hi) << c.atk;
  }
}

TEST(Knockback, ForcesAndGrounds) {
  struct Case {
    KK kind;
    float fx, fy, drag;
  };
  const Case cases[] = {
      {KK::GROUND, 30, 300, 3}, {KK::SKILL, 10, 100, 3}, {KK::AIR, 5, 50, 1}, {KK::NONE, 0, 0, 0}};
  for (const Case& c : cases) {
    const KnockbackMotion m = KnockbackForce(c.kind);
    EXPECT_EQ(m.forceX, c.fx);
    EXPECT_EQ(m.forceY, c.fy);
    EXPECT_EQ(m.drag, c.drag);
  }
  EXPECT_EQ(KnockbackGround(true, 192), -125);
  EXPECT_EQ(KnockbackGround(false, 256), -90);
  EXPECT_EQ(KnockbackGround(false, 128), -155);
  EXPECT_EQ(LandingGround(256), -90);
  EXPECT_EQ(LandingGround(192), -125);
  EXPECT_EQ(LandingGround(128), -155);
}

TEST(KillRewards, PointsGoldAndGems) {
  struct Points {
    int chain;
    AT type;
    bool elite;
    int lv;
    long long want;
  };
  // A kill is worth 500 times the chain, times 5 for an air attack or 10 for the second lightning
  // form, and times 10 for an elite. Levels 10 and 20 both add a factor of 20, so it is not the
  // level itself: 500 * 10 * 10 * 20 = 1000000 in the last row.
  const Points points[] = {{1, AT::SWORD, false, 3, 500},       {3, AT::SWORD, false, 3, 1500},
                           {1, AT::AIR_ATTACK, false, 3, 2500}, {1, AT::SKILL_SECOND, false, 3, 5000},
                           {1, AT::SKILL, false, 3, 500},       {2, AT::SWORD, true, 3, 10000},
                           {1, AT::SWORD, false, 20, 10000},    {1, AT::SKILL_SECOND, true, 10, 1000000}};
  for (const Points& p : points) EXPECT_EQ(KillPoints(p.chain, p.type, p.elite, p.lv), p.want);
  EXPECT_EQ(KillGold(10, 50), 10);
  EXPECT_EQ(KillGold(10, 100), 20);
  EXPECT_EQ(KillGold(7, 51), 7);
  EXPECT_EQ(KillGemValue(15), 1);
  EXPECT_EQ(KillGemValue(16), 1);
  EXPECT_EQ(KillGemValue(30), 2);
  EXPECT_EQ(KillGemValue(45), 3);
}

TEST(BarFill, ShareOfTheMaximumWithoutDividingByZero) {
  // A maximum of 0 or less gives an empty bar. Otherwise the share is held between 0 and 1, so 150
  // of 100 is a full bar and -5 an empty one.
  EXPECT_EQ(BarFill(5, 0), 0);
  EXPECT_EQ(BarFill(5, -3), 0);
  EXPECT_FLOAT_EQ(BarFill(50, 100), 0.5f);
  EXPECT_EQ(BarFill(150, 100), 1);
  EXPECT_EQ(BarFill(-5, 100), 0);
}

TEST(MakeHeroStrike, TakesTheHerosNumbersOfTheMoment) {
  HeroAttributes h;
  h.normalAtk = 30;
  h.skillAtk = 77;
  h.dex = 2;
  h.rateCritical = 12;
  ITEM weapon;
  weapon.data1 = 5;
  weapon.data2 = 10;
  EquipmentOptions o;
  o.weaponOption1 = 4;
  o.glovesOption1 = 6;
  ArtifactAbility ab;
  ab.chanceAirSkill = 9;
  const HeroStrike s = MakeHeroStrike(h, weapon, o, ab, true, true, false);
  // The weapon's bounds lie 5 apart but the resulting attack bounds lie 10 apart, so the weapon's
  // part arrives doubled.
  EXPECT_EQ(s.minNormalAtk, 70);
  EXPECT_EQ(s.maxNormalAtk, 80);
  EXPECT_EQ(s.skillAtk, 77);
  EXPECT_EQ(s.bombAtk, 900);
  EXPECT_EQ(s.rateCritical, 12);
  EXPECT_EQ(s.knockbackChance, 20);
  EXPECT_EQ(s.ability.chanceAirSkill, 9);
}

TEST(MonsterHitted, ExtremeNumbersFromADamagedSaveNeitherWrapNorHeal) {
  HeroStrike hero = Hero(100);
  hero.minNormalAtk = hero.maxNormalAtk = INT_MAX;
  hero.skillAtk = hero.bombAtk = INT_MAX;
  MonsterTarget mon = Monster(false, false);
  // Subtracting INT_MIN from INT_MAX does not fit in an int, and signed overflow is undefined in
  // C++. A result that wrapped to a negative number would raise the monster's HP, which the two
  // checks in the loop would catch.
  mon.p_def = mon.m_def = INT_MIN;
  mon.hpMax = INT_MAX;
  for (AT type : kAllTypes) {
    Random random(1);
    const MonsterHit hit = MonsterHitted(type, HO::PLAIN, hero, mon, random);
    EXPECT_GT(hit.damage, 0) << ToInt(type);
    EXPECT_EQ(hit.hpAfter, 0) << ToInt(type);
  }
  HeroTarget target;
  target.curHp = 10;
  target.def = INT_MIN;
  Random random(1);
  const HeroHit hit = HeroHitted(INT_MAX, 0, target, random);
  EXPECT_GT(hit.hpLoss, 0);
  EXPECT_EQ(hit.curHp, 0);
}

TEST(IsChance, ZeroNeverAndOneHundredAlways) {
  Random random(11);
  for (int i = 0; i < 200; ++i) {
    EXPECT_FALSE(IsChance(random, 0));
    EXPECT_TRUE(IsChance(random, 100));
  }
}

}  // namespace
}  // namespace pellmoor
