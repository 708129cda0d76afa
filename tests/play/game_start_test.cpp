// What the executable adds for the play scene: the stage and mode flags, the run's choice written as the
// menu would, and the headless player pressing go and attacking on the real scene.
#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "autoplay/AutoPlay.h"
#include "play/PlayStart.h"
#include "play/WorldScroll.h"

namespace pellmoor::testing {
namespace {

TEST(PlayFlags, TakesItsOwnFlagsAndLeavesTheRest) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    int stage;
    bool endless, autoplay;
    std::vector<std::string> rest;
    const char* error;
  };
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

class GameStartTest : public GameSceneFixture {};

TEST_F(GameStartTest, TheRunsChoiceIsWrittenAsTheMenuWould) {
  SecurePrefs::SetInt(prefkeys::kSlotPos, 2);
  SecurePrefs::SetInt(prefkeys::kStagePos, 7);
  WriteRunChoice(PlayFlags{});
  EXPECT_EQ(SecurePrefs::GetInt(prefkeys::kSlotPos), 0);
  EXPECT_EQ(SecurePrefs::GetInt(prefkeys::kStagePos), 7) << "without --stage the stored stage stays";
  EXPECT_EQ(SecurePrefs::GetString(prefkeys::kGameMode), prefkeys::kModeStory);
  WriteRunChoice(PlayFlags{5, true, false});
  EXPECT_EQ(SecurePrefs::GetInt(prefkeys::kStagePos), 4);
  EXPECT_EQ(SecurePrefs::GetString(prefkeys::kGameMode), prefkeys::kModeEndless);
  GameManager& gm = Start();
  EXPECT_EQ(gm.posStage, 4);
  EXPECT_TRUE(gm.isEndlessMode);
}

TEST_F(GameStartTest, TheHeadlessPlayerPressesGoAndAttacksWhenAMonsterIsNear) {
  Hand(0, 0);
  AutoPlayer player;
  engine().AddStage(&player);
  GameManager& gm = Start();
  Frames(90);
  EXPECT_EQ(player.goPresses, 1);
  EXPECT_TRUE(WorldScrolls()) << "the go button was pressed through the touch input";
  EXPECT_EQ(Hero().charState, CharState::MOVE);
  Frames(60 * 12);
  EXPECT_GT(gm.run.countMonstersSpawned, 0);
  EXPECT_GT(player.attacks, 0) << "monsters came near";
  engine().RemoveStage(&player);
}

}  // namespace
}  // namespace pellmoor::testing
