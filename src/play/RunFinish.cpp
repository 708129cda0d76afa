/*
 * Carries a run from its saved slot to the next scene load. The run's values sit in the
 * controller's `run` and, under keys built from saveTempString, in SecurePrefs; the methods move
 * values between the two, and a changed counter is mostly written at once. LoadData fills the run
 * when the scene starts; game over, break time or EndGame takes it out of play, and retries,
 * rebirth and the credits lead to a scene load, so what must last is saved before. Decisions come
 * from free functions that often share a method's name, hence the `pellmoor::` on those calls. The
 * hero may be null throughout.
 */
#include "play/RunFinish.h"

#include <algorithm>

#include "core/PrefKeys.h"
#include "core/SecurePrefs.h"
#include "core/SocialManager.h"
#include "core/SoundManager.h"
#include "pellmoor/Settings.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Props.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextTable.h"
#include "play/Economy.h"
#include "play/GameManager.h"
#include "play/PlayHelpers.h"
#include "play/PlayTutorials.h"
#include "play/PlayWindows.h"
#include "play/RunEconomy.h"
#include "play/RunEnd.h"
#include "play/RunLinks.h"
#include "play/RunState.h"

namespace pellmoor {

namespace keys = prefkeys;

namespace {

// Each slot keeps its own entry for the same name. Keys used without this helper, such as
// kStagePos, do not depend on the slot.
keys::KeyText SlotKeyOf(const GameManager& gm, std::string_view name) {
  return keys::SlotKey(gm.saveTempString, name);
}

// A missing root, child or label ends in null, so callers test only the result. An empty path
// searches from the root itself.
Label* ChildLabel(SceneObject* root, std::string_view path) {
  if (!root) return nullptr;
  SceneObject* obj = path.empty() ? root : root->FindChild(path);
  return obj ? obj->GetInChildren<Label>(true) : nullptr;
}

int OwnedArtifacts(const GameManager& gm) {
  // The artifacts are saved as a string in which each '1' counts as one owned: "0110" gives 2. An
  // absent entry is counted from the default string.
  const std::string owned =
      SecurePrefs::GetString(SlotKeyOf(gm, keys::slot::kArtifact), keys::kDefaultArtifacts);
  return static_cast<int>(std::count(owned.begin(), owned.end(), '1'));
}

// The slot's keys, potions and gold as an ending or a rebirth leaves them.
void WriteSlotKit(const GameManager& gm, int key, int hpPotion, int manaPotion, std::int64_t gold) {
  namespace s = keys::slot;
  // Only the saved slot changes here. The run's coinAmount and the hero's counters in memory keep
  // their values until a later load reads the slot.
  SecurePrefs::SetInt(SlotKeyOf(gm, s::kKey), key);
  SecurePrefs::SetInt(SlotKeyOf(gm, s::kHpPotion), hpPotion);
  SecurePrefs::SetInt(SlotKeyOf(gm, s::kManaPotion), manaPotion);
  // Gold is a 64-bit value, so it goes through SetLong and is read back with GetLong.
  SecurePrefs::SetLong(SlotKeyOf(gm, s::kGold), gold);
}

}  // namespace

RunFinish::RunTally& RunFinish::Tally() {
  // Built on the first call and shared by every RunFinish, so the component of a newly loaded
  // scene goes on from the same counts.
  static RunTally tally;
  return tally;
}

// CallLater names "EnableEndingTouch" and "RebirthRetry" as text further down, so renaming either
// operation here means changing that text too.
void RunFinish::Describe(TypeBuilder<RunFinish>& b) {
  b.Op("RetryButton", &RunFinish::RetryButton)
      .Op("Keepon", &RunFinish::Keepon)
      .Op("NextStage", &RunFinish::NextStage)
      .Op("ClickRebirth", &RunFinish::ClickRebirth)
      .Op("Rebirth", &RunFinish::Rebirth)
      .Op("RebirthRetry", &RunFinish::RebirthRetry)
      .Op("OnClick", &RunFinish::OnClick)
      .Op("EnableEndingTouch", &RunFinish::EnableEndingTouch)
      .Op("UpdateResult", &RunFinish::UpdateResult)
      .Op("AddSaveKingdom", &RunFinish::AddSaveKingdom)
      .Op("EndingSetData", &RunFinish::EndingSetData)
      .Op("ReviveCharacter", &RunFinish::ReviveCharacter)
      .Op("Autosave", &RunFinish::Autosave);
}

void RunFinish::Configure(const Props& props) {
  CheckPropertyKeys(props, {});
  game_ = props.Owner().Get<GameManager>();
  if (!game_) props.Fail("type", "the run's end stands beside the play controller (GameManager)");
  // Points into the controller's own data and copies nothing, so both sides see a change at once.
  // The other methods use game_ and run_ unchecked and rely on Configure having run.
  run_ = &game_->run;
}

// The provider added in LoadData captures `this`. Left registered, it would be called on a
// destroyed component.
void RunFinish::OnDestroy() { GetEngine().Report().RemoveProviders(this); }

int RunFinish::GetMaxKill() const { return run_->resultData.maxKill; }

// ---------------------------------------------------------------------------------------------------
// Run set-up and save points

void RunFinish::LoadResultData() {
  namespace s = keys::slot;
  // Each read passes the value already in memory as its default, so a key that was never written
  // leaves its field unchanged.
  run_->resultData.deathCount =
      SecurePrefs::GetInt(SlotKeyOf(*game_, s::kDeathCount), run_->resultData.deathCount);
  run_->resultData.goldAmount =
      SecurePrefs::GetLong(SlotKeyOf(*game_, s::kGoldAmount), run_->resultData.goldAmount);
  run_->resultData.maxKill = SecurePrefs::GetInt(SlotKeyOf(*game_, s::kMaxKill), run_->resultData.maxKill);
  run_->resultData.killTotal =
      SecurePrefs::GetInt(SlotKeyOf(*game_, s::kKillTotal), run_->resultData.killTotal);
  run_->resultData.playTime =
      SecurePrefs::GetFloat(SlotKeyOf(*game_, s::kPlayTime), run_->resultData.playTime);
  run_->resultData.saveKingdom =
      SecurePrefs::GetInt(SlotKeyOf(*game_, s::kSaveKingdom), run_->resultData.saveKingdom);
}

void RunFinish::SaveResultData() {
  namespace s = keys::slot;
  // The same six fields that LoadResultData reads. A field added to one of the two needs its line
  // in the other, or it is lost at the next scene load.
  SecurePrefs::SetInt(SlotKeyOf(*game_, s::kDeathCount), run_->resultData.deathCount);
  SecurePrefs::SetLong(SlotKeyOf(*game_, s::kGoldAmount), run_->resultData.goldAmount);
  SecurePrefs::SetInt(SlotKeyOf(*game_, s::kMaxKill), run_->resultData.maxKill);
  SecurePrefs::SetInt(SlotKeyOf(*game_, s::kKillTotal), run_->resultData.killTotal);
  SecurePrefs::SetFloat(SlotKeyOf(*game_, s::kPlayTime), run_->resultData.playTime);
  SecurePrefs::SetInt(SlotKeyOf(*game_, s::kSaveKingdom), run_->resultData.saveKingdom);
}

void RunFinish::InitResultData() {
  // The old result goes into the rule, which builds the new one from it. Saving straight
  // afterwards keeps slot and memory equal.
  run_->resultData = NewGameResultData(run_->resultData);
  SaveResultData();
}

void RunFinish::LoadData() {
  const std::string state =
      SecurePrefs::GetString(SlotKeyOf(*game_, keys::slot::kGameState), keys::kGameStateNew);
  // Loaded before the branch, because InitResultData hands the loaded counters to the new game's
  // rule.
  LoadResultData();
  RunHero* hero = runlinks::Hero();
  if (state == keys::kGameStateNew) {
    run_->varDistance = 0;
    game_->DistanceProceed(0);
    InitResultData();
    game_->SaveMonsterLv();
    if (hero) {
      if (game_->isEndlessMode)
        hero->InitEndlessMode();
      else
        hero->ItemInit();
      hero->SaveItemAll();
      const StartingPotions potions = NewGamePotions(game_->isEndlessMode);
      // The hero offers no setter for potions, so the difference is added. With 3 wanted and 5
      // held, 3 - 5 = -2 is added and 3 remain.
      hero->AddHPPotion(potions.hp - hero->GetHPPotion());
      hero->AddManaPotion(potions.mana - hero->GetManaPotion());
      // Saved before LoadData, so that the hero reads back the new kit and not what an earlier
      // game left in the slot.
      hero->SaveCharacterAll();
      hero->LoadData();
    }
    // The slot's game goes on from here; an absent state reads as new, so it is written in any case.
    SecurePrefs::SetString(SlotKeyOf(*game_, keys::slot::kGameState), keys::kGameStateContinue);
  } else {
    // One random draw sets both values, so the count starts equal to its maximum.
    if (game_->isEndlessMode)
      game_->bonfireUpdateCount = game_->bonfireMaxCount = GetEngine().GetRandom().Range(2000, 7000);
    game_->economy->LoadGradeCount();
    GameContinueGetData();
  }
  game_->economy->LoadHighscore();
  // The baselines that Autosave compares with. They are taken after a continued game's gold has
  // been loaded; taken earlier, the loaded gold would look like gold gained since the last save.
  run_->prevGold = run_->coinAmount.Get();
  run_->prevScore = run_->curScore.Get();

  // The values are read when the report asks for them, not now, so they are current at that
  // moment. Without a hero, the gems and keys are left out of the report.
  GetEngine().Report().AddProvider(this, [this](nlohmann::json& out) {
    const RunHero* h = runlinks::Hero();
    out["gold"] = run_->coinAmount.Get();
    if (h) {
      out["gems"] = h->GetGem();
      out["keys"] = h->GetKey();
    }
    out["score"] = run_->curScore.Get();
    out["high_score"] = run_->highScore.Get();
    out["stage_state"] = NormalizeStateStage(
        SecurePrefs::GetString(SlotKeyOf(*game_, keys::slot::kStateStage), keys::kDefaultStateStage));
    out["stages_cleared"] = Tally().stagesCleared;
    out["chests_opened"] = Tally().chestsOpened;
    out["retries"] = Tally().retries;
    out["rebirths"] = run_->noRebirth;
  });
}

void RunFinish::GameContinueGetData() {
  // Gold belongs to the run and is read here; the hero reads its own counters. If the slot has no
  // gold entry, the amount in memory stays.
  run_->coinAmount = SecurePrefs::GetLong(SlotKeyOf(*game_, keys::slot::kGold), run_->coinAmount.Get());
  if (RunHero* hero = runlinks::Hero()) hero->LoadData();
}

void RunFinish::SaveData() {
  // Writes gold, monster level and hero without asking the plan that Autosave follows, and leaves
  // the Autosave baselines as they are.
  game_->economy->SaveGold();
  game_->SaveMonsterLv();
  if (RunHero* hero = runlinks::Hero()) hero->SaveCharacterAll();
}

void RunFinish::Autosave() {
  // The rule gets the current and last noted gold and score, then two flags: game over or break
  // time, and shop. It answers which parts to save, so the caller's game state matters.
  // GameOverSetData relies on this by calling before it changes the state.
  const AutosavePlan plan =
      pellmoor::Autosave(run_->coinAmount.Get(), run_->prevGold, run_->curScore.Get(), run_->prevScore,
                         game_->gameState == GameState::GAMEOVER || game_->gameState == GameState::BREAKTIME,
                         game_->gameState == GameState::SHOP);
  if (plan.saveGold) {
    game_->economy->SaveGold();
    game_->economy->SaveAcquiredGold();
    // The baseline moves to the amount just saved, so the next call measures from there.
    run_->prevGold = run_->coinAmount.Get();
  }
  if (plan.updatePrevScore) run_->prevScore = run_->curScore.Get();
  // Play time and high score are written on every call, whatever the plan says.
  SecurePrefs::SetFloat(SlotKeyOf(*game_, keys::slot::kPlayTime), run_->resultData.playTime);
  SecurePrefs::SetInt(SlotKeyOf(*game_, keys::slot::kHighscore), run_->highScore.Get());
}

// ---------------------------------------------------------------------------------------------------
// Game over

void RunFinish::AddDeath() {
  // The rule updates the result and its answer decides the achievement. The count is written at
  // once because the next scene starts from the slot.
  if (pellmoor::AddDeath(run_->resultData)) SocialManager::Instance().UnlockProgressNotAfraidAchievement();
  SecurePrefs::SetInt(SlotKeyOf(*game_, keys::slot::kDeathCount), run_->resultData.deathCount);
}

void RunFinish::AddKillMonster() {
  // The inner call runs first and updates the result, so the achievement report and the write
  // below both see this kill.
  SocialManager::Instance().UnlockProgressMonsterKillAchievements(pellmoor::AddKillMonster(run_->resultData));
  SecurePrefs::SetInt(SlotKeyOf(*game_, keys::slot::kKillTotal), run_->resultData.killTotal);
}

void RunFinish::SetMaxKill(int n) {
  // Stores n as given, even if it is lower than the old value. A caller that wants a maximum
  // compares with GetMaxKill first.
  run_->resultData.maxKill = n;
  SecurePrefs::SetInt(SlotKeyOf(*game_, keys::slot::kMaxKill), n);
}

void RunFinish::GameOverSetData() {
  // The gold is written before the state turns, while the save point still
  // takes it.
  Autosave();
  game_->SetState(GameState::GAMEOVER);
  SetShown(game_->windows->objGameover, true);
  if (game_->tutorials) game_->tutorials->OnGameOverPanel();

  // Which attempt at the stage this was, so a player sees how the stage goes.
  if (Label* attempt = ChildLabel(game_->windows->objGameover, "Text"))
    attempt->SetText(RetryCountText(TextTable::Instance().Get(kRetryCountKey), run_->retryCount));
  // GetRewardGold reads this value, so it must be set before the reward is worked out below.
  run_->tempLastGold = run_->coinAmount.Get();
  SceneObject* watch =
      game_->windows->objGameover ? game_->windows->objGameover->FindChild("WatchButton") : nullptr;
  SceneObject* watch2 =
      game_->windows->objGameover ? game_->windows->objGameover->FindChild("WatchButton2") : nullptr;
  // Both buttons offer a video, so both are hidden when none is ready. With one ready, the first
  // always shows, while the second also depends on the amount of the reward.
  if (IsRewardedVideoReady()) {
    SetShown(watch, true);
    const std::int64_t reward = GetRewardGold();
    SetShown(watch2, ShowRewardGoldButton(reward));
    if (Label* label = ChildLabel(watch2, "Label")) label->SetText(RewardGoldLabel(reward));
  } else {
    SetShown(watch, false);
    SetShown(watch2, false);
  }

  // The rule answers with two separate switches, one for the distance and one for the story run's
  // score, key and potions. The monster level below is set whichever of them is on.
  const GameOverChanges changes = pellmoor::GameOverSetData(game_->GetMonsterLevel(), game_->isEndlessMode);
  if (changes.resetDistance) {
    SecurePrefs::SetFloat(SlotKeyOf(*game_, keys::slot::kDistance), 0);
    SecurePrefs::SetString(keys::kGlobalGameState, keys::kGameStateNew);
  }
  if (changes.resetStoryRun) {
    SecurePrefs::SetInt(SlotKeyOf(*game_, keys::slot::kCurScore), changes.curscore);
    SecurePrefs::SetInt(SlotKeyOf(*game_, keys::slot::kKey), changes.key);
    // The hero does not write its counters in GAMEOVER, so they are written
    // here.
    if (RunHero* hero = runlinks::Hero()) {
      hero->AddHPPotion(changes.hpPotion - hero->GetHPPotion());
      hero->AddManaPotion(changes.manaPotion - hero->GetManaPotion());
    }
    SecurePrefs::SetInt(SlotKeyOf(*game_, keys::slot::kHpPotion), changes.hpPotion);
    SecurePrefs::SetInt(SlotKeyOf(*game_, keys::slot::kManaPotion), changes.manaPotion);
  }
  // Set before saving, because SaveMonsterLv takes no argument and works from what the controller
  // holds.
  game_->SetMonsterLevel(changes.monLv);
  game_->SaveMonsterLv();
  runlinks::Ads().ShowBanner();
}

bool RunFinish::IsRewardedVideoReady() const { return runlinks::Ads().RewardedReady(); }

std::int64_t RunFinish::GetRewardGold() const {
  // Based on the gold noted at game over and the gold at the run's start, so the answer is
  // meaningful only after GameOverSetData has noted the former.
  return pellmoor::GetRewardGold(run_->tempLastGold, run_->startGold);
}

// ---------------------------------------------------------------------------------------------------
// Retries

void RunFinish::Retry(int type) {
  // A tap is ignored while the game-over panel still animates or while the shop tip or the rebirth
  // window is open.
  if (AnimationPlaying(game_->windows->objGameover) || Shown(game_->Tip(&PlayTutorials::objTipShop)) ||
      Shown(game_->windows->objRebirth))
    return;
  game_->windows->DisablePause();
  runlinks::Ads().CloseBanner();
  // Type 2 comes from NextStage: moving on shows no interstitial and is not counted as a retry.
  // The retry button passes 0 and gets both.
  if (type != 2) runlinks::Ads().ShowRetryInterstitial();
  StopAmbient();
  run_->curScore = 0;
  // Full health is written to the slot, where it outlasts the scene. Without a hero there is no
  // maximum to take, and the saved value stays.
  if (RunHero* hero = runlinks::Hero())
    SecurePrefs::SetInt(SlotKeyOf(*game_, keys::slot::kCurHp), hero->GetHPMax());
  if (type != 2) ++Tally().retries;
  // The new scene builds its run from the slot again, so every write has to come before this line.
  GetEngine().Scenes().Load("MainScene");
}

void RunFinish::InitRetryCount() {
  // Clears the saved count of every stage, 0 to kStageCount - 1. The current run's retryCount in
  // memory is not touched.
  for (int i = 0; i < keys::kStageCount; ++i)
    SecurePrefs::SetInt(keys::RetryCountKey(game_->saveTempString, i), 0);
}

void RunFinish::DisplayRetryCount() {
  game_->economy->PickupMessage(RetryCountText(TextTable::Instance().Get(kRetryCountKey), run_->retryCount),
                                {}, kRetryMessageType, kRetryMessageSeconds);
}

// ---------------------------------------------------------------------------------------------------
// Break time

void RunFinish::ActiveBreakTime() {
  // Hero and scrolling stop before the state turns to BREAKTIME. Keepon is the way back: it hides
  // the panel, returns to PLAY and sets the hero going.
  RunHero* hero = runlinks::Hero();
  if (hero) hero->Stop();
  game_->SetScroll(false);
  game_->SetState(GameState::BREAKTIME);
  SetShown(game_->windows->objBreaktime, true);
  if (hero) {
    hero->HealHP(100, true);
    hero->HealMana(100, true);
  }
  PlayBGM("sfx_bgm_breaktime", 0.35f);
}

void RunFinish::Keepon() {
  // The shop can be opened during the rest and turns the state to SHOP. Going on is refused then,
  // and also while the panel is still animating.
  if (AnimationPlaying(game_->windows->objBreaktime) || game_->gameState == GameState::SHOP) return;
  SetShown(game_->windows->objBreaktime, false);
  game_->SetState(GameState::PLAY);
  if (RunHero* hero = runlinks::Hero()) hero->OnPressGo();
  PlayBGM("sfx_bgm_stage_01", 0.35f);
  runlinks::Ads().CloseBanner();
  // The rule draws a random number, so not every rest has to end with an ad.
  if (KeeponShowsInterstitial(GetEngine().GetRandom())) runlinks::Ads().ShowRetryInterstitial();
}

// ---------------------------------------------------------------------------------------------------
// The end of a stage

void RunFinish::EndGame(float waitSecond) {
  // The lambda captures nothing and takes `self` and `wait` as parameters. A coroutine copies its
  // parameters into its frame, while captures would stay in the lambda object, which is gone after
  // this statement although the routine still has waits to come.
  StartRoutine([](RunFinish* self, float wait) -> Routine {
    co_await WaitSeconds(wait);
    SecurePrefs::SetInt(keys::CallBossKey(self->game_->saveTempString, self->game_->posStage), 0);
    // Asked before this win is recorded: NextStage unlocks stages only later, so the answer still
    // describes the state before this clear.
    const bool awarded = StageClearAwardsArtifact(self->IsClearedStage(), self->GetEngine().GetRandom());
    // The wait below leaves room for the win's presentation.
    if (awarded) runlinks::Artifacts().Win(*self->game_, 0);
    StopBGM();
    PlayEffectSound("sfx_se_stage_clear_01", 0.65f);
    co_await WaitSeconds(StageClearWait(awarded));
    // The artifacts are counted from the save after Win has run, so one that Win has already
    // stored there counts towards the ending.
    const Ending ending = ChooseEnding(self->game_->posStage, OwnedArtifacts(*self->game_));
    // No ending is due, so this is an ordinary clear. ClearStage does its own save and state
    // change, and the return skips the ending's steps below.
    if (ending == Ending::None) {
      PlayBGM("sfx_bgm_bad_ending", 0.35f);
      self->ClearStage();
      co_return;
    }
    self->badEnding_ = ending == Ending::Bad;
    if (self->badEnding_) {
      PlayBGM("sfx_bgm_bad_ending", 0.35f);
      SetShown(self->game_->windows->objEnding, true);
      if (self->game_->windows->objEnding)
        if (auto* a = self->game_->windows->objEnding->Get<Animator>(); a && a->HasClip("Ending"))
          a->Play("Ending");
      SetShown(self->game_->windows->objBadEnding, true);
      SetShown(self->game_->windows->objRealEnding, false);
      // OnClick does not close the ending before this call has set the flag.
      self->CallLater("EnableEndingTouch", 1);
      // The hint is optional. Without one, the label keeps the text it has.
      if (std::optional<std::string> hint = ChooseHint(self->GetEngine().GetRandom()))
        if (Label* label = ChildLabel(self->game_->windows->objBadEnding, "Label")) label->SetKey(*hint);
      SocialManager::Instance().UnlockProgressWelldoneAchievement();
    } else {
      // The princess's jump opens the ending screen and lets it take a tap; without her it opens at once.
      const bool princess = self->game_->objPrincess != nullptr;
      SetShown(self->game_->windows->objEnding, !princess);
      SetShown(self->game_->windows->objBadEnding, false);
      SetShown(self->game_->windows->objRealEnding, true);
      SetShown(self->game_->objPrincess, true);
      PlayBGM("sfx_bgm_good_ending", 0.35f);
      if (!princess) self->CallLater("EnableEndingTouch", 1);
      SocialManager::Instance().UnlockProgressPrincessAchievement();
      SocialManager::Instance().UnlockProgressWelldoneAchievement();
    }
    self->game_->SetState(GameState::CLEAR);
    // CLEAR is none of the states that Autosave tests for, so both flags passed to its rule are
    // false here.
    self->Autosave();
    SetShown(self->game_->objMainUI, false);
  }(this, waitSecond));
}

void RunFinish::ClearStage() {
  SetShown(game_->windows->objClearPanel, true);
  Autosave();
  game_->SetState(GameState::CLEAR);
  if (game_->posStage == 0 && !newbie_) {  // the newbie achievement's report, once per scene
    newbie_ = true;
    SocialManager::Instance().UnlockProgressNewbiegAchievement();
  }
  ++Tally().stagesCleared;
}

void RunFinish::NextStage() {
  const NextStagePlan plan = pellmoor::NextStage(game_->posStage);
  // The position is capped at the last stage. If kStageCount were 5, a planned position of 5 would
  // be saved as 4.
  SecurePrefs::SetInt(keys::kStagePos, std::min(plan.stagePos, keys::kStageCount - 1));
  UnlockStage(plan.unlockStage);
  // The new position and the unlocked stage are written first, because Retry loads the scene that
  // reads them.
  Retry(2);
}

void RunFinish::UnlockStage(int num) {
  const keys::KeyText key = SlotKeyOf(*game_, keys::slot::kStateStage);
  // Reads the saved states, lets the rule change them for stage `num` and writes the whole string
  // back. An absent entry starts from the default string.
  SecurePrefs::SetString(key,
                         pellmoor::UnlockStage(SecurePrefs::GetString(key, keys::kDefaultStateStage), num));
}

bool RunFinish::IsClearedStage() const {
  return pellmoor::IsClearedStage(
      game_->posStage,
      SecurePrefs::GetString(SlotKeyOf(*game_, keys::slot::kStateStage), keys::kDefaultStateStage));
}

int RunFinish::GetClearStageCount() const {
  return pellmoor::GetClearStageCount(
      SecurePrefs::GetString(SlotKeyOf(*game_, keys::slot::kStateStage), keys::kDefaultStateStage));
}

// ---------------------------------------------------------------------------------------------------
// Endings and results

void RunFinish::OnClick() {
  // Each tap takes one step: the ending or the result gives way to the credits, and a tap on the
  // credits loads the menu. The else-ifs keep one tap from passing through two screens.
  if (Shown(game_->windows->objEnding) && endingTouchable_) {
    SetShown(game_->windows->objEnding, false);
    SetShown(game_->windows->objCredit, true);
  } else if (Shown(game_->windows->objResult)) {
    SetShown(game_->windows->objResult, false);
    SetShown(game_->windows->objCredit, true);
  } else if (Shown(game_->windows->objCredit)) {
    game_->LoadMenuScene();
  }
}

void RunFinish::UpdateResult() {
  TextTable& table = TextTable::Instance();
  for (const ResultLine& line : ResultLines(run_->resultData)) {
    SceneObject* obj = Object().OwnerScene().Find(line.object);
    // A line whose object or label is absent from the scene is skipped, and the others are still
    // filled.
    if (Label* label = obj ? obj->GetInChildren<Label>(true) : nullptr)
      label->SetText(ResultLabelText(table.Get(line.textKey), line.value));
  }
  // Derived from the play time each time the results are shown, then kept in the slot and posted,
  // so the saved and the posted value agree.
  run_->clearTime = GetIntClearTime(run_->resultData.playTime);
  SecurePrefs::SetInt(SlotKeyOf(*game_, keys::slot::kClearTime), run_->clearTime);
  SocialManager::Instance().PostToLeaderboardCleartime(run_->clearTime);
}

void RunFinish::AddSaveKingdom() {
  pellmoor::AddSaveKingdom(run_->resultData);
  SecurePrefs::SetInt(SlotKeyOf(*game_, keys::slot::kSaveKingdom), run_->resultData.saveKingdom);
  SocialManager::Instance().UnlockProgressBeginningAchievement();
}

void RunFinish::EndingSetData() {
  namespace s = keys::slot;
  // Puts the slot back to a starting state: score, keys, potions, gold, equipment and monster
  // level. The result counters are not among them, so UpdateResult can still show them.
  const SlotRunReset r = pellmoor::EndingSetData();
  SecurePrefs::SetInt(SlotKeyOf(*game_, s::kCurScore), r.curscore);
  WriteSlotKit(*game_, r.key, r.hpPotion, r.manaPotion, r.gold);
  if (RunHero* hero = runlinks::Hero()) {
    hero->ItemInit();
    hero->SaveItemAll();
  }
  SecurePrefs::SetInt(SlotKeyOf(*game_, s::kMonLv), r.monLv);
}

// ---------------------------------------------------------------------------------------------------
// Rebirth

void RunFinish::ClickRebirth() {
  if (Shown(game_->Tip(&PlayTutorials::objTipShop)) || Shown(game_->windows->objRebirth)) return;
  // The price depends on the price list and the number of rebirths so far. A refusal brings a
  // message key instead, and the window stays closed.
  const ClickRebirthResult r = pellmoor::ClickRebirth(game_->rebirthPrices, run_->noRebirth);
  if (!r.open) {
    game_->economy->PickupMessage(TextTable::Instance().Get(r.messageKey), {}, kRefusalMessageType,
                                  kRebirthMessageSeconds);
    return;
  }
  // Rebirth checks and charges this remembered amount, so the price the player confirms is the one
  // shown in the window.
  run_->requireGems = r.requireGems;
  if (Label* label = ChildLabel(game_->windows->objRebirth, "Gem/Label"))
    label->SetText(std::to_string(run_->requireGems));
  SetShown(game_->windows->objRebirth, true);
}

void RunFinish::Rebirth() {
  // Closed before the check, so a refusal also leaves the player at the game-over panel, free to
  // choose again.
  SetShown(game_->windows->objRebirth, false);
  RunHero* hero = runlinks::Hero();
  // A missing hero counts as 0 gems.
  const RebirthCheck check = CanRebirth(hero ? hero->GetGem() : 0, run_->requireGems);
  if (!check.ok) {
    game_->economy->PickupMessage(TextTable::Instance().Get(check.messageKey), {}, kRefusalMessageType,
                                  kRebirthMessageSeconds);
    return;
  }
  // Must come before noRebirth goes up, because the reset rule is given the number of earlier
  // rebirths. On the first rebirth it gets 0; with the order swapped it would get 1.
  RebirthSetData();
  if (hero) {
    hero->OnReviveEffect();
    hero->ReviveAnimation();
  }
  StopBGM();
  PlayEffectSound("sfx_se_revive", 0.65f);
  ++run_->noRebirth;
  SecurePrefs::SetInt(SlotKeyOf(*game_, keys::slot::kRebirthCount), run_->noRebirth);
  ++Tally().rebirths;
  SetShown(game_->windows->objGameover, false);
  runlinks::Artifacts().Win(*game_, 2);
  // The delay gives the revival effect and sound time before the scene is replaced. The retry
  // counts below are cleared right away, well before that load.
  CallLater("RebirthRetry", kRebirthRetrySeconds);
  InitRetryCount();
}

void RunFinish::RebirthSetData() {
  namespace s = keys::slot;
  RunHero* hero = runlinks::Hero();
  // Read before ItemInit, which resets the hero's gems; the rule needs the amount held before the
  // price is taken.
  const int gemsBefore = hero ? hero->GetGem() : 0;
  const RebirthReset r =
      pellmoor::RebirthSetData(gemsBefore, run_->requireGems, run_->noRebirth, settings::kPaidEdition);
  // The start equipment first: it also resets the hero's gems in memory, which the rebirth then sets.
  if (hero) {
    hero->ItemInit();
    hero->SaveItemAll();
    hero->SetGem(r.gem);
  }
  SecurePrefs::SetInt(SlotKeyOf(*game_, s::kStr), r.str);
  SecurePrefs::SetInt(SlotKeyOf(*game_, s::kDex), r.dex);
  SecurePrefs::SetInt(SlotKeyOf(*game_, s::kInt), r.intel);
  SecurePrefs::SetInt(SlotKeyOf(*game_, s::kEnd), r.end);
  WriteSlotKit(*game_, r.key, r.hpPotion, r.manaPotion, r.gold);
  // SetGem above changes the hero in memory; this line puts the same amount into the slot for the
  // next scene.
  SecurePrefs::SetInt(SlotKeyOf(*game_, s::kGem), r.gem);
  SecurePrefs::SetInt(SlotKeyOf(*game_, s::kMonLv), r.monLv);
  SecurePrefs::SetString(SlotKeyOf(*game_, s::kStateStage), r.stateStage);
  SecurePrefs::SetInt(keys::kStagePos, r.stagePos);
}

// Loads the scene directly and not through Retry, so a rebirth shows no interstitial and does not
// count as a retry.
void RunFinish::RebirthRetry() { GetEngine().Scenes().Load("MainScene"); }

void RunFinish::ReviveCharacter() {
  if (RunHero* hero = runlinks::Hero()) hero->SetShown(true);
}

// Uses the count in memory, which Rebirth has already raised by the time the next scene is loaded.
float RunFinish::GetRateRebirthAbility() const { return pellmoor::GetRateRebirthAbility(run_->noRebirth); }

}  // namespace pellmoor
