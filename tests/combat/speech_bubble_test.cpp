/*
 * Starts the play scene and follows the hero's speech bubble over time: when it appears, what it
 * says and when it hides.
 */
#include <gtest/gtest.h>

#include "platform/ui/Label.h"
#include "platform/ui/TextTable.h"
#include "play/GameSceneFixture.h"

namespace pellmoor::testing {
namespace {

class SpeechBubbleTest : public GameSceneFixture {};

TEST_F(SpeechBubbleTest, AfterTheStageTitleTheHeroSaysALineForFourSeconds) {
  TextTable::Instance().LoadFolder(engine().GetResources());
  Hand(0, 0);
  // Set before Start(), so the scene doesn't count as a run before the tutorial.
  SecurePrefs::SetInt(prefkeys::kTutorialStart, 1);
  Start();
  SceneObject& bubble = Ui("CharacterDialogue");
  EXPECT_FALSE(bubble.ActiveSelf());
  // At 60 frames a second this is 2.33 s, just past the title.
  Frames(140);  // the title plays for 2.2 s
  ASSERT_TRUE(bubble.ActiveSelf());
  const std::string said = bubble.FindChild("text")->Get<Label>()->Text();
  EXPECT_FALSE(said.empty());
  EXPECT_EQ(said.rfind("Dialogue", 0), std::string::npos) << "a line of the text table, not its key";
  Frames(250);
  EXPECT_FALSE(bubble.ActiveSelf()) << "hidden after 4 s";
}

TEST_F(SpeechBubbleTest, AFirstRunBeforeTheTutorialSaysNothing) {
  SeeTutorials(false);
  Hand(0, 0);
  Start();
  // Longer than the 140 frames after which the bubble shows above.
  Frames(200);
  EXPECT_FALSE(Ui("CharacterDialogue").ActiveSelf());
}

}  // namespace
}  // namespace pellmoor::testing
