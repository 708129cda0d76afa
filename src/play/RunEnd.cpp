/*
 * Works out a run's counters, rewards, stage unlocks, endings and rebirth values from its
 * arguments and leaves storing and showing them to the caller. Nothing is kept between calls; at
 * most the ResultData or Random passed in changes. The stage functions read their text through
 * NormalizeStateStage, which fixes its length before it is indexed. CanRebirth must come before
 * RebirthSetData, which subtracts the gems without checking them.
 */
#include "play/RunEnd.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/engine/Random.h"

namespace pellmoor {
namespace {

constexpr std::size_t kStages = static_cast<std::size_t>(prefkeys::kStageCount);

// Stops at the largest int, because adding 1 there would be signed overflow.
int SaturatingIncrement(int v) { return v < std::numeric_limits<int>::max() ? v + 1 : v; }

}  // namespace

// Starts from defaults, so a counter added to ResultData is reset too unless it is copied here.
ResultData NewGameResultData(const ResultData& before) {
  ResultData r;
  r.saveKingdom = before.saveKingdom;
  return r;
}

StartingPotions NewGamePotions(bool endless) {
  return endless ? StartingPotions{3, 3} : StartingPotions{1, 1};
}

// Tests for any difference, so gold that went down by spending is saved as well.
AutosavePlan Autosave(std::int64_t gold, std::int64_t prevGold, int score, int prevScore,
                      bool gameOverOrBreak, bool inShop) {
  AutosavePlan plan;
  plan.saveGold = gold != prevGold && !gameOverOrBreak;
  plan.updatePrevScore = score != prevScore && !gameOverOrBreak && !inShop;
  return plan;
}

// True on every death from the hundredth on, not just once, so the caller may report repeatedly.
bool AddDeath(ResultData& result) {
  result.deathCount = SaturatingIncrement(result.deathCount);
  return result.deathCount >= kNotAfraidDeaths;
}

int AddKillMonster(ResultData& result) {
  result.killTotal = SaturatingIncrement(result.killTotal);
  return result.killTotal;
}

// Endless: 40 gives 38, while 32 gives 30 and is raised to 31. Story: 3 gives 1, and 2 gives 0,
// raised to 1.
int GameOverMonsterLevel(int monsterLevel, bool endless) {
  const int lv = monsterLevel - 2;
  if (endless) return lv <= 30 ? 31 : lv;
  return lv <= 0 ? 1 : lv;
}

GameOverChanges GameOverSetData(int monsterLevel, bool endless) {
  GameOverChanges c;
  c.monLv = GameOverMonsterLevel(monsterLevel, endless);
  c.resetDistance = endless;
  c.resetStoryRun = !endless;
  return c;
}

std::int64_t GetRewardGold(std::int64_t tempLastGold, std::int64_t startGold) {
  // This return also keeps the unsigned subtraction below from wrapping. Holdings of 4000 and 1001
  // earn 2999, so the reward is 1499.
  if (tempLastGold <= startGold) return 0;
  // The difference of two non-negative holdings fits; halving and truncating is the (int)(x * 0.5).
  const std::uint64_t earned =
      static_cast<std::uint64_t>(tempLastGold) - static_cast<std::uint64_t>(startGold);
  return static_cast<std::int64_t>(std::min<std::uint64_t>(earned / 2, std::numeric_limits<int>::max()));
}

std::string RewardGoldLabel(std::int64_t reward) { return "+" + std::to_string(reward) + " G"; }

// A negative stored count is read as 0, so the result is at least 1.
int NextRetryCount(int stored) { return SaturatingIncrement(std::max(stored, 0)); }

// Searches the source text, not the output, so inserted digits are never scanned again. With 3,
// "Try Count" becomes "Try 3"; a text without the word comes back unchanged.
std::string RetryCountText(std::string_view localized, int retryCount) {
  constexpr std::string_view kPlaceholder = "Count";
  const std::string number = std::to_string(retryCount);
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = localized.find(kPlaceholder); at != std::string_view::npos;
       at = localized.find(kPlaceholder, from)) {
    out.append(localized.substr(from, at - from));
    out.append(number);
    from = at + kPlaceholder.size();
  }
  out.append(localized.substr(from));
  return out;
}

bool KeeponShowsInterstitial(Random& rng) { return rng.Range(0, 100) < 50; }

// "1x1" becomes "101" followed by zeros.
std::string NormalizeStateStage(std::string_view stateStage) {
  std::string s(kStages, '0');
  for (std::size_t i = 0; i < kStages && i < stateStage.size(); ++i) {
    if (stateStage[i] == '1') s[i] = '1';
  }
  if (s.find('1') == std::string::npos) return std::string(prefkeys::kDefaultStateStage);
  return s;
}

std::string UnlockStage(std::string_view stateStage, int num) {
  std::string s = NormalizeStateStage(stateStage);
  // Stage numbers start at 1 and text positions at 0. Opening an open stage changes nothing.
  if (num >= 1 && num <= prefkeys::kStageCount) s[static_cast<std::size_t>(num - 1)] = '1';
  return s;
}

bool IsClearedStage(int posStage, std::string_view stateStage) {
  // The last stage has no next character to read, so it is turned away before the index below.
  if (posStage < 0 || posStage >= kLastStage) return false;
  return NormalizeStateStage(stateStage)[static_cast<std::size_t>(posStage) + 1] == '1';
}

int GetClearStageCount(std::string_view stateStage) {
  const std::string s = NormalizeStateStage(stateStage);
  return static_cast<int>(std::count(s.begin(), s.end(), '1'));
}

// Index 4 is stage number 5, so clearing it stores index 5 and unlocks number 6.
NextStagePlan NextStage(int posStage) { return {posStage + 1, posStage + 2}; }

// Take clearedBefore before unlocking the next stage: IsClearedStage judges by that unlock and
// would call a first clear a repeat.
bool StageClearAwardsArtifact(bool clearedBefore, Random& rng) {
  if (!clearedBefore) return true;
  return rng.Range(0, 100) < kRepeatArtifactChance;
}

Ending ChooseEnding(int posStage, int ownedArtifacts) {
  if (posStage < kLastStage) return Ending::None;
  return ownedArtifacts >= prefkeys::kArtifactCount ? Ending::Real : Ending::Bad;
}

std::optional<std::string> ChooseHint(Random& rng) {
  // The upper bound is excluded, so n is 1 to 7.
  const int n = rng.Range(1, 8);
  if (n == 7) return std::nullopt;
  return "Hint" + std::to_string(n);
}

std::string GetSringClearTime(double seconds) {
  if (!(seconds > 0)) seconds = 0;  // also catches not-a-number
  // Cutting to one day first keeps the cast within int. 90061.9 s leaves 3661.9, then 3661, shown
  // as "01:01:01".
  const double whole = std::floor(std::fmod(seconds, 86400.0));
  const int total = static_cast<int>(whole);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", total / 3600, total / 60 % 60, total % 60);
  return buf;
}

int GetIntClearTime(double seconds) {
  if (!(seconds > 0)) return 0;
  const double ms = std::floor(seconds * 1000.0);
  // Compared as a double, since casting a value beyond int's range is undefined.
  if (ms >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(ms);
}

std::array<ResultLine, 6> ResultLines(const ResultData& result) {
  return {{
      {"Acquired Gold", "AcquiredGold", std::to_string(result.goldAmount)},
      {"Clear Time", "ClearTime", GetSringClearTime(result.playTime)},
      {"Save Kingdom", "SaveKingdom", std::to_string(result.saveKingdom)},
      {"Death", "Death", std::to_string(result.deathCount)},
      {"Kill Monster", "KillMonster", std::to_string(result.killTotal)},
      {"Max Kill", "MaxKill", std::to_string(result.maxKill)},
  }};
}

bool AddSaveKingdom(ResultData& result) {
  result.saveKingdom = SaturatingIncrement(result.saveKingdom);
  return result.saveKingdom > 0;
}

SlotRunReset EndingSetData() { return {}; }

// With prices 5, 10 and 20, one rebirth done asks 10 and seven done ask 20.
int RequiredRebirthGems(const std::vector<int>& prices, int noRebirth) {
  if (prices.empty()) return 0;
  const std::size_t n = static_cast<std::size_t>(std::max(noRebirth, 0));
  return n < prices.size() ? prices[n] : prices.back();
}

ClickRebirthResult ClickRebirth(const std::vector<int>& prices, int noRebirth) {
  if (noRebirth >= kMaxRebirths) return {false, 0, kLimitRebirthKey};
  return {true, RequiredRebirthGems(prices, noRebirth), {}};
}

RebirthCheck CanRebirth(int gems, int requireGems) {
  if (gems < requireGems) return {false, kMoreGemKey};
  return {true, {}};
}

RebirthReset RebirthSetData(int gemsBefore, int requireGems, int noRebirth, bool paidEdition) {
  RebirthReset r;
  // With 12 gems, a price of 10 and the paid edition, 12 remain. Fewer gems than the price could
  // go below 0.
  r.gem = gemsBefore - requireGems + (paidEdition ? kPaidEditionRebirthGems : 0);
  r.noRebirth = SaturatingIncrement(std::max(noRebirth, 0));
  return r;
}

// Three rebirths give 1.6. The count is not clamped here.
float GetRateRebirthAbility(int noRebirth) { return 1.0f + 0.2f * static_cast<float>(noRebirth); }

}  // namespace pellmoor
