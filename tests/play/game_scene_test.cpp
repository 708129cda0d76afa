// The play scene controller on the real scene: what the creation and the start-up fix, the Escape chain,
// pausing, the application going to the background, leaving for the menu, the run speed toggle and the
// anti-tamper guard.
#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "PlayReport.h"
#include "platform/engine/Animation.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextTable.h"
#include "play/LandManager.h"
#include "play/WorldScroll.h"

namespace pellmoor::testing {
namespace {

// Adds nothing to its base class. The tests share its steps: Hand passes the slot, the stage index
// and, if given, the endless flag to the scene, then Start brings the scene up and returns its
// GameManager.
class GameSceneTest : public GameSceneFixture {};

// The slot picks the prefix of the stored keys, and the stage index, which counts from 0, picks
// the levels: index n runs from 10n + 1 to 10n + 10, so index 0 gives 1 to 10.
TEST_F(GameSceneTest, AFreshStartOfSlotOneFixesPrefixStageLevelsAndCountsTheAttempt) {
  Hand(1, 0);
  GameManager& gm = Start();
  EXPECT_EQ(gm.posSlot, 1);
  EXPECT_EQ(gm.saveTempString, "Slot1_");
  EXPECT_EQ(Reported(engine(), "stage_index"), 0);
  EXPECT_EQ(gm.GetMonsterLevel(), 1);
  EXPECT_EQ(gm.MonsterMaxLevel, 10);
  EXPECT_EQ(gm.run.retryCount, 1);
  EXPECT_EQ(SecurePrefs::GetInt("Slot1_0retryCount"), 1);
  // The attempt must be stored under the slot handed over, not under slot 0.
  EXPECT_FALSE(SecurePrefs::HasKey("Slot0_0retryCount"));
  EXPECT_EQ(Reported(engine(), "endless"), false);
  EXPECT_EQ(ReportedState(engine()), GameState::PLAY);
  EXPECT_EQ(Find("/UIRoot/StageInfo/StageTitle").Get<Label>()->Text(), "STAGE 1");
  EXPECT_FALSE(WorldScrolls()) << "the world waits for the go button";
  EXPECT_FALSE(Find("/UIRoot/StageInfo/Distance").ActiveSelf()) << "story runs show no distance";
}

// The key joins the prefix, the stage index and a name, and Start raises the stored 4 to 5 both in
// the run and in the store. Stage index 3 gives levels 31 to 40.
TEST_F(GameSceneTest, EveryStartCountsOneMoreAttemptAtTheStage) {
  Hand(2, 3);
  SecurePrefs::SetInt("Slot2_3retryCount", 4);
  GameManager& gm = Start();
  EXPECT_EQ(gm.run.retryCount, 5);
  EXPECT_EQ(SecurePrefs::GetInt("Slot2_3retryCount"), 5);
  EXPECT_EQ(gm.GetMonsterLevel(), 31);
  EXPECT_EQ(gm.MonsterMaxLevel, 40);
  EXPECT_EQ(Find("/UIRoot/StageInfo/StageTitle").Get<Label>()->Text(), "STAGE 4");
}

TEST_F(GameSceneTest, TheStageTitleSpeaksThePlayersLanguage) {
  struct Case {
    const char* language;
    const char* title;
  };
  for (const Case& c :
       {Case{"German", "ETAPPE 4"}, Case{"Korean", "스테이지 4"}, Case{"ChineseSimplified", "第4关"}}) {
    // The scene takes its language from the system when it starts.
    engine().App().SetSystemLanguage(c.language);
    Hand(0, 3);
    Start();
    EXPECT_EQ(Find("/UIRoot/StageInfo/StageTitle").Get<Label>()->Text(), c.title) << c.language;
  }
  // The text table is a single shared instance that would carry the last language, Chinese, into
  // later tests.
  engine().App().SetSystemLanguage("English");
  TextTable::Instance().SetLanguage("English");
}

// An endless run begins at level 31 whatever the stage, while the maximum stays (index + 1) * 10:
// 10, 50 and 120 here. At index 0 the start is therefore above the maximum.
TEST_F(GameSceneTest, EndlessStartsAtLevelThirtyOneAndTheStageDecidesTheMaximum) {
  struct Case {
    int stageIndex;
    int maxLevel;
  };
  for (const Case c : {Case{0, 10}, Case{4, 50}, Case{11, 120}}) {
    SCOPED_TRACE(c.stageIndex);
    Hand(0, c.stageIndex, true);
    // A continued endless game: a new one starts from no distance.
    SecurePrefs::SetString("Slot0_GameState", prefkeys::kGameStateContinue);
    SecurePrefs::SetFloat(prefkeys::kGlobalDistance, 1234.5f);
    GameManager& gm = Start();
    EXPECT_EQ(Reported(engine(), "endless"), true);
    EXPECT_TRUE(gm.isEliteMode);
    EXPECT_EQ(gm.GetMonsterLevel(), 31);
    EXPECT_EQ(gm.MonsterMaxLevel, c.maxLevel) << "the stage's maximum, not 63";
    EXPECT_TRUE(Find("/UIRoot/StageInfo/Distance").ActiveSelf());
    EXPECT_FLOAT_EQ(Reported(engine(), "distance").get<float>(), 1234.5f);
    // The label shows about a fifth of the reported distance as a whole number: 1234.5 becomes
    // 246m.
    EXPECT_EQ(Find("/UIRoot/StageInfo/Distance").Get<Label>()->Text(), "246m");
  }
}

TEST_F(GameSceneTest, DamagedHandOverValuesPlayTheFirstSlotAndStage) {
  Hand(7, 40);
  GameManager& gm = Start();
  EXPECT_EQ(gm.saveTempString, "Slot0_");
  EXPECT_EQ(Reported(engine(), "stage_index"), 0);
  EXPECT_EQ(gm.GetMonsterLevel(), 1);
  EXPECT_TRUE(Logged("out of range"));
}

TEST_F(GameSceneTest, EscapeOpensAndClosesThePauseAndTheKeysActOnlyInPlay) {
  Hand(0, 0);
  GameManager& gm = Start();
  // A pause is refused while the stage title plays, so the title has to end before Escape can
  // work.
  PastTitle();
  Press(Key::Escape);
  EXPECT_EQ(ReportedState(engine()), GameState::PAUSE);
  EXPECT_TRUE(Find("/UIRoot/Pause").ActiveSelf());
  EXPECT_EQ(engine().GetTime().TimeScale(), 0);
  const int attacks = Hero().attackRequests;
  Press(Key::V);
  EXPECT_EQ(Hero().attackRequests, attacks) << "V does nothing while paused";
  Press(Key::Escape);
  EXPECT_EQ(ReportedState(engine()), GameState::PLAY);
  EXPECT_FALSE(Find("/UIRoot/Pause").ActiveSelf());
  EXPECT_EQ(engine().GetTime().TimeScale(), 1);
  Press(Key::V);
  EXPECT_EQ(Hero().attackRequests, attacks + 1);
  for (GameState s : {GameState::SHOP, GameState::GAMEOVER}) {
    // Only the state changes here and time runs at 1, so it is the state, not a frozen clock, that
    // blocks the key.
    gm.SetState(s);
    Press(Key::V);
    EXPECT_EQ(Hero().attackRequests, attacks + 1) << GameStateName(s);
  }
}

TEST_F(GameSceneTest, EscapeClosesOnlyTheTipWindowShown) {
  Hand(0, 0);
  GameManager& gm = Start();
  PastTitle();
  for (SceneObject* tip :
       {&Find("/UIRoot/TutorialStart"), &Find("/UIRoot/TipChest"), &Find("/UIRoot/TipTooltip")}) {
    SCOPED_TRACE(tip->Name());
    // A tip pauses the run while it is shown.
    tip->SetActive(true);
    // State and clock are set by hand to what an open tip leaves, so the press has to undo all
    // three: window, state and frozen time.
    gm.SetState(GameState::PAUSE);
    engine().GetTime().SetTimeScale(0);
    Press(Key::Escape);
    EXPECT_FALSE(tip->ActiveSelf());
    EXPECT_EQ(ReportedState(engine()), GameState::PLAY);
    EXPECT_FALSE(Find("/UIRoot/Pause").ActiveSelf()) << "the same press does not open the pause";
    EXPECT_EQ(engine().GetTime().TimeScale(), 1);
  }
  // Two tips shown: the first in the chain's order goes, the other stays.
  SceneObject& deco = Find("/UIRoot/TipDeco");
  SceneObject& angel = Find("/UIRoot/TipAngel");
  deco.SetActive(true);
  angel.SetActive(true);
  Press(Key::Escape);
  EXPECT_FALSE(deco.ActiveSelf());
  EXPECT_TRUE(angel.ActiveSelf());
}

// A press acts on one link and stops there. The state is set again before several steps, because
// the press before has changed it.
TEST_F(GameSceneTest, EscapeChainLinksInOrder) {
  Hand(0, 0);
  GameManager& gm = Start();
  PastTitle();
  // The options window comes first, before the pause panel under it.
  gm.windows->ActivePause();
  gm.windows->OpenOption();
  EXPECT_FALSE(Find("/UIRoot/MainUI").ActiveSelf());
  Press(Key::Escape);
  EXPECT_FALSE(Find("/UIRoot/Option").ActiveSelf());
  EXPECT_TRUE(Find("/UIRoot/MainUI").ActiveSelf());
  EXPECT_TRUE(Find("/UIRoot/Pause").ActiveSelf()) << "one link per press";
  Press(Key::Escape);
  EXPECT_FALSE(Find("/UIRoot/Pause").ActiveSelf());

  // The shop opened from a game over closes to the game-over panel's state in a story run.
  gm.SetState(GameState::GAMEOVER);
  // The shop keeps the state it was opened from, GAMEOVER here and PLAY below, and closing returns
  // to that one.
  gm.windows->OpenShop();
  EXPECT_EQ(ReportedState(engine()), GameState::SHOP);
  Press(Key::Escape);
  EXPECT_EQ(ReportedState(engine()), GameState::GAMEOVER);
  EXPECT_FALSE(Find("/UIRoot/Shop").ActiveSelf());
  // Opened from play (the start-of-run button), it closes back to play.
  gm.SetState(GameState::PLAY);
  gm.windows->OpenShop();
  EXPECT_EQ(ReportedState(engine()), GameState::SHOP);
  Press(Key::Escape);
  EXPECT_EQ(ReportedState(engine()), GameState::PLAY);
  EXPECT_FALSE(Find("/UIRoot/Shop").ActiveSelf());
  gm.SetState(GameState::GAMEOVER);

  // The go-to-menu confirmation and the rebirth confirmation are cancelled.
  Find("/UIRoot/GotoMenu").SetActive(true);
  Press(Key::Escape);
  EXPECT_FALSE(Find("/UIRoot/GotoMenu").ActiveSelf());
  EXPECT_EQ(ReportedState(engine()), GameState::PLAY);
  // Cancelling the menu confirmation resumed play even from GAMEOVER, so the state must be set
  // back before the rebirth step.
  gm.SetState(GameState::GAMEOVER);
  Find("/UIRoot/Rebirth").SetActive(true);
  // Both are shown, and the press may cancel only the confirmation. If it reached the game-over
  // panel as well, the scene would leave for the menu, which the pending-load check rules out.
  Find("/UIRoot/Gameover").SetActive(true);
  Press(Key::Escape);
  EXPECT_FALSE(Find("/UIRoot/Rebirth").ActiveSelf());
  EXPECT_TRUE(Find("/UIRoot/Gameover").ActiveSelf());
  EXPECT_FALSE(engine().Scenes().LoadPending());

  // With only the game-over panel left, Escape leaves for the menu.
  std::string loaded;
  engine().Scenes().onLoadError = [&](const std::string& e) { loaded = e; };
  engine().GetInput().SetKey(Key::Escape, true);
  Frames(1);
  EXPECT_EQ(loaded, "") << "no load failed";
  // The old scene has been replaced by now, so gm serves only for its address.
  EXPECT_NE(GameManager::Instance(), &gm) << "a new scene was loaded";
  EXPECT_EQ(engine().Scenes().Active()->Name(), "MenuScene");
}

// Three things block a pause: a playing title, the artifact flag while the state is still PLAY,
// and each of the four states tried at the end. A refusal leaves state, panel and time scale as
// they were.
TEST_F(GameSceneTest, PauseIsRefusedDuringTheTitleTheArtifactAndTheRunsOtherStates) {
  Hand(0, 0);
  GameManager& gm = Start();
  ASSERT_TRUE(Find("/UIRoot/StageInfo/StageTitle").Get<Label>()->Object().Get<Animator>()->IsPlaying())
      << "the stage title plays at the start";
  gm.windows->ActivePause();
  EXPECT_EQ(ReportedState(engine()), GameState::PLAY);
  engine().NotifyAppPause(true);
  EXPECT_EQ(ReportedState(engine()), GameState::PLAY)
      << "going to the background during the title does not pause either";
  EXPECT_FALSE(Find("/UIRoot/Pause").ActiveSelf());
  engine().NotifyAppPause(false);
  PastTitle();

  gm.isGetArtifact = true;
  gm.windows->ActivePause();
  EXPECT_EQ(ReportedState(engine()), GameState::PLAY);
  gm.isGetArtifact = false;
  for (GameState s : {GameState::SHOP, GameState::GAMEOVER, GameState::BREAKTIME, GameState::CLEAR}) {
    gm.SetState(s);
    gm.windows->ActivePause();
    EXPECT_EQ(ReportedState(engine()), s) << GameStateName(s);
    EXPECT_FALSE(Find("/UIRoot/Pause").ActiveSelf());
    EXPECT_EQ(engine().GetTime().TimeScale(), 1);
  }
}

TEST_F(GameSceneTest, BackgroundPausesTheRunAndForegroundLeavesItPaused) {
  Hand(0, 0);
  GameManager& gm = Start();
  PastTitle();
  engine().NotifyAppPause(true);
  EXPECT_EQ(ReportedState(engine()), GameState::PAUSE);
  EXPECT_TRUE(Find("/UIRoot/Pause").ActiveSelf());
  EXPECT_EQ(engine().GetTime().TimeScale(), 0);
  // Counted after the pause, so it covers the return to the foreground only.
  const int commits = store_.Commits();
  engine().NotifyAppPause(false);
  EXPECT_EQ(ReportedState(engine()), GameState::PAUSE) << "the player resumes with the pause panel";
  EXPECT_EQ(store_.Commits(), commits) << "nothing is written on the way";

  // With the game-over panel shown the state stays.
  gm.windows->DisablePause();
  gm.SetState(GameState::GAMEOVER);
  Find("/UIRoot/Gameover").SetActive(true);
  engine().NotifyAppPause(true);
  EXPECT_EQ(ReportedState(engine()), GameState::GAMEOVER);
  EXPECT_FALSE(Find("/UIRoot/Pause").ActiveSelf());
}

// The state alone would allow the shop, as the Escape chain shows for GAMEOVER, so it is the open
// confirmation that refuses.
TEST_F(GameSceneTest, ShopAndMenuAreRefusedWhileTheRebirthConfirmationIsShown) {
  Hand(0, 0);
  GameManager& gm = Start();
  gm.SetState(GameState::GAMEOVER);
  Find("/UIRoot/Rebirth").SetActive(true);
  gm.windows->OpenShop();
  EXPECT_EQ(ReportedState(engine()), GameState::GAMEOVER);
  EXPECT_FALSE(Find("/UIRoot/Shop").ActiveSelf());
  gm.windows->GotoMainMenu();
  EXPECT_FALSE(engine().Scenes().LoadPending());
  // Hidden again so that from here on only the state can refuse: GETARTIFACT blocks the shop and
  // SHOP blocks the menu.
  Find("/UIRoot/Rebirth").SetActive(false);
  gm.SetState(GameState::GETARTIFACT);
  gm.windows->OpenShop();
  EXPECT_EQ(ReportedState(engine()), GameState::GETARTIFACT);
  gm.SetState(GameState::SHOP);
  gm.windows->GotoMainMenu();
  EXPECT_FALSE(engine().Scenes().LoadPending()) << "not from the shop";
}

// SpeedCheck flips the toggle, applies the speed and stores the choice; SetSpeedCheck only applies
// what the tick shows. Ground speed goes from 1.5 to 3.0 and back, and the spawn step must follow
// it, or spawning would drift away from the ground.
TEST_F(GameSceneTest, TheRunSpeedToggleSetsTheWorldSpeedAndIsRemembered) {
  Hand(0, 0);
  GameManager& gm = Start();
  SceneObject& check = Ui("MainUI/SpeedButton/Check");
  EXPECT_FLOAT_EQ(LandManager::Find()->scrollSpeed, 1.5f);
  EXPECT_FLOAT_EQ(gm.SpawnStep(), 1.5f) << "the spawners advance by the ground's speed";
  gm.SpeedCheck();
  EXPECT_TRUE(gm.bSpeedCheck);
  EXPECT_TRUE(check.ActiveSelf());
  EXPECT_FLOAT_EQ(LandManager::Find()->scrollSpeed, 3.0f);
  EXPECT_FLOAT_EQ(gm.SpawnStep(), 3.0f);
  EXPECT_EQ(SecurePrefs::GetInt(prefkeys::kSpeedCheck), 1);
  gm.SetSpeedCheck();
  EXPECT_FLOAT_EQ(LandManager::Find()->scrollSpeed, 3.0f) << "re-applies what the tick shows";
  gm.SpeedCheck();
  EXPECT_FALSE(check.ActiveSelf());
  EXPECT_FLOAT_EQ(gm.SpawnStep(), 1.5f);
  EXPECT_EQ(SecurePrefs::GetInt(prefkeys::kSpeedCheck), 0);
}

TEST_F(GameSceneTest, ARememberedSpeedToggleIsOnAtTheNextStart) {
  Hand(0, 0);
  SecurePrefs::SetInt(prefkeys::kSpeedCheck, 1);
  GameManager& gm = Start();
  EXPECT_TRUE(gm.bSpeedCheck);
  EXPECT_TRUE(Ui("MainUI/SpeedButton/Check").ActiveSelf());
  // The hero's start must not put the speed back to 1.5 once the stored toggle has been applied.
  EXPECT_FLOAT_EQ(gm.SpawnStep(), 3.0f) << "the hero's own start keeps the toggle's speed";
}

TEST_F(GameSceneTest, TheGoButtonStartsTheRunAndTheGoAndShopButtonsCloseHalfASecondLater) {
  Hand(0, 0);
  GameManager& gm = Start();
  Hero().OnPressGo();
  gm.windows->CloseGoAndShop();
  EXPECT_TRUE(WorldScrolls());
  EXPECT_TRUE(Find("/UIRoot/GoButton").ActiveSelf());
  // Half a second is 30 frames: after 27 the button is still shown, after 32 it is gone.
  Frames(27);
  EXPECT_TRUE(Find("/UIRoot/GoButton").ActiveSelf()) << "the closing animation runs first";
  Frames(5);
  EXPECT_FALSE(Find("/UIRoot/GoButton").ActiveSelf());
  EXPECT_FALSE(Find("/UIRoot/ShopButton/Label").Get<Label>()->Object().Parent()->ActiveSelf());
}

// Changing a guarded value outside the normal path raises the alarm, which shows the notice before
// another frame has run and quits after one second of real time.
TEST_F(GameSceneTest, ATamperedGuardedValueShowsTheNoticeAndQuitsOneRealSecondLater) {
  Hand(0, 0);
  GameManager& gm = Start();
  gm.economy->AddGold(500);
  EXPECT_EQ(gm.run.coinAmount.Get(), 500);
  gm.run.coinAmount.TamperForTest(999999);
  (void)gm.run.coinAmount.Get();
  EXPECT_TRUE(guard::AlarmRaised());
  EXPECT_TRUE(Ui("TamperNotice").ActiveSelf());
  EXPECT_FALSE(engine().App().QuitRequested());
  engine().GetTime().SetTimeScale(0);  // even while paused
  // 50 frames are 0.83 s, short of the second; 15 more make 65, or 1.08 s. The clock is frozen, so
  // the wait must count real time.
  Frames(50);
  EXPECT_FALSE(engine().App().QuitRequested());
  Frames(15);
  EXPECT_TRUE(engine().App().QuitRequested());
}

// The report must agree with the live manager. Handed stage index 2, it gives stage 3 beside index
// 2; level and waves are compared with gm, because the run has moved on 600 units since the start.
TEST_F(GameSceneTest, TheRunReportTellsTheStateOfThePlay) {
  Hand(0, 2, true);
  GameManager& gm = Start();
  Advance(600);
  const nlohmann::json r = engine().Report().Build();
  EXPECT_EQ(r["state"], "PLAY");
  EXPECT_EQ(r["stage"], 3) << "as the player counts, like --stage";
  EXPECT_EQ(r["stage_index"], 2);
  EXPECT_EQ(r["endless"], true);
  EXPECT_EQ(r["monster_level"], gm.GetMonsterLevel());
  EXPECT_NEAR(r["distance"].get<double>(), 600, 2);
  EXPECT_EQ(r["waves"], gm.run.countWaves);
  EXPECT_GT(r["monsters_spawned"].get<int>(), 0);
  EXPECT_EQ(r["decorations_broken"], 0);
  EXPECT_GT(r["peak_objects"].get<int>(), 500);
}

}  // namespace
}  // namespace pellmoor::testing
