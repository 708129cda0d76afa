// The tutorial windows on the real play scene: each opens once per installation, pauses or refuses as its
// rules say, and closes with its special cases, by the keyboard, a controller or its own buttons.
#include <gtest/gtest.h>

#include <string>

#include "frontend/PlayPad.h"
#include "platform/ui/Button.h"
#include "play/GameSceneFixture.h"
#include "play/PlayTutorials.h"

namespace pellmoor::testing {
namespace {

class TutorialSceneTest : public GameSceneFixture {
 protected:
  PlayTutorials& Tutorials() { return *Gm().tutorials; }
  // A fresh installation on stage 1, past the title, the run under way.
  GameManager& Fresh() {
    SeeTutorials(false);
    Hand(0, 0);
    GameManager& gm = Start();
    PastTitle();
    return gm;
  }
};

TEST_F(TutorialSceneTest, ReturnClosesATipOpenedByAMeeting) {
  GameManager& gm = Fresh();
  Tutorials().tutorialStart = 1;
  gm.SetState(GameState::PLAY);
  Tutorials().OnKnockback(3);
  Frames(1);
  SceneObject& air = Find("/UIRoot/TipAir");
  ASSERT_TRUE(air.ActiveSelf());
  EXPECT_EQ(gm.gameState, GameState::PAUSE);
  Press(Key::Return);
  EXPECT_FALSE(air.ActiveSelf());
  EXPECT_EQ(gm.gameState, GameState::PLAY);
}

}  // namespace
}  // namespace pellmoor::testing
