// The controller's run end: new and continued runs, save points, the game over,
// retries, break time, the end of a stage, the endings and results, and
// rebirth. The numbers and texts come from RunEnd.h; this side writes the saved
// state, shows the panels and loads the next scene.
#include <algorithm>

#include "core/PrefKeys.h"
#include "core/SecurePrefs.h"
#include "pellmoor/Settings.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextTable.h"
#include "play/Economy.h"
#include "play/GameManager.h"
#include "play/PlayTutorials.h"
#include "play/PlayWindows.h"
#include "play/RunEconomy.h"
#include "play/RunEnd.h"
#include "play/RunLinks.h"

namespace pellmoor {

namespace keys = prefkeys;

namespace {

// Puts the current slot's saveTempString into the key, so the same name gives each slot its own
// entry.
std::string SlotKeyOf(const GameManager& gm, std::string_view name) {
  return keys::SlotKey(gm.saveTempString, name);
}

// An empty path means the root itself. A null root, a missing child and a missing label all come
// back as null, so callers test only the result.
Label* ChildLabel(SceneObject* root, std::string_view path) {
  if (!root) return nullptr;
  SceneObject* obj = path.empty() ? root : root->FindChild(path);
  return obj ? obj->GetInChildren<Label>(true) : nullptr;
}

// The saved string holds one character per artifact and '1' marks an owned one, so "0110" counts
// as 2. EndGame uses the count to choose the ending.
int OwnedArtifacts(const GameManager& gm) {
  const std::string owned =
      SecurePrefs::GetString(SlotKeyOf(gm, keys::slot::kArtifact), keys::kDefaultArtifacts);
  return static_cast<int>(std::count(owned.begin(), owned.end(), '1'));
}

}  // namespace

// The tally is a function-local static, so it outlives the scene loads that Retry and RebirthRetry
// start. It is shared by all controllers and begins at zero with the program.
GameManager::RunTally& GameManager::Tally() {
  static RunTally tally;
  return tally;
}

// CallLater in this file names EnableEndingTouch and RebirthRetry by these same strings, so a
// renamed operation has to change in both places.
void GameManager::DescribeRunEnd(TypeBuilder<GameManager>& b) {
  b.Op("RetryButton", &GameManager::RetryButton)
      .Op("Keepon", &GameManager::Keepon)
      .Op("NextStage", &GameManager::NextStage)
      .Op("ClickRebirth", &GameManager::ClickRebirth)
      .Op("Rebirth", &GameManager::Rebirth)
      .Op("RebirthRetry", &GameManager::RebirthRetry)
      .Op("OnClick", &GameManager::OnClick)
      .Op("EnableEndingTouch", &GameManager::EnableEndingTouch)
      .Op("UpdateResult", &GameManager::UpdateResult)
      .Op("AddSaveKingdom", &GameManager::AddSaveKingdom)
      .Op("EndingSetData", &GameManager::EndingSetData)
      .Op("ReviveCharacter", &GameManager::ReviveCharacter)
      .Op("WatchVideo", &GameManager::WatchVideo);
}

// ---------------------------------------------------------------------------------------------------
// Run set-up and save points

void GameManager::LoadResultData() {
  namespace s = keys::slot;
  // The current field values serve as defaults here and below, so a key missing from the slot
  // leaves its field as it is.
  run.resultData.deathCount =
      SecurePrefs::GetInt(SlotKeyOf(*this, s::kDeathCount), run.resultData.deathCount);
  run.resultData.goldAmount =
      SecurePrefs::GetLong(SlotKeyOf(*this, s::kGoldAmount), run.resultData.goldAmount);
  run.resultData.maxKill = SecurePrefs::GetInt(SlotKeyOf(*this, s::kMaxKill), run.resultData.maxKill);
  run.resultData.killTotal = SecurePrefs::GetInt(SlotKeyOf(*this, s::kKillTotal), run.resultData.killTotal);
  run.resultData.playTime = SecurePrefs::GetFloat(SlotKeyOf(*this, s::kPlayTime), run.resultData.playTime);
  run.resultData.saveKingdom =
      SecurePrefs::GetInt(SlotKeyOf(*this, s::kSaveKingdom), run.resultData.saveKingdom);
}

void GameManager::SaveResultData() {
  namespace s = keys::slot;
  SecurePrefs::SetInt(SlotKeyOf(*this, s::kDeathCount), run.resultData.deathCount);
  SecurePrefs::SetLong(SlotKeyOf(*this, s::kGoldAmount), run.resultData.goldAmount);
  SecurePrefs::SetInt(SlotKeyOf(*this, s::kMaxKill), run.resultData.maxKill);
  SecurePrefs::SetInt(SlotKeyOf(*this, s::kKillTotal), run.resultData.killTotal);
  SecurePrefs::SetFloat(SlotKeyOf(*this, s::kPlayTime), run.resultData.playTime);
  SecurePrefs::SetInt(SlotKeyOf(*this, s::kSaveKingdom), run.resultData.saveKingdom);
}

void GameManager::InitResultData() {
  // The old record goes in as the argument, so NewGameResultData decides what carries over into
  // the new game. Saving at once replaces the previous game's figures in the slot.
  run.resultData = NewGameResultData(run.resultData);
  SaveResultData();
}

void GameManager::LoadData() {
  const std::string state =
      SecurePrefs::GetString(SlotKeyOf(*this, keys::slot::kGameState), keys::kGameStateNew);
  // Read before the branch, because a new game hands these loaded figures to NewGameResultData
  // through InitResultData.
  LoadResultData();
  RunHero* hero = runlinks::Hero();
  if (state == keys::kGameStateNew) {
    run.varDistance = 0;
    DistanceProceed(0);
    InitResultData();
    SaveMonsterLv();
    if (hero) {
      if (isEndlessMode)
        hero->InitEndlessMode();
      else
        hero->ItemInit();
      // The potion calls take a difference, not a total: with a target of 2 and 5 in hand, -3 is
      // added and the hero ends at 2.
      const StartingPotions potions = NewGamePotions(isEndlessMode);
      hero->AddHPPotion(potions.hp - hero->GetHPPotion());
      hero->AddManaPotion(potions.mana - hero->GetManaPotion());
      // Saving comes first so that LoadData reads the fresh counters back from the slot and not
      // those of the game before.
      hero->SaveCharacterAll();
      hero->LoadData();
    }
    // The slot's game goes on from here; an absent state reads as new, so it is written in any case.
    SecurePrefs::SetString(SlotKeyOf(*this, keys::slot::kGameState), keys::kGameStateContinue);
  } else {
    // One roll from the engine's random source fills both fields, so the counter starts level with
    // its maximum.
    if (isEndlessMode) bonfireUpdateCount = bonfireMaxCount = GetEngine().GetRandom().Range(2000, 7000);
    economy->LoadGradeCount();
    GameContinueGetData();
  }
  economy->LoadHighscore();
  // Set after both branches, so the baselines that Autosave compares against are the gold and
  // score this run really starts with.
  run.prevGold = run.coinAmount.Get();
  run.prevScore = run.curScore.Get();

  // The lambda reads its values when a report is made, not now. It captures this, so the
  // registration must not outlive the controller. Gems and keys are left out when there is no
  // hero.
  GetEngine().Report().AddProvider(this, [this](nlohmann::json& out) {
    const RunHero* h = runlinks::Hero();
    out["gold"] = run.coinAmount.Get();
    if (h) {
      out["gems"] = h->GetGem();
      out["keys"] = h->GetKey();
    }
    out["score"] = run.curScore.Get();
    out["high_score"] = run.highScore.Get();
    out["stage_state"] = NormalizeStateStage(
        SecurePrefs::GetString(SlotKeyOf(*this, keys::slot::kStateStage), keys::kDefaultStateStage));
    out["stages_cleared"] = Tally().stagesCleared;
    out["chests_opened"] = Tally().chestsOpened;
    out["retries"] = Tally().retries;
    // This is the slot's count that Rebirth saves, not Tally().rebirths, which covers only the
    // time since the program started.
    out["rebirths"] = run.noRebirth;
  });
}

void GameManager::GameContinueGetData() {
  // A slot without a gold entry keeps the amount already in memory.
  run.coinAmount = SecurePrefs::GetLong(SlotKeyOf(*this, keys::slot::kGold), run.coinAmount.Get());
  if (RunHero* hero = runlinks::Hero()) hero->LoadData();
}

void GameManager::SaveData() {
  economy->SaveGold();
  SaveMonsterLv();
  if (RunHero* hero = runlinks::Hero()) hero->SaveCharacterAll();
}

void GameManager::Autosave() {
  // The qualifier is needed: inside the class, a plain Autosave would name this method and not the
  // free function that makes the plan. The two flags tell the plan about GAMEOVER or BREAKTIME,
  // and about SHOP.
  const AutosavePlan plan = pellmoor::Autosave(
      run.coinAmount.Get(), run.prevGold, run.curScore.Get(), run.prevScore,
      gameState == GameState::GAMEOVER || gameState == GameState::BREAKTIME, gameState == GameState::SHOP);
  if (plan.saveGold) {
    economy->SaveGold();
    economy->SaveAcquiredGold();
    // The baseline moves only when gold was written, so a change the plan holds back still shows
    // as a difference at the next call.
    run.prevGold = run.coinAmount.Get();
  }
  if (plan.updatePrevScore) run.prevScore = run.curScore.Get();
  // Play time and high score do not depend on the plan and are written at every call, in any
  // state.
  SecurePrefs::SetFloat(SlotKeyOf(*this, keys::slot::kPlayTime), run.resultData.playTime);
  SecurePrefs::SetInt(SlotKeyOf(*this, keys::slot::kHighscore), run.highScore.Get());
}

// ---------------------------------------------------------------------------------------------------
// Game over

void GameManager::AddDeath() {
  // The free function changes the record and returns true when the achievement is due. The count
  // is written at once, so it does not wait for a save point.
  if (pellmoor::AddDeath(run.resultData)) log::Info("a hundred deaths: the not-afraid achievement is due");
  SecurePrefs::SetInt(SlotKeyOf(*this, keys::slot::kDeathCount), run.resultData.deathCount);
}

void GameManager::AddKillMonster() {
  pellmoor::AddKillMonster(run.resultData);
  SecurePrefs::SetInt(SlotKeyOf(*this, keys::slot::kKillTotal), run.resultData.killTotal);
}

void GameManager::SetMaxKill(int n) {
  // Overwrites without comparing, so the caller must already know that n is the new maximum.
  run.resultData.maxKill = n;
  SecurePrefs::SetInt(SlotKeyOf(*this, keys::slot::kMaxKill), n);
}

void GameManager::GameOverSetData() {
  // The gold is written before the state turns, while the save point still
  // takes it.
  Autosave();
  gameState = GameState::GAMEOVER;
  SetShown(windows->objGameover, true);

  // Which attempt at the stage this was, so a player sees how the stage goes.
  if (Label* attempt = ChildLabel(windows->objGameover, "Text"))
    attempt->SetText(RetryCountText(TextTable::Instance().Get(kRetryCountKey), run.retryCount));
  // Must come before GetRewardGold below, which works out the reward from tempLastGold and the
  // run's starting gold.
  run.tempLastGold = run.coinAmount.Get();
  SceneObject* watch = windows->objGameover ? windows->objGameover->FindChild("WatchButton") : nullptr;
  SceneObject* watch2 = windows->objGameover ? windows->objGameover->FindChild("WatchButton2") : nullptr;
  // Without a ready video both buttons are hidden. With one, the first is shown in any case and
  // the second only if the reward is large enough for ShowRewardGoldButton.
  if (IsRewardedVideoReady()) {
    SetShown(watch, true);
    const std::int64_t reward = GetRewardGold();
    SetShown(watch2, ShowRewardGoldButton(reward));
    if (Label* label = ChildLabel(watch2, "Label")) label->SetText(RewardGoldLabel(reward));
  } else {
    SetShown(watch, false);
    SetShown(watch2, false);
  }

  // Decides from the monster level and the mode what the death costs. The two resets below are
  // optional, while the monster level it returns is applied and saved every time.
  const GameOverChanges changes = pellmoor::GameOverSetData(GetMonsterLevel(), isEndlessMode);
  if (changes.resetDistance) {
    // The distance belongs to the slot; the game state key on the next line carries no slot name.
    SecurePrefs::SetFloat(SlotKeyOf(*this, keys::slot::kDistance), 0);
    SecurePrefs::SetString(keys::kGlobalGameState, keys::kGameStateNew);
  }
  if (changes.resetStoryRun) {
    // Score and keys are reset only in the saved slot here. The score in memory stays until Retry
    // clears it.
    SecurePrefs::SetInt(SlotKeyOf(*this, keys::slot::kCurScore), changes.curscore);
    SecurePrefs::SetInt(SlotKeyOf(*this, keys::slot::kKey), changes.key);
    // The hero does not write its counters in GAMEOVER, so they are written
    // here.
    if (RunHero* hero = runlinks::Hero()) {
      // Again a difference, so the live counter lands on the plan's number, the same one written
      // to the slot below.
      hero->AddHPPotion(changes.hpPotion - hero->GetHPPotion());
      hero->AddManaPotion(changes.manaPotion - hero->GetManaPotion());
    }
    SecurePrefs::SetInt(SlotKeyOf(*this, keys::slot::kHpPotion), changes.hpPotion);
    SecurePrefs::SetInt(SlotKeyOf(*this, keys::slot::kManaPotion), changes.manaPotion);
  }
  SetMonsterLevel(changes.monLv);
  SaveMonsterLv();
}

std::int64_t GameManager::GetRewardGold() const {
  // Holds for the current death only after GameOverSetData has stored tempLastGold.
  return pellmoor::GetRewardGold(run.tempLastGold, run.startGold);
}

// ---------------------------------------------------------------------------------------------------
// Retries

void GameManager::Retry(int type) {
  // A press is ignored while the game over panel still animates or while the shop tip or the
  // rebirth window is open. NextStage passes through this guard too, after it has saved its plan.
  if (AnimationPlaying(windows->objGameover) || Shown(Tip(&PlayTutorials::objTipShop)) ||
      Shown(windows->objRebirth))
    return;
  // The retry interstitial (any type but 2) comes with the advertising work.
  windows->DisablePause();
  StopAmbient();
  run.curScore = 0;
  // Full health is written to the slot and not set on the hero, because the scene load below
  // replaces the running scene.
  if (RunHero* hero = runlinks::Hero())
    SecurePrefs::SetInt(SlotKeyOf(*this, keys::slot::kCurHp), hero->GetHPMax());
  // Type 2 comes from NextStage, which moves on to another stage, so it does not count as a retry.
  if (type != 2) ++Tally().retries;
  GetEngine().Scenes().Load("MainScene");
}

void GameManager::InitRetryCount() {
  // Clears the saved counters of all stages in this slot, indices 0 to kStageCount - 1. The value
  // in run.retryCount is not touched.
  for (int i = 0; i < keys::kStageCount; ++i) SecurePrefs::SetInt(keys::RetryCountKey(saveTempString, i), 0);
}

void GameManager::DisplayRetryCount() {
  economy->PickupMessage(RetryCountText(TextTable::Instance().Get(kRetryCountKey), run.retryCount), {},
                         kRetryMessageType, kRetryMessageSeconds);
}

// ---------------------------------------------------------------------------------------------------
// Break time

void GameManager::ActiveBreakTime() {
  // Keepon is the counterpart: it hides the panel, returns the state to PLAY and changes the
  // music. The hero is optional in both.
  RunHero* hero = runlinks::Hero();
  if (hero) hero->Stop();
  bScroll = false;
  gameState = GameState::BREAKTIME;
  SetShown(windows->objBreaktime, true);
  if (hero) {
    hero->HealHP(100, true);
    hero->HealMana(100, true);
  }
  PlayBGM("sfx_bgm_breaktime", 0.35f);
}

void GameManager::Keepon() {
  // Ignored while the panel animates, and in SHOP, where going on would turn the state to PLAY
  // with the shop still in use.
  if (AnimationPlaying(windows->objBreaktime) || gameState == GameState::SHOP) return;
  SetShown(windows->objBreaktime, false);
  gameState = GameState::PLAY;
  if (RunHero* hero = runlinks::Hero()) hero->OnPressGo();
  PlayBGM("sfx_bgm_stage_01", 0.35f);
  // Half the time the retry interstitial would follow; the roll is kept so a
  // seed plays the same later.
  KeeponShowsInterstitial(GetEngine().GetRandom());
}

// ---------------------------------------------------------------------------------------------------
// The end of a stage

void GameManager::EndGame(float waitSecond) {
  // The lambda captures nothing and takes the controller and the wait as parameters. Parameters
  // are copied into the coroutine's frame, whereas captures would die with the temporary lambda at
  // the first co_await.
  StartRoutine([](GameManager* self, float wait) -> Routine {
    co_await WaitSeconds(wait);
    SecurePrefs::SetInt(keys::CallBossKey(self->saveTempString, self->posStage), 0);
    // Asked before NextStage writes its unlock, so the answer reflects the stage string as it
    // stood before that step.
    const bool awarded = StageClearAwardsArtifact(self->IsClearedStage(), self->GetEngine().GetRandom());
    // The artifact itself is awarded by the artifacts work; the wait leaves
    // room for its window.
    if (awarded) log::Info("the stage clear awards an artifact");
    self->StopBGM();
    self->PlayEffectSound("sfx_se_stage_clear_01", 0.65f);
    co_await WaitSeconds(StageClearWait(awarded));
    // The artifact count is read from the slot at this point, after the wait, and together with
    // the stage it selects one of three ways on: no ending, the bad one or the real one.
    const Ending ending = ChooseEnding(self->posStage, OwnedArtifacts(*self));
    // An ordinary stage end leaves here. ClearStage does its own autosave and sets CLEAR, so the
    // shared steps at the bottom serve only the two endings.
    if (ending == Ending::None) {
      self->PlayBGM("sfx_bgm_bad_ending", 0.35f);
      self->ClearStage();
      co_return;
    }
    self->isBadEnding = ending == Ending::Bad;
    if (self->isBadEnding) {
      self->PlayBGM("sfx_bgm_bad_ending", 0.35f);
      self->SetShown(self->windows->objEnding, true);
      // An ending object without an Animator, or without that clip, is still shown, just not
      // animated.
      if (self->windows->objEnding)
        if (auto* a = self->windows->objEnding->Get<Animator>(); a && a->HasClip("Ending")) a->Play("Ending");
      self->SetShown(self->windows->objBadEnding, true);
      self->SetShown(self->windows->objRealEnding, false);
      // OnClick does not close the ending while isCanEndingTouch is false, so the delayed call
      // keeps an early tap from skipping it.
      self->CallLater("EnableEndingTouch", 1);
      // ChooseHint may return nothing, and then the label keeps the text it has.
      if (std::optional<std::string> hint = ChooseHint(self->GetEngine().GetRandom()))
        if (Label* label = ChildLabel(self->windows->objBadEnding, "Label")) label->SetKey(*hint);
    } else {
      self->SetShown(self->windows->objEnding, true);
      self->SetShown(self->windows->objBadEnding, false);
      self->SetShown(self->windows->objRealEnding, true);
      self->SetShown(self->objPrincess, true);
      self->PlayBGM("sfx_bgm_good_ending", 0.35f);
      self->CallLater("EnableEndingTouch", 1);
    }
    // CLEAR raises neither of the state flags Autosave passes to its plan, so the save below is
    // not treated as one made in a game over, a break or the shop.
    self->gameState = GameState::CLEAR;
    self->Autosave();
    self->SetShown(self->objMainUI, false);
  }(this, waitSecond));
}

void GameManager::ClearStage() {
  SetShown(windows->objClearPanel, true);
  Autosave();
  gameState = GameState::CLEAR;
  if (posStage == 0 && !bNewbie) bNewbie = true;  // the newbie achievement's report, once per scene
  // Counted here only, so a stage that ends in one of the endings does not add to this tally.
  ++Tally().stagesCleared;
}

void GameManager::NextStage() {
  const NextStagePlan plan = pellmoor::NextStage(posStage);
  // The saved position must stay a valid stage index. If there were 5 stages, a planned position
  // of 5 would be stored as 4. The unlock on the next line gets the plan's own number, unclamped.
  SecurePrefs::SetInt(keys::kStagePos, std::min(plan.stagePos, keys::kStageCount - 1));
  UnlockStage(plan.unlockStage);
  // Loads the scene again, which is how the new position takes effect. It must come last, once
  // position and unlock are saved.
  Retry(2);
}

void GameManager::UnlockStage(int num) {
  // Reads, changes and writes back one string for all stages. A slot without one starts from the
  // default, so earlier unlocks are kept and a first unlock works too.
  const std::string key = SlotKeyOf(*this, keys::slot::kStateStage);
  SecurePrefs::SetString(key,
                         pellmoor::UnlockStage(SecurePrefs::GetString(key, keys::kDefaultStateStage), num));
}

bool GameManager::IsClearedStage() const {
  return pellmoor::IsClearedStage(
      posStage, SecurePrefs::GetString(SlotKeyOf(*this, keys::slot::kStateStage), keys::kDefaultStateStage));
}

int GameManager::GetClearStageCount() const {
  return pellmoor::GetClearStageCount(
      SecurePrefs::GetString(SlotKeyOf(*this, keys::slot::kStateStage), keys::kDefaultStateStage));
}

// ---------------------------------------------------------------------------------------------------
// Endings and results

void GameManager::OnClick() {
  // Each click moves one step: the ending or the result gives way to the credits, and the credits
  // to the menu. The else branches keep one click from passing through two windows.
  if (Shown(windows->objEnding) && isCanEndingTouch) {
    SetShown(windows->objEnding, false);
    SetShown(windows->objCredit, true);
  } else if (Shown(windows->objResult)) {
    SetShown(windows->objResult, false);
    SetShown(windows->objCredit, true);
  } else if (Shown(windows->objCredit)) {
    LoadMenuScene();
  }
}

void GameManager::UpdateResult() {
  TextTable& table = TextTable::Instance();
  for (const ResultLine& line : ResultLines(run.resultData)) {
    // Each line names its scene object and its text key. A line whose object or label is absent is
    // skipped and the rest are still filled.
    SceneObject* obj = Object().OwnerScene().Find(line.object);
    if (Label* label = obj ? obj->GetInChildren<Label>(true) : nullptr)
      label->SetText(ResultLabelText(table.Get(line.textKey), line.value));
  }
  // The clear time is derived from the play time on each update and saved beside it, so the two
  // agree as of this call.
  run.clearTime = GetIntClearTime(run.resultData.playTime);
  SecurePrefs::SetInt(SlotKeyOf(*this, keys::slot::kClearTime), run.clearTime);
}

void GameManager::AddSaveKingdom() {
  pellmoor::AddSaveKingdom(run.resultData);
  SecurePrefs::SetInt(SlotKeyOf(*this, keys::slot::kSaveKingdom), run.resultData.saveKingdom);
}

void GameManager::EndingSetData() {
  namespace s = keys::slot;
  // Only the slot is reset. The live run and hero keep their values, so the reset shows when the
  // slot is next read.
  const SlotRunReset r = pellmoor::EndingSetData();
  SecurePrefs::SetInt(SlotKeyOf(*this, s::kCurScore), r.curscore);
  SecurePrefs::SetInt(SlotKeyOf(*this, s::kKey), r.key);
  SecurePrefs::SetInt(SlotKeyOf(*this, s::kHpPotion), r.hpPotion);
  SecurePrefs::SetInt(SlotKeyOf(*this, s::kManaPotion), r.manaPotion);
  SecurePrefs::SetLong(SlotKeyOf(*this, s::kGold), r.gold);
  // The starting equipment (ItemInit, SaveItemAll) is restored by the equipment
  // work.
  SecurePrefs::SetInt(SlotKeyOf(*this, s::kMonLv), r.monLv);
}

// ---------------------------------------------------------------------------------------------------
// Rebirth

void GameManager::ClickRebirth() {
  if (Shown(Tip(&PlayTutorials::objTipShop)) || Shown(windows->objRebirth)) return;
  // Only looks up the price for the number of rebirths done so far; nothing is spent until
  // Rebirth.
  const ClickRebirthResult r = pellmoor::ClickRebirth(rebirthPrices, run.noRebirth);
  if (!r.open) {
    economy->PickupMessage(TextTable::Instance().Get(r.messageKey), {}, kRefusalMessageType,
                           kRebirthMessageSeconds);
    return;
  }
  // Kept for Rebirth, which checks and charges this same number, so the player pays the price
  // shown on the label.
  run.requireGems = r.requireGems;
  if (Label* label = ChildLabel(windows->objRebirth, "Gem/Label"))
    label->SetText(std::to_string(run.requireGems));
  SetShown(windows->objRebirth, true);
}

void GameManager::Rebirth() {
  // Closed before the check, so a refusal also closes the window and Retry is no longer held back
  // by it.
  SetShown(windows->objRebirth, false);
  RunHero* hero = runlinks::Hero();
  // A missing hero counts as having no gems.
  const RebirthCheck check = CanRebirth(hero ? hero->GetGem() : 0, run.requireGems);
  if (!check.ok) {
    economy->PickupMessage(TextTable::Instance().Get(check.messageKey), {}, kRefusalMessageType,
                           kRebirthMessageSeconds);
    return;
  }
  // Must run before noRebirth goes up, because the reset is worked out from the rebirths already
  // behind: with 2 done, it is computed for 2 and then 3 is saved.
  RebirthSetData();
  if (hero) {
    hero->OnReviveEffect();
    hero->ReviveAnimation();
  }
  StopBGM();
  PlayEffectSound("sfx_se_revive", 0.65f);
  ++run.noRebirth;
  SecurePrefs::SetInt(SlotKeyOf(*this, keys::slot::kRebirthCount), run.noRebirth);
  ++Tally().rebirths;
  SetShown(windows->objGameover, false);
  // The rebirth's artifact is awarded by the artifacts work.
  CallLater("RebirthRetry", kRebirthRetrySeconds);
  // The reset sends the player back through the stages, so the attempts counted for them start
  // again from zero.
  InitRetryCount();
}

void GameManager::RebirthSetData() {
  namespace s = keys::slot;
  RunHero* hero = runlinks::Hero();
  // Read once before anything changes, as the new gem count is worked out from this amount and the
  // price.
  const int gemsBefore = hero ? hero->GetGem() : 0;
  const RebirthReset r =
      pellmoor::RebirthSetData(gemsBefore, run.requireGems, run.noRebirth, settings::kPaidEdition);
  // The live hero gets the new count as well as the slot, so a later save by the hero does not
  // bring the spent gems back.
  if (hero) hero->SetGem(r.gem);
  SecurePrefs::SetInt(SlotKeyOf(*this, s::kStr), r.str);
  SecurePrefs::SetInt(SlotKeyOf(*this, s::kDex), r.dex);
  SecurePrefs::SetInt(SlotKeyOf(*this, s::kInt), r.intel);
  SecurePrefs::SetInt(SlotKeyOf(*this, s::kEnd), r.end);
  SecurePrefs::SetInt(SlotKeyOf(*this, s::kKey), r.key);
  SecurePrefs::SetInt(SlotKeyOf(*this, s::kHpPotion), r.hpPotion);
  SecurePrefs::SetInt(SlotKeyOf(*this, s::kManaPotion), r.manaPotion);
  SecurePrefs::SetLong(SlotKeyOf(*this, s::kGold), r.gold);
  SecurePrefs::SetInt(SlotKeyOf(*this, s::kGem), r.gem);
  // The starting equipment (ItemInit, SaveItemAll) is restored by the equipment
  // work.
  SecurePrefs::SetInt(SlotKeyOf(*this, s::kMonLv), r.monLv);
  // Both the unlocked stages and the position are replaced, so the scene that RebirthRetry loads
  // finds them in agreement. The position key has no slot name.
  SecurePrefs::SetString(SlotKeyOf(*this, s::kStateStage), r.stateStage);
  SecurePrefs::SetInt(keys::kStagePos, r.stagePos);
}

// Loads the scene directly and not through Retry, so its window guards do not apply and no retry
// is counted.
void GameManager::RebirthRetry() { GetEngine().Scenes().Load("MainScene"); }

void GameManager::ReviveCharacter() {
  if (RunHero* hero = runlinks::Hero()) hero->SetShown(true);
}

float GameManager::GetRateRebirthAbility() const { return pellmoor::GetRateRebirthAbility(run.noRebirth); }

void GameManager::LoadMenuScene() {
  // The main scene stands in when the menu scene is not among the resources, so leaving the
  // credits still loads something.
  if (GetEngine().GetResources().Exists("scenes/MenuScene"))
    GetEngine().Scenes().Load("MenuScene");
  else
    GetEngine().Scenes().Load("MainScene");
}

}  // namespace pellmoor
