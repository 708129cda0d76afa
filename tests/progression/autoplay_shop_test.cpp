// The headless player's shopping between stages, on the real play scene: after a clear it opens the next
// stage's shop from the start-of-run button, buys, closes it and the run goes on rather than ending.
#include <gtest/gtest.h>

#include "autoplay/AutoPlay.h"
#include "combat/CharacterManager.h"
#include "play/GameSceneFixture.h"

namespace pellmoor::testing {
namespace {

class AutoPlayShopTest : public GameSceneFixture {};

TEST_F(AutoPlayShopTest, AfterAClearThePlayerShopsBeforeTheNextStagesFirstFight) {
  Hand(0, 0);
  SecurePrefs::SetString(prefkeys::SlotKey(0, prefkeys::slot::kGameState), prefkeys::kGameStateContinue);
  SecurePrefs::SetInt(prefkeys::SlotKey(0, prefkeys::slot::kGem), 40);
  AutoPlayer player;
  engine().AddStage(&player);
  Start().finish->ClearStage();  // as the boss's fall does
  bool sawShop = false;
  for (int frame = 0; frame < 60 * 60 && !(sawShop && Hero().charState == CharState::MOVE); ++frame) {
    Frames(1);
    sawShop = sawShop || GameManager::Instance()->gameState == GameState::SHOP;
  }
  engine().RemoveStage(&player);
  GameManager& gm = *GameManager::Instance();
  EXPECT_EQ(gm.posStage, 1) << "the player went on to the next stage";
  EXPECT_TRUE(sawShop);
  EXPECT_GT(player.purchases, 0);
  EXPECT_LT(Hero().GetGem(), 40) << "levels bought with the gems";
  EXPECT_GT(Hero().GetStr() + Hero().GetEnd(), 0);
  EXPECT_EQ(gm.gameState, GameState::PLAY) << "closing the shop before a fight is no game over";
  EXPECT_EQ(Hero().charState, CharState::MOVE);
}

}  // namespace
}  // namespace pellmoor::testing
