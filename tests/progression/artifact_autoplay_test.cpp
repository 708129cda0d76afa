// The headless player's artifacts on the real play scene: it wears the three best it owns, through the
// pause window and the artifact window's taps, and plays on.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "autoplay/AutoPlay.h"
#include "combat/CharacterManager.h"
#include "play/GameSceneFixture.h"
#include "progression/ArtifactWindow.h"

namespace pellmoor::testing {
namespace {

class ArtifactAutoPlayTest : public GameSceneFixture {};

TEST_F(ArtifactAutoPlayTest, ThePlayerWearsItsThreeBestArtifactsThroughTheWindow) {
  Hand(0, 0);
  // Owned: SkullRing (level 2), RingStrength (5), EyeTreaure (1) and NecklaceTreasure (4); worn: the
  // weakest, in the middle slot.
  SecurePrefs::SetString("Slot0_artifact", "10100010000100000000");
  SecurePrefs::SetInt("Slot0_SkullRingLevel", 2);
  SecurePrefs::SetInt("Slot0_RingStrengthLevel", 5);
  SecurePrefs::SetInt("Slot0_EyeTreaureLevel", 1);
  SecurePrefs::SetInt("Slot0_NecklaceTreasureLevel", 4);
  SecurePrefs::SetInt("Slot0_charArtifact2", 7);
  AutoPlayer player;
  engine().AddStage(&player);
  GameManager& gm = Start();
  auto worn = [&] {
    std::array<int, 3> w{};
    std::copy(gm.charArtifact.begin(), gm.charArtifact.end(), w.begin());
    std::sort(w.begin(), w.end());
    return w;
  };
  auto done = [&] { return worn() == std::array<int, 3>{1, 3, 12} && gm.gameState == GameState::PLAY; };
  for (int second = 0; second < 60 && !done(); ++second) Frames(60);
  engine().RemoveStage(&player);
  EXPECT_EQ(worn(), (std::array<int, 3>{1, 3, 12}));
  EXPECT_EQ(player.artifactTaps, 3) << "one tap into a free slot for each";
  std::array<int, 3> saved{};
  for (int k = 0; k < 3; ++k)
    saved[k] = SecurePrefs::GetInt("Slot0_charArtifact" + std::to_string(k + 1), -1);
  std::sort(saved.begin(), saved.end());
  EXPECT_EQ(saved, (std::array<int, 3>{1, 3, 12}));
  // The window closed, so the hero has the abilities; the pause is over and the run goes on.
  const CharacterManager& hero = Hero();
  EXPECT_EQ(hero.ability.meleeAttackRate, 2 * 5 + 8);
  EXPECT_EQ(hero.ability.chanceDropGem, 3 * 4 + 7);
  EXPECT_EQ(hero.ability.criticalRate, 2 * 2 + 3);
  EXPECT_EQ(hero.ability.getGoldRate, 0) << "EyeTreaure came off";
  EXPECT_FALSE(ArtifactEquipManager::Instance()->IsOpened());
  EXPECT_FALSE(Ui("Pause").ActiveSelf());
  EXPECT_EQ(gm.gameState, GameState::PLAY);
  EXPECT_EQ(engine().GetTime().TimeScale(), 1);
  const int taps = player.artifactTaps;
  engine().AddStage(&player);
  Frames(60 * 30);
  engine().RemoveStage(&player);
  EXPECT_EQ(player.artifactTaps, taps) << "nothing to change until it wins again";
}

}  // namespace
}  // namespace pellmoor::testing
