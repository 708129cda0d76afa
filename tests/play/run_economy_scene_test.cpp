// Gold, score, drops and the run's end on the real play scene: coins flying to
// the gold label, the high score per stage, chests and keys, potions on a
// cleared stage, floating numbers, the game over and its retry, the stage clear
// and the next stage, and rebirth.
#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "PlayReport.h"
#include "pellmoor/Settings.h"
#include "platform/engine/Physics.h"
#include "platform/ui/Label.h"
#include "play/Economy.h"
#include "play/PickupManagers.h"
#include "play/PlayTutorials.h"
#include "play/RunEnd.h"
#include "play/TreasureManager.h"

namespace pellmoor::testing {
namespace {

// Runs the economy on the real scene. Drops need game time to fall and fly, so a test checks what
// was dropped at once and what was collected only after Settle.
class RunEconomySceneTest : public GameSceneFixture {
 protected:
  // Counts active objects of that name under the pool's parent. One that has been released is
  // inactive and drops out of the count, so 0 means they have gone back.
  int Out(const std::string& name) { return ActiveUnder("/Stage/ObjectPool", name); }
  // Lets every drop fall and fly home.
  void Settle() { Frames(240); }
  std::string GoldText() { return Find("/UIRoot/MainUI/GoldLabel").Get<Label>()->Text(); }
  // The world waits for the go button, so nothing else spawns or walks while
  // the drops fly.
  void Continued(int slot) { SecurePrefs::SetString(prefkeys::SlotKey(slot, "GameState"), "continue"); }
};

TEST_F(RunEconomySceneTest, AKillsCoinsFallFlyToTheGoldLabelAndAddTheirValue) {
  Hand(0, 0);
  GameManager& gm = Start();
  EXPECT_EQ(GoldText(), "0 G");
  gm.drops->DropCoin(345, {300, -155, 0});
  EXPECT_EQ(Out("Coin(Clone)"), 12) << "3 of 100, 4 of 10 and 5 of 1";
  // The index is the power of ten of the coin's value: [2] counts hundreds, [1] tens and [0] ones,
  // so 3, 4 and 5 make 345.
  EXPECT_EQ(gm.run.coin_count[2], 3);
  EXPECT_EQ(gm.run.coin_count[1], 4);
  EXPECT_EQ(gm.run.coin_count[0], 5);
  EXPECT_EQ(gm.GetHaveGold(), 0) << "nothing is added before a coin arrives";
  Settle();
  EXPECT_EQ(Out("Coin(Clone)"), 0) << "every coin went back to its pool on arrival";
  EXPECT_EQ(gm.GetHaveGold(), 345);
  EXPECT_EQ(GoldText(), "345 G");
  EXPECT_EQ(gm.run.resultData.goldAmount, 345);

  // An amount of 0 drops no coin at all, not one worth nothing.
  gm.drops->DropCoin(0, {300, -155, 0});
  EXPECT_EQ(Out("Coin(Clone)"), 0);
  // The rate is a bonus in percent: 100 becomes 150, and with the 345 already held the label ends
  // at 495.
  Hero().ability.getGoldRate = 50;
  gm.drops->DropCoin(100, {300, -155, 0});
  EXPECT_EQ(Out("Coin(Clone)"), 6) << "150 gold: one coin of 100 and five of 10";
  Settle();
  EXPECT_EQ(GoldText(), "495 G");

  // Gold added directly shows on the label without a coin or a frame in between, and the label
  // groups the thousands.
  gm.economy->AddGold(1'000'000);
  EXPECT_EQ(GoldText(), "1,000,495 G");
  EXPECT_TRUE(gm.economy->SpendMoney(1'000'000));
  EXPECT_EQ(GoldText(), "495 G");
  EXPECT_EQ(gm.run.resultData.goldAmount, 1'000'495) << "spending is not acquiring";
  // A price of 0 is refused as well as one above the balance, here 496 against 495, and a refusal
  // leaves the gold as it was.
  EXPECT_FALSE(gm.economy->SpendMoney(0));
  EXPECT_FALSE(gm.economy->SpendMoney(496));
  EXPECT_EQ(gm.GetHaveGold(), 495);
}

TEST_F(RunEconomySceneTest, TheHighScoreIsStoredPerStageAndLoadedAtTheNextStart) {
  // The stage is handed over counting from 0, while the high score's key counts from 1, so 2 here
  // becomes the 3 in "Slot0_3highscore".
  Hand(0, 2);
  GameManager& gm = Start();
  gm.economy->AddScore(700, {0, 0, 0});
  EXPECT_EQ(Find("/UIRoot/MainUI/Score").Get<Label>()->Text(), "700");
  EXPECT_EQ(SecurePrefs::GetInt("Slot0_3highscore"), 700) << "stage 3's key";
  EXPECT_FALSE(SecurePrefs::HasKey("Slot0_1highscore"));
  // The score alone has already stored the stage's best; the copy without a stage number is
  // checked after the autosave.
  gm.finish->Autosave();
  EXPECT_EQ(SecurePrefs::GetInt("Slot0_highscore"), 700) << "the menu's copy";

  // A second Start stands for playing the stage again: the current score begins at 0, while the
  // best of 700 is read back from the slot.
  GameManager& again = Start();
  EXPECT_EQ(again.GetCurScore(), 0);
  EXPECT_EQ(again.GetHighscore(), 700);
  again.economy->AddScore(300, {0, 0, 0});
  EXPECT_EQ(SecurePrefs::GetInt("Slot0_3highscore"), 700) << "300 is below the stage's best";
}

TEST_F(RunEconomySceneTest, TenHitsInASecondScoreTenThousandWhenTheComboEnds) {
  Hand(0, 0);
  GameManager& gm = Start();
  SceneObject& target = Find("/Stage/Character");
  // The hits are three frames apart, about half a second for the ten, so the combo does not run
  // out between them.
  for (int i = 0; i < 10; ++i) {
    gm.economy->DisplayHitCombo(&target);
    Frames(3);
  }
  EXPECT_EQ(Find("/UIRoot/Combo/HitLabel").Get<Label>()->Text(), "10HIT");
  EXPECT_TRUE(Find("/UIRoot/Combo/HitLabel").Get<Label>()->Object().ActiveSelf());
  // Read while the combo is still running, so the difference holds only what its end awards.
  const int before = gm.GetCurScore();
  // A little over a second without a hit ends the combo: 10 hits score 10,000 and the label goes
  // away.
  Frames(70);
  EXPECT_EQ(gm.GetCurScore() - before, 10000);
  EXPECT_FALSE(Find("/UIRoot/Combo/HitLabel").Get<Label>()->Object().ActiveSelf());
}

TEST_F(RunEconomySceneTest, DamageNumbersOnTheHeroFlyLeftAndOnMonstersRightAndGoBackAfterAShortWhile) {
  Hand(0, 0);
  GameManager& gm = Start();
  SceneObject& hero = Find("/Stage/Character");
  // The third argument marks a critical hit, which puts the extra line above the number.
  gm.economy->PickupDamage(42, &hero, true, false);
  // The pool's last taken object is the number just made, so it has to be fetched before another
  // one is taken.
  SceneObject* number = gm.LastTaken(PoolId::Damage);
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->Get<Label>()->Text(), "CRITICAL\n42");
  Frames(2);
  EXPECT_LT(number->Get<RigidBody>()->velocity.x, 0) << "the hero's numbers fly left";
  EXPECT_GT(number->Get<RigidBody>()->velocity.y, 0);

  // The monster is taken straight from its pool and placed by hand, so the test does not depend on
  // a spawn.
  SceneObject* monster = gm.Pool(PoolId::Monster).pop();
  ASSERT_NE(monster, nullptr);
  monster->SetLocalPosition({200, -150, 0});
  gm.economy->PickupDamage(7, monster, false, false);
  SceneObject* other = gm.LastTaken(PoolId::Damage);
  Frames(2);
  EXPECT_GT(other->Get<RigidBody>()->velocity.x, 0) << "a monster's fly right";
  // The first number has now lived 2 + 2 + 40 = 44 frames, about 0.73 s, which is past its 0.6 s.
  Frames(40);
  EXPECT_FALSE(number->ActiveSelf()) << "released after 0.6 s";
}

TEST_F(RunEconomySceneTest, AChestOpenedWithAKeyUsesTheKeyAndDropsGold) {
  Hand(0, 0);
  GameManager& gm = Start();
  // The chest is taken from the pool, placed and switched on by hand, then given one frame before
  // it is used.
  SceneObject* chest = gm.Pool(PoolId::Treasure).pop();
  ASSERT_NE(chest, nullptr);
  chest->SetLocalPosition({200, -155, 0});
  chest->SetActive(true);
  auto* t = chest->Get<TreasureManager>();
  Frames(1);

  t->OpenChest();
  EXPECT_FALSE(t->bOpened) << "no key, no opening";
  EXPECT_EQ(Out("Coin(Clone)"), 0);

  // Exactly one key, so the count must fall to 0 and the later call on the open chest has none
  // left to take.
  Hero().SetKey(1);
  t->OpenChest();
  EXPECT_TRUE(t->bOpened);
  EXPECT_EQ(Hero().GetKey(), 0);
  EXPECT_EQ(Out("UsedKey(Clone)"), 1);
  EXPECT_GT(Out("Coin(Clone)"), 0);
  EXPECT_FALSE(gm.bFirstOpenChest);
  t->OpenChest();  // already open: nothing more
  Settle();
  EXPECT_GE(gm.GetHaveGold(), 2) << "level 1's chest drops at least its base gold";
  EXPECT_EQ(Out("UsedKey(Clone)"), 0);
}

TEST_F(RunEconomySceneTest, PotionsDropOnlyOnAStageNotClearedBeforeAndFlyToTheirButtons) {
  // One digit for each of the twelve stages. With the first two set, stage 1 counts as cleared and
  // stage 2 does not, although its own digit is 1 too: an open stage is not yet a cleared one.
  SecurePrefs::SetString("Slot0_StateStage", "110000000000");
  Hand(0, 0);
  GameManager& gm = Start();
  EXPECT_TRUE(gm.finish->IsClearedStage());
  gm.drops->PickupPotion({200, 0, 0});
  gm.drops->PickupManaPotion({200, 0, 0});
  EXPECT_EQ(Out("Potion(Clone)") + Out("ManaPotion(Clone)"), 0);
  gm.drops->PickupGem({200, 0, 0});
  EXPECT_EQ(Out("Gem(Clone)"), 1) << "gems still drop";

  Hand(0, 1);
  GameManager& next = Start();
  EXPECT_FALSE(next.finish->IsClearedStage());
  // The count is read before the drop, so the check does not depend on how many potions a new run
  // starts with.
  const int hp = Hero().GetHPPotion();
  next.drops->PickupPotion({200, 0, 0});
  EXPECT_EQ(Out("Potion(Clone)"), 1);
  // The potion is added when it reaches its button, not when it drops, so the flight has to finish
  // first.
  Settle();
  EXPECT_EQ(Hero().GetHPPotion(), hp + 1);
}

// The rectangle a floating text covers where it starts, in the stage's units.
struct TextBox {
  float left, right, bottom, top;
  // The comparisons are strict, so two boxes that only share an edge do not overlap. Stacked texts
  // may touch.
  bool Overlaps(const TextBox& o) const {
    return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
  }
  // The origin is the middle of a screen 1280 wide and 720 high. A box that ends exactly on the
  // border still counts as inside.
  bool OnScreen() const { return left >= -640 && right <= 640 && bottom >= -360 && top <= 360; }
};
// The text's position is the centre of its box: a text of 100 by 40 at (0, 0) covers -50 to 50 and
// -20 to 20. Take the box before a frame runs, because the text flies off from its starting place.
TextBox BoxOf(const SceneObject& text) {
  const Label* label = text.GetInChildren<Label>(true);
  const Vec2 size = label->PrintedSize();
  const Vec3 at = text.LocalPosition();
  return {at.x - size.x / 2, at.x + size.x / 2, at.y - size.y / 2, at.y + size.y / 2};
}

TEST_F(RunEconomySceneTest, FloatingTextsStartingTogetherOnOneSpotStackReadablyInsideTheScreen) {
  GameManager& gm = Start();
  SceneObject& hero = Find("/Stage/Character");
  const Vec3 at = hero.LocalPosition();
  // A hit, a critical hit, the score of a kill and a message, all on the hero in one frame.
  std::vector<TextBox> boxes;
  // No frame runs until the four texts exist, so they compete for the same spot. Each box is
  // recorded right after its text is made, since LastTaken returns only the newest one of a pool.
  gm.economy->PickupDamage(7, &hero, false, false);
  boxes.push_back(BoxOf(*gm.LastTaken(PoolId::Damage)));
  gm.economy->PickupDamage(455, &hero, true, false);
  boxes.push_back(BoxOf(*gm.LastTaken(PoolId::Damage)));
  gm.economy->AddScore(1000, at);
  boxes.push_back(BoxOf(*gm.LastTaken(PoolId::Message)));
  gm.economy->PickupMessage("NoEnemy", at, 0, 1);
  boxes.push_back(BoxOf(*gm.LastTaken(PoolId::Message)));
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_TRUE(boxes[i].OnScreen()) << i;
    // Comparing with the earlier boxes only covers each pair once, six pairs for four texts.
    for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(boxes[i].Overlaps(boxes[j])) << i << " on " << j;
  }
  // Each stays near the spot: a small rise, not a jump across the screen.
  for (const TextBox& b : boxes) EXPECT_LT(std::abs((b.left + b.right) / 2 - at.x), 200);

  // At the screen's edges a text starts inside.
  gm.economy->PickupMessage("12000", {700, -420, 0}, kMessageScore, 1);
  EXPECT_TRUE(BoxOf(*gm.LastTaken(PoolId::Message)).OnScreen());

  // A moment later the spot is free again: the next number starts on the hero.
  Frames(60);
  gm.economy->PickupDamage(9, &hero, false, false);
  // An equal height shows that the number was not raised to make room for texts that have already
  // left.
  EXPECT_FLOAT_EQ(gm.LastTaken(PoolId::Damage)->LocalPosition().y, at.y);
}

TEST_F(RunEconomySceneTest, TheGemPotionIsRefusedWithoutChargeOnAStageClearedBefore) {
  SecurePrefs::SetString("Slot0_StateStage", "110000000000");
  Hand(0, 0);
  GameManager& gm = Start();
  Hero().SetGem(5);
  SceneObject& window = Ui("BuyPotion");
  gm.windows->ActiveBuyPotion();
  EXPECT_FALSE(window.ActiveSelf()) << "no offer where no potion can drop";
  EXPECT_EQ(gm.gameState, GameState::PLAY);
  EXPECT_EQ(Out("Message(Clone)"), 1) << "the refusal is said";
  // Accepting is tried although the window did not open: it must take no gem and leave the clock
  // running.
  gm.windows->AcceptBuyPotion();
  EXPECT_EQ(Hero().GetGem(), 5);
  EXPECT_EQ(engine().GetTime().TimeScale(), 1);

  Hand(0, 1);
  GameManager& next = Start();
  Hero().SetGem(5);
  next.windows->ActiveBuyPotion();
  EXPECT_TRUE(Ui("BuyPotion").ActiveSelf());
  next.windows->AcceptBuyPotion();
  // On a stage not yet cleared the same call charges 2 of the 5 gems and drops one potion.
  EXPECT_EQ(Hero().GetGem(), 3);
  EXPECT_EQ(Out("Potion(Clone)"), 1);
}

TEST_F(RunEconomySceneTest, AGameOverOnStageThreeKeepsTheGoldAndResetsKeysPotionsAndScoreForTheRetry) {
  Hand(0, 2);
  // Marks the slot as a game in progress, so that Start loads the values written below. The two
  // ASSERTs make sure that it did before the game over is judged.
  Continued(0);
  SecurePrefs::SetLong("Slot0_gold", 5000);
  SecurePrefs::SetInt("Slot0_key", 2);
  SecurePrefs::SetInt("Slot0_hpPotion", 3);
  SecurePrefs::SetInt("Slot0_manaPotion", 3);
  // This key counts stages from 0, unlike the high score's: stage three is 2 here and 3 there.
  SecurePrefs::SetInt("Slot0_2retryCount", 4);
  GameManager& gm = Start();
  ASSERT_EQ(gm.GetHaveGold(), 5000);
  ASSERT_EQ(Hero().GetKey(), 2);
  gm.economy->AddScore(900, {0, 0, 0});
  // The saved level ends two below the one reached: 24 is stored as 22.
  gm.SetMonsterLevel(24);

  // The death is counted by its own call before the game over stores the run.
  gm.finish->AddDeath();
  gm.finish->GameOverSetData();
  EXPECT_EQ(ReportedState(engine()), GameState::GAMEOVER);
  EXPECT_TRUE(Find("/UIRoot/Gameover").ActiveSelf());
  EXPECT_FALSE(Find("/UIRoot/Gameover").FindChild("WatchButton")->ActiveSelf()) << "no video is ready";
  EXPECT_EQ(SecurePrefs::GetLong("Slot0_gold"), 5000);
  EXPECT_EQ(SecurePrefs::GetInt("Slot0_key"), 0);
  // Three potions of each kind shrink to one, while the keys and the score go to 0 and the gold
  // stays whole.
  EXPECT_EQ(SecurePrefs::GetInt("Slot0_hpPotion"), 1);
  EXPECT_EQ(SecurePrefs::GetInt("Slot0_manaPotion"), 1);
  EXPECT_EQ(SecurePrefs::GetInt("Slot0_curscore"), 0);
  EXPECT_EQ(SecurePrefs::GetInt("Slot0_monLv"), 22);
  EXPECT_EQ(SecurePrefs::GetInt("Slot0_deathCount"), 1);

  gm.finish->Retry(0);
  // Retry loads the scene during the following frames, so the manager and the hero are fetched
  // anew and the old reference is left alone.
  Frames(2);
  GameManager& retry = Gm();
  EXPECT_EQ(retry.GetHaveGold(), 5000);
  EXPECT_EQ(Hero().GetKey(), 0);
  EXPECT_EQ(Hero().GetHPPotion(), 1);
  EXPECT_EQ(Hero().GetManaPotion(), 1);
  EXPECT_EQ(retry.GetCurScore(), 0);
  // The slot began with 4 retries: one for the first Start and one for the retry make 6, in the
  // run and in the slot alike.
  EXPECT_EQ(retry.run.retryCount, 6) << "the game-over scene's start and the retry's each count";
  EXPECT_EQ(SecurePrefs::GetInt("Slot0_2retryCount"), 6);
  EXPECT_EQ(RunFinish::Tally().retries >= 1, true);
}

// The clock belongs to the engine, not to the scene: a window that stopped it as the retry was pressed
// (here a pausing tip opened in that frame) must not leave the next run frozen with nothing to resume it.
TEST_F(RunEconomySceneTest, ARetryStartsTheNewRunsClockWhateverStoppedTheLastOne) {
  Hand(0, 0);
  GameManager& gm = Start();
  gm.finish->AddDeath();
  gm.finish->GameOverSetData();
  ASSERT_EQ(gm.gameState, GameState::GAMEOVER);
  gm.finish->Retry(0);
  // The tip opens after Retry was called but before a frame has loaded the new scene, so the clock
  // stands still at the moment of the change.
  gm.tutorials->ActiveTutorialTipShop();
  ASSERT_EQ(engine().GetTime().TimeScale(), 0);
  Frames(2);
  GameManager& retry = Gm();
  EXPECT_EQ(retry.gameState, GameState::PLAY);
  EXPECT_EQ(engine().GetTime().TimeScale(), 1);
  // The time scale alone could look right while time stands still, so the game clock itself must
  // move on.
  const double before = engine().GetTime().GameTime();
  Frames(30);
  EXPECT_GT(engine().GetTime().GameTime(), before);
}

TEST_F(RunEconomySceneTest, ANewGameGoesOnSoTheNextSceneKeepsTheGoldAndTheHerosCounters) {
  Hand(0, 0);  // no menu has written the slot's game state
  GameManager& gm = Start();
  // Start itself writes this state; without it the next Start would begin a new game and lose the
  // gold and the gems.
  EXPECT_EQ(SecurePrefs::GetString("Slot0_GameState"), "continue");
  gm.economy->AddGold(1234);
  Hero().AddGem(3);
  // Gold and gems reach the next scene through the slot, so they are saved before the second
  // Start.
  gm.finish->Autosave();
  GameManager& next = Start();
  EXPECT_EQ(next.GetHaveGold(), 1234);
  EXPECT_EQ(Hero().GetGem(), (settings::kPaidEdition ? 5 : 0) + 3) << "the paid edition's new game gives 5";
  // The gold acquired so far is carried over too and not only the balance.
  EXPECT_EQ(next.run.resultData.goldAmount, 1234);
}

TEST_F(RunEconomySceneTest, ClearingStageElevenOpensStageTwelveAndNextStageLoadsIt) {
  Hand(0, 10);
  GameManager& gm = Start();
  gm.finish->ClearStage();
  EXPECT_TRUE(Find("/UIRoot/ClearPanel").ActiveSelf());
  EXPECT_EQ(ReportedState(engine()), GameState::CLEAR);
  gm.finish->NextStage();
  // Stage 11 has index 10, so the next position is 11. NextStage also sets the twelfth digit of
  // the stage string; the digits between stay 0, because this slot has not opened those stages.
  EXPECT_EQ(SecurePrefs::GetInt(prefkeys::kStagePos), 11);
  EXPECT_EQ(SecurePrefs::GetString("Slot0_StateStage"), "100000000001");
  Frames(2);
  EXPECT_EQ(Reported(engine(), "stage_index"), 11);
  EXPECT_EQ(Find("/UIRoot/StageInfo/StageTitle").Get<Label>()->Text(), "STAGE 12");
}

TEST_F(RunEconomySceneTest, TheEndOfAStageWaitsThenShowsTheClearPanel) {
  Hand(0, 0);
  GameManager& gm = Start();
  gm.finish->EndGame(2);
  // One second after the end the panel must still be hidden. The eleven seconds that follow cover
  // the wait and the artifact's 8 s.
  Frames(60);
  EXPECT_FALSE(Find("/UIRoot/ClearPanel").ActiveSelf()) << "still waiting";
  // A first clear awards an artifact and waits 8 s more for it.
  Frames(60 * 11);
  EXPECT_TRUE(Find("/UIRoot/ClearPanel").ActiveSelf());
  EXPECT_EQ(ReportedState(engine()), GameState::CLEAR);
}

TEST_F(RunEconomySceneTest, TheLastBossGivesTheBadEndingWithNineteenArtifactsAndTheRealOneWithTwenty) {
  struct Case {
    const char* owned;
    bool bad;
  };
  // One digit for each of the twenty artifacts. The first case lacks only the last one, which is
  // enough for the bad ending.
  for (const Case c : {Case{"11111111111111111110", true}, Case{"11111111111111111111", false}}) {
    SCOPED_TRACE(c.owned);
    SecurePrefs::SetString("Slot0_artifact", c.owned);
    Hand(0, 11);
    GameManager& gm = Start();
    gm.finish->EndGame(2);
    Frames(60 * 11);
    // In the real ending the princess jumps for joy first; her hearts take 5 s more.
    if (!c.bad) {
      // After 11 s the real ending is still with the princess and its panel is closed, whereas the
      // bad ending already shows by then.
      EXPECT_TRUE(Find("/Stage/Princess").ActiveSelf());
      EXPECT_FALSE(Find("/UIRoot/Ending").ActiveSelf());
      // Seven seconds cover the 5 s of the hearts and leave the ending open for long enough to
      // accept a tap.
      Frames(60 * 7);
    }
    EXPECT_TRUE(Find("/UIRoot/Ending").ActiveSelf());
    EXPECT_EQ(Find("/UIRoot/Ending/BadEnding").ActiveSelf(), c.bad);
    EXPECT_EQ(Find("/UIRoot/Ending/RealEnding").ActiveSelf(), !c.bad);
    EXPECT_FALSE(Find("/UIRoot/MainUI").ActiveSelf());
    EXPECT_FALSE(Find("/UIRoot/ClearPanel").ActiveSelf()) << "the last stage has no next stage";
    EXPECT_TRUE(gm.finish->EndingTouchable()) << "a second after the ending shows";
    // Tapping through: the ending, the credits, then away.
    gm.finish->OnClick();
    EXPECT_FALSE(Find("/UIRoot/Ending").ActiveSelf());
    EXPECT_TRUE(Find("/UIRoot/Credit").ActiveSelf());
    gm.finish->OnClick();
    Frames(1);
    // Only the addresses are compared. The tap on the credits leaves the play scene, so gm must
    // not be used from here on.
    EXPECT_NE(GameManager::Instance(), &gm);
  }
}

TEST_F(RunEconomySceneTest, RebirthCostsItsGemsResetsTheRunAndKeepsTheGems) {
  SecurePrefs::SetString("Slot0_StateStage", "111100000000");
  Hand(0, 3);
  // Without this state the slot would start as a new game, and the 25 gems that pay for the
  // rebirth would not be loaded.
  Continued(0);
  SecurePrefs::SetInt("Slot0_gem", 25);
  SecurePrefs::SetLong("Slot0_gold", 999);
  SecurePrefs::SetInt("Slot0_str", 7);
  GameManager& gm = Start();
  gm.finish->AddDeath();
  gm.finish->GameOverSetData();
  gm.finish->ClickRebirth();
  ASSERT_TRUE(Find("/UIRoot/Rebirth").ActiveSelf());
  // The window shows the price of the first rebirth, 20.
  EXPECT_EQ(Find("/UIRoot/Rebirth").FindChild("Gem/Label")->Get<Label>()->Text(), "20");
  gm.finish->Rebirth();
  // Five gems are left of the 25, plus the paid edition's gift where that applies. The hero and
  // the slot must agree on the number.
  const int left = 25 - 20 + (settings::kPaidEdition ? kPaidEditionRebirthGems : 0);
  EXPECT_EQ(Hero().GetGem(), left);
  EXPECT_EQ(SecurePrefs::GetInt("Slot0_gem"), left);
  EXPECT_EQ(SecurePrefs::GetInt("Slot0_RebirthCount"), 1);
  // Only the first stage stays open, and the position goes back to 0 along with the gold, the
  // strength and the retries of the stage just played.
  EXPECT_EQ(SecurePrefs::GetString("Slot0_StateStage"), "100000000000");
  EXPECT_EQ(SecurePrefs::GetInt(prefkeys::kStagePos), 0);
  EXPECT_EQ(SecurePrefs::GetLong("Slot0_gold"), 0);
  EXPECT_EQ(SecurePrefs::GetInt("Slot0_str"), 0);
  EXPECT_EQ(SecurePrefs::GetInt("Slot0_3retryCount"), 0);
  EXPECT_FALSE(Find("/UIRoot/Gameover").ActiveSelf());
  // The new run loads about 8 s after the rebirth; the five extra frames let the scene come up
  // before its state is read.
  Frames(60 * 8 + 5);
  EXPECT_EQ(Reported(engine(), "stage_index"), 0);
  EXPECT_EQ(Reported(engine(), "rebirths"), 1);
  EXPECT_FLOAT_EQ(Gm().finish->GetRateRebirthAbility(), 1.2f);

  // Not enough gems: the window closes and nothing changes.
  Gm().finish->ClickRebirth();
  // The second rebirth costs 40, twice the first, which is more than the hero has left.
  EXPECT_EQ(Find("/UIRoot/Rebirth").FindChild("Gem/Label")->Get<Label>()->Text(), "40");
  Gm().finish->Rebirth();
  EXPECT_EQ(SecurePrefs::GetInt("Slot0_RebirthCount"), 1);

  // The 101st is refused before the window opens.
  Gm().run.noRebirth = 100;
  Gm().finish->ClickRebirth();
  EXPECT_FALSE(Find("/UIRoot/Rebirth").ActiveSelf());
}

TEST_F(RunEconomySceneTest, BreakTimeRestsTheHeroAndKeeponGoesOn) {
  // The third argument selects the endless mode.
  Hand(0, 0, true);
  GameManager& gm = Start();
  gm.finish->ActiveBreakTime();
  EXPECT_EQ(ReportedState(engine()), GameState::BREAKTIME);
  EXPECT_TRUE(Find("/UIRoot/Breaktime").ActiveSelf());
  gm.finish->Keepon();
  EXPECT_EQ(ReportedState(engine()), GameState::PLAY);
  EXPECT_FALSE(Find("/UIRoot/Breaktime").ActiveSelf());
  // Going on restores more than the state: the hero must be walking again.
  EXPECT_EQ(Hero().charState, CharState::MOVE);
}

TEST_F(RunEconomySceneTest, TheSpecialItemIsUsedOnlyWhilePlayingAndAlive) {
  Hand(0, 0);
  GameManager& gm = Start();
  // The digit in the item's name becomes the stored type: "item5_potion" gives 5, and 0 means that
  // no item is held.
  gm.drops->SetSpecialItem("item5_potion");
  EXPECT_EQ(gm.run.typeSpecial, 5);
  gm.SetState(GameState::PAUSE);
  gm.drops->UseSpecialItem();
  EXPECT_EQ(gm.run.typeSpecial, 5) << "kept while paused";
  gm.SetState(GameState::PLAY);
  gm.drops->UseSpecialItem();
  EXPECT_EQ(gm.run.typeSpecial, 0);
}

}  // namespace
}  // namespace pellmoor::testing
