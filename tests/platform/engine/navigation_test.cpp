// The navigation commands read from the keyboard and one game controller: edges, the stick's dead zone,
// the repeat of a held direction and the triggers, frame by frame as the engine reads them.
#include "platform/engine/Navigation.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Input.h"

namespace pellmoor::testing {
namespace {

struct Pad {
  Input input;
  Navigation nav;
  double now = 0;
  // One frame of 1/60 s: the edges of the last frame settle, then the commands are read.
  void Frame() {
    nav.Update(input, now);
    input.BeginFrame();
    now += 1.0 / 60.0;
  }
};

TEST(NavigationTest, TheStickCountsPastTheDeadZoneAlongItsStrongerAxis) {
  struct Case {
    float x, y;
    int direction;  // -1 none; 0 up, 1 down, 2 left, 3 right
  };
  const Case cases[] = {
      {0, 0, -1},       {0.49f, 0, -1},   {0.5f, 0, 3}, {-0.8f, 0.2f, 2},  {0.1f, 0.9f, 0},
      {0.2f, -0.7f, 1}, {0.6f, 0.6f, -1}, {-1, -1, -1}, {0.3f, 0.45f, -1}, {0.0f, -0.5f, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Navigation::StickDirection(c.x, c.y), c.direction) << c.x << ", " << c.y;
}

TEST(NavigationTest, KeysAndTheControllerGiveTheSameCommands) {
  struct Case {
    Key key;
    PadButton button;
    NavCommand command;
  };
  const Case cases[] = {
      {Key::Up, PadButton::DpadUp, NavCommand::Up},
      {Key::Down, PadButton::DpadDown, NavCommand::Down},
      {Key::Left, PadButton::DpadLeft, NavCommand::Left},
      {Key::Right, PadButton::DpadRight, NavCommand::Right},
      {Key::Return, PadButton::A, NavCommand::Confirm},
      {Key::Escape, PadButton::B, NavCommand::Back},
  };
  for (const Case& c : cases) {
    Pad p;
    p.input.SetKey(c.key, true);
    p.Frame();
    EXPECT_TRUE(p.nav.Fired(c.command)) << static_cast<int>(c.command) << " by key";
    p.Frame();
    EXPECT_FALSE(p.nav.Fired(c.command)) << "a held key fires once before its repeat";
    p.input.SetKey(c.key, false);
    p.Frame();

    p.input.SetPadConnected(true);
    p.input.SetPadButton(c.button, true);
    p.Frame();
    EXPECT_TRUE(p.nav.Fired(c.command)) << static_cast<int>(c.command) << " by the controller";
  }
}

TEST(NavigationTest, ShouldersTriggerAndStartComeOnlyFromAConnectedController) {
  Pad p;
  p.input.SetPadButton(PadButton::LeftShoulder, true);  // no controller: a stale state is not a press
  p.Frame();
  EXPECT_FALSE(p.nav.Fired(NavCommand::TabLeft));
  p.input.SetPadConnected(true);
  for (auto [button, command] : {std::pair{PadButton::LeftShoulder, NavCommand::TabLeft},
                                 std::pair{PadButton::RightShoulder, NavCommand::TabRight},
                                 std::pair{PadButton::Start, NavCommand::Pause}}) {
    p.input.SetPadButton(button, true);
    p.Frame();
    EXPECT_TRUE(p.nav.Fired(command));
    p.input.SetPadButton(button, false);
    p.Frame();
  }
  // The right trigger fires once as it passes half its travel, and again only after it went back.
  std::vector<bool> fired;
  for (float v : {0.2f, 0.6f, 1.0f, 0.7f, 0.3f, 0.9f}) {
    p.input.SetPadAxis(PadAxis::RightTrigger, v);
    p.Frame();
    fired.push_back(p.nav.Fired(NavCommand::Trigger));
  }
  EXPECT_EQ(fired, (std::vector<bool>{false, true, false, false, false, true}));
}

TEST(NavigationTest, AHeldDirectionRepeatsAfterADelayAndStopsWhenLetGo) {
  for (const bool stick : {false, true}) {
    SCOPED_TRACE(stick ? "stick" : "D-pad");
    Pad p;
    p.input.SetPadConnected(true);
    if (stick)
      p.input.SetPadAxis(PadAxis::LeftX, 0.9f);
    else
      p.input.SetPadButton(PadButton::DpadRight, true);
    std::vector<int> firedAt;
    for (int frame = 0; frame < 60; ++frame) {
      p.Frame();
      if (p.nav.Fired(NavCommand::Right)) firedAt.push_back(frame);
    }
    // At once, then after 0.4 s (frame 24), then every 0.12 s (7.2 frames).
    ASSERT_GE(firedAt.size(), 4u);
    EXPECT_EQ(firedAt[0], 0);
    EXPECT_EQ(firedAt[1], 24);
    EXPECT_NEAR(firedAt[2] - firedAt[1], 7, 1);
    EXPECT_NEAR(firedAt[3] - firedAt[2], 7, 1);
    EXPECT_EQ(p.nav.StepX(), p.nav.Fired(NavCommand::Right) ? 1 : 0);
    if (stick)
      p.input.SetPadAxis(PadAxis::LeftX, 0.3f);  // back inside the dead zone
    else
      p.input.SetPadButton(PadButton::DpadRight, false);
    for (int frame = 0; frame < 40; ++frame) {
      p.Frame();
      EXPECT_FALSE(p.nav.Fired(NavCommand::Right)) << "frame " << frame << " after letting go";
    }
  }
}

TEST(NavigationTest, UnpluggingDropsWhatTheControllerHeld) {
  Pad p;
  p.input.SetPadConnected(true);
  p.input.SetPadAxis(PadAxis::LeftY, 1.0f);
  p.Frame();
  EXPECT_TRUE(p.nav.Fired(NavCommand::Up));
  p.input.SetPadConnected(false);
  for (int frame = 0; frame < 40; ++frame) {
    p.Frame();
    EXPECT_FALSE(p.nav.Fired(NavCommand::Up));
  }
  // A command taken by one reader is gone for the next.
  p.input.SetKey(Key::Return, true);
  p.nav.Update(p.input, p.now);
  p.nav.Consume(NavCommand::Confirm);
  EXPECT_FALSE(p.nav.Fired(NavCommand::Confirm));
}

}  // namespace
}  // namespace pellmoor::testing
