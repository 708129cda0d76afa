/*
 * Checks the money, score, combo and floating text rules of the play scene. Most are plain
 * functions that take the present totals and return the new ones with the label, the message key
 * or the save flag to act on; the caller has to store them, as the tests do when they feed one
 * result into the next call. Two kinds of state outlast a call: the achievement flags, which
 * AddGold takes by reference, and ComboCounters, which remembers times, counts and the last
 * monster's position. Hits must be shown through DisplayHitCombo before DisappearHitCount can turn
 * them into a score.
 */
#include "play/Economy.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "platform/engine/Random.h"

namespace pellmoor {
namespace {

TEST(GoldLabel, GroupsThousandsWithCommas) {
  struct Case {
    std::int64_t gold;
    const char* text;
  };
  const Case cases[] = {
      {0, "0 G"},
      {7, "7 G"},
      {999, "999 G"},
      {1000, "1,000 G"},
      {12345, "12,345 G"},
      {1234567, "1,234,567 G"},
      {1000000000, "1,000,000,000 G"},
      {-800, "-800 G"},
      {-1234567, "-1,234,567 G"},
      {std::numeric_limits<std::int64_t>::max(), "9,223,372,036,854,775,807 G"},
      {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808 G"},
  };
  // The sign is not a digit to group, so -800 gets no comma. The smallest 64-bit value has no
  // positive counterpart, so negating it to format the digits would overflow.
  for (const Case& c : cases) EXPECT_EQ(GoldLabelText(c.gold), c.text) << c.gold;
}

TEST(AddGold, NegativeAmountSpendsWithoutCountingAsAcquired) {
  bool million = false, rich = false;
  // The arguments are the gold held, the total ever acquired and the change. Spending 500 of 1200
  // leaves 700, while the acquired total stays at 5000.
  const AddGoldResult r = AddGold(1200, 5000, -500, million, rich);
  EXPECT_EQ(r.held, 700);
  EXPECT_EQ(r.label, "700 G");
  EXPECT_EQ(r.goldAmount, 5000);
  EXPECT_FALSE(r.reportMillion || r.reportRich);
}

TEST(AddGold, ZeroShowsZeroAndPositiveCountsAsAcquired) {
  bool million = false, rich = false;
  EXPECT_EQ(AddGold(0, 0, 0, million, rich).label, "0 G");
  const AddGoldResult r = AddGold(100, 40, 60, million, rich);
  EXPECT_EQ(r.held, 160);
  EXPECT_EQ(r.goldAmount, 100);
}

TEST(AddGold, GoldAchievementsAreReportedOncePerScene) {
  bool million = false, rich = false;
  // The threshold is tested on the acquired total, not on the purse: 999,999 + 1 reaches a million
  // while only 1 gold is held. Reaching it exactly is enough.
  AddGoldResult r = AddGold(0, 999'999, 1, million, rich);
  EXPECT_TRUE(r.reportMillion);
  EXPECT_FALSE(r.reportRich);
  EXPECT_TRUE(million);
  // The total is now 1,000,001, still above the threshold, and only the flag set by the call
  // before keeps the report from repeating.
  r = AddGold(r.held, r.goldAmount, 1, million, rich);
  EXPECT_FALSE(r.reportMillion);

  // One drop that crosses both thresholds reports both.
  bool million2 = false, rich2 = false;
  r = AddGold(0, 0, 2'000'000'000, million2, rich2);
  EXPECT_TRUE(r.reportMillion);
  EXPECT_TRUE(r.reportRich);
}

TEST(AddGold, SaturatesInsteadOfWrapping) {
  bool million = true, rich = true;
  const std::int64_t max = std::numeric_limits<std::int64_t>::max();
  // The sum would pass the 64-bit limit by 95, and signed overflow is undefined in C++, so both
  // totals have to stop at the maximum.
  const AddGoldResult r = AddGold(max - 5, max - 5, 100, million, rich);
  EXPECT_EQ(r.held, max);
  EXPECT_EQ(r.goldAmount, max);
}

TEST(Spending, RefusalsAndTheirMessages) {
  struct Case {
    const char* what;
    SpendResult result;
    bool ok;
    std::int64_t remaining;
    std::string_view message;
  };
  const Case cases[] = {
      {"gold: enough", SpendMoney(1000, 300), true, 700, {}},
      {"gold: exactly all", SpendMoney(300, 300), true, 0, {}},
      {"gold: too much", SpendMoney(299, 300), false, 299, "NoGold"},
      {"gold: zero price", SpendMoney(1000, 0), false, 1000, {}},
      {"gold: negative price", SpendMoney(1000, -50), false, 1000, {}},
      {"gold: in debt", SpendMoney(-10, 5), false, -10, "NoGold"},
      {"gems: enough", SpendGem(10, 4), true, 6, {}},
      {"gems: zero", SpendGem(0, 0), true, 0, {}},
      {"gems: too many", SpendGem(3, 4), false, 3, "NoGem"},
      {"gems: negative", SpendGem(3, -4), false, 3, {}},
      {"keys: enough", SpendKey(2, 1), true, 1, {}},
      {"keys: too many", SpendKey(0, 1), false, 0, {}},
      {"keys: negative", SpendKey(1, -1), false, 1, {}},
  };
  for (const Case& c : cases) {
    // A refusal leaves the held amount as it was. The three currencies differ at the edges: a
    // price of zero is refused for gold but accepted for gems, and a shortage has a message for
    // gold and gems but none for keys. Negative amounts are refused silently, so spending cannot
    // be used to add.
    EXPECT_EQ(c.result.ok, c.ok) << c.what;
    EXPECT_EQ(c.result.remaining, c.remaining) << c.what;
    EXPECT_EQ(c.result.messageKey, c.message) << c.what;
  }
}

TEST(Spending, CheckMoneyAgreesWithSpendMoney) {
  for (std::int64_t held : {0, 1, 500}) {
    for (std::int64_t price : {-1, 0, 1, 499, 500, 501}) {
      // The prices sit on both sides of the held amounts and include zero and below, so a check
      // that only compared held with price would fail here.
      EXPECT_EQ(CheckMoney(held, price), SpendMoney(held, price).ok) << held << " " << price;
    }
  }
}

TEST(Score, HighScoreFollowsAndIsSavedOnlyWhenItRises) {
  // The arguments are the present score, the high score and the points won. The steps go 500,
  // 1000, 1001 against a high score of 1000, and only the last one asks for a save.
  AddScoreResult r = AddScore(0, 1000, 500);
  EXPECT_EQ(r.curScore, 500);
  EXPECT_EQ(r.highScore, 1000);
  EXPECT_FALSE(r.saveHighscore);
  EXPECT_EQ(r.label, "500");
  r = AddScore(r.curScore, r.highScore, 500);  // equal is not above
  EXPECT_FALSE(r.saveHighscore);
  r = AddScore(r.curScore, r.highScore, 1);
  EXPECT_TRUE(r.saveHighscore);
  EXPECT_EQ(r.highScore, 1001);
}

TEST(Score, SaturatesAtTheIntRange) {
  const int max = std::numeric_limits<int>::max();
  const AddScoreResult r = AddScore(max - 10, max - 10, 50000);
  EXPECT_EQ(r.curScore, max);
  EXPECT_EQ(r.highScore, max);
}

TEST(Score, TextSizes) {
  struct Case {
    std::int64_t value;
    int size;
    float force;
  };
  const Case cases[] = {{12000, 50, 30}, {10000, 50, 30}, {9999, 40, 20}, {1000, 40, 20},
                        {999, 30, 10},   {10, 30, 10},    {0, 30, 10}};
  for (const Case& c : cases) {
    // The steps are at 1000 and 10,000, and both limits belong to the larger size.
    const ScoreTextStyle s = ScoreTextSize(c.value);
    EXPECT_EQ(s.fontSize, c.size) << c.value;
    EXPECT_EQ(s.force, c.force) << c.value;
  }
}

TEST(Combo, CountsRiseInsideTheWindowAndRestartOutside) {
  struct Case {
    const char* counter;
    float times[5];
    int counts[5];
  };
  // Decorations 0.5 s, kills and hits 1 s; the first event always counts 1, even right after start.
  const Case cases[] = {
      {"deco", {0.1f, 0.5f, 0.9f, 1.5f, 1.9f}, {1, 2, 3, 1, 2}},
      {"kill", {0.2f, 1.1f, 2.0f, 3.1f, 3.2f}, {1, 2, 3, 1, 2}},
      {"hit", {5.0f, 5.9f, 6.8f, 7.9f, 8.0f}, {1, 2, 3, 1, 2}},
  };
  for (const Case& c : cases) {
    ComboCounters combos;
    for (int i = 0; i < 5; ++i) {
      const std::string name = c.counter;
      const float t = c.times[i];
      const int got = name == "deco"   ? combos.GetDecoDropRate(t)
                      : name == "kill" ? combos.GetMonsterKillCount(t)
                                       : combos.GetMonsterHitCount(t);
      // The window is measured from the previous event, not from the first. Decorations at 0.1,
      // 0.5 and 0.9 count 1, 2, 3 although the last is 0.8 s after the first; the gap of 0.6 s up
      // to 1.5 restarts the count.
      EXPECT_EQ(got, c.counts[i]) << c.counter << " event " << i;
    }
  }
}

TEST(Combo, CountersAreIndependent) {
  ComboCounters combos;
  EXPECT_EQ(combos.GetMonsterKillCount(10), 1);
  EXPECT_EQ(combos.GetDecoDropRate(10.2f), 1);
  // The decoration event in between must neither raise the kill count nor move its time.
  EXPECT_EQ(combos.GetMonsterKillCount(10.4f), 2);
  EXPECT_EQ(combos.timeKill, 10.4f);
  EXPECT_EQ(combos.timeDrop, 10.2f);
}

TEST(HitCombo, ScoreByCount) {
  struct Case {
    int hits;
    int score;
  };
  const Case cases[] = {
      {0, 0},      {1, 100},    {9, 900},         {10, 10000},
      {19, 19000}, {25, 50000}, {100, 1'000'000}, {1'000'000, std::numeric_limits<int>::max()}};
  // Up to 9 hits score 100 apiece. The rows from 10 up fit hits × (hits / 10) × 1000 in whole
  // numbers: 19 gives 19 × 1 × 1000 and 25 gives 25 × 2 × 1000. A million hits would pass the int
  // range, so the score stops at its maximum.
  for (const Case& c : cases) EXPECT_EQ(HitComboScore(c.hits), c.score) << c.hits;
}

TEST(HitCombo, ShowThenDisappearScoresLeftOfTheMonster) {
  // Nine and ten hits lie on either side of the jump in score from 900 to 10,000. At 0.1 s apart
  // they stay in one combo.
  for (int hits : {9, 10}) {
    ComboCounters combos;
    HitComboShow shown;
    for (int i = 0; i < hits; ++i) shown = combos.DisplayHitCombo(20.0f + 0.1f * i, {100, -155, 0});
    EXPECT_EQ(shown.count, hits);
    EXPECT_EQ(shown.text, std::to_string(hits) + "HIT");
    EXPECT_EQ(shown.position.x, 400);
    EXPECT_EQ(combos.tempHitCount, hits);

    // The call takes no position: it uses the one kept from the last hit shown, so x 100 gives
    // -100. It also clears the count, so the same combo cannot score twice.
    const HitComboEnd end = combos.DisappearHitCount();
    EXPECT_EQ(end.score, hits == 9 ? 900 : 10000);
    EXPECT_EQ(end.position.x, -100);  // 200 to the left of the monster
    EXPECT_EQ(end.position.y, -155);
    EXPECT_EQ(combos.hitCount, 0);
  }
}

TEST(HitCombo, AHitAfterTheComboEndedStartsAgainAtOne) {
  ComboCounters combos;
  combos.DisplayHitCombo(1.0f, {});
  combos.DisplayHitCombo(1.5f, {});
  combos.DisappearHitCount();  // 1 s after the last hit
  EXPECT_EQ(combos.DisplayHitCombo(2.6f, {}).count, 1);
}

TEST(ComboText, Formats) {
  EXPECT_EQ(HitComboText(5), "5HIT");
  EXPECT_EQ(KillComboText(12), "12KILL");
}

TEST(DamageNumber, DirectionByTarget) {
  Random rng(42);
  bool seenLow = false, seenHigh = false;
  for (int i = 0; i < 500; ++i) {
    const DamageNumber hero = PickupDamage(10, true, false, false, rng);
    EXPECT_GE(hero.force.x, -30);
    EXPECT_LT(hero.force.x, -10);
    const DamageNumber monster = PickupDamage(10, false, false, false, rng);
    EXPECT_GE(monster.force.x, 20);
    EXPECT_LT(monster.force.x, 40);
    for (const DamageNumber& d : {hero, monster}) {
      EXPECT_GE(d.force.y, 80);
      EXPECT_LT(d.force.y, 150);
      EXPECT_EQ(d.force.z, 0);
      EXPECT_EQ(d.force.x, static_cast<int>(d.force.x));  // whole numbers
    }
    // The upper bound is exclusive, so 39 is the largest whole force for a monster. Seeing 20 and
    // 39 shows that the whole range is in use.
    seenLow = seenLow || monster.force.x == 20;
    seenHigh = seenHigh || monster.force.x == 39;
  }
  EXPECT_TRUE(seenLow && seenHigh);
}

TEST(DamageNumber, TextAndColour) {
  Random rng(1);
  struct Case {
    bool critical, reflected;
    const char* text;
    DamageColor color;
  };
  const Case cases[] = {{true, false, "CRITICAL\n250", DamageColor::Critical},
                        {true, true, "CRITICAL\n250", DamageColor::Critical},
                        {false, true, "250", DamageColor::Return},
                        {false, false, "250", DamageColor::White}};
  for (const Case& c : cases) {
    const DamageNumber d = PickupDamage(250, false, c.critical, c.reflected, rng);
    // Critical wins when both flags are set, and only it adds a line above the number; reflected
    // damage changes just the colour.
    EXPECT_EQ(d.text, c.text);
    EXPECT_EQ(d.color, c.color);
  }
}

TEST(FloatingMessage, StyleByType) {
  const Vec3 pos{10, 20, 0};
  // The last argument picks the Korean font for an information message; the decoration combo below
  // stays English even when it is true. The depth moves from 0 to -3.
  MessageStyle s = PickupMessageStyle(pos, "hello", kMessageInformation, true);
  EXPECT_EQ(s.font, MessageFont::Korean);
  EXPECT_EQ(s.color, MessageColor::White);
  EXPECT_EQ(s.background, true);
  EXPECT_EQ(s.fontSize, 30);
  EXPECT_EQ(s.position.z, -3);
  EXPECT_EQ(PickupMessageStyle(pos, "hello", kMessageInformation, false).font, MessageFont::Pickup);

  s = PickupMessageStyle(pos, "3X", kMessageDecoCombo, true);
  EXPECT_EQ(s.font, MessageFont::English);
  EXPECT_EQ(s.color, MessageColor::Orange);
  EXPECT_EQ(s.background, false);

  s = PickupMessageStyle(pos, "!", kMessageWarning, false);
  EXPECT_EQ(s.fontSize, 40);
  EXPECT_EQ(s.color, MessageColor::Red);

  // A score message takes its size and force from its own text, read as a number, by the steps of
  // ScoreTextSize.
  s = PickupMessageStyle(pos, "12000", kMessageScore, false);
  EXPECT_EQ(s.fontSize, 50);
  EXPECT_EQ(s.upwardForce, 30);
  EXPECT_EQ(s.labelDepth, 4);
  EXPECT_EQ(s.color, MessageColor::Green);
  s = PickupMessageStyle(pos, "999", kMessageScore, false);
  EXPECT_EQ(s.fontSize, 30);
  EXPECT_EQ(s.upwardForce, 10);
  // Text that is not wholly a number gets the smallest size instead of failing.
  EXPECT_EQ(PickupMessageStyle(pos, "12k", kMessageScore, false).fontSize, 30);

  s = PickupMessageStyle(pos, "Retry 3", kMessageNotice, false);
  EXPECT_EQ(s.position.y, 75);
  EXPECT_EQ(s.position.x, 10);
  EXPECT_EQ(s.color, MessageColor::Green);
  EXPECT_EQ(s.background, true);

  // An unknown type leaves font, colour and background unset rather than choosing defaults, and
  // the position's y stays at 20.
  s = PickupMessageStyle(pos, "x", 9, false);
  EXPECT_FALSE(s.font.has_value());
  EXPECT_FALSE(s.color.has_value());
  EXPECT_FALSE(s.background.has_value());
  EXPECT_EQ(s.position.y, 20);
}

TEST(Grade, KeysByCounterAndWhenTheyChange) {
  struct Case {
    int count;
    const char* key;
  };
  const Case cases[] = {{0, "Grade1"},  {9, "Grade1"},   {10, "Grade2"},  {29, "Grade3"},   {30, "Grade4"},
                        {44, "Grade4"}, {45, "Grade5"},  {59, "Grade5"},  {60, "Grade6"},   {79, "Grade6"},
                        {80, "Grade7"}, {102, "Grade7"}, {103, "Grade8"}, {5000, "Grade8"}, {-3, "Grade1"}};
  // Each limit belongs to the higher grade, as 44 and 45 show. The last grade has no upper end,
  // and a negative count falls back to the first.
  for (const Case& c : cases) EXPECT_EQ(GradeKey(c.count), c.key) << c.count;
  // Both counts lie in one grade here, so a rising counter alone is no change; 44 to 45 crosses a
  // limit.
  EXPECT_FALSE(GradeChanges(10, 19));
  EXPECT_TRUE(GradeChanges(44, 45));
}

}  // namespace
}  // namespace pellmoor
