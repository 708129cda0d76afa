// What the executable adds for the play scene: the stage and mode flags, the run's choice written as the
// menu would, and the headless player pressing go and attacking on the real scene.
#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "PlayReport.h"
#include "autoplay/AutoPlay.h"
#include "play/PlayStart.h"
#include "play/WorldScroll.h"

namespace pellmoor::testing {
namespace {

// Each row runs on a fresh vector, because TakePlayFlags removes the flags it knows in place and
// leaves the others in their order. A value may follow as its own argument or after an equals
// sign. Refusal is all or nothing: the arguments stay whole and the stage keeps its default of 0.
TEST(PlayFlags, TakesItsOwnFlagsAndLeavesTheRest) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    int stage;
    bool endless, autoplay;
    std::vector<std::string> rest;
    // Part of the message to look for, read only for refused rows.
    const char* error;
  };
  // Stages 1 and 12 are the ends that pass, 0 and 13 the first values beyond them. '2x' must be
  // refused as a whole, not read as 2, and a closing --stage has no value to take.
  const Case cases[] = {
      {{"--headless", "--frames", "10"}, true, 0, false, false, {"--headless", "--frames", "10"}, ""},
      {{"--stage", "3", "--headless"}, true, 3, false, false, {"--headless"}, ""},
      {{"--stage=12", "--endless", "--autoplay"}, true, 12, true, true, {}, ""},
      {{"--stage", "1"}, true, 1, false, false, {}, ""},
      {{"--stage", "0"}, false, 0, false, false, {"--stage", "0"}, "from 1 to 12"},
      {{"--stage", "13"}, false, 0, false, false, {"--stage", "13"}, "from 1 to 12"},
      {{"--stage", "2x"}, false, 0, false, false, {"--stage", "2x"}, "'2x'"},
      {{"--stage=-1"}, false, 0, false, false, {"--stage=-1"}, "'-1'"},
      {{"--headless", "--stage"}, false, 0, false, false, {"--headless", "--stage"}, "needs a stage number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "" : c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
    std::vector<std::string> args = c.args;
    PlayFlags flags;
    std::string error;
    EXPECT_EQ(TakePlayFlags(args, flags, error), c.ok);
    EXPECT_EQ(args, c.rest) << "a refused command line is left as it was";
    if (c.ok) {
      EXPECT_EQ(flags.stage, c.stage);
      EXPECT_EQ(flags.endless, c.endless);
      EXPECT_EQ(flags.autoplay, c.autoplay);
    } else {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      EXPECT_EQ(flags.stage, 0) << "nothing is taken from a refused command line";
    }
  }
}

// Slots count from 0, unlike stages, so 2 is the last one and 3 is refused. Slot 0 is also the
// default: giving it and leaving the flag out end the same.
TEST(PlayFlags, TheSlotIsOneOfTheThreeSaveSlots) {
  const struct {
    std::vector<std::string> args;
    bool ok;
    int slot;
    const char* error;
  } cases[] = {
      {{"--headless"}, true, 0, ""},
      {{"--slot", "2", "--headless"}, true, 2, ""},
      {{"--slot=1"}, true, 1, ""},
      {{"--slot", "0"}, true, 0, ""},
      {{"--slot", "3"}, false, 0, "'3' is not a save slot from 0 to 2"},
      {{"--slot", "-1"}, false, 0, "'-1'"},
      {{"--slot=one"}, false, 0, "'one'"},
      {{"--slot"}, false, 0, "--slot needs a save slot"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
    std::vector<std::string> args = c.args;
    PlayFlags flags;
    std::string error;
    EXPECT_EQ(TakePlayFlags(args, flags, error), c.ok);
    // Checked for refused rows too, where the slot must still be 0.
    EXPECT_EQ(flags.slot, c.slot);
    if (!c.ok) {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      EXPECT_EQ(args, c.args);
    }
  }
}

// Only plain "Chinese" looks at the stored script, and the match is exact: "traditional" in lower
// case counts as no script and gives Simplified. Other system names pass through unchanged,
// whatever script is stored.
TEST(PlayLanguage, ChineseTakesTheStoredScriptAndSimplifiedWithoutOne) {
  const struct {
    const char* system;
    const char* chineseFont;
    const char* language;
  } cases[] = {
      {"Chinese", "", "ChineseSimplified"},
      {"Chinese", "Simplified", "ChineseSimplified"},
      {"Chinese", "Traditional", "ChineseTraditional"},
      {"Chinese", "traditional", "ChineseSimplified"},
      {"ChineseTraditional", "", "ChineseTraditional"},
      {"German", "Traditional", "German"},
      {"French", "", "French"},  // the table turns it into English
  };
  for (const auto& c : cases)
    EXPECT_EQ(PlayLanguage(c.system, c.chineseFont), c.language) << c.system << " / " << c.chineseFont;
}

class GameStartTest : public GameSceneFixture {};

// A run on slot 2 reads and writes slot 2's keys only, from the hero the flags chose to the gold it picks up.
TEST_F(GameStartTest, ARunOnSlotTwoKeepsToSlotTwo) {
  Hand(0, 0);
  // Slot 0 gets a different hero first, so a choice written to the wrong slot would turn this 1
  // into a 2.
  SecurePrefs::SetInt(prefkeys::SlotKey(0, prefkeys::slot::kSelectCharacter), 1);
  PlayFlags flags;
  flags.slot = 2;
  flags.hero = 2;
  // Must come before Start, since the scene takes its slot and hero from the stored keys.
  WriteRunChoice(flags);
  EXPECT_EQ(SecurePrefs::GetInt(prefkeys::kSlotPos), 2);
  EXPECT_EQ(SecurePrefs::GetInt(prefkeys::SlotKey(2, prefkeys::slot::kSelectCharacter)), 2);
  EXPECT_EQ(SecurePrefs::GetInt(prefkeys::SlotKey(0, prefkeys::slot::kSelectCharacter)), 1)
      << "slot 0's hero stays";

  AutoPlayer player;
  engine().AddStage(&player);
  GameManager& gm = Start();
  EXPECT_EQ(gm.posSlot, 2);
  EXPECT_EQ(gm.selectedChar, 2);
  // 40 seconds of play at 60 frames a second, time enough to kill and collect.
  Frames(60 * 40);
  // The engine was given the address of a local, so the player is taken out before the test ends.
  engine().RemoveStage(&player);
  const std::int64_t gold = engine().Report().Build()["gold"].get<std::int64_t>();
  // Without this, a run that earned nothing could match a key that was never written.
  ASSERT_GT(gold, 0) << "the run picked gold up";
  gm.economy->SaveGold();
  EXPECT_EQ(SecurePrefs::GetLong(prefkeys::SlotKey(2, prefkeys::slot::kGold)), gold);
  EXPECT_EQ(SecurePrefs::GetString(prefkeys::SlotKey(2, prefkeys::slot::kGameState)),
            prefkeys::kGameStateContinue);
  // HasKey is asked rather than the value, so even a stored zero in another slot fails.
  for (int other : {0, 1}) {
    EXPECT_FALSE(SecurePrefs::HasKey(prefkeys::SlotKey(other, prefkeys::slot::kGold))) << other;
    EXPECT_FALSE(SecurePrefs::HasKey(prefkeys::SlotKey(other, prefkeys::slot::kGameState))) << other;
  }
}

TEST_F(GameStartTest, TheRunsChoiceIsWrittenAsTheMenuWould) {
  // Values left by an earlier run: default flags put the slot back to 0 but must not touch the
  // stage.
  SecurePrefs::SetInt(prefkeys::kSlotPos, 2);
  SecurePrefs::SetInt(prefkeys::kStagePos, 7);
  WriteRunChoice(PlayFlags{});
  EXPECT_EQ(SecurePrefs::GetInt(prefkeys::kSlotPos), 0);
  EXPECT_EQ(SecurePrefs::GetInt(prefkeys::kStagePos), 7) << "without --stage the stored stage stays";
  EXPECT_EQ(SecurePrefs::GetString(prefkeys::kGameMode), prefkeys::kModeStory);
  WriteRunChoice(PlayFlags{5, true, false});
  // The flag counts stages from 1 and the key from 0, so stage 5 is stored as 4.
  EXPECT_EQ(SecurePrefs::GetInt(prefkeys::kStagePos), 4);
  EXPECT_EQ(SecurePrefs::GetString(prefkeys::kGameMode), prefkeys::kModeEndless);
  Start();
  EXPECT_EQ(Reported(engine(), "stage_index"), 4);
  EXPECT_EQ(Reported(engine(), "endless"), true);
}

TEST_F(GameStartTest, TheHeadlessPlayerPressesGoAndAttacksWhenAMonsterIsNear) {
  Hand(0, 0);
  AutoPlayer player;
  engine().AddStage(&player);
  Start();
  // It may look into the shop first (the paid edition starts with gems to spend), then it goes.
  for (int i = 0; i < 60 * 20 && player.goPresses == 0; ++i) Frames(1);
  // Half a second for the press to take effect; the count must still be 1 afterwards, so the
  // player does not press again and stop the hero.
  Frames(30);
  EXPECT_EQ(player.goPresses, 1);
  EXPECT_TRUE(WorldScrolls()) << "the go button was pressed through the touch input";
  EXPECT_EQ(Hero().charState, CharState::MOVE);
  // Twelve more seconds, so that monsters can spawn and walk up to the hero.
  Frames(60 * 12);
  EXPECT_GT(Reported(engine(), "monsters_spawned").get<int>(), 0);
  EXPECT_GT(player.attacks, 0) << "monsters came near";
  engine().RemoveStage(&player);
}

}  // namespace
}  // namespace pellmoor::testing
