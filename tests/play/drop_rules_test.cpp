/*
 * Checks the rules that decide what a drop gives: coin amounts, throw forces, chest contents,
 * special items and pickup dialogue keys. The rules are plain functions called with plain values,
 * so no scene is loaded and no state passes from one test to the next. The fixed ones are compared
 * with tables of cases. The random ones draw from a generator seeded in the test itself, so a run
 * repeats exactly; changing the order or number of draws changes what the later checks see.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <string>

#include "platform/engine/Random.h"
#include "play/DropRules.h"

namespace pellmoor {
namespace {

using Coins = std::array<int, kCoinPlaces>;  // index = exponent

// Adds the split back up, place by place, so that a test can prove no gold is lost between the
// amount and its coins. The largest product in these cases, 21 × 100,000,000, still fits in 32
// bits.
std::int64_t ValueOf(const CoinSplit& split) {
  std::int64_t v = 0;
  for (int e = 0; e < kCoinPlaces; ++e) v += split.coin_count[static_cast<std::size_t>(e)] * CoinValue(e);
  return v;
}

TEST(DropCoin, SplitsByDecimalDigitsAfterTheGoldRate) {
  struct Case {
    const char* what;
    std::int64_t amount;
    int rate;
    std::int64_t gold;
    Coins coins;
  };
  const Case cases[] = {
      {"100 at rate 50", 100, 50, 150, {0, 5, 1}},
      {"345 plain", 345, 0, 345, {5, 4, 3}},
      {"nothing", 0, 0, 0, {}},
      {"nothing, even with a rate", 0, 28, 0, {}},
      {"negative amount", -40, 0, 0, {}},
      {"rate rounds down", 7, 28, 8, {8}},
      // The product in floating point is 115.99999... here, which truncates to one coin short.
      {"rate 16 on 100 exactly", 100, 16, 116, {6, 1, 1}},
      {"nine digits", 999'999'999, 0, 999'999'999, {9, 9, 9, 9, 9, 9, 9, 9, 9}},
      {"ten digits keep their value in the top coin",
       2'500'000'000,
       0,
       kMaxCoinDrop,
       {7, 4, 6, 3, 8, 4, 7, 4, 21}},
      {"a rate of -100 gives nothing", 500, -100, 0, {}},
  };
  for (const Case& c : cases) {
    // The rate is a percentage added before the split: 100 at rate 50 is 150, so no ones, five
    // tens and one hundred. Fractions are dropped: 7 at rate 28 is 8.96, which gives 8. Past nine
    // digits the last place goes above 9: the capped 2,147,483,647 ends in 21 coins of
    // 100,000,000.
    const CoinSplit split = DropCoinSplit(c.amount, c.rate);
    EXPECT_EQ(split.gold, c.gold) << c.what;
    EXPECT_EQ(split.coin_count, c.coins) << c.what;
    EXPECT_EQ(ValueOf(split), split.gold) << c.what;
  }
  EXPECT_EQ(DropCoinSplit(0, 0).CoinTotal(), 0);
  // Nine places with nine coins in each make 81 objects to spawn.
  EXPECT_EQ(DropCoinSplit(999'999'999, 0).CoinTotal(), 81);
}

TEST(DropCoin, SpritesAndValues) {
  // The sprite number is the exponent plus one, so "coin_9" is the coin worth 10 to the 8th.
  EXPECT_EQ(CoinSpriteName(0), "coin_1");
  EXPECT_EQ(CoinSpriteName(1), "coin_2");
  EXPECT_EQ(CoinSpriteName(8), "coin_9");
  EXPECT_EQ(CoinValue(0), 1);
  EXPECT_EQ(CoinValue(2), 100);
  EXPECT_EQ(CoinValue(8), 100'000'000);
}

TEST(DropForces, StayInTheirRanges) {
  Random rng(7);
  for (int i = 0; i < 1000; ++i) {
    const Vec3 coin = CoinForce(rng);
    EXPECT_TRUE(coin.x >= -100 && coin.x <= 100 && coin.y >= 100 && coin.y <= 300 && coin.z == 0);
    const Vec3 gem = GemForce(rng);
    EXPECT_TRUE(gem.x >= -100 && gem.x <= 100 && gem.y >= 100 && gem.y <= 250 && gem.z == 0);
    // Coins and gems may fly to either side, but a special item's x force has to stay positive.
    const Vec3 special = SpecialItemForce(rng);
    EXPECT_TRUE(special.x >= 50 && special.x <= 100 && special.y >= 200 && special.y <= 250);
  }
}

TEST(Potions, NoneOnAClearedStage) {
  EXPECT_FALSE(PotionDropAllowed(true));
  EXPECT_TRUE(PotionDropAllowed(false));
}

TEST(Treasure, TwoLeadingDigitsCut) {
  struct Case {
    std::int64_t g, cut;
  };
  const Case cases[] = {{0, 0},         {999, 999},     {1000, 1000},     {1999, 1900},
                        {12345, 12000}, {99999, 99000}, {100000, 100000}, {987654321, 980000000}};
  // Three digits or fewer pass unchanged, as 999 does. From 1000 up, what follows the second digit
  // becomes zero, rounding down: 1999 gives 1900, not 2000.
  for (const Case& c : cases) EXPECT_EQ(CutToTwoLeadingDigits(c.g), c.cut) << c.g;
}

TEST(Treasure, BaseAndGemCount) {
  // One and a half times the level, truncated, plus 1: 7 gives 10.5, then 10, then 11. The added 1
  // keeps level 0 from giving an empty chest.
  EXPECT_EQ(TreasureBaseGold(7), 11);  // level 10 of the reference table
  EXPECT_EQ(TreasureBaseGold(0), 1);
  EXPECT_EQ(TreasureBaseGold(3), 5);  // 4.5 truncated, plus 1
  struct Case {
    int level, gems;
  };
  const Case cases[] = {{1, 1}, {14, 1}, {15, 2}, {29, 2}, {30, 3}, {120, 9}};
  // One gem plus one more for each full 15 levels: 14 gives 1, 15 gives 2, and 120 gives 1 + 8 =
  // 9.
  for (const Case& c : cases) EXPECT_EQ(TreasureGemCount(c.level), c.gems) << c.level;
}

TEST(Treasure, GoldRangeAndTheTreasureRate) {
  Random rng(2024);
  std::set<std::int64_t> seen;
  for (int i = 0; i < 2000; ++i) {
    const TreasureDrop d = RollTreasure(7, 10, 0, rng);
    EXPECT_GE(d.gold, 11);
    EXPECT_LE(d.gold, 22);
    // The roll runs from the base to twice the base, 11 to 22. Collecting the distinct values
    // shows that both ends can come up, which the two bounds alone would not.
    seen.insert(d.gold);
  }
  EXPECT_EQ(seen.size(), 12u);  // 11 ... 22, both ends

  // With a treasure rate of 56 %: g + g × 56 / 100 (integer) for g in [11, 22].
  std::set<std::int64_t> allowed;
  // Multiplying before dividing matters in whole numbers: 11 × 56 / 100 is 6, so 11 becomes 17,
  // while 56 / 100 first would add nothing.
  for (int g = 11; g <= 22; ++g) allowed.insert(g + g * 56 / 100);
  for (int i = 0; i < 500; ++i) EXPECT_TRUE(allowed.count(RollTreasure(7, 10, 56, rng).gold));
}

TEST(Treasure, LargeChestGoldIsCut) {
  Random rng(5);
  for (int i = 0; i < 200; ++i) {
    const TreasureDrop d = RollTreasure(2000, 50, 0, rng);  // base 3001, rolls 3001 ... 6002
    // A four-digit roll keeps two digits, so 3001 becomes 3000 and 6002 becomes 6000. That is why
    // the lower bound is below the base.
    EXPECT_EQ(d.gold % 100, 0) << d.gold;
    EXPECT_GE(d.gold, 3000);
    EXPECT_LE(d.gold, 6000);
  }
}

TEST(Treasure, ExtrasFollowTheirChances) {
  Random rng(99);
  int gems = 0, hp = 0, mana = 0;
  const int n = 20000;
  for (int i = 0; i < n; ++i) {
    const TreasureDrop d = RollTreasure(7, 16, 0, rng);
    if (d.gems) {
      // Level 16 gives 1 + 16 / 15 = 2 gems when the gem roll succeeds, and none otherwise.
      EXPECT_EQ(d.gems, 2);
      ++gems;
    }
    hp += d.hpPotion;
    mana += d.manaPotion;
  }
  // With 20,000 chests the expected spread of the gem share is about 0.0035, so a margin of 0.02
  // still catches a changed chance.
  EXPECT_NEAR(gems / double(n), 0.40, 0.02);
  EXPECT_NEAR(hp / double(n), 0.10, 0.01);
  EXPECT_NEAR(mana / double(n), 0.10, 0.01);
}

TEST(Treasure, OpenChest) {
  EXPECT_EQ(OpenChest(false, false, 1), OpenChestResult::Open);
  EXPECT_EQ(OpenChest(false, false, 0), OpenChestResult::NoKey);
  // Either flag wins over the keys held: with three keys the answer is Nothing, and no missing key
  // is reported.
  EXPECT_EQ(OpenChest(true, false, 3), OpenChestResult::Nothing);
  EXPECT_EQ(OpenChest(false, true, 3), OpenChestResult::Nothing);
  EXPECT_EQ(kNoKeyKey, "NoKey");
}

TEST(SpecialItem, KindFromTheFifthCharacter) {
  struct Case {
    const char* name;
    int kind;
    SpecialUse use;
    std::string_view tip;
  };
  const Case cases[] = {
      {"item1_mushroom", 1, SpecialUse::PowerEffect, "MushroomTip"},
      {"item2_scroll", 2, SpecialUse::Meteor, "ScrollTip"},
      {"item3", 3, SpecialUse::RunEffect, "ShoesTip"},
      {"item4_sword", 4, SpecialUse::SpeedEffect, "SwordTip"},
      {"item5_potion", 5, SpecialUse::FullRecovery, "PotionTip"},
      {"item6_bomb", 6, SpecialUse::ThreeBombs, "BombTip"},
      // Names that carry no kind: ignored rather than read out of range.
      {"item", 0, SpecialUse::None, {}},
      {"", 0, SpecialUse::None, {}},
      {"item0", 0, SpecialUse::None, {}},
      {"item7", 0, SpecialUse::None, {}},
      {"itemX", 0, SpecialUse::None, {}},
  };
  for (const Case& c : cases) {
    // The kind feeds both lookups, so a name without a digit from 1 to 6 in fifth place must give
    // 0, and 0 must map to no use and an empty tip key.
    const int kind = SpecialItemKind(c.name);
    EXPECT_EQ(kind, c.kind) << c.name;
    EXPECT_EQ(SpecialItemUse(kind), c.use) << c.name;
    EXPECT_EQ(SpecialItemTipKey(kind), c.tip) << c.name;
  }
}

TEST(SpecialItem, UseIsRefusedUnlessPlayingAndAlive) {
  struct Case {
    const char* what;
    bool playing, dead;
    bool consumed;
    SpecialUse use;
  };
  const Case cases[] = {
      {"playing", true, false, true, SpecialUse::ThreeBombs},
      {"paused or in the shop", false, false, false, SpecialUse::None},
      {"dead", true, true, false, SpecialUse::None},
      {"dead and paused", false, true, false, SpecialUse::None},
  };
  for (const Case& c : cases) {
    const SpecialUseResult r = UseSpecialItem(6, c.playing, c.dead);
    EXPECT_EQ(r.consumed, c.consumed) << c.what;
    EXPECT_EQ(r.use, c.use) << c.what;
  }
  // Nothing held: nothing happens, and the slot stays empty.
  const SpecialUseResult none = UseSpecialItem(0, true, false);
  EXPECT_EQ(none.use, SpecialUse::None);
}

TEST(SpecialItem, DropChanceAndKinds) {
  Random rng(3);
  std::set<int> kinds;
  int drops = 0;
  const int n = 20000;
  for (int i = 0; i < n; ++i) {
    // A roll gives -1 for no drop and otherwise 0 to 5, while the kinds read from item names run
    // from 1 to 6.
    const int t = RollSpecialItem(kSpecialItemDropChance, rng);
    if (t < 0) continue;
    ++drops;
    EXPECT_LT(t, 6);
    kinds.insert(t);
  }
  EXPECT_NEAR(drops / double(n), 0.10, 0.01);
  EXPECT_EQ(kinds.size(), 6u);
  for (int i = 0; i < 100; ++i) {
    // The chance is a percentage whose ends are exact: 0 gives no drop and 100 gives one on each
    // roll.
    EXPECT_EQ(RollSpecialItem(0, rng), -1);
    EXPECT_GE(RollSpecialItem(100, rng), 0);
  }
}

TEST(Dialogue, KeysCoverOneToOneHundredFourteen) {
  Random rng(11);
  std::set<std::string> keys;
  // About 175 draws per key make it practically certain that the set holds the whole range, so its
  // size shows a lost or extra key.
  for (int i = 0; i < 20000; ++i) keys.insert(PickupDialogue(rng));
  EXPECT_EQ(keys.size(), 114u);
  EXPECT_TRUE(keys.count("Dialogue1"));
  EXPECT_TRUE(keys.count("Dialogue114"));
  EXPECT_FALSE(keys.count("Dialogue0"));
  EXPECT_FALSE(keys.count("Dialogue115"));
}

}  // namespace
}  // namespace pellmoor
