#include "combat/Equipment.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

#include "platform/engine/Random.h"

namespace pellmoor {
namespace {

ITEM Row(int id, int type, int subtype, int lo1 = 1, int hi1 = 10, int lo2 = 3, int hi2 = 4, int price = 0) {
  ITEM r;
  r.id = id;
  r.type = type;
  r.subtype = subtype;
  r.data3 = lo1;
  r.data4 = hi1;
  r.data5 = lo2;
  r.data6 = hi2;
  r.price = price;
  r.name = "item" + std::to_string(id);
  return r;
}

TEST(EquipmentRules, GradeFrequenciesFollowTheFourTests) {
  Random rnd(12345);
  std::array<int, 6> count{};
  constexpr int kRolls = 1'000'000;
  for (int i = 0; i < kRolls; ++i) ++count[static_cast<std::size_t>(PickupOptionGrade(rnd))];
  EXPECT_EQ(count[0], 0);
  const std::array<double, 6> want = {0, 47.88, 20.52, 17.1, 9.5, 5};
  for (int g = 1; g <= 5; ++g)
    EXPECT_NEAR(100.0 * count[static_cast<std::size_t>(g)] / kRolls, want[static_cast<std::size_t>(g)], 0.2)
        << "grade " << g;
}

TEST(EquipmentRules, EachGradeDrawsFromItsBandBothEndsIncluded) {
  struct Case {
    int lo, hi, grade, bandLo, bandHi;
  };
  const Case cases[] = {
      {1, 10, 1, 1, 2},
      {1, 10, 2, 3, 4},
      {1, 10, 3, 5, 6},
      {1, 10, 4, 7, 8},
      {1, 10, 5, 9, 10},
      // Fewer than five values: one band, the whole range, at every grade.
      {3, 4, 1, 3, 4},
      {3, 4, 2, 3, 4},
      {3, 4, 3, 3, 4},
      {3, 4, 4, 3, 4},
      {3, 4, 5, 3, 4},
      // A width that does not divide: the top band takes the rest.
      {1, 12, 5, 9, 12},
      {1, 12, 1, 1, 4},
      // An upside-down range (a damaged table) gives its low end.
      {5, 2, 3, 5, 5},
  };
  Random rnd(7);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lo) + ".." + std::to_string(c.hi) + " grade " + std::to_string(c.grade));
    const OptionBand b = BandOf(c.lo, c.hi, c.grade);
    EXPECT_EQ(b.lo, c.bandLo);
    EXPECT_EQ(b.hi, c.bandHi);
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) seen.insert(RollOption(rnd, c.lo, c.hi, c.grade));
    EXPECT_EQ(*seen.begin(), c.bandLo);
    EXPECT_EQ(*seen.rbegin(), c.bandHi);
    EXPECT_EQ(static_cast<int>(seen.size()), c.bandHi - c.bandLo + 1);
  }
}

TEST(EquipmentRules, OptionPriceRisesEverySixItemsAndNeverFallsToZero) {
  struct Case {
    Slot slot;
    int id, hero, price;
  };
  const Case cases[] = {
      {Slot::WEAPON, 2000, 1, 1},
      {Slot::WEAPON, 2005, 1, 1},
      {Slot::WEAPON, 2006, 1, 2},
      {Slot::WEAPON, 3012, 2, 3},
      {Slot::WEAPON, 3012, 0, 3},  // any value but 1 is the Sorcerer
      {Slot::ARMOR, 2517, 1, 3},
      {Slot::SHOES, 2585, 2, 1},
      {Slot::SHIELD, 2570, 1, 3},
      {Slot::GLOVES, 2600, 1, 1},
      {Slot::GLOVES, 2591, 2, 1},
      // A Knight wearing the Sorcerer's base id and the reverse, or a damaged id below the line: never free.
      {Slot::WEAPON, 2000, 2, 1},
      {Slot::HELMET, 10, 1, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(OptionPrice(c.slot, c.id, c.hero), c.price) << InfoOf(c.slot).name << " " << c.id;
}

TEST(EquipmentRules, LinesEndWhereTheSubtypeChangesOnlyInStory) {
  const std::vector<ITEM> items = {Row(2028, 1, 0, 0, 0, 0, 0, 10), Row(2029, 1, 0, 0, 0, 0, 0, 20),
                                   Row(2030, 1, 1, 0, 0, 0, 0, 30), Row(2500, 2, 0)};
  EXPECT_TRUE(IsSameType(items, 2028, 2029, false));
  EXPECT_FALSE(IsSameType(items, 2029, 2030, false));
  EXPECT_TRUE(IsSameType(items, 2029, 2030, true));
  EXPECT_FALSE(IsSameType(items, 2030, 2031, true)) << "a missing id never matches";
  EXPECT_FALSE(IsSameType(items, 2030, 2500, true)) << "another slot's line";
  EXPECT_EQ(FindRequireMoney(items, 2030), 30);
  EXPECT_EQ(FindRequireMoney(items, 9999), 0);
}

std::vector<ITEM> Lines() {
  return {Row(2000, 1, 0), Row(2500, 2, 0), Row(2520, 3, 0, 1, 5, 1, 2), Row(2530, 3, 0),
          Row(2538, 4, 0), Row(2558, 5, 0), Row(2580, 6, 0, 1, 5, 1, 2), Row(2591, 7, 1, 1, 3, 1, 5)};
}

TEST(EquipmentRules, FixItemIdShiftsEachMisplacedIdOnce) {
  const std::vector<ITEM> items = Lines();
  HeroGear g;
  g.helmetID = 2520;  // right type: stays
  g.pantsID = 2518;   // no row: +20 to 2538
  g.shieldID = 2538;  // pants row: +20 to 2558
  g.shoesID = 2550;   // no row: +30 to 2580
  g.weaponID = 2500;  // the weapon and the armor are taken as they are
  FixItemID(g, items);
  EXPECT_EQ(g.helmetID, 2520);
  EXPECT_EQ(g.pantsID, 2538);
  EXPECT_EQ(g.shieldID, 2558);
  EXPECT_EQ(g.shoesID, 2580);
  EXPECT_EQ(g.weaponID, 2500);
  g.helmetID = 2500;  // an armor row: +10 once, even though 2510 has no row either
  FixItemID(g, items);
  EXPECT_EQ(g.helmetID, 2510);
}

TEST(EquipmentRules, RepairMendsIdsOptionsAndGradesOfADamagedRecord) {
  const std::vector<ITEM> items = Lines();
  HeroGear g;
  g.weaponID = 2520;  // a helmet worn as a weapon
  g.helmetID = 77;    // no row
  EquipmentOptions o;
  OptionGrades gr;
  o.helmetOption2 = 500;  // above the helmet's 1..2
  gr.Of(Slot::HELMET, 1) = 2;
  o.shoesOption2 = -40;  // negative: a hit would heal
  gr.Of(Slot::SHOES, 1) = 1;
  o.armorOption1 = 1;  // in range, but its grade is out of 1..5
  gr.Of(Slot::ARMOR, 1 - 1) = 9;
  o.glovesOption2 = 99;  // gloves 1..5
  const GearRepair r = RepairGear(g, o, gr, items, false, false);
  EXPECT_EQ(g.weaponID, 2000);
  EXPECT_EQ(g.helmetID, 2520);
  EXPECT_EQ(o.helmetOption2, 2);
  EXPECT_EQ(o.shoesOption2, 0);
  EXPECT_EQ(gr.Of(Slot::SHOES, 1), 0) << "no option, no grade";
  EXPECT_EQ(gr.Of(Slot::ARMOR, 0), 5);
  EXPECT_EQ(o.glovesOption2, 5);
  EXPECT_EQ(r.ids, 2);
  EXPECT_EQ(r.options, 3);
  EXPECT_EQ(r.grades, 2);
  // A sound record is left alone.
  EXPECT_FALSE(RepairGear(g, o, gr, items, false, false).Any());
}

TEST(EquipmentRules, GradeColours) {
  const std::pair<int, std::string_view> cases[] = {{0, "[ffffff]"}, {1, "[ffffff]"}, {2, "[66ff00]"},
                                                    {3, "[6699ff]"}, {4, "[942894]"}, {5, "[ff9900]"},
                                                    {6, "[ffffff]"}};
  for (const auto& [grade, code] : cases) EXPECT_EQ(GradeColor(grade), code) << grade;
}

TEST(EquipmentRules, ApplyOptionCountsTheLegSlotOfTheMode) {
  CharacterTable t(21);
  for (int i = 0; i < 21; ++i) {
    t[static_cast<std::size_t>(i)].m_atk = 100 + i;
    t[static_cast<std::size_t>(i)].hp = 1000 + 7 * i;
  }
  EquipmentOptions o;
  o.helmetOption1 = 4;
  o.pantsOption2 = 3;
  o.glovesOption2 = 5;
  o.armorOption1 = 3;
  o.shoesOption1 = 2;
  o.armorOption2 = 6;
  o.shieldOption2 = 1;
  o.weaponOption2 = 2;
  o.shieldOption1 = 1;
  o.helmetOption2 = 2;
  o.shoesOption2 = 1;
  const ArtifactAbility none{};
  struct Case {
    bool endless;
    int skill;
  };
  for (const Case c : {Case{false, 101 * 107 / 100}, Case{true, 101 * 109 / 100}}) {
    HeroAttributes a;
    a.intel = 1;
    a.end = 3;
    a.dex = 2;
    a.ApplyOption(t, o, none, c.endless);
    EXPECT_EQ(a.skillAtk, c.skill) << c.endless;
    EXPECT_EQ(a.hpMax, 1021 * 105 / 100);  // integer division of the full product
    EXPECT_EQ(a.curHp, a.hpMax);
    EXPECT_EQ(a.mpMax, 107);
    EXPECT_EQ(a.rateCritical, 2 + 2 + 1 + 5);
    EXPECT_EQ(a.damageAbsorption, 3);
  }
  EXPECT_EQ(KnockbackChance(o, none, false), 10);
  o.glovesOption1 = 6;
  o.pantsOption1 = 2;
  EXPECT_EQ(KnockbackChance(o, none, true), 16);
  EXPECT_EQ(KnockbackChance(o, none, false), 12);
}

}  // namespace
}  // namespace pellmoor
