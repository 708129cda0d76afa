/*
 * Plays tweens from small JSON scenes on a driven clock and checks the node, panel or sprite they
 * act on. The tests load a UI, run a counted number of frames and read the values back, so the
 * expected numbers follow from elapsed time over duration. Finished is the probe for the end of a
 * tween: the fixture registers it as TweenFinished, a scene binding names its Done operation, and
 * its count shows how often the binding fired.
 */
#include "platform/ui/Tween.h"

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Widget.h"

namespace pellmoor::testing {
namespace {

// Describe publishes Done under a string name, which is what lets "TweenFinished.Done" in the JSON
// reach it.
class Finished : public Component {
 public:
  static void Describe(TypeBuilder<Finished>& b) { b.Op("Done", &Finished::Done); }
  void Done() { ++count; }
  int count = 0;
};

class TweenTest : public UiFixture {
 protected:
  // gtest builds a fresh fixture for each test, so the type is registered before that test's
  // LoadUi has to resolve its name.
  TweenTest() { TypeRegistry::Get().Add<Finished>("TweenFinished"); }
  static constexpr double kFrame = 0.1;  // ten frames a second keeps the arithmetic plain
};

TEST_F(TweenTest, OnceTweenReachesItsEndAndFiresItsBindingOnce) {
  LoadUi(R"([{"name": "W", "position": [0, 0, 0], "components": [{"type": "TweenFinished"},
     {"type": "TweenPosition", "from": [0, 0, 0], "to": [100, -50, 0], "duration": 1, "delay": 0.5,
      "onFinished": "TweenFinished.Done"}]}])");
  SceneObject& w = Find("UI/W");
  auto* tween = w.Get<TweenPosition>();
  Frames(4, kFrame);  // still in the delay
  EXPECT_EQ(w.LocalPosition(), (Vec3{0, 0, 0}));
  // Ten frames make 1.0 s; less the delay of 0.5 s, that is half the duration, so x is half of
  // 100.
  Frames(6, kFrame);  // 0.5 s past the delay
  EXPECT_NEAR(w.LocalPosition().x, 50, 1);
  // At 1.6 s the tween is past its end at 1.5 s; the exact comparison shows that it lands on "to"
  // without overshooting.
  Frames(6, kFrame);
  EXPECT_EQ(w.LocalPosition(), (Vec3{100, -50, 0}));
  EXPECT_FALSE(tween->IsPlaying());
  EXPECT_EQ(w.Get<Finished>()->count, 1);
  Frames(5, kFrame);
  EXPECT_EQ(w.Get<Finished>()->count, 1);
  // Played back, it returns to the start and finishes again.
  tween->PlayReverse();
  // 1.2 s covers the duration of 1 s but not delay plus duration, 1.5 s, so the way back must not
  // wait out the delay again.
  Frames(12, kFrame);
  EXPECT_EQ(w.LocalPosition(), (Vec3{0, 0, 0}));
  EXPECT_EQ(w.Get<Finished>()->count, 2);
}

TEST_F(TweenTest, RealTimeTweenRunsWhileTheGameIsPausedAndGameTimeTweenWaits) {
  LoadUi(R"([{"name": "Real", "components": [
       {"type": "TweenScale", "from": 0, "to": 1, "duration": 1, "ignoreTimeScale": true}]},
     {"name": "Game", "components": [{"type": "TweenScale", "from": 0, "to": 1, "duration": 1}]}])");
  engine().GetTime().SetTimeScale(0);
  Frames(5, kFrame);
  // The tolerance of 0.11 leaves room for one frame's step of 0.1 either way.
  EXPECT_NEAR(Find("UI/Real").LocalScale().x, 0.5f, 0.11f);
  EXPECT_EQ(Find("UI/Game").LocalScale().x, 0);
  Frames(10, kFrame);
  EXPECT_EQ(Find("UI/Real").LocalScale(), (Vec3{1, 1, 1}));
  EXPECT_EQ(Find("UI/Game").LocalScale().x, 0);
  engine().GetTime().SetTimeScale(1);
  Frames(12, kFrame);
  EXPECT_EQ(Find("UI/Game").LocalScale(), (Vec3{1, 1, 1}));
}

TEST_F(TweenTest, LoopAndPingPongStayInRangeAndNeverFinish) {
  LoadUi(R"([{"name": "Loop", "components": [{"type": "TweenFinished"},
       {"type": "TweenPosition", "from": [0, 0, 0], "to": [10, 0, 0], "duration": 1, "style": "loop",
        "onFinished": "TweenFinished.Done"}]},
     {"name": "Ping", "components": [
       {"type": "TweenPosition", "from": [0, 0, 0], "to": [10, 0, 0], "duration": 1, "style": "pingPong"}]}])");
  Frames(13, kFrame);  // 1.3 s
  // 1.3 s wraps to 0.3 of the way, so x is 3; ping-pong is 0.3 into its return, 1 - 0.3 = 0.7, so
  // x is 7.
  EXPECT_NEAR(Find("UI/Loop").LocalPosition().x, 3, 0.2f);
  EXPECT_NEAR(Find("UI/Ping").LocalPosition().x, 7, 0.2f);  // on its way back
  Frames(100, kFrame);
  EXPECT_TRUE(Find("UI/Loop").Get<TweenPosition>()->IsPlaying());
  EXPECT_EQ(Find("UI/Loop").Get<Finished>()->count, 0);
}

TEST_F(TweenTest, ReactivationPlaysFromTheStartUnlessTurnedOff) {
  LoadUi(R"([{"name": "Pop", "components": [{"type": "TweenScale", "from": 0.5, "to": 1, "duration": 0.2}]},
     {"name": "Still", "components": [{"type": "TweenScale", "from": 0.5, "to": 1, "duration": 0.2,
       "playOnActivate": false}]}])");
  Frames(5, kFrame);
  EXPECT_EQ(Find("UI/Pop").LocalScale().x, 1);
  EXPECT_EQ(Find("UI/Still").LocalScale().x, 1);  // never played: the node's own scale
  Find("UI/Pop").SetActive(false);
  Find("UI/Pop").SetActive(true);
  // No frame runs between the activation and this check, so the start value has to be applied
  // within SetActive itself.
  EXPECT_EQ(Find("UI/Pop").LocalScale().x, 0.5f);  // the start value at once, no flash of the end
  Frames(5, kFrame);
  EXPECT_EQ(Find("UI/Pop").LocalScale().x, 1);
}

TEST_F(TweenTest, AlphaActsOnThePanelElseOnTheWidgets) {
  LoadUi(R"([{"name": "Win", "components": [{"type": "Panel"},
       {"type": "TweenAlpha", "from": 1, "to": 0, "duration": 1}], "children": [
         {"name": "Bg", "components": [{"type": "Sprite", "width": 10, "height": 10}]}]},
     {"name": "Icon", "components": [{"type": "Sprite", "width": 12, "height": 12},
       {"type": "TweenColor", "from": [1, 0, 0, 1], "to": [0, 0, 1, 1], "duration": 1}]}])");
  Frames(5, kFrame);
  EXPECT_NEAR(Find("UI/Win").Get<Panel>()->alpha, 0.5f, 0.11f);
  EXPECT_EQ(Find("UI/Win/Bg").Get<Sprite>()->Alpha(), 1);
  const Color icon = Find("UI/Icon").Get<Sprite>()->GetColor();
  EXPECT_NEAR(icon.r, 0.5f, 0.11f);
  EXPECT_NEAR(icon.b, 0.5f, 0.11f);
  // At 1.5 s the panel's alpha has reached 0. Bg is 10 wide and Icon 12, so the width tells which
  // one was drawn.
  Frames(10, kFrame);
  // A fully faded panel draws nothing of its widgets.
  ASSERT_EQ(Drawn(DrawKind::Rect).size(), 1u);
  EXPECT_NEAR(Drawn(DrawKind::Rect)[0]->size.x, 12, 1e-3);  // only the icon
}

TEST_F(TweenTest, SceneBindingsCanDriveATween) {
  LoadUi(R"([{"name": "W", "components": [
     {"type": "TweenPosition", "from": [0, 0, 0], "to": [10, 0, 0], "duration": 0.5, "playOnActivate": false}]}])");
  const ComponentType* type = TypeRegistry::Get().Find("TweenPosition");
  ASSERT_NE(type->FindOperation("PlayForward"), nullptr);
  // With playOnActivate false, only this call by name can start the tween.
  Find("UI/W").Get<TweenPosition>()->CallOperation("PlayForward");
  Frames(6, kFrame);
  EXPECT_EQ(Find("UI/W").LocalPosition().x, 10);
}

TEST_F(TweenTest, RunningTweensAllocateNothing) {
  LoadUi(R"([{"name": "W", "components": [{"type": "Sprite", "width": 4, "height": 4},
     {"type": "TweenPosition", "from": [0, 0, 0], "to": [10, 0, 0], "duration": 1, "style": "pingPong"},
     {"type": "TweenColor", "from": [1, 0, 0, 1], "to": [0, 0, 1, 1], "duration": 1, "style": "loop"}]}])");
  // These frames keep first-time set-up out of the count. Neither pingPong nor loop ends, so both
  // tweens run through all 60 counted frames.
  Frames(3);
  alloc::Scope scope;
  Frames(60);
  EXPECT_EQ(scope.Allocations(), 0u);
}

}  // namespace
}  // namespace pellmoor::testing
