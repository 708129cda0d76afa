// The headless player's shopping before a stage's first fight, on the real play scene: it opens the
// shop from the start-of-run button, buys, closes it and the run goes on rather than ending.
#include <gtest/gtest.h>

#include "autoplay/AutoPlay.h"
#include "combat/CharacterManager.h"
#include "play/GameSceneFixture.h"

namespace pellmoor::testing {
namespace {

class AutoPlayShopTest : public GameSceneFixture {};

TEST_F(AutoPlayShopTest, ThePlayerShopsBeforeTheFirstFightAndThenGoes) {
  Hand(0, 0);
  SecurePrefs::SetString(prefkeys::SlotKey(0, prefkeys::slot::kGameState), prefkeys::kGameStateContinue);
  SecurePrefs::SetInt(prefkeys::SlotKey(0, prefkeys::slot::kGem), 40);
  AutoPlayer player;
  engine().AddStage(&player);
  GameManager& gm = Start();
  bool sawShop = false;
  for (int frame = 0; frame < 60 * 30 && !(sawShop && Hero().charState == CharState::MOVE); ++frame) {
    Frames(1);
    sawShop = sawShop || gm.gameState == GameState::SHOP;
  }
  engine().RemoveStage(&player);
  EXPECT_TRUE(sawShop);
  EXPECT_GT(player.purchases, 0);
  EXPECT_LT(Hero().GetGem(), 40) << "levels bought with the gems";
  EXPECT_GT(Hero().GetStr() + Hero().GetEnd(), 0);
  EXPECT_EQ(gm.gameState, GameState::PLAY) << "closing the shop before a fight is no game over";
  EXPECT_EQ(Hero().charState, CharState::MOVE);
  EXPECT_EQ(player.goPresses, 1);
}

}  // namespace
}  // namespace pellmoor::testing
