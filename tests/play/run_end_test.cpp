/*
 * Checks the rules that end, continue or restart a run as plain functions: values go in, and the
 * returned plan or changed record is compared field by field. No scene is built, so where a result
 * has to be applied to a slot the test does it by hand. Many tests walk a table of cases and print
 * the failing input with the expectation. The chance rules draw from a Random with a fixed seed,
 * and the rebirth prices come from the table file in the source tree.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "core/DataTables.h"
#include "platform/engine/Random.h"
#include "play/RunEnd.h"

namespace pellmoor {
namespace {

// The slot values a story game over touches, applied the way the controller applies the description.
struct StorySlot {
  // The order of the members matters, because the test below fills the struct by position.
  std::int64_t gold = 0;
  int keys = 0, hpPotion = 0, manaPotion = 0, score = 0, monLv = 0, retryCount = 0;
};

TEST(GameOver, StoryExampleKeepsGoldAndResetsTheRun) {
  StorySlot slot{5000, 2, 3, 3, 12345, 25, 4};  // stage 3
  // Only the level and the mode go in, so the reset counts cannot depend on what the slot held:
  // three potions of each kind become one.
  const GameOverChanges c = GameOverSetData(slot.monLv, false);
  ASSERT_TRUE(c.resetStoryRun);
  EXPECT_FALSE(c.resetDistance);
  slot.keys = c.key;
  slot.hpPotion = c.hpPotion;
  slot.manaPotion = c.manaPotion;
  slot.score = c.curscore;
  slot.monLv = c.monLv;
  // The retry count is not taken from the game over description; it rises by its own rule, from 4
  // to 5.
  slot.retryCount = NextRetryCount(slot.retryCount);  // the retried scene's creation

  EXPECT_EQ(slot.gold, 5000);
  EXPECT_EQ(slot.keys, 0);
  EXPECT_EQ(slot.hpPotion, 1);
  EXPECT_EQ(slot.manaPotion, 1);
  EXPECT_EQ(slot.score, 0);
  EXPECT_EQ(slot.monLv, 23);
  EXPECT_EQ(slot.retryCount, 5);
}

TEST(GameOver, EndlessResetsOnlyTheDistance) {
  const GameOverChanges c = GameOverSetData(50, true);
  EXPECT_TRUE(c.resetDistance);
  EXPECT_FALSE(c.resetStoryRun);
  EXPECT_EQ(c.monLv, 48);
}

// The floor is 1 in a story run and 31 in an endless one: level 3 falls to 1, level 2 would reach
// 0 and is held at 1, and endless level 32 is held at 31.
TEST(GameOver, MonsterLevelFallsByTwoWithAFloor) {
  struct Case {
    int level;
    bool endless;
    int after;
  };
  const Case cases[] = {{10, false, 8}, {3, false, 1},  {2, false, 1},  {1, false, 1},
                        {40, true, 38}, {33, true, 31}, {32, true, 31}, {31, true, 31}};
  for (const Case& c : cases) EXPECT_EQ(GameOverMonsterLevel(c.level, c.endless), c.after) << c.level;
}

// Gold is saved when it changed, even in the shop; the previous score follows a change only
// outside the shop. A game over or break time holds both back.
TEST(Autosave, WhatIsWrittenByState) {
  struct Case {
    const char* what;
    std::int64_t gold, prevGold;
    int score, prevScore;
    bool overOrBreak, shop;
    // The expected results. prevScore2 is compared with updatePrevScore, since prevScore already
    // names an input.
    bool saveGold, prevScore2;
  };
  const Case cases[] = {
      {"playing, both changed", 10, 5, 3, 1, false, false, true, true},
      {"nothing changed", 5, 5, 1, 1, false, false, false, false},
      {"in the shop", 10, 5, 3, 1, false, true, true, false},
      {"game over or break time", 10, 5, 3, 1, true, false, false, false},
  };
  for (const Case& c : cases) {
    const AutosavePlan p = Autosave(c.gold, c.prevGold, c.score, c.prevScore, c.overOrBreak, c.shop);
    EXPECT_EQ(p.saveGold, c.saveGold) << c.what;
    EXPECT_EQ(p.updatePrevScore, c.prevScore2) << c.what;
  }
}

// AddDeath changes the record in place and reports reaching 100: the step from 98 to 99 gives
// false, the next one true. AddKillMonster returns the new total instead.
TEST(GameOver, DeathsAndKills) {
  ResultData r;
  r.deathCount = 98;
  EXPECT_FALSE(AddDeath(r));
  EXPECT_TRUE(AddDeath(r));
  EXPECT_EQ(r.deathCount, 100);
  EXPECT_EQ(AddKillMonster(r), 1);
  EXPECT_EQ(AddKillMonster(r), 2);
}

// The half is rounded down, so 3 gold earned give 1 and a single one gives 0. The button shows
// only for a reward above zero, while the label has a text for zero too.
TEST(RewardGold, HalfOfTheGoldEarnedSinceTheStart) {
  struct Case {
    std::int64_t last, start, reward;
    bool shown;
    const char* label;
  };
  const Case cases[] = {
      {8000, 5000, 1500, true, "+1500 G"}, {5001, 5000, 0, false, "+0 G"}, {5003, 5000, 1, true, "+1 G"},
      {5000, 5000, 0, false, "+0 G"},      {2000, 5000, 0, false, "+0 G"},  // spent in the shop: no negative
                                                                            // reward
  };
  for (const Case& c : cases) {
    const std::int64_t r = GetRewardGold(c.last, c.start);
    EXPECT_EQ(r, c.reward) << c.last;
    EXPECT_EQ(ShowRewardGoldButton(r), c.shown) << c.last;
    EXPECT_EQ(RewardGoldLabel(r), c.label) << c.last;
  }
  // The amounts are 64 bits wide but the reward stops at the largest int, far below half of this
  // difference.
  EXPECT_EQ(GetRewardGold(std::numeric_limits<std::int64_t>::max(), 0), std::numeric_limits<int>::max());
}

// The placeholder is the word Count itself, replaced wherever it stands; a text without it comes
// back unchanged.
TEST(Retry, CountTextReplacesEveryPlaceholder) {
  EXPECT_EQ(RetryCountText("Attempt Count", 7), "Attempt 7");
  EXPECT_EQ(RetryCountText("Count/Count", 12), "12/12");
  EXPECT_EQ(RetryCountText("no number", 3), "no number");
  EXPECT_EQ(RetryCountText("", 3), "");
  EXPECT_EQ(NextRetryCount(0), 1);
  EXPECT_EQ(NextRetryCount(-5), 1);  // a damaged count starts over
}

// The text drops the fraction of a second and the milliseconds keep it: 3725.5 is 1 hour, 2
// minutes and 5.5 seconds, so 01:02:05 and 3725500. Negative and NaN times read as zero in both
// forms.
TEST(ClearTime, Formats) {
  struct Case {
    double seconds;
    const char* text;
    int ms;
  };
  const Case cases[] = {
      {0, "00:00:00", 0},
      {3725.5, "01:02:05", 3725500},
      {59.75, "00:00:59", 59750},
      {86400, "00:00:00", 86400000},  // whole days are dropped
      {86400 + 3661, "01:01:01", 90061000},
      {-4, "00:00:00", 0},
      {std::nan(""), "00:00:00", 0},
      {1e7, "17:46:40", std::numeric_limits<int>::max()},  // 115 days: the milliseconds are capped
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetSringClearTime(c.seconds), c.text) << c.seconds;
    EXPECT_EQ(GetIntClearTime(c.seconds), c.ms) << c.seconds;
  }
}

// Pins the order of the lines as well as their content. The object name and the text key are
// separate strings that can differ by a space, as in "Acquired Gold" and "AcquiredGold".
TEST(Results, SixLinesWithTheirKeys) {
  ResultData r;
  r.goldAmount = 1234567;
  r.playTime = 3725.5f;
  r.saveKingdom = 2;
  r.deathCount = 9;
  r.killTotal = 800;
  r.maxKill = 31;
  const auto lines = ResultLines(r);
  EXPECT_EQ(lines[0].object, "Acquired Gold");
  EXPECT_EQ(lines[0].textKey, "AcquiredGold");
  EXPECT_EQ(lines[0].value, "1234567");
  EXPECT_EQ(lines[1].textKey, "ClearTime");
  EXPECT_EQ(lines[1].value, "01:02:05");
  EXPECT_EQ(lines[2].value, "2");
  EXPECT_EQ(lines[3].textKey, "Death");
  EXPECT_EQ(lines[3].value, "9");
  EXPECT_EQ(lines[4].object, "Kill Monster");
  EXPECT_EQ(lines[4].value, "800");
  EXPECT_EQ(lines[5].textKey, "MaxKill");
  EXPECT_EQ(lines[5].value, "31");
  EXPECT_EQ(ResultLabelText("Death", "9"), "Death 9");
}

TEST(NewGame, KeepsOnlyTheEndingsReached) {
  // Each field starts with a value other than zero, so one that is not cleared shows up.
  ResultData before;
  before.deathCount = 3;
  before.goldAmount = 99;
  before.maxKill = 4;
  before.killTotal = 5;
  before.playTime = 6;
  before.saveKingdom = 2;
  const ResultData after = NewGameResultData(before);
  EXPECT_EQ(after.deathCount, 0);
  EXPECT_EQ(after.goldAmount, 0);
  EXPECT_EQ(after.maxKill, 0);
  EXPECT_EQ(after.killTotal, 0);
  EXPECT_EQ(after.playTime, 0);
  EXPECT_EQ(after.saveKingdom, 2);
  EXPECT_EQ(NewGamePotions(true).hp, 3);
  EXPECT_EQ(NewGamePotions(true).mana, 3);
  EXPECT_EQ(NewGamePotions(false).hp, 1);
  EXPECT_EQ(NewGamePotions(false).mana, 1);
}

// The text has one character per stage, '1' for open, and the stage number counts from 1. It is
// first brought to twelve characters of '0' and '1', then the stage is opened: "11" becomes
// "110000000000", and opening stage 4 gives "110100000000".
TEST(StageUnlock, TextUpdates) {
  struct Case {
    const char* what;
    const char* before;
    int num;
    const char* after;
  };
  const Case cases[] = {
      {"second stage", "100000000000", 2, "110000000000"},
      {"already open", "110000000000", 2, "110000000000"},
      {"twelfth stage", "111111111110", 12, "111111111111"},
      {"thirteenth is ignored", "111111111111", 13, "111111111111"},
      {"zero is ignored", "100000000000", 0, "100000000000"},
      {"empty reads as the default", "", 2, "110000000000"},
      {"all zero reads as the default", "000000000000", 3, "101000000000"},
      {"short text is padded", "11", 4, "110100000000"},
      {"long text is cut", "1000000000001111", 2, "110000000000"},
      {"strange characters are closed", "1x1?00000000", 5, "101010000000"},
  };
  for (const Case& c : cases) {
    const std::string s = UnlockStage(c.before, c.num);
    EXPECT_EQ(s, c.after) << c.what;
    EXPECT_EQ(s.size(), 12u) << c.what;
  }
}

// A stage counts as cleared when the one after it is open, with posStage counting from 0: position
// 2 looks at the fourth character. Position 11 has no stage after it, so it is never cleared, even
// with all twelve open.
TEST(StageUnlock, ClearedStageAndCount) {
  struct Case {
    int posStage;
    const char* text;
    bool cleared;
  };
  const Case cases[] = {{0, "100000000000", false},
                        {0, "110000000000", true},
                        {2, "111100000000", true},
                        {3, "111100000000", false},
                        {10, "111111111111", true},
                        {11, "111111111111", false},
                        {0, "", false},
                        {5, "11", false},
                        {-1, "111111111111", false}};
  for (const Case& c : cases)
    EXPECT_EQ(IsClearedStage(c.posStage, c.text), c.cleared) << c.posStage << c.text;

  // The count is the number of open stages; empty and all-zero texts read as the default, with the
  // first one open.
  EXPECT_EQ(GetClearStageCount(""), 1);
  EXPECT_EQ(GetClearStageCount("000000000000"), 1);
  EXPECT_EQ(GetClearStageCount("111000000000"), 3);
  EXPECT_EQ(GetClearStageCount("111111111111"), 12);
}

TEST(StageUnlock, NextStageFromStageEleven) {
  // The plan carries two ways of counting: stagePos is 11, counted from 0, while unlockStage goes
  // to UnlockStage, which counts from 1 and here opens the twelfth.
  const NextStagePlan plan = NextStage(10);
  EXPECT_EQ(plan.stagePos, 11);
  EXPECT_EQ(UnlockStage("111111111110", plan.unlockStage), "111111111111");
}

TEST(StageEnd, ArtifactAwardAndEnding) {
  Random rng(8);
  EXPECT_TRUE(StageClearAwardsArtifact(false, rng));
  int awarded = 0;
  for (int i = 0; i < 20000; ++i) awarded += StageClearAwardsArtifact(true, rng);
  // About 2000 awards are expected with a standard deviation near 42, so the tolerance of 200 is
  // wide enough for a different seed.
  EXPECT_NEAR(awarded / 20000.0, 0.10, 0.01);
  EXPECT_EQ(StageClearWait(true), 8);
  EXPECT_EQ(StageClearWait(false), 0);

  // Below 11 the second value does not matter; from 11 on it decides, with 19 giving Bad and 20
  // giving Real.
  EXPECT_EQ(ChooseEnding(10, 20), Ending::None);
  EXPECT_EQ(ChooseEnding(11, 19), Ending::Bad);
  EXPECT_EQ(ChooseEnding(11, 20), Ending::Real);
}

// Comparing the whole set catches a hint that never comes as well as a name outside the six.
TEST(StageEnd, HintsOneToSixOrNone) {
  Random rng(4);
  std::set<std::string> hints;
  int none = 0;
  for (int i = 0; i < 5000; ++i) {
    const auto h = ChooseHint(rng);
    if (h)
      hints.insert(*h);
    else
      ++none;
  }
  EXPECT_EQ(hints, (std::set<std::string>{"Hint1", "Hint2", "Hint3", "Hint4", "Hint5", "Hint6"}));
  EXPECT_GT(none, 0);
}

// The shipped price table, as the play scene reads it.
TEST(Rebirth, PricesAndLimit) {
  // The expected prices below repeat the table, so a price changed there has to be changed here
  // too.
  const std::vector<int> prices = LoadRebirthPrices(
      CsvGrid::Split(ReadTableFile(std::string(PELLMOOR_SOURCE_DIR) + "/assets/tables/rebirth.csv")),
      "rebirth.csv");
  struct Case {
    int done, gems;
  };
  // The price belongs to the next rebirth, looked up by the number already done. It stays at 500
  // from the ninth on, and the hundredth, with 99 done, is the last one allowed.
  const Case cases[] = {{0, 20},  {1, 40},  {2, 80},  {3, 130}, {4, 190},  {5, 260},
                        {6, 340}, {7, 420}, {8, 500}, {9, 500}, {50, 500}, {99, 500}};
  for (const Case& c : cases) {
    EXPECT_EQ(RequiredRebirthGems(prices, c.done), c.gems) << c.done;
    const ClickRebirthResult click = ClickRebirth(prices, c.done);
    EXPECT_TRUE(click.open) << c.done;
    EXPECT_EQ(click.requireGems, c.gems) << c.done;
  }
  // A negative count is priced like zero.
  EXPECT_EQ(RequiredRebirthGems(prices, -3), 20);
  const ClickRebirthResult refused = ClickRebirth(prices, 100);  // the 101st
  EXPECT_FALSE(refused.open);
  EXPECT_EQ(refused.messageKey, "LimitRebirth");
}

// Having exactly the price is enough; one gem less is refused with a message key.
TEST(Rebirth, TooFewGemsChangesNothing) {
  const RebirthCheck check = CanRebirth(19, 20);
  EXPECT_FALSE(check.ok);
  EXPECT_EQ(check.messageKey, "MoreGem");
  EXPECT_TRUE(CanRebirth(20, 20).ok);
}

TEST(Rebirth, WhatItResets) {
  // 150 gems less the price of 40 leave 110, and the rebirth count goes from 1 to 2.
  const RebirthReset r = RebirthSetData(150, 40, 1, false);
  EXPECT_EQ(r.gem, 110);
  EXPECT_EQ(r.str + r.dex + r.intel + r.end, 0);
  EXPECT_EQ(r.key, 0);
  EXPECT_EQ(r.hpPotion, 1);
  EXPECT_EQ(r.manaPotion, 1);
  EXPECT_EQ(r.gold, 0);
  EXPECT_EQ(r.monLv, 1);
  EXPECT_EQ(r.stateStage, "100000000000");
  EXPECT_EQ(r.stagePos, 0);
  EXPECT_EQ(r.noRebirth, 2);
  EXPECT_TRUE(r.restoreStartingEquipment);
  EXPECT_TRUE(r.resetRetryCounts);
  EXPECT_EQ(RebirthSetData(150, 40, 1, true).gem, 120);  // the paid edition's ten gems
  EXPECT_FALSE(IsClearedStage(0, r.stateStage));
  EXPECT_EQ(GetClearStageCount(r.stateStage), 1);
}

// Each rebirth adds 0.2 to a factor of 1, so ten give 3.0.
TEST(Rebirth, GrowthFactor) {
  EXPECT_FLOAT_EQ(GetRateRebirthAbility(0), 1.0f);
  EXPECT_FLOAT_EQ(GetRateRebirthAbility(1), 1.2f);
  EXPECT_FLOAT_EQ(GetRateRebirthAbility(10), 3.0f);
}

// Unlike a story game over, an ending takes the gold and sets the monster level to 1 instead of
// lowering it by two.
TEST(Ending, SetDataResetsTheSlotsRun) {
  const SlotRunReset r = EndingSetData();
  EXPECT_EQ(r.curscore, 0);
  EXPECT_EQ(r.key, 0);
  EXPECT_EQ(r.hpPotion, 1);
  EXPECT_EQ(r.manaPotion, 1);
  EXPECT_EQ(r.gold, 0);
  EXPECT_EQ(r.monLv, 1);
  ResultData result;
  EXPECT_TRUE(AddSaveKingdom(result));
  EXPECT_EQ(result.saveKingdom, 1);
}

TEST(BreakTime, KeeponInterstitialHalfTheTime) {
  Random rng(6);
  int shown = 0;
  for (int i = 0; i < 20000; ++i) shown += KeeponShowsInterstitial(rng);
  // The tolerance is 400 draws of 20000, over five standard deviations of about 71.
  EXPECT_NEAR(shown / 20000.0, 0.5, 0.02);
}

}  // namespace
}  // namespace pellmoor
