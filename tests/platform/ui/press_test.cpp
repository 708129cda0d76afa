/*
 * Feeds touches into the engine's input and counts the presses, releases and clicks that come out
 * at scene objects. A test loads a scene, runs a frame so its press targets are live, then queues
 * touch events; these are acted on in the next Frames call, so the counters are read only after
 * it. Delivery depends on a UiCamera in the scene or on InstallUiInput having been called. Hits
 * are decided by the box, depth and activity of the targets, and a click reaches the counting
 * component through the handler named in the button's JSON.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "UiTestSupport.h"
#include "platform/engine/Physics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiInput.h"

namespace pellmoor::testing {
namespace {

// Records the presses and clicks its object receives.
class PressLog : public Component {
 public:
  // The registered op name is what lets scene JSON bind a button with "PressLog.Clicked". Renaming
  // it here breaks each onClick string below.
  static void Describe(TypeBuilder<PressLog>& b) { b.Op("Clicked", &PressLog::Clicked); }
  // Both branches are int members, so the conditional yields the member itself and the increment
  // lands on downs or on ups.
  void OnPress(bool down) override { (down ? downs : ups)++; }
  void Clicked() { ++clicks; }
  int downs = 0, ups = 0, clicks = 0;
};

// The component type is registered in the constructor, because a scene that lists "PressLog" can
// only load once the name is known.
class PressTest : public UiFixture {
 protected:
  PressTest() { TypeRegistry::Get().Add<PressLog>("PressLog"); }

  // A button of 200 x 100 at (x, y) whose clicks reach its own PressLog.
  static std::string ButtonNode(const std::string& name, float x, float y, const std::string& extra = "",
                                const std::string& sprite = "") {
    // The extra text lands inside the Button object and the sprite text inside the Sprite object,
    // so each must start with a comma when it is not empty. The box is centred on the position: a
    // button at (0, 0) covers x from -100 to 100 and y from -50 to 50.
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + ", " + std::to_string(y) +
           R"(, 0], "components": [{"type": "Sprite", "width": 200, "height": 100)" + sprite +
           R"(}, {"type": "PressLog"}, {"type": "Button", "onClick": "PressLog.Clicked")" + extra + "}]}";
  }

  // Takes the children as a JSON list with its brackets. Unlike LoadUi it adds an object with a
  // UiCamera, without which no touch would be delivered.
  void LoadButtons(const std::string& children) {
    Load(R"({"objects": [{"name": "Camera", "components": [{"type": "UiCamera"}]},
                         {"name": "UI", "components": [{"type": "UiRoot"}], "children": )" +
         children + "}]}");
  }

  // Looks the object up anew on each call, so it also works after a reload and on inactive
  // objects. The path must name an object that carries a PressLog.
  PressLog& Log(const std::string& path) { return *Find(path).Get<PressLog>(); }

  // The frame in between makes the press and the release arrive in separate frames. The finger may
  // lift at another point without a TouchMove.
  void Tap(Vec2 down, Vec2 up, int finger = 0) {
    engine().GetInput().TouchDown(finger, down);
    Frames(1);
    engine().GetInput().TouchUp(finger, up);
    Frames(1);
  }
};

TEST_F(PressTest, TapOnAButtonPressesReleasesAndClicksOnce) {
  LoadButtons("[" + ButtonNode("A", 100, 50) + "]");
  Frames(1);
  PressLog& log = Log("UI/A");
  // This is 50 right of and 10 above the centre at (100, 50), inside the half size of 100 x 50.
  engine().GetInput().TouchDown(0, {150, 60});
  Frames(1);
  EXPECT_EQ(log.downs, 1);
  EXPECT_EQ(log.ups, 0);
  EXPECT_EQ(UiInput::Instance().PressedObject(0), &Find("UI/A"));
  EXPECT_TRUE(Find("UI/A").Get<Button>()->IsPressed());
  Frames(3);  // held: nothing more
  EXPECT_EQ(log.downs, 1);
  engine().GetInput().TouchUp(0, {150, 60});
  Frames(1);
  EXPECT_EQ(log.ups, 1);
  EXPECT_EQ(log.clicks, 1);
  EXPECT_FALSE(Find("UI/A").Get<Button>()->IsPressed());
  // Further idle frames must not repeat the click of a release already handled.
  Frames(2);
  EXPECT_EQ(log.clicks, 1);
}

TEST_F(PressTest, ReleaseOffTheButtonReleasesWithoutClick) {
  LoadButtons("[" + ButtonNode("A", 0, 0) + "]");
  Frames(1);
  // (400, 300) lies far outside the box, which ends at (100, 50).
  Tap({10, 10}, {400, 300});
  EXPECT_EQ(Log("UI/A").downs, 1);
  EXPECT_EQ(Log("UI/A").ups, 1);
  EXPECT_EQ(Log("UI/A").clicks, 0);
  // Sliding off and back on before lifting still clicks.
  engine().GetInput().TouchDown(0, {10, 10});
  Frames(1);
  engine().GetInput().TouchMove(0, {400, 300});
  Frames(1);
  // (-90, 40) is back inside the box, near its corner at (-100, 50). Only where the finger lifts
  // decides the click, not the path it took.
  engine().GetInput().TouchMove(0, {-90, 40});
  Frames(1);
  engine().GetInput().TouchUp(0, {-90, 40});
  Frames(1);
  EXPECT_EQ(Log("UI/A").clicks, 1);
  // A press that begins off the button and lifts on it is no click.
  Tap({400, 300}, {0, 0});
  // The two downs come from the first tap and from the slide; the third gesture started on empty
  // space and adds none.
  EXPECT_EQ(Log("UI/A").downs, 2);
  EXPECT_EQ(Log("UI/A").clicks, 1);
}

TEST_F(PressTest, TopmostOfOverlappingButtonsTakesThePress) {
  struct Case {
    const char* name;
    std::string children;
    const char* winner;
    const char* loser;
  };
  const std::vector<Case> cases = {
      // Panel depth decides before widget depth, whatever the scene order.
      {"panel depth",
       R"([{"name": "High", "components": [{"type": "Panel", "depth": 5}], "children": [)" +
           ButtonNode("A", 0, 0, "", R"(, "depth": 0)") +
           R"(]}, {"name": "Low", "components": [{"type": "Panel", "depth": 1}], "children": [)" +
           ButtonNode("B", 50, 0, "", R"(, "depth": 100)") + "]}]",
       "UI/High/A", "UI/Low/B"},
      {"widget depth",
       "[" + ButtonNode("A", 0, 0, "", R"(, "depth": 3)") + ", " +
           ButtonNode("B", 50, 0, "", R"(, "depth": 2)") + "]",
       "UI/A", "UI/B"},
      // Equal depths: the later one draws on top.
      {"draw order", "[" + ButtonNode("A", 0, 0) + ", " + ButtonNode("B", 50, 0) + "]", "UI/B", "UI/A"},
      // An inactive button is not there; a disabled one lets the press through.
      {"inactive",
       "[" + ButtonNode("A", 0, 0) + R"(, {"name": "Hidden", "active": false, "children": [)" +
           ButtonNode("B", 50, 0) + "]}]",
       "UI/A", "UI/Hidden/B"},
      {"disabled",
       "[" + ButtonNode("A", 0, 0) + ", " + ButtonNode("B", 50, 0, R"(, "isEnabled": false)") + "]", "UI/A",
       "UI/B"},
  };
  // Every case loads a fresh scene, so the counters start at zero and can be compared with
  // absolute numbers.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadButtons(c.children);
    Frames(1);
    // With A at x 0 covering -100 to 100 and B at x 50 covering -50 to 150, x 25 is inside both,
    // so position alone cannot pick the winner.
    Tap({25, 0}, {25, 0});  // where both overlap
    EXPECT_EQ(Log(c.winner).downs, 1);
    EXPECT_EQ(Log(c.winner).clicks, 1);
    EXPECT_EQ(Log(c.loser).downs, 0);
    EXPECT_EQ(Log(c.loser).clicks, 0);
  }
}

// The press reaches what is live now: the UI keeps a list of the live press targets, which must follow
// every change of activity and enabling, also on the button that lay on top.
TEST_F(PressTest, ButtonsThatComeAndGoAreHitAsTheyAreNow) {
  LoadButtons("[" + ButtonNode("A", 0, 0) + R"(, {"name": "Later", "active": false, "children": [)" +
              ButtonNode("B", 50, 0) + "]}]");
  Frames(1);
  struct Step {
    const char* what;
    std::function<void()> change;
    const char* winner;
  };
  // The steps run in order on one scene and each builds on the state left by the one before, so
  // they cannot be reordered. A null winner means that neither button may click.
  const Step steps[] = {
      {"B is inactive", [] {}, "UI/A"},
      {"B's parent comes in", [&] { Find("UI/Later").SetActive(true); }, "UI/Later/B"},
      {"B's button is disabled", [&] { Find("UI/Later/B").Get<Button>()->SetEnabled(false); }, "UI/A"},
      {"and enabled again", [&] { Find("UI/Later/B").Get<Button>()->SetEnabled(true); }, "UI/Later/B"},
      {"B itself goes", [&] { Find("UI/Later/B").SetActive(false); }, "UI/A"},
      {"A goes too", [&] { Find("UI/A").SetActive(false); }, nullptr},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    // The scene is not reloaded between steps and the counters keep growing, so the clicks before
    // the tap are remembered and only the difference is checked.
    const int a = Log("UI/A").clicks, b = Log("UI/Later/B").clicks;
    Tap({25, 0}, {25, 0});
    // The null test must come first, since a std::string cannot be built from a null pointer. The
    // conversion makes this a comparison of text instead of addresses.
    const bool aWins = step.winner && std::string(step.winner) == "UI/A";
    const bool bWins = step.winner && std::string(step.winner) == "UI/Later/B";
    EXPECT_EQ(Log("UI/A").clicks - a, aWins ? 1 : 0);
    EXPECT_EQ(Log("UI/Later/B").clicks - b, bWins ? 1 : 0);
  }
}

TEST_F(PressTest, ButtonDeactivatedByItsPressIsReleasedButNotClicked) {
  LoadButtons("[" + ButtonNode("A", 0, 0) + "]");
  Frames(1);
  engine().GetInput().TouchDown(0, {0, 0});
  Frames(1);
  // The object goes inactive while the finger is still held, before the release is queued. The
  // release must still arrive so that each press is paired with one, but a button no longer shown
  // must not click.
  Find("UI/A").SetActive(false);
  engine().GetInput().TouchUp(0, {0, 0});
  Frames(1);
  EXPECT_EQ(Log("UI/A").ups, 1);
  EXPECT_EQ(Log("UI/A").clicks, 0);
}

// Down and up are both queued before a single frame runs. Input that looked only at the finger's
// state at the end of the frame would miss the tap entirely.
TEST_F(PressTest, TapWithinOneFrameStillClicks) {
  LoadButtons("[" + ButtonNode("A", 0, 0) + "]");
  Frames(1);
  engine().GetInput().TouchDown(0, {0, 0});
  engine().GetInput().TouchUp(0, {0, 0});
  Frames(1);
  EXPECT_EQ(Log("UI/A").downs, 1);
  EXPECT_EQ(Log("UI/A").ups, 1);
  EXPECT_EQ(Log("UI/A").clicks, 1);
}

TEST_F(PressTest, TwoFingersPressTwoButtonsIndependently) {
  LoadButtons("[" + ButtonNode("A", -300, 0) + ", " + ButtonNode("B", 300, 0) + "]");
  Frames(1);
  auto& input = engine().GetInput();
  input.TouchDown(0, {-300, 0});
  Frames(1);
  // Finger 1 goes down while finger 0 is still held on A. Each finger keeps its own pressed
  // object, so lifting finger 0 clicks A and leaves B held.
  input.TouchDown(1, {300, 0});
  Frames(1);
  input.TouchUp(0, {-300, 0});
  Frames(1);
  EXPECT_EQ(Log("UI/A").clicks, 1);
  EXPECT_EQ(Log("UI/B").ups, 0);
  input.TouchUp(1, {0, 300});  // off B
  Frames(1);
  EXPECT_EQ(Log("UI/B").ups, 1);
  EXPECT_EQ(Log("UI/B").clicks, 0);
}

TEST_F(PressTest, UiPressesConsumeTheFingerWorldPressesDoNot) {
  // A world object pressed through its collider (a monster), under a UI button on the left half.
  Load(R"({"objects": [{"name": "Camera", "components": [{"type": "UiCamera"}]},
     {"name": "Stage", "scale": 0.0027777778, "children": [
       {"name": "Monster", "position": [0, 0, 0], "components": [
         {"type": "Collider", "size": [400, 400]}, {"type": "PressLog"}, {"type": "Pressable", "colliders": true}]}]},
     {"name": "UI", "components": [{"type": "UiRoot"}], "children": [)" +
       ButtonNode("A", -100, 0) + "]}]}");
  Frames(1);
  auto& input = engine().GetInput();
  auto& ui = UiInput::Instance();
  // The button covers x from -200 to 0, so this touch is on it and over the monster behind it. The
  // monster's zero downs show that the UI press kept the finger to itself.
  input.TouchDown(0, {-100, 0});
  Frames(1);
  EXPECT_TRUE(ui.ConsumedFinger(0));
  EXPECT_EQ(Log("UI/A").downs, 1);
  EXPECT_EQ(Log("Stage/Monster").downs, 0);
  input.TouchUp(0, {-100, 0});
  Frames(1);
  EXPECT_TRUE(ui.ConsumedFinger(0));  // still, on the frame it lifts
  Frames(1);
  EXPECT_FALSE(ui.ConsumedFinger(0));

  // x 150 is past the button's right edge at 0, so only the collider is hit. The world press is
  // delivered, yet the finger does not count as consumed.
  input.TouchDown(0, {150, 0});
  Frames(1);
  EXPECT_FALSE(ui.ConsumedFinger(0));
  EXPECT_EQ(Log("Stage/Monster").downs, 1);
  input.TouchUp(0, {150, 0});
  Frames(1);
  EXPECT_EQ(Log("Stage/Monster").ups, 1);
}

TEST_F(PressTest, ExplicitSizeSetsTheHitBox) {
  LoadButtons(R"([{"name": "A", "position": [0, 0, 0], "components": [
       {"type": "PressLog"}, {"type": "Button", "size": [40, 40], "onClick": "PressLog.Clicked"}]}])");
  Frames(1);
  // The 40 x 40 box reaches 20 from the centre, so 30 misses and (15, -15) hits. There is no
  // sprite here to give a box instead.
  Tap({30, 0}, {30, 0});
  EXPECT_EQ(Log("UI/A").clicks, 0);
  Tap({15, -15}, {15, -15});
  EXPECT_EQ(Log("UI/A").clicks, 1);
}

TEST_F(PressTest, ChildWidgetGivesTheHitBoxAndNoBoxAtAllIsReported) {
  LoadButtons(R"([{"name": "A", "position": [200, 0, 0], "components": [
       {"type": "PressLog"}, {"type": "Button", "onClick": "PressLog.Clicked"}], "children": [
         {"name": "Background", "components": [{"type": "Sprite", "width": 100, "height": 40}]}]},
     {"name": "Lost", "components": [{"type": "Button"}]}])");
  Frames(1);
  // Lost has neither a widget nor a size, so it is reported by its path. A must not be, because it
  // borrows the box of its Background child: 100 x 40 around x 200, which holds (240, 10).
  EXPECT_TRUE(Logged("UI/Lost: a press target without a widget or a size"));
  EXPECT_FALSE(Logged("UI/A:"));
  Tap({240, 10}, {240, 10});
  EXPECT_EQ(Log("UI/A").clicks, 1);
}

TEST_F(PressTest, CopiesOfAButtonTemplateEachBindToTheirOwnObject) {
  Scene& scene = Load(R"({"templates": {
       "Btn": {"name": "Btn", "components": [{"type": "Sprite", "width": 20, "height": 10},
         {"type": "PressLog"}, {"type": "Button", "onClick": ["PressLog.Clicked"], "size": [40, 30],
          "offset": 5, "sound": "tick", "pressedColor": "#808080", "isEnabled": false}]},
       "Bad": {"name": "Bad", "components": [{"type": "Button", "onClick": "Nobody.Clicked"}]}},
     "objects": [{"name": "UI", "components": [{"type": "UiRoot"}]}]})");
  SceneObject& ui = Find("UI");
  Button* buttons[3];
  // The loop variable is a reference to the pointer, so the assignment fills the array itself.
  for (Button*& b : buttons) b = scene.Instantiate(*scene.FindTemplate("Btn"), &ui).Get<Button>();
  for (Button* b : buttons) {
    EXPECT_EQ(b->sound, "tick");
    EXPECT_FLOAT_EQ(b->size.y, 30);
    EXPECT_FLOAT_EQ(b->offset.y, 5) << "one number for both axes";
    EXPECT_FLOAT_EQ(b->pressedTint.r, 128 / 255.f);
    EXPECT_FALSE(b->IsEnabled());
    // The template starts its copies disabled, and Click does nothing on a disabled button, so
    // they are enabled before the clicks below.
    b->SetIsEnabled(true);
  }
  buttons[1]->Click();
  buttons[1]->Click();
  buttons[2]->Click();
  // The expected counts 0, 2 and 1 all differ, so a copy bound to another copy's PressLog would
  // show up.
  EXPECT_EQ(buttons[0]->Object().Get<PressLog>()->clicks, 0);
  EXPECT_EQ(buttons[1]->Object().Get<PressLog>()->clicks, 2);
  EXPECT_EQ(buttons[2]->Object().Get<PressLog>()->clicks, 1);
  // The bad handler is found when the template is instantiated, not when the scene loads. The
  // second round checks that a failed attempt does not let the next one through.
  for (int copy = 0; copy < 2; ++copy)
    EXPECT_THROW(scene.Instantiate(*scene.FindTemplate("Bad"), &ui), SceneError) << copy;
}

TEST_F(PressTest, PressTintMultipliesTheGameColour) {
  LoadButtons("[" + ButtonNode("A", 0, 0, R"(, "pressedColor": [0.5, 0.5, 0.5, 1])") + "]");
  Frames(1);
  auto* sprite = Find("UI/A").Get<Sprite>();
  sprite->SetColor({0, 1, 0, 1});  // a tab colour set by the game
  engine().GetInput().TouchDown(0, {0, 0});
  Frames(1);
  // The drawn colour is the product per channel: green 1 times 0.5 gives 0.5, and alpha stays 1.
  // The sprite's own colour is left alone, so the release brings back full green.
  EXPECT_EQ(Drawn(DrawKind::Rect).at(0)->color, (Color{0, 0.5f, 0, 1}));
  engine().GetInput().TouchUp(0, {0, 0});
  Frames(1);
  EXPECT_EQ(Drawn(DrawKind::Rect).at(0)->color, (Color{0, 1, 0, 1}));
  EXPECT_EQ(sprite->GetColor(), (Color{0, 1, 0, 1}));
  // Disabled: its own tint, and clicks from code do nothing.
  Find("UI/A").Get<Button>()->SetIsEnabled(false);
  Frames(1);
  EXPECT_EQ(Drawn(DrawKind::Rect).at(0)->color, (Color{0, 0.5f, 0, 1}));
  // The touch above has already clicked once, so the count is taken first and must not change.
  const int clicks = Log("UI/A").clicks;
  Find("UI/A").Get<Button>()->Click();
  EXPECT_EQ(Log("UI/A").clicks, clicks);
}

TEST_F(PressTest, ClickSoundHookHearsEveryClick) {
  LoadButtons("[" + ButtonNode("A", 0, 0, R"(, "sound": "sfx_click")") + "]");
  Frames(1);
  std::vector<std::string> played;
  Button::ClickSoundHook() = [&](Button& b) { played.push_back(b.sound); };
  Tap({0, 0}, {0, 0});
  // The hook is shared by all buttons and its lambda refers to the local list, so it is cleared
  // before that list goes away.
  Button::ClickSoundHook() = nullptr;
  EXPECT_EQ(played, std::vector<std::string>{"sfx_click"});
}

TEST_F(PressTest, ObjectDestroyedWhileHeldIsForgotten) {
  LoadButtons("[" + ButtonNode("A", 0, 0) + "]");
  Frames(1);
  engine().GetInput().TouchDown(0, {0, 0});
  Frames(1);
  // The finger still holds A here. Once the object is freed, the input must answer null for that
  // finger instead of keeping a dangling pointer.
  engine().Scenes().Active()->Destroy(Find("UI/A"));
  Frames(1);  // freed at the end of this frame
  EXPECT_EQ(UiInput::Instance().PressedObject(0), nullptr);
  engine().GetInput().TouchUp(0, {0, 0});
  Frames(2);  // nothing to release; no crash
}

TEST_F(PressTest, WithoutUiCameraNothingIsDelivered) {
  LoadUi("[" + ButtonNode("A", 0, 0) + "]");
  Frames(1);
  Tap({0, 0}, {0, 0});
  EXPECT_EQ(Log("UI/A").downs, 0);
  // Does by hand what a UiCamera would otherwise bring about. The single click below comes from
  // the second tap; the earlier one was dropped, not saved up.
  InstallUiInput(engine());
  Tap({0, 0}, {0, 0});
  EXPECT_EQ(Log("UI/A").clicks, 1);
}

}  // namespace
}  // namespace pellmoor::testing
