/*
 * Checks the hero's derived numbers against hand-worked values: attack, skill, HP, MP, critical,
 * defence, knockback, and the gem, key and healing arithmetic behind them. Most cases read the
 * synthetic rows of Table(), so an expectation can be recomputed from the row index. ApplyData
 * takes a rebirth count, while ApplyOption and the Up calls take none and work from plain rows,
 * and several tests depend on that difference. The rest pin down truncation, saturation at INT_MAX
 * and what happens with damaged input.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>

#include "combat/HeroStats.h"
#include "platform/engine/Random.h"

namespace pellmoor {
namespace {

// Levels 0..20 with easy numbers: p_atk 25, 35, 45...; m_atk 25, 30...; hp 100, 150...; level k costs k
// gems of every kind.
CharacterTable Table(int rows = 21) {
  CharacterTable t;
  for (int k = 0; k < rows; ++k) {
    CharacterProperty row;
    row.level = k;
    row.p_atk = 25 + 10 * k;
    // A row's money is the price of reaching that level, not of leaving it: a hero at level 4 is
    // charged row 5's price.
    row.strMoney = k;
    // Dexterity has a price but no value column, because the critical rate adds the level itself.
    row.dexMoney = k;
    row.m_atk = 25 + 5 * k;
    row.intMoney = k;
    row.hp = 100 + 50 * k;
    row.hpMoney = k;
    t.push_back(row);
  }
  return t;
}

// With both of these empty the fixed bases still show: critical 5, MP 100 and knockback 10.
const EquipmentOptions kNoOptions{};
const ArtifactAbility kNoArtifacts{};

TEST(Nearest, HalvesGoToTheEvenNeighbour) {
  struct Case {
    double x;
    int want;
  };
  // Halves are exact in binary, so these really are ties: 42.5 goes down to 42 and 43.5 up to 44,
  // where rounding half up would give 43 and 44.
  const Case cases[] = {{42.5, 42}, {43.5, 44},  {0.5, 0},    {1.5, 2},   {2.5, 2},   {-2.5, -2},
                        {-3.5, -4}, {2.4999, 2}, {2.5001, 3}, {30.0, 30}, {41.6, 42}, {-0.4, 0}};
  for (const Case& c : cases) EXPECT_EQ(Nearest(c.x), c.want) << c.x;
  // Converting NaN or an oversized double straight to int is undefined in C++, so Nearest has to
  // settle both before the cast.
  EXPECT_EQ(Nearest(std::nan("")), 0);
  EXPECT_EQ(Nearest(1e300), INT_MAX);
}

TEST(ApplyRebirth, GrowsByAFifthPerRebirthAndRoundsToNearest) {
  struct Case {
    int value, rebirths, want;
  };
  // The factor is (5 + n) / 5. With n = 2, 37 becomes 37 × 7 / 5 = 51.8 and rounds to 52.
  const Case cases[] = {
      {25, 1, 30},   {35, 1, 42}, {25, 0, 25},  {33, 1, 40},  // 39.6
      {37, 2, 52},                                            // 51.8
      {7, 1, 8},                                              // 8.4
      {-35, 1, -42}, {0, 5, 0},   {25, -3, 25},               // a damaged count is no rebirth
  };
  for (const Case& c : cases)
    EXPECT_EQ(ApplyRebirth(c.value, c.rebirths), c.want) << c.value << " x" << c.rebirths;
  EXPECT_DOUBLE_EQ(RebirthFactor(1), 1.2);
  EXPECT_DOUBLE_EQ(RebirthFactor(-1), 1.0);
  // Ten rebirths triple the value, which no longer fits an int, so the result stops at INT_MAX
  // instead of wrapping.
  EXPECT_EQ(ApplyRebirth(INT_MAX, 10), INT_MAX);
}

TEST(ApplyRebirth, AgreesWithRoundingTheRealProduct) {
  // A fifth never lands on a half, so the exact rule and a careful real product must agree everywhere.
  for (int n = 0; n <= 12; ++n) {
    // A step of 7 shares no factor with 5, so the values run through every remainder modulo 5 and
    // so through each possible fraction of a fifth.
    for (int v = 0; v <= 3000; v += 7) {
      ASSERT_EQ(ApplyRebirth(v, n), Nearest((5.0 + n) * v / 5.0)) << v << " x" << n;
    }
  }
}

TEST(ApplyData, RebirthFactorAppliesAtLoadAndNotToABoughtLevel) {
  const CharacterTable t = Table();
  HeroAttributes h;
  h.str = 1;
  h.ApplyData(0, t, kNoOptions, kNoArtifacts, 1, false);
  EXPECT_EQ(h.normalAtk, 42);  // nearest(1.2 × 35)
  // UpStr has no rebirth parameter, so the bought level shows row 2's plain 45 until ApplyData
  // runs again with the count.
  const UpResult up = h.UpStr(t, 10, kNoOptions, kNoArtifacts, false);
  ASSERT_TRUE(up.Bought());
  EXPECT_EQ(h.normalAtk, 45);  // the next row's plain value
  h.ApplyData(1, t, kNoOptions, kNoArtifacts, 1, false);
  EXPECT_EQ(h.normalAtk, 54);  // nearest(1.2 × 45) from the next load on
}

TEST(ApplyData, DerivedValuesFromLevelsOptionsArtifactsAndMode) {
  const CharacterTable t = Table();
  // Critical adds weapon 2 and shield 4, MP adds armor 6 and shield 7, and absorption is helmet 9
  // plus shoes 11. The skill percentage is helmet 3, pants 4 and artifact 10, which makes 17.
  EquipmentOptions o;
  o.weaponOption2 = 2;
  o.shieldOption1 = 4;
  o.helmetOption1 = 3;
  o.pantsOption2 = 4;
  o.glovesOption2 = 7;
  o.armorOption1 = 2;
  o.shoesOption1 = 1;
  o.armorOption2 = 6;
  o.shieldOption2 = 7;
  o.helmetOption2 = 9;
  o.shoesOption2 = 11;
  ArtifactAbility ab;
  ab.skillAttackRate = 10;
  ab.hpMaxRate = 5;
  ab.criticalRate = 5;
  ab.manaMaxRate = 8;

  struct Case {
    bool endless;
    int rebirths;
    int skillAtk, hpMax;
  };
  // The rebirth factor is rounded to an int first and the percentage truncates afterwards: two
  // rebirths turn 25 into 35, and 40.95 then becomes 40.
  const Case cases[] = {
      {false, 0, 29, 108},  // 25 × 117 / 100 = 29.25; 100 × 108 / 100
      {true, 0, 30, 108},   // the gloves' 7 replaces the pants' 4: 25 × 120 / 100
      {false, 1, 35, 129},  // nearest(1.2 × 25) = 30 × 117 / 100 = 35.1; 120 × 108 / 100 = 129.6
      {false, 2, 40, 151},  // 35 × 117 / 100 = 40.95; 140 × 108 / 100 = 151.2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "endless " << c.endless << " rebirths " << c.rebirths);
    HeroAttributes h;
    h.dex = 3;
    h.ApplyData(0, t, o, ab, c.rebirths, c.endless);
    EXPECT_EQ(h.skillAtk, c.skillAtk);
    EXPECT_EQ(h.hpMax, c.hpMax);
    EXPECT_EQ(h.rateCritical, 3 + 2 + 4 + 5 + 5);
    EXPECT_EQ(h.mpMax, 100 + 6 + 7 + 8);
    EXPECT_EQ(h.damageAbsorption, 20);
    EXPECT_EQ(h.curHp, h.hpMax);
    EXPECT_EQ(h.curMp, h.mpMax);
  }
}

TEST(ApplyData, KeepsCurrentValuesUnlessTempIsZeroButNeverAboveTheMaximum) {
  const CharacterTable t = Table();
  HeroAttributes h;
  // One value lies below its maximum and one above: 40 of 100 HP must survive the load, while 500
  // MP must be cut to 100.
  h.curHp = 40;
  h.curMp = 500;
  h.ApplyData(1, t, kNoOptions, kNoArtifacts, 0, false);
  EXPECT_EQ(h.curHp, 40);
  EXPECT_EQ(h.curMp, 100);
  h.ApplyData(0, t, kNoOptions, kNoArtifacts, 0, false);
  EXPECT_EQ(h.curHp, 100);
}

TEST(ApplyOption, UsesPlainTableValuesAndFillsHpAndMp) {
  const CharacterTable t = Table();
  HeroAttributes h;
  h.end = 1;
  h.ApplyData(0, t, kNoOptions, kNoArtifacts, 1, false);
  EXPECT_EQ(h.hpMax, 180);  // 1.2 × 150
  EquipmentOptions o;
  o.armorOption1 = 10;
  // A low value here makes the refill visible, since ApplyOption sets HP to the new maximum
  // whatever it was before.
  h.curHp = 5;
  h.ApplyOption(t, o, kNoArtifacts, false);
  EXPECT_EQ(h.hpMax, 165);  // 150 × 110 / 100, without the rebirth factor
  EXPECT_EQ(h.curHp, 165);
  EXPECT_EQ(h.curMp, h.mpMax);
}

TEST(ApplyData, LevelsOutsideTheTableReadTheNearestRowAndAnEmptyTableReadsZeros) {
  HeroAttributes h;
  h.str = 99;
  h.intel = -4;
  h.ApplyData(0, Table(3), kNoOptions, kNoArtifacts, 0, false);
  EXPECT_EQ(h.normalAtk, 45);  // row 2, the last
  EXPECT_EQ(h.skillAtk, 25);   // row 0
  // An empty table has no nearest row to clamp to, so the lookup must yield zeros rather than
  // index it.
  h.ApplyData(0, CharacterTable{}, kNoOptions, kNoArtifacts, 0, false);
  EXPECT_EQ(h.normalAtk, 0);
  EXPECT_EQ(h.hpMax, 0);
}

TEST(UpAttribute, RefusesAtTwentyAndWithoutGemsChangingNothing) {
  const CharacterTable t = Table();
  for (Attribute a : {Attribute::STR, Attribute::DEX, Attribute::INT, Attribute::END}) {
    SCOPED_TRACE(static_cast<int>(a));
    HeroAttributes top;
    top.str = top.dex = top.intel = top.end = 20;
    const HeroAttributes before = top;
    // With 1000 gems in hand, only the level limit can be the reason for refusal.
    UpResult r = top.Up(a, t, 1000, kNoOptions, kNoArtifacts, false);
    EXPECT_EQ(r.outcome, UpOutcome::MAX_LEVEL);
    EXPECT_EQ(r.gemCount, 1000);
    EXPECT_EQ(top.Level(a), 20);
    EXPECT_EQ(top.normalAtk, before.normalAtk);
    EXPECT_EQ(top.hpMax, before.hpMax);

    HeroAttributes poor;
    poor.str = poor.dex = poor.intel = poor.end = 4;  // level 5 costs 5
    r = poor.Up(a, t, 4, kNoOptions, kNoArtifacts, false);
    EXPECT_EQ(r.outcome, UpOutcome::NO_GEM);
    EXPECT_EQ(r.price, 5);
    EXPECT_EQ(r.gemCount, 4);
    EXPECT_EQ(poor.Level(a), 4);
    // These are the values of a fresh HeroAttributes, as nothing has been computed yet. Had the
    // refused purchase recomputed them, strength 4 would show 65, intelligence 45, HP 300 and
    // critical 9.
    EXPECT_EQ(poor.normalAtk, 25);
    EXPECT_EQ(poor.skillAtk, 25);
    EXPECT_EQ(poor.hpMax, 100);
    EXPECT_EQ(poor.rateCritical, 5);

    r = poor.Up(a, t, 5, kNoOptions, kNoArtifacts, false);  // exactly enough
    EXPECT_TRUE(r.Bought());
    EXPECT_EQ(r.gemCount, 0);
    EXPECT_EQ(r.level, 5);
    EXPECT_EQ(poor.Level(a), 5);
    EXPECT_EQ(r.saveKey, AttributeKey(a));
  }
  // The save key is "int" although the field is called intel, so the key can't be derived from the
  // member name.
  EXPECT_EQ(AttributeKey(Attribute::INT), "int");
}

TEST(UpAttribute, AFreeLevelNeedsNoGemsAndAShortTableStopsAtItsLastRow) {
  CharacterTable t = Table();
  // The price comparison must let zero gems pay a price of zero.
  t[1].strMoney = 0;
  HeroAttributes h;
  EXPECT_TRUE(h.UpStr(t, 0, kNoOptions, kNoArtifacts, false).Bought());

  HeroAttributes s;
  s.str = 2;
  // Three rows end at level 2. Level 3 has no row to read a price or value from, so the answer is
  // MAX_LEVEL well below twenty.
  const UpResult r = s.UpStr(Table(3), 100, kNoOptions, kNoArtifacts, false);
  EXPECT_EQ(r.outcome, UpOutcome::MAX_LEVEL);
  EXPECT_EQ(s.str, 2);
}

TEST(UpAttribute, DexAndIntRecomputeTheirValuesWithOptionsButNoRebirth) {
  const CharacterTable t = Table();
  EquipmentOptions o;
  o.weaponOption2 = 3;
  o.helmetOption1 = 10;
  o.glovesOption2 = 10;
  HeroAttributes h;
  ASSERT_TRUE(h.UpDex(t, 10, o, kNoArtifacts, false).Bought());
  EXPECT_EQ(h.rateCritical, 1 + 3 + 5);
  // Endless mode counts the gloves, so helmet 10 and gloves 10 raise row 1's 30 by 20 percent.
  ASSERT_TRUE(h.UpInt(t, 10, o, kNoArtifacts, true).Bought());
  EXPECT_EQ(h.skillAtk, 36);  // 30 × 120 / 100
}

TEST(UpAttribute, EndRefillsHpInStoryModeAndKeepsItsShareInEndlessMode) {
  const CharacterTable t = Table();
  struct Case {
    bool endless;
    int curHp, hpMax;
    int wantHp;
    bool refresh;
  };
  // The share is measured against the old maximum, so that must be read before the new 150
  // replaces it. An old maximum of 0 would otherwise be a division by zero.
  const Case cases[] = {
      {false, 50, 100, 150, false},
      {true, 50, 100, 75, true},  // 150 × 50 / 100
      {true, 33, 100, 49, true},  // 49.5 truncated
      {true, 10, 0, 0, true},     // no old maximum: no share to keep
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "endless " << c.endless << " hp " << c.curHp << "/" << c.hpMax);
    HeroAttributes h;
    h.curHp = c.curHp;
    h.hpMax = c.hpMax;
    const UpResult r = h.UpEnd(t, 1, kNoOptions, kNoArtifacts, c.endless);
    ASSERT_TRUE(r.Bought());
    EXPECT_EQ(h.hpMax, 150);
    EXPECT_EQ(h.curHp, c.wantHp);
    EXPECT_EQ(r.refreshHpBar, c.refresh);
  }
}

TEST(NormalAttack, RangeFromWeaponAndMeleeRateDoubledByThePowerBoost) {
  HeroAttributes h;
  h.normalAtk = 30;
  // data1 and data2 are the weapon's low and high damage, added to normalAtk before the melee
  // percentage: (30 + 10) × 110 / 100 = 44.
  ITEM weapon;
  weapon.data1 = 5;
  weapon.data2 = 10;
  ArtifactAbility ab;
  ab.meleeAttackRate = 10;
  EXPECT_EQ(h.GetMinNoramlAtk(weapon, ab, false), 38);  // 35 × 110 / 100 = 38.5
  EXPECT_EQ(h.GetMaxNormalAtk(weapon, ab, false), 44);
  EXPECT_EQ(h.GetMinNoramlAtk(weapon, ab, true), 76);  // twice the truncated value
  EXPECT_EQ(h.GetMaxNormalAtk(weapon, ab, true), 88);
  h.dex = 10;
  EXPECT_EQ(h.GetBombAtk(), 3300);
}

TEST(NormalAttack, RandomNormalAttackSpansNinetyToBelowOneHundredTenPercent) {
  struct Case {
    int normalAtk;
    std::set<int> want;
  };
  // Both bounds are truncated and the upper one is excluded: 25 gives 22 up to but not including
  // 27, and 1 gives 0 up to 1, which leaves only 0.
  const Case cases[] = {{10, {9, 10}}, {25, {22, 23, 24, 25, 26}}, {1, {0}}};
  for (const Case& c : cases) {
    HeroAttributes h;
    h.normalAtk = c.normalAtk;
    // A fixed seed keeps the run repeatable, and 500 draws over at most five values are ample for
    // each to turn up, so the sets can be compared exactly.
    Random random(7);
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) seen.insert(h.GetNormalAtk(random));
    EXPECT_EQ(seen, c.want) << c.normalAtk;
  }
}

TEST(Defence, SumsFivePiecesRaisedByTheRateAndDoubledByThePowerBoost) {
  ITEM armor, helmet, pants, shoes, shield;
  armor.data1 = 3;
  helmet.data1 = 2;
  pants.data1 = 4;
  shoes.data1 = 1;
  shield.data1 = 5;
  ArtifactAbility ab;
  EXPECT_EQ(GetDef(armor, helmet, pants, shoes, shield, ab, false), 15);
  ab.defenceRate = 10;
  EXPECT_EQ(GetDef(armor, helmet, pants, shoes, shield, ab, false), 16);  // 16.5
  // Doubling comes after truncation: 16.5 becomes 16 and then 32, not 33.
  EXPECT_EQ(GetDef(armor, helmet, pants, shoes, shield, ab, true), 32);
  // A damaged save or table cannot wrap the defence round to a negative number.
  armor.data1 = helmet.data1 = pants.data1 = shoes.data1 = shield.data1 = INT_MAX;
  ab.defenceRate = INT_MAX;
  EXPECT_EQ(GetDef(armor, helmet, pants, shoes, shield, ab, true), INT_MAX);
}

TEST(Knockback, ChanceCountsTheLegSlotOfTheMode) {
  EquipmentOptions o;
  o.weaponOption1 = 3;
  o.pantsOption1 = 5;
  o.glovesOption1 = 7;
  ArtifactAbility ab;
  ab.kockbackRate = 10;
  // The base 10, weapon 3 and artifact 10 count in both modes. Story adds the pants' 5, endless
  // the gloves' 7.
  EXPECT_EQ(KnockbackChance(o, ab, false), 28);
  EXPECT_EQ(KnockbackChance(o, ab, true), 30);
  EXPECT_EQ(KnockbackChance(kNoOptions, kNoArtifacts, false), 10);
}

TEST(Counters, KeysStayWithinZeroTo999AndGemsDoNotWrap) {
  struct Case {
    int keys, n, want;
  };
  // The last two cases would overflow or nearly so in int arithmetic if the limits were applied
  // carelessly; the result must still land on 999 or 0.
  const Case keys[] = {{997, 5, 999},           {3, -10, 0},    {0, 0, 0}, {999, 1, 999},
                       {INT_MAX, INT_MAX, 999}, {5, INT_MIN, 0}};
  for (const Case& c : keys) EXPECT_EQ(AddKey(c.keys, c.n), c.want) << c.keys << " + " << c.n;
  // Unlike keys, gems have no floor at zero; only the overflow at the top is held.
  EXPECT_EQ(AddGem(5, -10), -5);
  EXPECT_EQ(AddGem(INT_MAX, 1), INT_MAX);
}

TEST(Vitals, HealingIsCappedAndHpNeverGoesBelowZero) {
  HeroAttributes h;
  h.hpMax = 333;
  h.curHp = 100;
  // The argument is a percentage of the maximum and the return value is the HP really gained: the
  // second call has room for just 333 - 266 = 67.
  EXPECT_EQ(h.HealHP(50), 166);  // trunc(50 × 333 / 100)
  EXPECT_EQ(h.curHp, 266);
  EXPECT_EQ(h.HealHP(50), 67);
  EXPECT_EQ(h.curHp, 333);
  h.mpMax = 100;
  h.curMp = 90;
  EXPECT_EQ(h.HealMana(100), 10);
  h.AddCurHP(-1000);
  EXPECT_EQ(h.curHp, 0);
  h.AddCurHP(5000);
  EXPECT_EQ(h.curHp, 5000);  // no upper clamp here
}

}  // namespace
}  // namespace pellmoor
