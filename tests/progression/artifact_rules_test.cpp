/*
 * Checks the artifact rules as plain functions on numbers and strings, with no scene or engine
 * behind them. Ability fields are read back by artifact number and compared with tables of
 * expected values. Other cases run stored ownership, levels and worn slots through the repair
 * functions, which return a mended value and add to a list of warnings. The rest covers which
 * artifact a win gives, what a level-up reports, how the worn strip is packed and which numbers a
 * description shows.
 */
#include <gtest/gtest.h>

#include "progression/ArtifactRules.h"

namespace pellmoor {
namespace {

// The first and second field each artifact sets, read back from the abilities.
std::array<int, 2> FieldsOf(int num, const ArtifactAbility& a) {
  // Numbers 11, 15 and 16 fill both places; the others leave the second at 0. The default stands
  // for 20, so a number outside 1 to 20 must not be passed here.
  switch (num) {
    case 1:
      return {a.criticalRate, 0};
    case 2:
      return {a.chanceHPPotionRecover, 0};
    case 3:
      return {a.meleeAttackRate, 0};
    case 4:
      return {a.skillAttackRate, 0};
    case 5:
      return {a.defenceRate, 0};
    case 6:
      return {a.hpMaxRate, 0};
    case 7:
      return {a.getGoldRate, 0};
    case 8:
      return {a.kockbackRate, 0};
    case 9:
      return {a.manaRecoverRate, 0};
    case 10:
      return {a.manaMaxRate, 0};
    case 11:
      return {a.chanceManaRecover, a.rateManaRecover};
    case 12:
      return {a.chanceDropGem, 0};
    case 13:
      return {a.chanceProtect, 0};
    case 14:
      return {a.chanceAirSkill, 0};
    case 15:
      return {a.chanceAddSkill, a.numAddSkill};
    case 16:
      return {a.chanceHPRecover, a.rateHPRecover};
    case 17:
      return {a.chanceManaPotionRecover, 0};
    case 18:
      return {a.chanceCriticalKnockback, 0};
    case 19:
      return {a.rateTreasureReward, 0};
    default:
      return {a.chanceExplosion, 0};
  }
}

// Adds up every field that FieldsOf can return, so a total equal to the expected pair shows that
// nothing else was set. A new ability field has to be added here too, or a stray change to it goes
// unnoticed.
int Sum(const ArtifactAbility& a) {
  return a.chanceHPPotionRecover + a.criticalRate + a.meleeAttackRate + a.skillAttackRate + a.defenceRate +
         a.hpMaxRate + a.getGoldRate + a.kockbackRate + a.manaRecoverRate + a.manaMaxRate +
         a.chanceManaRecover + a.rateManaRecover + a.chanceDropGem + a.chanceProtect + a.chanceAirSkill +
         a.chanceAddSkill + a.numAddSkill + a.chanceHPRecover + a.rateHPRecover + a.chanceManaPotionRecover +
         a.chanceCriticalKnockback + a.rateTreasureReward + a.chanceExplosion;
}

TEST(ArtifactTable, EveryArtifactAtLevelsZeroOneFiveAndTen) {
  struct Row {
    int num;
    std::array<int, 2> l0, l1, l5, l10;
  };
  // Most rows rise in a straight line from their level-0 value: number 1 gives 2 * level + 3, so
  // 3, 5, 13 and 23, and number 2 gives 3 * level + 7, so 7, 10, 22 and 37.
  const Row rows[] = {
      {1, {3, 0}, {5, 0}, {13, 0}, {23, 0}},     {2, {7, 0}, {10, 0}, {22, 0}, {37, 0}},
      {3, {8, 0}, {10, 0}, {18, 0}, {28, 0}},    {4, {8, 0}, {10, 0}, {18, 0}, {28, 0}},
      {5, {8, 0}, {10, 0}, {18, 0}, {28, 0}},    {6, {8, 0}, {10, 0}, {18, 0}, {28, 0}},
      {7, {8, 0}, {10, 0}, {18, 0}, {28, 0}},    {8, {8, 0}, {10, 0}, {18, 0}, {28, 0}},
      {9, {8, 0}, {10, 0}, {18, 0}, {28, 0}},    {10, {8, 0}, {10, 0}, {18, 0}, {28, 0}},
      {11, {3, 8}, {5, 10}, {13, 18}, {23, 28}}, {12, {7, 0}, {10, 0}, {22, 0}, {37, 0}},
      {13, {3, 0}, {5, 0}, {13, 0}, {23, 0}},    {14, {8, 0}, {10, 0}, {18, 0}, {28, 0}},
      {15, {10, 1}, {12, 2}, {20, 4}, {30, 6}},  {16, {3, 8}, {5, 10}, {13, 18}, {23, 28}},
      {17, {7, 0}, {10, 0}, {22, 0}, {37, 0}},   {18, {16, 0}, {20, 0}, {36, 0}, {56, 0}},
      {19, {16, 0}, {20, 0}, {36, 0}, {56, 0}},  {20, {3, 0}, {5, 0}, {13, 0}, {23, 0}},
  };
  for (const Row& r : rows) {
    const std::pair<int, std::array<int, 2>> cases[] = {{0, r.l0}, {1, r.l1}, {5, r.l5}, {10, r.l10}};
    for (const auto& [level, want] : cases) {
      // Starting from zeroed abilities for each level keeps the sum below equal to this one
      // artifact's values.
      ArtifactAbility a;
      ApplyArtfact(a, r.num, level);
      EXPECT_EQ(FieldsOf(r.num, a), want) << ArtifactName(r.num) << " at level " << level;
      // Only its own fields move.
      EXPECT_EQ(Sum(a), want[0] + want[1]) << ArtifactName(r.num) << " at level " << level;
    }
  }
}

TEST(ArtifactTable, NumbersOutsideTheTwentySetNothingAndWornSlotsAdd) {
  // Level 10 is used so that a number wrongly accepted would leave a clearly nonzero sum.
  for (int num : {0, -1, 21, 1000}) {
    ArtifactAbility a;
    ApplyArtfact(a, num, 10);
    EXPECT_EQ(Sum(a), 0) << num;
  }
  ArtifactLevel levels;
  levels.Set(1, 3);
  levels.Set(16, 10);
  // The empty middle slot adds nothing. Number 1 at level 3 gives 2 * 3 + 3 = 9, and number 16 at
  // level 10 gives 23 and 28.
  const ArtifactAbility a = AbilityOfWorn({1, 0, 16}, levels);
  EXPECT_EQ(a.criticalRate, 9);
  EXPECT_EQ(a.chanceHPRecover, 23);
  EXPECT_EQ(a.rateHPRecover, 28);
  // A level that slipped past the repair is still held at the level-10 value.
  levels.Set(1, 99);
  EXPECT_EQ(AbilityOfWorn({1, 0, 0}, levels).criticalRate, 23);
}

TEST(ArtifactRepair, OwnershipLevelsAndWornSlots) {
  struct OwnCase {
    std::string stored, want;
    bool warns;
  };
  // A short string is filled up with zeros, a long one cut to twenty, and a character other than 0
  // or 1 becomes 0 in its place. "true" is both too short and unreadable, yet it gives a single
  // warning.
  const OwnCase owns[] = {
      {"10000000000000000001", "10000000000000000001", false},
      {"", "00000000000000000000", true},
      {"11", "11000000000000000000", true},
      {"1111111111111111111111111", "11111111111111111111", true},
      {"1x000000000000000001", "10000000000000000001", true},
      {"true", "00000000000000000000", true},
  };
  for (const OwnCase& c : owns) {
    std::vector<std::string> warnings;
    EXPECT_EQ(RepairOwnership(c.stored, &warnings), c.want) << c.stored;
    EXPECT_EQ(warnings.size(), c.warns ? 1u : 0u) << c.stored;
  }

  std::vector<std::string> warnings;
  // Levels are held to 0 through 10, and the two values outside that range warn while 7 passes
  // silently, which makes two warnings.
  EXPECT_EQ(RepairLevel(1, -3, &warnings), 0);
  EXPECT_EQ(RepairLevel(1, 11, &warnings), 10);
  EXPECT_EQ(RepairLevel(1, 7, &warnings), 7);
  EXPECT_EQ(warnings.size(), 2u);

  const std::string owned = "11110000000000000000";
  struct WornCase {
    std::array<int, 3> stored, want;
    std::size_t warnings;
  };
  // Slots keep their positions, with a refused one set to 0. An empty slot is no fault and gives
  // no warning. In {4, 4, 4} the first slot keeps the artifact and the two repeats are cleared,
  // one warning each.
  const WornCase worn[] = {
      {{1, 2, 3}, {1, 2, 3}, 0}, {{0, 2, 0}, {0, 2, 0}, 0}, {{21, 2, -1}, {0, 2, 0}, 2},
      {{5, 1, 0}, {0, 1, 0}, 1}, {{4, 4, 4}, {4, 0, 0}, 2},
  };
  for (const WornCase& c : worn) {
    warnings.clear();
    EXPECT_EQ(RepairWorn(c.stored, owned, &warnings), c.want);
    EXPECT_EQ(warnings.size(), c.warnings);
  }
}

TEST(ArtifactAward, StageClearRebirthAndTheNotMaxFallback) {
  ArtifactLevel none;
  struct Case {
    int type, draw, posStage, want;
  };
  // With type 0, draws 7 and 12 turn into the stage's own artifact, posStage + 1, so stage index 2
  // gives 3; draws 13 and 15 stand as drawn. With type 2 the draw is taken as it is.
  const Case cases[] = {
      {0, 7, 2, 3},   {0, 15, 2, 15}, {0, 12, 2, 3},  {0, 13, 2, 13},
      {0, 1, 10, 11}, {2, 7, 2, 7},   {2, 15, 2, 15}, {2, 20, 0, 20},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ArtifactForWin(c.type, c.draw, c.posStage, none), c.want) << c.type << " " << c.draw;

  ArtifactLevel levels;
  levels.Set(3, 10);
  levels.Set(1, 10);
  EXPECT_EQ(ArtifactForWin(0, 7, 2, levels), 2);  // RingStrength is full: the lowest not full instead
  // Once all twenty are at level 10 there is nothing left to fall back on, and a win gives 0.
  for (int n = 1; n <= kArtifactTotal; ++n) levels.Set(n, 10);
  EXPECT_EQ(levels.Sum(), 200);
  for (const Case& c : cases) EXPECT_EQ(ArtifactForWin(c.type, c.draw, c.posStage, levels), 0);
}

TEST(ArtifactLevelUp, MessagesAndTheirDelays) {
  using M = ArtifactLevelUp::Message;
  struct Case {
    int num, level, want;
    bool save;
    M message;
    float delay;
  };
  // Going from 0 to 1 is a first win and brings no upgrade message. At level 10 nothing is saved,
  // but the full-level message still appears. Number 20 has the shorter delay.
  const Case cases[] = {
      {1, 0, 1, true, M::None, 0},  {1, 1, 2, true, M::Upgrade, 5.5f},  {20, 1, 2, true, M::Upgrade, 5.0f},
      {20, 0, 1, true, M::None, 0}, {7, 9, 10, true, M::Upgrade, 5.5f}, {7, 10, 10, false, M::MaxLevel, 5.5f},
  };
  for (const Case& c : cases) {
    const ArtifactLevelUp r = LevelUp(c.num, c.level);
    EXPECT_EQ(r.level, c.want);
    EXPECT_EQ(r.save, c.save);
    EXPECT_EQ(r.message, c.message);
    EXPECT_FLOAT_EQ(r.delay, c.delay);
  }
}

TEST(ArtifactHud, StripSkipsEmptySlotsAndShowsEachOnce) {
  // Worn artifacts close up to the left in slot order, so {0, 8, 12} fills the first two places.
  // The last case drops both a repeat and a number above 20.
  EXPECT_EQ(HudStrip({0, 8, 12}), (std::array<int, 3>{8, 12, 0}));
  EXPECT_EQ(HudStrip({6, 0, 0}), (std::array<int, 3>{6, 0, 0}));
  EXPECT_EQ(HudStrip({0, 5, 0}), (std::array<int, 3>{5, 0, 0}));
  EXPECT_EQ(HudStrip({4, 4, 30}), (std::array<int, 3>{4, 0, 0}));
}

TEST(ArtifactTooltip, ValuesAtLevelThree) {
  struct Case {
    int num;
    std::array<int, 2> want;
  };
  const Case cases[] = {{1, {9, 0}},   {2, {16, 0}},  {3, {14, 0}},  {11, {9, 14}}, {12, {16, 0}},
                        {15, {14, 2}}, {16, {9, 14}}, {18, {28, 0}}, {19, {28, 0}}, {20, {9, 0}}};
  for (const Case& c : cases) EXPECT_EQ(TooltipValues(c.num, 3), c.want) << c.num;
  // What the destroyer applies at level 3 differs from what its description reads.
  ArtifactAbility a;
  ApplyArtfact(a, 15, 3);
  EXPECT_EQ(a.chanceAddSkill, 16);
  EXPECT_EQ(a.numAddSkill, 3);
  // A mark may occur more than once and is replaced each time; text without marks comes back
  // unchanged.
  EXPECT_EQ(FormatTooltip("[%1]% chance, [%2] bolts; [%1]", 15, 3), "14% chance, 2 bolts; 14");
  EXPECT_EQ(FormatTooltip("no marks", 1, 3), "no marks");
}

}  // namespace
}  // namespace pellmoor
