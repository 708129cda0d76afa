/*
 * Pins the text of the keys that saved values are stored under, and the contents of the key
 * tables. Composed keys are compared letter for letter, then built under an allocation count and
 * copied when overlong, and last the tables are checked for sizes, repeats and lookups. The tests
 * share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/PrefKeys.h"
#include "support/AllocCounter.h"

namespace pellmoor {
namespace {

namespace keys = prefkeys;

TEST(PrefKeys, SlotAndStageKeysAreComposedAsTheSavedStateExpects) {
  // A highscore key counts stages from one, so index 11 gives 12, while the retryCount and
  // bCallBoss keys carry the index unchanged, so 3 stays 3. Changing either rule would leave
  // values stored under the old text unread.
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

// Keys are made at every kill and pick-up: the game's own take nothing from the heap, and one longer than
// the buffer still holds its whole text, also when copied.
TEST(PrefKeys, KeysAreBuiltWithoutTheHeapAndLongOnesKeepAllTheirText) {
  const std::string prefix = keys::SlotPrefix(1);
  {
    const alloc::Scope scope;
    const keys::KeyText slot = keys::SlotKey(prefix, keys::slot::kCountKillDragon);
    const keys::KeyText stage = keys::RetryCountKey(prefix, 11);
    // Checked before the comparisons below, because joining std::string values there may allocate
    // and spoil the count.
    EXPECT_EQ(scope.Allocations(), 0u);
    EXPECT_EQ(slot, "Slot1_" + std::string(keys::slot::kCountKillDragon));
    EXPECT_EQ(stage, "Slot1_11retryCount");
  }
  const std::string name(keys::KeyText::kInline, 'x');
  // The empty head gives a key of exactly kInline characters and "Slot0_" one six longer, so the
  // boundary is covered too.
  for (const std::string& head : {std::string(), std::string("Slot0_")}) {
    const keys::KeyText longKey = keys::SlotKey(head, name);
    EXPECT_EQ(longKey, head + name);
    keys::KeyText copy;
    copy = longKey;
    EXPECT_EQ(copy, head + name);
    const keys::KeyText copied(longKey);
    EXPECT_EQ(copied.size(), head.size() + name.size());
  }
  EXPECT_TRUE(keys::KeyText().empty());
}

TEST(PrefKeys, TablesHoldTheirKeysOnceAndInOrder) {
  EXPECT_EQ(keys::ArtifactLevelName(1), "SkullRingLevel");
  EXPECT_EQ(keys::ArtifactLevelName(20), "LampMagicLevel");
  // Numbers run from 1 to 20; the neighbours 0 and 21 must give an empty name.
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
      // Empty fields are skipped, since two of them would otherwise count as a repeated key.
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
