// The play scene controller on the real scene: what the creation and the start-up fix, the Escape chain,
// pausing, the application going to the background, leaving for the menu, the run speed toggle and the
// anti-tamper guard.
#include <gtest/gtest.h>

#include "GameSceneFixture.h"

namespace pellmoor::testing {
namespace {

class GameSceneTest : public GameSceneFixture {};

TEST_F(GameSceneTest, AFreshStartOfSlotOneFixesPrefixStageLevelsAndCountsTheAttempt) {
  Hand(1, 0);
  GameManager& gm = Start();
  EXPECT_EQ(gm.posSlot, 1);
  EXPECT_EQ(gm.saveTempString, "Slot1_");
  EXPECT_EQ(gm.posStage, 0);
  EXPECT_EQ(gm.GetMonsterLevel(), 1);
  EXPECT_EQ(gm.MonsterMaxLevel, 10);
  EXPECT_EQ(gm.retryCount, 1);
  EXPECT_EQ(SecurePrefs::GetInt("Slot1_0retryCount"), 1);
  EXPECT_FALSE(gm.isEndlessMode);
  EXPECT_EQ(gm.gameState, GameState::PLAY);
  EXPECT_FALSE(gm.bScroll) << "the world waits for the go button";
}

}  // namespace
}  // namespace pellmoor::testing
