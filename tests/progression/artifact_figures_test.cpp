// A measurement, run by hand (--gtest_also_run_disabled_tests): the same seeded twenty minutes of the
// headless player with and without three level-10 artifacts worn, printing what the hero dealt and
// earned.
#include <gtest/gtest.h>

#include <cstdio>

#include "autoplay/AutoPlay.h"
#include "play/GameSceneFixture.h"
#include "play/PlayReport.h"

namespace pellmoor::testing {
namespace {

class ArtifactFiguresTest : public GameSceneFixture {
 protected:
  struct Figures {
    long long damage = 0, gold = 0, kills = 0;
  };
  Figures Play(bool worn) {
    if (worn) {
      SecurePrefs::SetString("Slot0_artifact", "10100010000000000000");
      for (const char* key : {"Slot0_SkullRingLevel", "Slot0_RingStrengthLevel", "Slot0_EyeTreaureLevel"})
        SecurePrefs::SetInt(key, 10);
      SecurePrefs::SetInt("Slot0_charArtifact1", 1);
      SecurePrefs::SetInt("Slot0_charArtifact2", 3);
      SecurePrefs::SetInt("Slot0_charArtifact3", 7);
    }
    engine().GetRandom().Seed(20);
    Hand(0, 0);
    Start();
    AutoPlayer player;
    engine().AddStage(&player);
    Frames(60 * 60 * 20);
    engine().RemoveStage(&player);
    Figures f;
    f.damage = Reported(engine(), "damage_dealt").get<long long>();
    f.kills = Reported(engine(), "kills").get<long long>();
    f.gold = SecurePrefs::GetLong("Slot0_goldAmount", 0) + Reported(engine(), "gold").get<long long>();
    return f;
  }
};

// Each play in a fresh fixture (its own store); compare the two printed lines.
TEST_F(ArtifactFiguresTest, DISABLED_WithoutArtifacts) {
  const Figures f = Play(false);
  std::printf("without: damage %lld, kills %lld, gold %lld\n", f.damage, f.kills, f.gold);
}

TEST_F(ArtifactFiguresTest, DISABLED_WithThreeLevelTenArtifacts) {
  const Figures f = Play(true);
  std::printf("with:    damage %lld, kills %lld, gold %lld\n", f.damage, f.kills, f.gold);
}

}  // namespace
}  // namespace pellmoor::testing
