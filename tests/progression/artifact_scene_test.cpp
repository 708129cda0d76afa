// The artifacts on the real play scene: winning at a stage clear, the window driven by touch, the worn
// choice surviving a restart, bad stored values, and the discovery deeds.
#include <gtest/gtest.h>

#include "platform/engine/Animation.h"
#include "platform/engine/Input.h"
#include "platform/engine/Render.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextTable.h"
#include "platform/ui/Tooltip.h"
#include "platform/ui/UiInput.h"
#include "play/GameSceneFixture.h"
#include "play/PlayPools.h"
#include "play/PlayReport.h"
#include "play/TreasureManager.h"
#include "progression/ArtifactKeeper.h"
#include "progression/ArtifactWindow.h"

namespace pellmoor::testing {
namespace {

// Drives the artifact window and the award presentation in the running scene. Texts are loaded
// before a test starts the scene, because the tooltip checks compare against the real
// descriptions.
class ArtifactSceneTest : public GameSceneFixture {
 protected:
  ArtifactSceneTest() { TextTable::Instance().LoadFolder(engine().GetResources()); }
  // The text table is a shared instance that outlives the fixture, so it is emptied here to keep
  // its texts out of the tests that follow.
  ~ArtifactSceneTest() override { TextTable::Instance().Clear(); }
  // A tap through the player's input path on the middle of a UI object.
  void Tap(const std::string& path) {
    SceneObject& o = Ui(path);
    // A failed assertion here leaves only this helper, so the calling test carries on without the
    // tap.
    ASSERT_TRUE(o.ActiveInScene()) << path << " is not shown";
    // Taking away the point where the screen's origin falls in the UI turns the object's place
    // into the coordinates that touch input expects.
    const Vec2 at = WorldToPixels(o.Position()) - ScreenToUi(engine(), {0, 0});
    engine().GetInput().TouchDown(0, at);
    // Press and release get a frame apiece, so the UI sees the touch go down before it comes up.
    Frames(1);
    engine().GetInput().TouchUp(0, at);
    Frames(1);
  }
  std::string LevelText(const std::string& path) { return Ui(path).Get<Label>()->Text(); }
  ArtifactEquipManager& Window() { return *ArtifactEquipManager::Instance(); }
};

TEST_F(ArtifactSceneTest, AFirstStageClearWinsPresentsAndGivesPlayBack) {
  Hand(0, 2);
  GameManager& gm = Start();
  // Stage index 2 replaces the draw 7 with artifact 3, which is the third digit of the ownership
  // string and entry 2 of the textures.
  ArtifactKeeper::Get().GetArtifactForEndless(gm, 0, 7);  // the draw 7 on stage 3: its own RingStrength
  EXPECT_EQ(SecurePrefs::GetString("Slot0_artifact"), "00100000000000000000");
  EXPECT_EQ(SecurePrefs::GetInt("Slot0_RingStrengthLevel"), 1);
  EXPECT_EQ(ReportedState(engine()), GameState::GETARTIFACT);
  EXPECT_TRUE(gm.isGetArtifact);
  // At 60 frames a second this stops at 3 s, short of the 3.3 s effect. The next 30 frames reach
  // 3.5 s, with the picture up, and the 180 after them run past its two-second animation.
  Frames(60 * 3);
  EXPECT_FALSE(Ui("ArtifactGet").ActiveSelf()) << "the picture waits for the effect";
  Frames(30);
  EXPECT_TRUE(Ui("ArtifactGet").ActiveSelf());
  EXPECT_EQ(Ui("ArtifactGet/Texture").Get<PictureWidget>()->PictureHandle(), gm.artifactTexture[2]);
  Frames(60 * 3);
  EXPECT_FALSE(Ui("ArtifactGet").ActiveSelf());
  EXPECT_FALSE(gm.isGetArtifact);
  EXPECT_EQ(ReportedState(engine()), GameState::PLAY);
  EXPECT_EQ(Reported(engine(), "artifact_wins"), 1);

  // The draw 15 wins the destroyer's book; winning it again raises it.
  ArtifactKeeper::Get().GetArtifactForEndless(gm, 0, 15);
  // The same artifact goes from level 1 to 2 while the owned count stays at two. With RingStrength
  // at 1 the reported levels add up to 3.
  ArtifactKeeper::Get().GetArtifactForEndless(gm, 2, 15);
  EXPECT_EQ(SecurePrefs::GetInt("Slot0_SpellBookDestroyerLevel"), 2);
  EXPECT_EQ(Reported(engine(), "artifacts_owned"), 2);
  EXPECT_EQ(Reported(engine(), "artifact_levels"), 3);
}

TEST_F(ArtifactSceneTest, ThePlainAwardGivesAFreeStageArtifactUntilTenAreOwned) {
  // Among the first ten only the sixth is missing, so the award has one possible result whatever
  // it draws.
  SecurePrefs::SetString("Slot0_artifact", "11111011110000000000");
  Hand(0, 0);
  GameManager& gm = Start();
  ArtifactKeeper::Get().GetArtifact(gm);
  EXPECT_EQ(gm.artifact, "11111111110000000000");
  EXPECT_EQ(SecurePrefs::GetInt("Slot0_MushroomLifeLevel", 0), 0) << "the level stays";
  // With the first ten all owned, a further award changes nothing and leaves a log line instead.
  ArtifactKeeper::Get().GetArtifact(gm);
  EXPECT_EQ(gm.artifact, "11111111110000000000");
  EXPECT_TRUE(Logged("Full Normal Artifact!!"));
}

TEST_F(ArtifactSceneTest, TheEndOfAFirstClearAwardsAnArtifact) {
  Hand(0, 0);
  GameManager& gm = Start();
  // Goes through the real end of a stage rather than calling the keeper directly. The 13 s that
  // follow leave room for the award and then the clear panel.
  gm.finish->EndGame(2);
  Frames(60 * 13);
  EXPECT_EQ(Reported(engine(), "artifact_wins"), 1);
  EXPECT_EQ(Reported(engine(), "artifacts_owned"), 1);
  EXPECT_TRUE(Ui("ClearPanel").ActiveSelf());
}

TEST_F(ArtifactSceneTest, TheWindowWearsAndTakesOffByTouchAndTheChoiceSurvivesARestart) {
  // Owned are 1, 4, 9 and 13. Number 4 has a stored level of 0, which an owned artifact can have,
  // since the plain award leaves the level alone.
  SecurePrefs::SetString("Slot0_artifact", "10010000100010000000");
  SecurePrefs::SetInt("Slot0_SkullRingLevel", 3);
  SecurePrefs::SetInt("Slot0_MagicBookLevel", 0);
  SecurePrefs::SetInt("Slot0_ManaMarbleLevel", 1);
  Hand(0, 0);
  Start();
  Window().OpenArtifactInven();
  Frames(1);
  EXPECT_FALSE(Ui("ArtifactEquip/Window/Grid/2/Texture").ActiveSelf()) << "not owned";
  EXPECT_TRUE(Ui("ArtifactEquip/Window/Grid/2/Lock").ActiveSelf());
  EXPECT_EQ(LevelText("ArtifactEquip/Window/Grid/4/Texture/Label"), "Lv.1") << "a stored 0 shows as 1";
  // Number 4 takes the first slot and 9 the second. Tapping the first slot takes 4 off, and 1 then
  // goes into that gap rather than the third slot, giving {1, 9, 0}.
  Tap("ArtifactEquip/Window/Grid/4/Texture");
  Tap("ArtifactEquip/Window/Grid/9/Texture");
  Tap("ArtifactEquip/Window/Slot1");
  Tap("ArtifactEquip/Window/Grid/1/Texture");
  EXPECT_EQ(Window().charArtifact, (std::array<int, 3>{1, 9, 0})) << "the first empty slot";
  EXPECT_EQ(LevelText("ArtifactEquip/Window/Slot1/Level"), "Lv.3");
  EXPECT_FALSE(Ui("ArtifactEquip/Window/Grid/1/Texture").ActiveSelf()) << "worn is out of the grid";
  EXPECT_EQ(SecurePrefs::GetInt("Slot0_charArtifact1"), 1);
  EXPECT_EQ(Hero().ability.criticalRate, 0) << "abilities change when the window closes";
  Tap("ArtifactEquip/Window/CloseButton");
  EXPECT_FALSE(Window().IsOpened());
  // SkullRing at level 3 gives 2 * 3 + 3 = 9 and ManaMarble at level 1 gives 2 * 1 + 8 = 10.
  EXPECT_EQ(Hero().ability.criticalRate, 9);
  EXPECT_EQ(Hero().ability.manaRecoverRate, 10);
  EXPECT_TRUE(Ui("Artifact/1").ActiveSelf());
  EXPECT_TRUE(Ui("Artifact/2").ActiveSelf());
  EXPECT_FALSE(Ui("Artifact/3").ActiveSelf());

  // Loading the scene again must bring the worn choice back from the store, with no window opened
  // to apply it.
  engine().Scenes().LoadNow("MainScene");
  Frames(1);
  EXPECT_EQ(Hero().ability.criticalRate, 9);
  EXPECT_EQ(Hero().ability.manaRecoverRate, 10);
}

TEST_F(ArtifactSceneTest, AWornArtifactExplainsItselfByZAndByTouchAndComesOffOnRelease) {
  SecurePrefs::SetString("Slot0_artifact", "00010000000000000000");
  SecurePrefs::SetInt("Slot0_MagicBookLevel", 3);
  Hand(0, 0);
  Start();
  ArtifactEquipManager& w = Window();
  w.OpenArtifactInven();
  Frames(1);
  Tap("ArtifactEquip/Window/Grid/4/Texture");
  ASSERT_EQ(w.charArtifact[0], 4);
  const std::string want = FormatTooltip(TextTable::Instance().Get("Artifact4_Desc"), 4, 3);
  // Level 3 puts 2 * 3 + 8 = 14 into the text. Without this check a description with no value
  // filled in would still match itself below.
  ASSERT_NE(want.find("14"), std::string::npos) << want;
  Tooltip* tip = Tooltip::Instance();
  ASSERT_NE(tip, nullptr);
  // The cursor on the first worn slot: Z shows what is worn there.
  while (w.menuType == 0) w.DownMenu();
  ASSERT_EQ(w.GetCurrentObject(), &Ui("ArtifactEquip/Window/Select1"));
  engine().GetInput().SetKey(Key::Z, true);
  Frames(1);
  EXPECT_TRUE(tip->IsShown());
  EXPECT_EQ(tip->label->Text(), want);
  engine().GetInput().SetKey(Key::Z, false);
  Frames(1);
  EXPECT_FALSE(tip->IsShown());
  // A press on the worn picture shows it too; the release is the tap that takes it off.
  SceneObject& picture = Ui("ArtifactEquip/Window/Select1/Picture");
  const Vec2 at = WorldToPixels(picture.Position()) - ScreenToUi(engine(), {0, 0});
  engine().GetInput().TouchDown(0, at);
  Frames(1);
  EXPECT_TRUE(tip->IsShown());
  EXPECT_EQ(tip->label->Text(), want);
  engine().GetInput().TouchUp(0, at);
  Frames(1);
  EXPECT_FALSE(tip->IsShown());
  EXPECT_EQ(w.charArtifact[0], 0);
  EXPECT_TRUE(Ui("ArtifactEquip/Window/Grid/4/Texture").ActiveSelf()) << "back in the grid";
}

TEST_F(ArtifactSceneTest, TheKeypadCursorAndTheBackKey) {
  SecurePrefs::SetString("Slot0_artifact", "00000000000000001000");
  Hand(0, 0);
  Start();
  ArtifactEquipManager& w = Window();
  w.OpenArtifactInven();
  // The cursor starts on the first cell, so 16 steps right reach index 16, which is cell 17 in the
  // one-based object names.
  for (int i = 0; i < 16; ++i) w.RightMenu();
  EXPECT_EQ(w.GetCurrentObject(), &Ui("ArtifactEquip/Window/Grid/17"));
  w.DownMenu();
  EXPECT_EQ(w.GetCurrentObject(), &Ui("ArtifactEquip/Window/Select1"));
  // Going back up returns to the cell the cursor left, not to the start of the grid.
  w.UpMenu();
  EXPECT_EQ(w.posArtifact, 16);
  w.ClickArtifact();
  Frames(2);
  EXPECT_EQ(w.charArtifact[0], 17);
  // Z shows the description of the cursor's artifact, with its values.
  w.ClickCharArtifact(1);
  // The level is stored after the window opened, yet the description must follow it: 3 * 3 + 7 =
  // 16.
  SecurePrefs::SetInt("Slot0_RingManaLevel", 3);
  Tooltip* tip = Tooltip::Instance();
  ASSERT_NE(tip, nullptr);
  engine().GetInput().SetKey(Key::Z, true);
  Frames(1);
  EXPECT_TRUE(tip->IsShown());
  EXPECT_NE(tip->label->Text().find("16%"), std::string::npos) << tip->label->Text();
  engine().GetInput().SetKey(Key::Z, false);
  Frames(1);
  EXPECT_FALSE(tip->IsShown());
  Press(Key::Escape);
  EXPECT_FALSE(w.IsOpened());
  EXPECT_FALSE(Ui("Pause").ActiveSelf()) << "the back key closed only the window";
}

TEST_F(ArtifactSceneTest, BadStoredValuesAreMendedNeverAboveTheLevelTenValues) {
  // The short string becomes 1, 0, 1 and then zeros. The second slot repeats artifact 1 and the
  // third is out of range, so both end up empty. Level 99 counts as 10, which gives 2 * 10 + 3 =
  // 23.
  SecurePrefs::SetString("Slot0_artifact", "1x1");
  SecurePrefs::SetInt("Slot0_SkullRingLevel", 99);
  SecurePrefs::SetInt("Slot0_RingStrengthLevel", -4);
  SecurePrefs::SetInt("Slot0_charArtifact1", 1);
  SecurePrefs::SetInt("Slot0_charArtifact2", 1);
  SecurePrefs::SetInt("Slot0_charArtifact3", 25);
  Hand(0, 0);
  GameManager& gm = Start();
  EXPECT_EQ(gm.artifact, "10100000000000000000");
  EXPECT_EQ(gm.charArtifact, (std::array<int, 3>{1, 0, 0}));
  EXPECT_EQ(Hero().ability.criticalRate, 23);
  EXPECT_EQ(SecurePrefs::GetString("Slot0_artifact"), "1x1") << "reading mends nothing stored";
}

TEST_F(ArtifactSceneTest, AFiredAbilityFlashesWhereItsArtifactShowsForASecond) {
  SecurePrefs::SetString("Slot0_artifact", "00000000000000010001");
  // Slot 1 stays empty on purpose. The strip closes the gap, so 20, worn in slot 3, shows and
  // flashes in the strip's second place.
  SecurePrefs::SetInt("Slot0_charArtifact2", 16);
  SecurePrefs::SetInt("Slot0_charArtifact3", 20);
  Hand(0, 0);
  Start();
  EXPECT_TRUE(Ui("Artifact/1").ActiveSelf());
  EXPECT_TRUE(Ui("Artifact/2").ActiveSelf());
  runlinks::Artifacts().PlayEffectUseArtifact(20);
  runlinks::Artifacts().PlayEffectUseArtifact(5);  // not worn: no flash, but nothing breaks
  EXPECT_FALSE(Ui("Artifact/Flash1").ActiveSelf());
  EXPECT_TRUE(Ui("Artifact/Flash2").ActiveSelf()) << "the lamp shows second on the strip";
  // One frame more than the second that the flash lasts.
  Frames(61);
  EXPECT_FALSE(Ui("Artifact/Flash2").ActiveSelf());
  EXPECT_EQ(Reported(engine(), "ability_fires").value("20", 0), 1);
  // An ability whose artifact isn't worn isn't counted as fired either.
  EXPECT_EQ(Reported(engine(), "ability_fires").value("5", 0), 0);
}

TEST_F(ArtifactSceneTest, WornAbilitiesReachTheFight) {
  SecurePrefs::SetString("Slot0_artifact", "00100000000000000000");
  SecurePrefs::SetInt("Slot0_RingStrengthLevel", 10);
  Hand(0, 0);
  Start();
  // Taken while the ring is owned but not worn, so the later gain comes from wearing it and not
  // from owning it.
  const int plain = Hero().GetMaxNormalAtk();
  SecurePrefs::SetInt("Slot0_charArtifact1", 3);
  // Writing the slot to the store doesn't change the hero by itself; the reload reads it and
  // applies 2 * 10 + 8 = 28.
  runlinks::Artifacts().ReloadWorn(Gm());
  EXPECT_EQ(Hero().ability.meleeAttackRate, 28);
  EXPECT_GT(Hero().GetMaxNormalAtk(), plain);
}

}  // namespace
}  // namespace pellmoor::testing

namespace pellmoor::testing {
namespace {

// Tests the flags that record a special deed, checking both the game manager's flag and the stored
// key. Ownership has to be in the store before the run starts, which is why StartOwning writes it
// first.
class DiscoverySceneTest : public GameSceneFixture {
 protected:
  GameManager& StartOwning(const char* owned) {
    SecurePrefs::SetString("Slot0_artifact", owned);
    Hand(0, 0);
    return Start();
  }
  // Needs a started run, since both the chest pool and the hero come from it. The keys are added
  // so that a lack of them can't be what stops the opening.
  SceneObject& OpenableChest() {
    SceneObject* chest = Gm().Pool(PoolId::Treasure).pop();
    chest->SetLocalPosition({-130, -155, 0});
    chest->SetActive(true);
    Hero().AddKey(3);
    return *chest;
  }
};

TEST_F(DiscoverySceneTest, TheChestNeedsTheFirstOpeningOfExactlyTheEleventhChest) {
  struct Case {
    const char* owned;
    int appeared;
    bool openedBefore, found;
  };
  // The first row meets every condition. The others break one each: a count of 10, a count of 12,
  // a chest opened earlier, and artifact 1 not owned.
  const Case cases[] = {{"10000000000000000000", 11, false, true},
                        {"10000000000000000000", 10, false, false},
                        {"10000000000000000000", 12, false, false},
                        {"10000000000000000000", 11, true, false},
                        {"00000000000000000000", 11, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.appeared);
    // The cases share one store and the flags load with the run, so a find from an earlier case
    // would otherwise carry over.
    SecurePrefs::SetInt("Slot0_HaveChestArtifact", 0);
    GameManager& gm = StartOwning(c.owned);
    gm.run.countAppearChest = c.appeared;
    // The game's flag is true while no chest has been opened yet, hence the inversion.
    gm.bFirstOpenChest = !c.openedBefore;
    OpenableChest().Get<TreasureManager>()->OpenChest();
    EXPECT_EQ(gm.bHaveChestArtifact, c.found);
    EXPECT_EQ(SecurePrefs::GetInt("Slot0_HaveChestArtifact", 0), c.found ? 1 : 0);
  }
}

TEST_F(DiscoverySceneTest, ThePotionAtFullHpInTheRainAndTheSecretSpot) {
  GameManager& gm = StartOwning("00000100000000000000");
  Hero().AddHPPotion(1);
  // Weather is switched off first, so the dry case doesn't depend on what the stage began with.
  gm.OffWeather();
  Hero().ClickHPPotion();
  EXPECT_FALSE(gm.bHavePotionArtifact) << "no rain";
  gm.weatherState = 1;
  gm.OnWeather();
  Hero().ClickHPPotion();
  EXPECT_TRUE(gm.bHavePotionArtifact);
  EXPECT_EQ(SecurePrefs::GetInt("Slot0_HavePotionArtifact", 0), 1);

  EXPECT_FALSE(gm.bHaveSkyArtifact);
  SceneObject& title = Find("/UIRoot/StageInfo/StageTitle");
  // This fixture has no Tap helper, so the touch on the stage title is built by hand in the same
  // way, with a frame for the press and one for the release.
  const Vec2 at = WorldToPixels(title.Position()) - ScreenToUi(engine(), {0, 0});
  engine().GetInput().TouchDown(0, at);
  Frames(1);
  engine().GetInput().TouchUp(0, at);
  Frames(1);
  EXPECT_TRUE(gm.bHaveSkyArtifact);
  EXPECT_EQ(SecurePrefs::GetInt("Slot0_HaveSkyArtifact", 0), 1);
}

TEST_F(DiscoverySceneTest, FlagsLoadWithTheRun) {
  // All six keys are written before the run starts, because this checks the loading and not the
  // deeds themselves.
  for (const char* key : {"Slot0_HaveDecoArtifact", "Slot0_HaveDeathArtifact", "Slot0_HaveChestArtifact",
                          "Slot0_HavePotionArtifact", "Slot0_HaveTechnicArtifact", "Slot0_HaveSkyArtifact"})
    SecurePrefs::SetInt(key, 1);
  GameManager& gm = StartOwning("00000000000000000000");
  EXPECT_TRUE(gm.bHaveDecoArtifact && gm.bHaveDeathArtifact && gm.bHaveChestArtifact &&
              gm.bHavePotionArtifact && gm.bHaveTechnicArtifact && gm.bHaveSkyArtifact);
}

}  // namespace
}  // namespace pellmoor::testing

namespace pellmoor::testing {
namespace {

TEST_F(ArtifactSceneTest, ThePresentationRunsItsAnimationAtHalfSpeedToItsEnd) {
  Hand(0, 0);
  GameManager& gm = Start();
  ArtifactKeeper::Get().GetArtifactForEndless(gm, 0, 1);
  // These 200 frames are about 3.33 s, so the picture has only just appeared.
  Frames(60 * 3 + 20);  // past the 3.3 s of the effect
  const Animator* a = Ui("ArtifactGet").Get<Animator>();
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(Ui("ArtifactGet").ActiveSelf());
  EXPECT_TRUE(a->IsPlaying("artifact"));
  EXPECT_FLOAT_EQ(a->Speed(), ArtifactManager::kPlaybackSpeed);
  Frames(60 * 3 / 2);  // a one-second clip at half speed still runs 1.5 s in
  EXPECT_TRUE(Ui("ArtifactGet").ActiveSelf());
  EXPECT_EQ(ReportedState(engine()), GameState::GETARTIFACT);
  // Together with the 90 frames before, this makes 130 frames or about 2.17 s, past the 2 s that a
  // one-second clip takes at half speed.
  Frames(40);
  EXPECT_FALSE(Ui("ArtifactGet").ActiveSelf()) << "the clip's last frame ended it";
  EXPECT_FALSE(gm.isGetArtifact);
  EXPECT_EQ(ReportedState(engine()), GameState::PLAY);
  // Won in a game over, the presentation leaves the game over as it was.
  gm.SetState(GameState::GAMEOVER);
  ArtifactKeeper::Get().GetArtifactForEndless(gm, 2, 20);
  // Six seconds cover the 3.3 s effect and the 2 s animation, so the presentation has ended by the
  // time the state is checked.
  Frames(60 * 6);
  EXPECT_FALSE(gm.isGetArtifact);
  EXPECT_EQ(ReportedState(engine()), GameState::GAMEOVER);
}

TEST_F(ArtifactSceneTest, OwnershipAndLevelQueries) {
  // Number 7 is the single one below the top, at level 9, which makes both the not-full query and
  // the later win predictable.
  for (int n = 1; n <= kArtifactTotal; ++n)
    SecurePrefs::SetInt("Slot0_" + std::string(ArtifactName(n)) + "Level", n == 7 ? 9 : 10);
  SecurePrefs::SetString("Slot0_artifact", "11111111111100000001");
  Hand(0, 0);
  GameManager& gm = Start();
  ArtifactKeeper& k = ArtifactKeeper::Get();
  EXPECT_FALSE(k.IsAllArifactMaxLevel());
  EXPECT_EQ(k.GetArtfactNotMaxNum(), 7);
  struct Case {
    int num;
    bool max;
    int owned;
  };
  // Level and ownership are separate questions: 13 is at the top level although it isn't owned.
  // The numbers 0 and 21, just outside the range, answer false and 0.
  for (const Case c : {Case{0, false, 0}, Case{1, true, 1}, Case{7, false, 1}, Case{13, true, 0},
                       Case{20, true, 1}, Case{21, false, 0}}) {
    EXPECT_EQ(k.IsArftifactMaxLevel(c.num), c.max) << c.num;
    EXPECT_EQ(k.GetArtifactState(gm, c.num), c.owned) << c.num;
  }
  // The second argument limits how many digits are counted from the front: the first twelve are
  // all owned, and the whole string adds only number 20.
  EXPECT_EQ(k.GetArtifactCount(gm, 12), 12);
  EXPECT_EQ(k.GetArtifactCount(gm, 20), 13);
  // The win of a maxed artifact raises the one left below the top, and then all are at the top.
  k.GetArtifactForEndless(gm, 2, 3);
  // The win of 3, already full, went to 7 and took it from 9 to 10, so no artifact is left to
  // raise and the query returns 0.
  EXPECT_TRUE(k.IsAllArifactMaxLevel());
  EXPECT_EQ(k.GetArtfactNotMaxNum(), 0);
  EXPECT_EQ(SecurePrefs::GetInt("Slot0_EyeTreaureLevel"), 10);
}

}  // namespace
}  // namespace pellmoor::testing
