#include <gtest/gtest.h>

#include <set>

#include "core/PrefKeys.h"

namespace pellmoor {
namespace {

namespace keys = prefkeys;

TEST(PrefKeys, SlotAndStageKeysAreComposedAsTheSavedStateExpects) {
  struct Case {
    std::string composed;
    const char* expected;
  } cases[] = {
      {keys::SlotPrefix(0), "Slot0_"},
      {keys::SlotKey(2, keys::slot::kGameState), "Slot2_GameState"},
      {keys::SlotKey("Slot1_", keys::slot::kArtifactLevels[6]), "Slot1_EyeTreaureLevel"},
      {keys::StageHighscoreKey("Slot2_", 11), "Slot2_12highscore"},
      {keys::StageHighscoreKey("Slot0_", 0), "Slot0_1highscore"},
      {keys::RetryCountKey("Slot0_", 3), "Slot0_3retryCount"},
      {keys::RetryCountKey("Slot1_", 0), "Slot1_0retryCount"},
      {keys::CallBossKey("Slot1_", 11), "Slot1_11bCallBoss"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.composed, c.expected);
}

TEST(PrefKeys, TablesHoldTheirKeysOnceAndInOrder) {
  EXPECT_EQ(keys::ArtifactLevelName(1), "SkullRingLevel");
  EXPECT_EQ(keys::ArtifactLevelName(20), "LampMagicLevel");
  EXPECT_EQ(keys::ArtifactLevelName(0), "");
  EXPECT_EQ(keys::ArtifactLevelName(21), "");
  EXPECT_EQ(std::set<std::string_view>(keys::slot::kArtifactLevels.begin(), keys::slot::kArtifactLevels.end())
                .size(),
            20u);
  EXPECT_EQ(std::set<std::string_view>(keys::kTutorialFlags.begin(), keys::kTutorialFlags.end()).size(), 17u);
  EXPECT_EQ(keys::kDefaultArtifacts.size(), 20u);
  EXPECT_EQ(keys::kDefaultAchievements.size(), 25u);
  EXPECT_EQ(keys::kDefaultStateStage.size(), 12u);

  std::set<std::string_view> equipmentKeys;
  for (const auto& e : keys::slot::kEquipment) {
    for (std::string_view k : {e.item, e.option1, e.option2, e.grade1, e.grade2}) {
      if (!k.empty()) {
        EXPECT_TRUE(equipmentKeys.insert(k).second) << k;
      }
    }
    EXPECT_EQ(keys::slot::FindEquipment(e.item), &e);
  }
  EXPECT_EQ(equipmentKeys.size(), 7u + 14u + 12u);
  EXPECT_EQ(keys::slot::FindEquipment("ring"), nullptr);
  EXPECT_EQ(keys::slot::FindEquipment("pants")->grade2, "gradePantsOpt2");
}

}  // namespace
}  // namespace pellmoor
