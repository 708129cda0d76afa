// The touch listener on the play scene's camera: messages to the objects under the fingers, with two
// fingers on one object, slides off and onto objects, lifts elsewhere, and fingers the interface took.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "combat/TouchListener.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Render.h"
#include "platform/engine/Scene.h"
#include "platform/ui/UiInput.h"
#include "play/DecoManager.h"
#include "play/GameManager.h"
#include "play/GameSceneFixture.h"
#include "play/TreasureManager.h"

namespace pellmoor::testing {
namespace {

// Counts the messages it gets, by name, with the finger of each.
class TouchProbe : public Component {
 public:
  static void Describe(TypeBuilder<TouchProbe>& b) {
    b.Op("OnTouchDown", &TouchProbe::Down)
        .Op("OnTouchDrag", &TouchProbe::Drag)
        .Op("OnTouchEnter", &TouchProbe::Enter)
        .Op("OnTouchExit", &TouchProbe::Exit)
        .Op("OnTouchOver", &TouchProbe::Over)
        .Op("OnTouchUp", &TouchProbe::Up)
        .Op("OnTouchUpAsButton", &TouchProbe::UpAsButton);
  }
  void Down() { Note("Down"); }
  void Drag() { Note("Drag"); }
  void Enter() { Note("Enter"); }
  void Exit() { Note("Exit"); }
  void Over() { Note("Over"); }
  void Up() { Note("Up"); }
  void UpAsButton() { Note("UpAsButton"); }
  int Count(const std::string& m) const {
    auto it = got.find(m);
    return it == got.end() ? 0 : it->second;
  }
  std::map<std::string, int> got;
  std::string order;

 private:
  void Note(const char* m) {
    ++got[m];
    order += std::string(m) + " ";
  }
};

class TouchTest : public GameSceneFixture {
 protected:
  void SetUp() override {
    if (!TypeRegistry::Get().Find("TouchProbe")) TypeRegistry::Get().Add<TouchProbe>("TouchProbe");
    Hand(0, 0);
    Start();
    // The go and shop buttons stand over the middle of the field: out of the way of the world's fingers.
    Find("/UIRoot/GoButton").SetActive(false);
    Find("/UIRoot/ShopButton").SetActive(false);
    Frames(2);
  }

  // A probe with a 100 × 100 collider at a local point of the stage.
  TouchProbe& Probe(float x, float y) {
    SceneObject& stage = Find("/Stage");
    SceneObject& o = Gm().Object().OwnerScene().Create("Probe", &stage);
    o.SetLocalPosition({x, y, -1});
    auto& c = o.Add<Collider>();
    c.size = {100, 100};
    return o.Add<TouchProbe>();
  }
  // The screen point over a local point of the stage.
  Vec2 Screen(float x, float y) {
    const Vec3 world = Find("/Stage").TransformPoint({x, y, 0});
    return WorldToPixels(world) - ScreenToWorldPixels(engine(), {0, 0});
  }
  Input& In() { return engine().GetInput(); }
};

TEST_F(TouchTest, TwoFingersOnOneObjectTrackOnlyTheFirst) {
  TouchProbe& p = Probe(200, 0);

  In().TouchDown(1, Screen(200, 0));
  Frames(1);
  In().TouchDown(2, Screen(210, 10));
  Frames(1);
  EXPECT_EQ(p.Count("Down"), 1);
  In().TouchUp(2, Screen(210, 10));
  Frames(1);
  EXPECT_EQ(p.Count("Up"), 0) << "the second finger was never tracked";
  In().TouchUp(1, Screen(200, 0));
  Frames(1);
  EXPECT_EQ(p.Count("UpAsButton"), 1);
  EXPECT_EQ(p.Count("Up"), 1);
  EXPECT_NE(p.order.find("UpAsButton Up"), std::string::npos) << p.order;
}

TEST_F(TouchTest, AFingerThatSlidesOffSendsExitAndItsLiftOnlyUp) {
  TouchProbe& p = Probe(200, 0);
  In().TouchDown(1, Screen(200, 0));
  Frames(1);
  Frames(1);  // resting on it
  EXPECT_GE(p.Count("Drag"), 1);
  EXPECT_GE(p.Count("Over"), 1);
  In().TouchMove(1, Screen(200, 250));  // onto empty sky
  Frames(1);
  EXPECT_EQ(p.Count("Exit"), 1);
  EXPECT_EQ(p.Count("Enter"), 0);
  In().TouchUp(1, Screen(200, 250));
  Frames(1);
  EXPECT_EQ(p.Count("Up"), 1);
  EXPECT_EQ(p.Count("UpAsButton"), 0);
}

TEST_F(TouchTest, AFingerSlidingOntoAnObjectEntersIt) {
  TouchProbe& a = Probe(100, 0);
  TouchProbe& b = Probe(300, 0);
  In().TouchDown(1, Screen(100, 0));
  Frames(1);
  In().TouchMove(1, Screen(300, 0));
  Frames(1);
  EXPECT_EQ(b.Count("Enter"), 1);
  EXPECT_EQ(a.Count("Exit"), 1);
  EXPECT_EQ(a.Count("Drag"), 1) << "the drag goes to the object the finger went down on";
  // Lifted on the other object: only the one it went down on hears of it, and only "up".
  In().TouchUp(1, Screen(300, 0));
  Frames(1);
  EXPECT_EQ(a.Count("Up"), 1);
  EXPECT_EQ(a.Count("UpAsButton"), 0);
  EXPECT_EQ(b.Count("Up"), 0);
}

TEST_F(TouchTest, SlidingOntoADecorationBreaksIt) {
  GameManager& gm = Gm();
  SceneObject* deco = gm.Pool(PoolId::Deco).pop();
  deco->SetLocalPosition({300, -155, -3});
  deco->SetActive(true);
  Frames(1);
  const int broken = engine().Report().Build().value("decorations_broken", 0);
  In().TouchDown(1, Screen(300, 250));
  Frames(1);
  In().TouchMove(1, Screen(300, -150));
  Frames(1);
  EXPECT_EQ(engine().Report().Build().value("decorations_broken", 0), broken + 1);
  In().TouchUp(1, Screen(300, -150));
  Frames(2);
}

TEST_F(TouchTest, FingersTheInterfaceTookAreNotTheWorlds) {
  TouchProbe& p = Probe(452, -304);  // under the skill button
  In().TouchDown(1, Screen(452, -304));
  Frames(1);
  EXPECT_EQ(p.Count("Down"), 0);
  In().TouchUp(1, Screen(452, -304));
  Frames(1);
  EXPECT_EQ(p.Count("Up"), 0);
}

// Of two objects under a finger the nearer one (lower z) is touched, whichever was made first; of two at
// one depth, the one made first.
TEST_F(TouchTest, TheNearestObjectUnderAFingerIsTheOneTouched) {
  struct Case {
    float firstZ, secondZ;
    bool firstTouched;
  };
  int finger = 1;
  for (const Case c : {Case{-2, -1, true}, Case{-1, -2, false}, Case{-1, -1, true}}) {
    TouchProbe& first = Probe(200, 0);
    TouchProbe& second = Probe(200, 0);
    const auto depth = [](TouchProbe& p, float z) {
      const Vec3 at = p.Object().LocalPosition();
      p.Object().SetLocalPosition({at.x, at.y, z});
    };
    depth(first, c.firstZ);
    depth(second, c.secondZ);
    In().TouchDown(finger, Screen(200, 0));
    Frames(1);
    In().TouchUp(finger, Screen(200, 0));
    Frames(1);
    ++finger;
    EXPECT_EQ(first.Count("Down"), c.firstTouched ? 1 : 0) << c.firstZ << " " << c.secondZ;
    EXPECT_EQ(second.Count("Down"), c.firstTouched ? 0 : 1) << c.firstZ << " " << c.secondZ;
    first.Object().SetActive(false);
    second.Object().SetActive(false);
    Frames(1);
  }
}

}  // namespace
}  // namespace pellmoor::testing
