// How a run ends, on the controller's object ("RunFinish"): new and continued runs and their save
// points, the result counters that combat reports into, the game over and its retries, break time, the
// end of a stage, the endings and results, and rebirth. The numbers and texts are the pure rules of
// RunEnd.h; this side writes the saved state, shows the panels and loads the next scene.
#pragma once
#include <cstdint>

#include "platform/engine/Component.h"

namespace pellmoor {

class GameManager;
struct RunState;

class RunFinish : public Component {
 public:
  static void Describe(TypeBuilder<RunFinish>& b);

  void Configure(const Props& props) override;
  void OnDestroy() override;

  // --- Run set-up and save points --------------------------------------------------------------------
  // The slot's run at the start of the scene: a new game's kit or the continued game's values; adds the
  // run's lines to the run report.
  void LoadData();
  void LoadResultData();
  void SaveResultData();
  void InitResultData();
  void GameContinueGetData();
  void SaveData();
  void Autosave();

  // --- The result counters that combat reports into ---------------------------------------------------
  int GetMaxKill() const;
  void SetMaxKill(int n);
  void AddKillMonster();
  void AddDeath();

  // --- Game over and retries ---------------------------------------------------------------------------
  // The hero died 1.5 s ago: the game-over screen and what is saved with it.
  void GameOverSetData();
  std::int64_t GetRewardGold() const;
  // Whether a rewarded video is loaded and can be shown.
  bool IsRewardedVideoReady() const;
  void Retry(int type);
  void RetryButton() { Retry(0); }
  void InitRetryCount();
  void DisplayRetryCount();

  // --- Break time ----------------------------------------------------------------------------------
  // The hero reached a bonfire: the rest of endless mode.
  void ActiveBreakTime();
  void Keepon();

  // --- The end of a stage, endings and results -------------------------------------------------------
  void EndGame(float waitSecond);
  void ClearStage();
  void NextStage();
  void UnlockStage(int num);
  bool IsClearedStage() const;
  int GetClearStageCount() const;
  void EnableEndingTouch() { endingTouchable_ = true; }
  // The ending can be tapped away (a second after it shows).
  bool EndingTouchable() const { return endingTouchable_; }
  void OnClick();
  void UpdateResult();
  void AddSaveKingdom();
  void EndingSetData();

  // --- Rebirth ---------------------------------------------------------------------------------------
  void ClickRebirth();
  void Rebirth();
  void RebirthSetData();
  void RebirthRetry();
  void ReviveCharacter();
  float GetRateRebirthAbility() const;

  // Counted over the whole process (scenes reload on retries and new stages), for the run report.
  struct RunTally {
    int retries = 0;
    int stagesCleared = 0;
    int chestsOpened = 0;
    int rebirths = 0;
  };
  static RunTally& Tally();

 private:
  GameManager* game_ = nullptr;  // the controller beside it; a scene without one is refused
  RunState* run_ = nullptr;      // the controller's run values
  bool badEnding_ = true;
  bool endingTouchable_ = false;
  bool newbie_ = false;  // the newbie achievement's report, once per scene
};

}  // namespace pellmoor
