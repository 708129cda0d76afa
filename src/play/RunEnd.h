// The rules of a run's end: the slot's result counters, what a game over changes, the reward for watching
// a video after it, retries, the stage unlock text, the clear time, the endings and rebirth.
//
// Plain values in, plain values out: GameManager applies what these functions describe (writes the slot
// keys, shows the panels, loads the scene) in the order its operations give.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/PrefKeys.h"

namespace pellmoor {

class Random;

// The per-slot result counters of a run, stored under slot keys of the same names.
struct ResultData {
  int deathCount = 0;
  std::int64_t goldAmount = 0;
  int maxKill = 0;
  int killTotal = 0;
  float playTime = 0;
  int saveKingdom = 0;
};

// --- New game -------------------------------------------------------------------------------------

// The counters of a new game of the slot: everything back to 0 but the endings reached.
ResultData NewGameResultData(const ResultData& before);
struct StartingPotions {
  int hp = 1;
  int mana = 1;
};
// 3 and 3 in endless mode, 1 and 1 in story mode.
StartingPotions NewGamePotions(bool endless);

// --- Save points ----------------------------------------------------------------------------------

// What Autosave writes besides the slot's "playTime" and "highscore" (always written): the gold and the
// acquired gold when the gold changed, unless the run is over or resting (the state is GAMEOVER or
// BREAKTIME); the score is only remembered (prevScore), and not in the shop either.
struct AutosavePlan {
  bool saveGold = false;  // SaveGold, SaveAcquiredGold, prevGold = gold held
  bool updatePrevScore = false;
};
AutosavePlan Autosave(std::int64_t gold, std::int64_t prevGold, int score, int prevScore,
                      bool gameOverOrBreak, bool inShop);

// --- Game over ------------------------------------------------------------------------------------

inline constexpr int kNotAfraidDeaths = 100;
// AddDeath: one more death; true when the not-afraid achievement is to be reported (100 or more).
bool AddDeath(ResultData& result);
// AddKillMonster: one more kill; the new total is the monster-kill achievements' progress.
int AddKillMonster(ResultData& result);

// The monster level after a game over: 2 lower, at least 31 in endless mode and at least 1 in story mode.
int GameOverMonsterLevel(int monsterLevel, bool endless);

// What GameOverSetData changes after Autosave, state GAMEOVER and the panel. Gold, attributes and
// equipment stay as they are.
struct GameOverChanges {
  int monLv = 1;  // write slot "monLv" and set the monster level
  // Endless mode: slot float "distance" = 0 (and the global "GameState" = "new", which nothing reads).
  bool resetDistance = false;
  // Story mode: slot "curscore" = 0, "key" = 0, the hero's "hpPotion" and "manaPotion" = 1 (written), the
  // shop's potion tab refreshed.
  bool resetStoryRun = false;
  int curscore = 0, key = 0, hpPotion = 1, manaPotion = 1;
};
GameOverChanges GameOverSetData(int monsterLevel, bool endless);

// Half the gold earned since the scene started: (int)((tempLastGold - startGold) × 0.5). Never below 0:
// gold spent in the shop since the start is not taken back by the reward.
std::int64_t GetRewardGold(std::int64_t tempLastGold, std::int64_t startGold);
// The second watch control is shown only for a reward above 0; its label reads "+1500 G".
inline bool ShowRewardGoldButton(std::int64_t reward) { return reward > 0; }
std::string RewardGoldLabel(std::int64_t reward);

// --- Retries --------------------------------------------------------------------------------------

inline constexpr std::string_view kRetryCountKey = "RetryCount";
inline constexpr int kRetryMessageType = 4;
inline constexpr float kRetryMessageSeconds = 2;
// The retry count after this scene's creation (one more than stored, saturating).
int NextRetryCount(int stored);
// The localized text of "RetryCount" with every "Count" in it replaced by the number.
std::string RetryCountText(std::string_view localized, int retryCount);

// --- Break time -----------------------------------------------------------------------------------

// Keepon: whether the retry interstitial is shown (50 %).
bool KeeponShowsInterstitial(Random& rng);

// --- Stage unlock text ----------------------------------------------------------------------------

// The text as 12 characters of "0" and "1": empty or all-zero is the default (first stage open), a short
// text is padded with "0", a long one cut, any other character read as "0". Use it on every text read
// from the saved state before changing it, so a damaged text never locks the first stage.
std::string NormalizeStateStage(std::string_view stateStage);
// UnlockStage(num): stage num (1..12) opens. A number outside 1..12 changes nothing (NextStage on the
// last stage would ask for the thirteenth).
std::string UnlockStage(std::string_view stateStage, int num);
// IsClearedStage: the stage of index `posStage` (0..11) has been cleared when the next one is open; the
// last stage never counts as cleared. Reads the text as NormalizeStateStage does.
bool IsClearedStage(int posStage, std::string_view stateStage);
// GetClearStageCount: the open stages among the 12 (an empty or all-zero text counts as the default).
int GetClearStageCount(std::string_view stateStage);
// NextStage: the stage index to store under "StagePos" and the stage number to unlock.
struct NextStagePlan {
  int stagePos = 0;     // global "StagePos" = posStage + 1
  int unlockStage = 0;  // UnlockStage(posStage + 2)
};
NextStagePlan NextStage(int posStage);

// --- Stage end ------------------------------------------------------------------------------------

inline constexpr int kLastStage = 11;  // posStage of the last stage
inline constexpr int kRepeatArtifactChance = 10;
// EndGame: whether the clear awards an artifact: always on a first clear, with 10 % on a repeated one
// (only then is a roll taken).
bool StageClearAwardsArtifact(bool clearedBefore, Random& rng);
// The wait before the clear panel or ending: 8 s after an award, else 0.
inline float StageClearWait(bool awarded) { return awarded ? 8.0f : 0.0f; }

enum class Ending { None, Bad, Real };
// Which way the stage end goes: stages before the last show the clear panel (None), the last stage ends
// badly unless all 20 artifacts are owned.
Ending ChooseEnding(int posStage, int ownedArtifacts);
// The bad ending's hint: "Hint1" ... "Hint6" for n in [1, 8) below 7; nothing for 7 (the label keeps its
// text).
std::optional<std::string> ChooseHint(Random& rng);

// --- Results --------------------------------------------------------------------------------------

// "{0:D2}:{1:D2}:{2:D2}" of the hours within a day, minutes and seconds: 3725.5 s is "01:02:05", one day
// "00:00:00". Negative or not-a-number reads as 0.
std::string GetSringClearTime(double seconds);
// The duration in whole milliseconds, capped at the int range (about 24.8 days) instead of overflowing.
int GetIntClearTime(double seconds);

struct ResultLine {
  std::string_view object;   // "Acquired Gold", ...
  std::string_view textKey;  // "AcquiredGold", ...
  std::string value;         // the number, or the clear time
};
// UpdateResult's six lines; each label shows the localized text of the key, a space and the value.
std::array<ResultLine, 6> ResultLines(const ResultData& result);
inline std::string ResultLabelText(std::string_view localized, std::string_view value) {
  return std::string(localized) + " " + std::string(value);
}

// AddSaveKingdom: one more ending reached; the beginning achievement is due while it is above 0.
bool AddSaveKingdom(ResultData& result);

// What EndingSetData writes: slot "curscore", "key", "hpPotion", "manaPotion", "gold", "monLv"; the
// starting equipment is restored and written too.
struct SlotRunReset {
  int curscore = 0;
  int key = 0;
  int hpPotion = 1;
  int manaPotion = 1;
  std::int64_t gold = 0;
  int monLv = 1;
};
SlotRunReset EndingSetData();

// --- Rebirth --------------------------------------------------------------------------------------

inline constexpr int kMaxRebirths = 100;  // rebirths 0..99 can be done; the 101st is refused
inline constexpr std::string_view kLimitRebirthKey = "LimitRebirth";
inline constexpr std::string_view kMoreGemKey = "MoreGem";
inline constexpr float kRebirthMessageSeconds = 2;
inline constexpr float kRebirthRetrySeconds = 8;
inline constexpr int kPaidEditionRebirthGems = 10;

// The gems the next rebirth needs after `noRebirth` rebirths: the price table's row (tables/rebirth.csv),
// past its end its last row. A negative count (a damaged save) is read as 0; an empty table (never loaded)
// asks no gems.
int RequiredRebirthGems(const std::vector<int>& prices, int noRebirth);

struct ClickRebirthResult {
  bool open = false;  // show objRebirth with requireGems on its "Gem"/"Label"
  int requireGems = 0;
  std::string_view messageKey;  // "LimitRebirth" (type 0, 2 s) when the limit is reached
};
ClickRebirthResult ClickRebirth(const std::vector<int>& prices, int noRebirth);

struct RebirthCheck {
  bool ok = false;
  std::string_view messageKey;  // "MoreGem" (type 0, 2 s) when refused
};
// Rebirth's confirm: refused with "MoreGem" when the hero has fewer gems than required; nothing changes.
RebirthCheck CanRebirth(int gems, int requireGems);

// What a rebirth resets (RebirthSetData), for the controller to write. Unchanged: artifacts and their
// levels, the result counters. The hero's gems are first reduced by requireGems, then raised by 10 in the
// paid edition; "gem" stores the result.
struct RebirthReset {
  int gem = 0;
  int str = 0, dex = 0, intel = 0, end = 0;  // slot "str", "dex", "int", "end"
  int key = 0;
  int hpPotion = 1;
  int manaPotion = 1;
  std::int64_t gold = 0;
  int monLv = 1;
  std::string_view stateStage = prefkeys::kDefaultStateStage;
  int stagePos = 0;                      // global "StagePos"
  int noRebirth = 0;                     // written under "RebirthCount" after the reset
  bool restoreStartingEquipment = true;  // ItemInit, SaveItemAll
  bool resetRetryCounts = true;          // InitRetryCount: 0 under stage indexes 0..11
};
RebirthReset RebirthSetData(int gemsBefore, int requireGems, int noRebirth, bool paidEdition);

// The growth factor of the hero's attributes after `noRebirth` rebirths: 1 + 0.2 × noRebirth.
float GetRateRebirthAbility(int noRebirth);

}  // namespace pellmoor
