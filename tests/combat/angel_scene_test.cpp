// The angel and the princess on the shipped play scene: what a touch gives and when it is refused, the
// boss fight's third touch, the end of a pass, the pad's shoulder hints, a strong headless hero against
// every boss (the Horned Demon falls only to the angel's meteor), and the real ending with the princess.
#include <gtest/gtest.h>

#include <string>

#include "autoplay/AutoPlay.h"
#include "combat/AngelManager.h"
#include "combat/BossSceneFixture.h"
#include "core/PrefKeys.h"
#include "core/SecurePrefs.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Random.h"
#include "play/PlayWindows.h"
#include "play/RunDrops.h"
#include "play/RunFinish.h"

namespace pellmoor::testing {
namespace {

TEST(AngelGoldTest, KeepsTheTwoLeadingDigitsFromAThousandOn) {
  struct Case {
    std::int64_t in, out;
  };
  const Case cases[] = {{0, 0},         {1, 1},         {999, 999},       {1000, 1000},
                        {1099, 1000},   {1501, 1500},   {4499, 4400},     {4500, 4500},
                        {12345, 12000}, {99999, 99000}, {100000, 100000}, {987654321, 980000000}};
  for (const Case& c : cases) EXPECT_EQ(KeepTwoLeadingDigits(c.in), c.out) << c.in;
}

TEST(AngelGoldTest, ADropOfThreeThousandGivesFifteenHundredToFortyFiveHundred) {
  Random random(11);
  bool low = false, high = false;
  for (int i = 0; i < 5000; ++i) {
    const std::int64_t g = AngelGold(3000, random);
    ASSERT_GE(g, 1500) << "1501 cut to two digits";
    ASSERT_LE(g, 4500);
    ASSERT_EQ(g % 100, 0) << g;
    low = low || g == 1500;
    high = high || g >= 4400;
  }
  EXPECT_TRUE(low && high) << "both ends come up";
  // Small drops keep every unit: 10 gives 6..15.
  for (int i = 0; i < 500; ++i) {
    const std::int64_t g = AngelGold(10, random);
    ASSERT_GE(g, 6);
    ASSERT_LE(g, 15);
  }
}

class AngelSceneTest : public BossSceneFixture {
 protected:
  AngelManager& Angel() {
    Gm().ActiveAngel();
    auto* a = Find("/Stage/Angel").Get<AngelManager>();
    EXPECT_NE(a, nullptr);
    return *a;
  }
  // A tap on her through the touch input, as a player's finger.
  void TapAngel() {
    const Vec2 at = WorldToPixels(Find("/Stage/Angel").Position());
    engine().GetInput().TouchDown(3, at);
    Frames(1);
    engine().GetInput().TouchUp(3, at);
    Frames(1);
  }
};

TEST_F(AngelSceneTest, ATouchInPlayGivesGoldAndEndsTheAngelStone) {
  AngelManager& angel = Angel();
  Frames(60);  // well onto the screen
  ASSERT_TRUE(angel.Flying());
  EXPECT_TRUE(Gm().IsAngelStone());
  const int touched = AngelManager::Counts().touched;
  Gm().ForgetTaken(PoolId::Coin);
  TapAngel();
  EXPECT_EQ(AngelManager::Counts().touched, touched + 1);
  EXPECT_EQ(angel.TouchesThisAppearance(), 1);
  EXPECT_NE(Gm().LastTaken(PoolId::Coin), nullptr) << "gold comes as coins";
  EXPECT_FALSE(Gm().IsAngelStone());
}

TEST_F(AngelSceneTest, TouchesAreRefusedInPauseShopGameOverAndBetweenPasses) {
  struct Case {
    const char* what;
    GameState state;
    float timeScale;
  };
  const Case cases[] = {{"pause", GameState::PAUSE, 1},
                        {"shop", GameState::SHOP, 1},
                        {"game over", GameState::GAMEOVER, 1},
                        {"frozen time", GameState::PLAY, 0}};
  AngelManager& angel = Angel();
  Frames(60);
  for (const Case& c : cases) {
    Gm().SetState(c.state);
    engine().GetTime().SetTimeScale(c.timeScale);
    Gm().ForgetTaken(PoolId::Coin);
    angel.OnPress(true);
    angel.AngelButtonOK();
    EXPECT_EQ(angel.TouchesThisAppearance(), 0) << c.what;
    EXPECT_EQ(Gm().LastTaken(PoolId::Coin), nullptr) << c.what;
  }
  Gm().SetState(GameState::PLAY);
  engine().GetTime().SetTimeScale(1);
  angel.OnPress(false);
  EXPECT_EQ(angel.TouchesThisAppearance(), 0) << "a release is not a touch";
  // The pass ends at x -700: she goes back to the right edge, out of sight, and takes no touch.
  Seconds(9);
  EXPECT_FALSE(angel.Flying());
  EXPECT_FALSE(Find("/Stage/Angel").ActiveSelf());
  EXPECT_FLOAT_EQ(Find("/Stage/Angel").LocalPosition().x, 760);
  angel.OnPress(true);
  EXPECT_EQ(angel.TouchesThisAppearance(), 0);
  EXPECT_TRUE(Gm().IsAngelStone());
}

TEST_F(AngelSceneTest, InABossFightTheThirdTouchOfAPassHandsOverTheMeteor) {
  Gm().isBossMode = true;
  AngelManager& angel = Angel();
  Frames(40);
  Gm().ForgetTaken(PoolId::Coin);
  Gm().ForgetTaken(PoolId::Special);
  TapAngel();
  TapAngel();
  EXPECT_EQ(angel.iCounter, 2);
  EXPECT_EQ(Gm().LastTaken(PoolId::Coin), nullptr) << "no gold in a boss fight";
  EXPECT_EQ(Gm().LastTaken(PoolId::Special), nullptr);
  TapAngel();
  EXPECT_NE(Gm().LastTaken(PoolId::Special), nullptr) << "the third touch drops the special item";
  EXPECT_EQ(angel.iCounter, 0);
  EXPECT_FLOAT_EQ(Find("/Stage/Angel").Get<Animator>()->Speed(), AngelManager::kHurrySpeed);
  EXPECT_FALSE(Find("/Stage/Angel/LBButton").ActiveSelf());
  EXPECT_FALSE(Find("/Stage/Angel/RBButton").ActiveSelf());
  // Picked up, the item is the meteor.
  Seconds(4);
  EXPECT_EQ(Gm().run.typeSpecial, 2);
  // The counter starts again with the next pass, at the path's own speed (or the rare slow one).
  Seconds(8);
  Angel();
  EXPECT_EQ(angel.iCounter, 0);
  const float speed = Find("/Stage/Angel").Get<Animator>()->Speed();
  EXPECT_TRUE(speed == AngelManager::kPathSpeed || speed == AngelManager::kSlowSpeed) << speed;
}

TEST_F(AngelSceneTest, ThePadsConfirmTakesTheGiftAndAsksForARandomShoulder) {
  AngelManager& angel = Angel();
  engine().GetInput().SetPadConnected(true);  // the hints are a controller's
  Frames(40);
  bool left = false, right = false;
  for (int i = 0; i < 24; ++i) {
    angel.AngelButtonOK();
    const int t = angel.typeButton;
    ASSERT_TRUE(t == 1 || t == 2);
    EXPECT_TRUE(angel.IsCorrectButton(t));
    EXPECT_FALSE(angel.IsCorrectButton(3 - t));
    EXPECT_EQ(Find("/Stage/Angel/LBButton").ActiveSelf(), t == 1);
    EXPECT_EQ(Find("/Stage/Angel/RBButton").ActiveSelf(), t == 2);
    left = left || t == 1;
    right = right || t == 2;
  }
  EXPECT_TRUE(left && right);
  EXPECT_EQ(angel.TouchesThisAppearance(), 24);
  // Without a controller the shoulder is asked for all the same, but no hint shows.
  engine().GetInput().SetPadConnected(false);
  angel.AngelButtonOK();
  EXPECT_FALSE(Find("/Stage/Angel/LBButton").ActiveSelf());
  EXPECT_FALSE(Find("/Stage/Angel/RBButton").ActiveSelf());
}

// A hero as a player has it after a long time: the highest attributes and many rebirths, continued from the
// saved state. The headless player plays the stage from its start; the stage's own boss comes with the
// last level's waves and must fall (the Horned Demon only to the angel's meteor and the lightning).
class StrongHeroBossTest : public GameSceneFixture, public ::testing::WithParamInterface<int> {};

void SaveStrongHero(int slot) {
  namespace s = prefkeys::slot;
  auto key = [slot](std::string_view k) { return prefkeys::SlotKey(slot, k); };
  SecurePrefs::SetString(key(s::kGameState), prefkeys::kGameStateContinue);
  for (std::string_view a : {s::kStr, s::kDex, s::kInt, s::kEnd}) SecurePrefs::SetInt(key(a), 19);
  SecurePrefs::SetInt(key(s::kRebirthCount), 9);
  SecurePrefs::SetInt(key(s::kHpPotion), 30);
  SecurePrefs::SetInt(key(s::kManaPotion), 30);
}

TEST_P(StrongHeroBossTest, TheHeadlessPlayerBeatsTheStagesBoss) {
  const int stage = GetParam();
  Hand(0, stage);
  SaveStrongHero(0);
  AutoPlayer player;
  engine().AddStage(&player);
  GameManager& gm = Start();
  const int beatenBefore = BossManager::BossesBeaten();
  auto beaten = [&] { return BossManager::BossesBeaten() > beatenBefore; };
  int frames = 0, bossFrames = 0;
  constexpr int kLimit = 60 * 420;
  while (frames < kLimit && !beaten() && !Hero().IsDead()) {
    Frames(1);
    ++frames;
    bossFrames += gm.isBossStage;
  }
  engine().RemoveStage(&player);
  const double seconds = bossFrames / 60.0;
  const std::string name = gm.monsterArray[static_cast<std::size_t>(stage) * 10 + 9].name;
  RecordProperty("boss_seconds", std::to_string(seconds));
  EXPECT_TRUE(gm.isBossStage) << "the boss came";
  EXPECT_FALSE(Hero().IsDead());
  EXPECT_TRUE(beaten()) << name << " still stands after " << seconds << " s";
  EXPECT_LT(seconds, 90) << name;
  std::printf("boss of stage %d (%s): %.1f s\n", stage + 1, name.c_str(), seconds);
}

INSTANTIATE_TEST_SUITE_P(EveryStage, StrongHeroBossTest, ::testing::Range(0, 12));

class PrincessEndingTest : public GameSceneFixture {};

TEST_F(PrincessEndingTest, ThePrincessJumpsThenTheEndingOpensAndATapLeavesIt) {
  Hand(0, 11);
  SecurePrefs::SetString(prefkeys::SlotKey(0, prefkeys::slot::kArtifact), std::string(20, '1'));
  GameManager& gm = Start();
  PastTitle();
  gm.finish->EndGame(0);
  // The stage clear's wait (an artifact is won on a first clear), then the princess.
  Frames(60 * 8 + 30);
  SceneObject& princess = Find("/Stage/Princess");
  ASSERT_TRUE(princess.ActiveSelf());
  EXPECT_FALSE(gm.windows->objEnding->ActiveSelf()) << "the ending screen waits for her jump";
  Frames(60);
  EXPECT_TRUE(princess.Get<Animator>()->IsPlaying("princess_jump"));
  EXPECT_TRUE(Find("/Stage/Princess/Heart").ActiveSelf()) << "a heart rises";
  // Hearts go on rising every 1.4 s while she is happy.
  int rises = 0;
  bool was = true;
  for (int f = 0; f < 60 * 4; ++f) {
    Frames(1);
    const bool now = Find("/Stage/Princess/Heart").ActiveSelf();
    rises += now && !was;
    was = now;
  }
  EXPECT_GE(rises, 2);
  Frames(30);
  ASSERT_TRUE(gm.windows->objEnding->ActiveSelf()) << "5 s after the jump the ending opens";
  EXPECT_TRUE(gm.windows->objRealEnding->ActiveSelf());
  EXPECT_FALSE(gm.finish->EndingTouchable()) << "not at once";
  const Vec2 centre{0, 0};
  engine().GetInput().TouchDown(2, centre);
  Frames(1);
  engine().GetInput().TouchUp(2, centre);
  Frames(1);
  EXPECT_TRUE(gm.windows->objEnding->ActiveSelf()) << "a tap too early does nothing";
  Frames(70);
  EXPECT_TRUE(gm.finish->EndingTouchable());
  engine().GetInput().TouchDown(2, centre);
  Frames(1);
  engine().GetInput().TouchUp(2, centre);
  Frames(1);
  EXPECT_FALSE(gm.windows->objEnding->ActiveSelf());
  EXPECT_TRUE(gm.windows->objCredit->ActiveSelf()) << "the credits follow";
}

}  // namespace
}  // namespace pellmoor::testing

namespace pellmoor::testing {
namespace {

// Touches count toward the angel achievements per appearance: four, a new pass, and four more unlock
// nothing; the fifth of one pass does.
TEST_F(AngelSceneTest, TheAngelAchievementCountsTheTouchesOfOnePass) {
  const auto unlocked = [] {
    const std::string record = SecurePrefs::GetString(prefkeys::SlotKey(0, prefkeys::slot::kAchievements));
    return record.size() == 25 && record[3] == '1';  // the angel's first achievement
  };
  AngelManager& angel = Angel();
  Frames(60);
  for (int i = 0; i < 4; ++i) TapAngel();
  ASSERT_EQ(angel.TouchesThisAppearance(), 4);
  // She leaves the screen: past the end of her pass.
  for (int i = 0; i < 60 * 60 && angel.Object().ActiveInScene(); ++i) Frames(1);
  ASSERT_FALSE(angel.Object().ActiveInScene()) << "the pass did not end";
  ASSERT_EQ(angel.TouchesThisAppearance(), 0);
  Angel();
  Frames(60);
  for (int i = 0; i < 4; ++i) TapAngel();
  EXPECT_FALSE(unlocked());
  TapAngel();
  EXPECT_EQ(angel.TouchesThisAppearance(), 5);
  EXPECT_TRUE(unlocked());
}

}  // namespace
}  // namespace pellmoor::testing
