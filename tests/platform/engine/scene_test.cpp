/*
 * Builds scenes from JSON text and checks lookup, template copies, transforms, error messages,
 * scene switches, animation and bindings. A test loads its text through the fixture, acts on the
 * objects it finds, and reads the result from them or from Recorder components, which log their
 * hooks in a journal shared by the tests. Tests that look at hooks therefore clear the journal
 * just before the step they measure. Anything that waits for a frame, such as a scene switch or a
 * playing clip, advances only through Frames.
 */
#include "platform/engine/Scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Recorder.h"
#include "platform/engine/Animation.h"
#include "support/EngineFixture.h"

namespace pellmoor::testing {
namespace {

class SceneTest : public EngineFixture {
 protected:
  SceneTest() {
    RegisterTestTypes();
    Journal().clear();
  }
  // Turns a failed load into its message. A load that unexpectedly succeeds gives "(loaded)",
  // which matches no expected fragment and so fails the check. The scene name Broken is what puts
  // "scenes/Broken.json" in the messages; exceptions other than SceneError pass through.
  std::string LoadError(const std::string& json) {
    try {
      Load(json, "Broken");
    } catch (const SceneError& e) {
      return e.what();
    }
    return "(loaded)";
  }
};

TEST_F(SceneTest, FindByNameSeesActiveObjectsAndChildPathsSeeInactiveOnes) {
  // Two objects are called Data, and the one under the inactive Gold comes first in scene order,
  // so a search that ignored activity would return the wrong one.
  Scene& s = Load(R"({"objects": [
    {"name": "Info", "children": [{"name": "Gold", "active": false, "children": [{"name": "Data"}]}]},
    {"name": "Data"}]})");
  EXPECT_EQ(s.Find("Gold"), nullptr);
  ASSERT_NE(s.Find("Data"), nullptr);
  EXPECT_EQ(s.Find("Data")->Parent(), nullptr) << "the inactive one is skipped";
  SceneObject* nested = Find("/Info").FindChild("Gold/Data");
  ASSERT_NE(nested, nullptr);
  // Data isn't switched off itself; it is inactive because its parent Gold is.
  EXPECT_FALSE(nested->ActiveInScene());
  EXPECT_EQ(nested->Path(), "/Info/Gold/Data");
  EXPECT_EQ(Find("/Info").FindChild("Gold/Nope"), nullptr);
}

TEST_F(SceneTest, TemplatesCopyAsCloneWithTheirComponentsAndChildren) {
  Scene& s = Load(R"({"templates": {"Monster": {"name": "Monster", "tag": "Monster", "scale": 128,
                       "components": [{"type": "Recorder", "frames": false}],
                       "children": [{"name": "HpBar", "position": [0, 0.6]}]}},
                     "objects": [{"name": "StagePool", "scale": [0.0027777778, 0.0027777778, 1]}]})");
  SceneObject& pool = Find("/StagePool");
  // Drops what the load logged, so that only the copy's hooks are compared.
  Journal().clear();
  SceneObject& m = s.Instantiate(*s.FindTemplate("Monster"), &pool);
  EXPECT_EQ(m.Name(), "Monster(Clone)");
  EXPECT_EQ(m.Tag(), "Monster");
  EXPECT_NE(m.FindChild("HpBar"), nullptr);
  EXPECT_EQ(m.Parent(), &pool);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Monster(Clone).create", "Monster(Clone).activate"}));
  // Switched off before any frame has run; a start hook in the frame that follows would be the
  // last entry instead of the deactivation.
  m.SetActive(false);
  Frames(1);
  EXPECT_EQ(Journal().back(), "Monster(Clone).deactivate") << "never started while inactive";
}

TEST_F(SceneTest, TranslateAlongOwnAxesRespectsRotation) {
  Load(
      R"({"objects": [{"name": "Root", "scale": [2, 2, 1], "children": [{"name": "M", "rotation": 180}]}]})");
  SceneObject& m = Find("/Root/M");
  // Turned by 180 degrees, the object's own +x points to world -x, so it lands at world x -1.
  // Under a parent scaled by 2 that is -0.5 in local units.
  m.Translate({1, 0, 0});
  EXPECT_NEAR(m.Position().x, -1, 1e-5);
  EXPECT_NEAR(m.LocalPosition().x, -0.5f, 1e-5) << "world units, not the parent's scaled units";
  // In world space the rotation plays no part: -1 + 1 = 0.
  m.Translate({1, 0, 0}, Space::World);
  EXPECT_NEAR(m.Position().x, 0, 1e-5);
}

TEST_F(SceneTest, ReparentingKeepsWorldPositionWhenAsked) {
  Load(R"({"objects": [{"name": "A", "position": [5, 0]}, {"name": "B", "position": [1, 1], "scale": 2}]})");
  SceneObject& a = Find("/A");
  // With true the world position stays and the local one is worked out anew: (5 - 1) / 2 = 2 on x,
  // from B's position 1 and scale 2.
  a.SetParent(&Find("/B"), true);
  EXPECT_NEAR(a.Position().x, 5, 1e-5);
  EXPECT_NEAR(a.LocalPosition().x, 2, 1e-5);
  EXPECT_EQ(Find("/B/A").Name(), "A");
}

TEST_F(SceneTest, ValidationErrorsNameTheFileAndTheObjectPath) {
  struct Case {
    const char* json;
    const char* expected;
  };
  // Each expected text is a fragment searched for in the message, so some cases check the file and
  // path as well and others only the reason.
  const Case cases[] = {
      {R"({"objects": [{"name": "UI", "children": [{"name": "Shop", "components": [{"type": "Buton"}]}]}]})",
       "scenes/Broken.json: /UI/Shop: unknown component type 'Buton'"},
      {R"({"objects": [{"name": "UI", "colour": 1}]})", "scenes/Broken.json: /UI: unknown key 'colour'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "activateOnFrame": "/Nope"}]}]})",
       "scenes/Broken.json: /A: 'activateOnFrame': the path '/Nope' names no object"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Animator", "clips": {"C": {"length": 1,
           "events": [{"time": 0, "call": "Recorder.Fly"}]}}}]}]})",
       "the type Recorder has no operation 'Fly'"},
      {R"({"objects": [{"name": "A", "template": "Ghost"}]})", "/A: unknown template 'Ghost'"},
      {R"({"objects": [{"name": "A", "position": "left"}]})", "/A: 'position' must be [x, y] or [x, y, z]"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "label": 5}]}]})",
       "/A: 'label': expected text"},
      {R"({"objects": [)", "scenes/Broken.json: not valid JSON"},
      {R"({"objects": [{"components": []}]})", "a node needs a 'name'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // The second LoadError runs only when the check fails, to show the whole message.
    EXPECT_NE(LoadError(c.json).find(c.expected), std::string::npos) << LoadError(c.json);
  }
}

TEST_F(SceneTest, FailedLoadKeepsThePreviousScene) {
  Load(R"({"objects": [{"name": "Keep"}]})", "Good");
  // The load fails on the object's unknown key, after the JSON itself has parsed; the scene loaded
  // before must still be the active one.
  EXPECT_NE(LoadError(R"({"objects": [{"name": "X", "bad": 1}]})").find("unknown key"), std::string::npos);
  EXPECT_EQ(engine().Scenes().Active()->Name(), "Good");
}

TEST_F(SceneTest, SceneUsesTemplateWithPatches) {
  Load(R"({"templates": {"Button": {"name": "Button", "children": [{"name": "Label",
            "components": [{"type": "Recorder", "label": "default", "frames": false}]}]}},
          "objects": [{"name": "Retry", "template": "Button", "position": [10, 0],
                       "patch": [{"path": "Label", "type": "Recorder", "label": "retry"}]}]})");
  // The patch path is relative to the copy's root, and its value replaces the template's
  // "default". The position written beside the template name applies to the copy too.
  EXPECT_EQ(Find("/Retry/Label").Get<Recorder>()->label, "retry");
  EXPECT_FLOAT_EQ(Find("/Retry").LocalPosition().x, 10);
}

TEST_F(SceneTest, EndOfFrameLoadSwitchesScenesAndKeepsSurvivors) {
  const std::string next = R"({"objects": [{"name": "Next"}]})";
  std::ofstream(TempDir() + "/scenes_dummy");  // ensure folder exists
  std::filesystem::create_directories(TempDir() + "/scenes");
  std::ofstream(TempDir() + "/scenes/Next.json") << next;
  // Indexes the folder again; this has to follow the writing of Next.json for the scene to be
  // found by name.
  engine().GetResources().SetRoot(TempDir());
  Load(
      R"({"objects": [{"name": "Old"}, {"name": "Sound", "components": [{"type": "Recorder", "frames": false}]}]})");
  engine().Scenes().KeepAcrossScenes(Find("/Sound"));
  // Cleared after the object is marked as kept, so the check below sees only what the switch
  // itself causes.
  Journal().clear();
  engine().Scenes().Load("Next");
  EXPECT_EQ(engine().Scenes().Active()->Name(), "Test") << "loads wait for the end of the frame";
  Frames(1);
  EXPECT_EQ(engine().Scenes().Active()->Name(), "Next");
  EXPECT_EQ(engine().Scenes().Active()->Find("Old"), nullptr);
  EXPECT_NE(engine().Scenes().Persistent().Find("Sound"), nullptr);
  EXPECT_TRUE(Journal().empty()) << "the survivor is neither deactivated nor created again";

  auto progress = engine().Scenes().LoadInBackground("Next");
  int frames = 0;
  // The cap of 100 frames makes a load that never finishes fail the test instead of hanging it.
  while (!progress->done && frames < 100) {
    Frames(1);
    ++frames;
  }
  EXPECT_TRUE(progress->done);
  EXPECT_FALSE(progress->failed);
  EXPECT_GT(frames, 1) << "a background load spreads over frames";
  EXPECT_FLOAT_EQ(progress->progress, 1);

  // A background load reports a missing file through its progress object, with failed and error
  // set, rather than by throwing; the active scene stays as it was.
  auto missing = engine().Scenes().LoadInBackground("Missing");
  for (int i = 0; i < 5 && !missing->done; ++i) Frames(1);
  EXPECT_TRUE(missing->failed);
  EXPECT_NE(missing->error.find("scenes/Missing.json"), std::string::npos);
  EXPECT_EQ(engine().Scenes().Active()->Name(), "Next");
}

TEST_F(SceneTest, AnimationClipsKeyframesEventsAndReversePlayback) {
  Load(R"({"objects": [{"name": "Go", "components": [{"type": "Recorder", "frames": false},
     {"type": "Animator", "clips": {"Close": {"length": 0.5, "tracks": [
        {"path": ".", "property": "scale", "keys": [[0, 1, 1, 1], [0.5, 0, 0, 1]]}],
        "events": [{"time": 0.25, "call": "Recorder.Ping"}]}}}]}]})");
  auto* anim = Find("/Go").Get<Animator>();
  auto* rec = Find("/Go").Get<Recorder>();
  anim->Play("Close");
  EXPECT_TRUE(anim->IsPlaying("Close"));
  // 15 frames of 1/60 s reach 0.25 s, half of the clip: the scale is midway between 1 and 0, and
  // the event at 0.25 s has fired once.
  Frames(15, 1.0 / 60);  // 0.25 s
  EXPECT_NEAR(Find("/Go").LocalScale().x, 0.5f, 0.02f);
  EXPECT_NEAR(anim->NormalizedTime(), 0.5f, 0.02f);
  EXPECT_EQ(rec->pings, 1);
  // 35 frames in all, about 0.58 s, run past the clip's 0.5 s. It stops and leaves the scale at
  // its last key.
  Frames(20);
  EXPECT_FALSE(anim->IsPlaying());
  EXPECT_FLOAT_EQ(Find("/Go").LocalScale().x, 0);

  // With a negative speed Play begins at the end of the clip, at normalized time 1, and 40 frames
  // are enough to run back to the first key, where the scale is 1.
  anim->SetSpeed(-1);
  anim->Play("Close");
  EXPECT_FLOAT_EQ(anim->NormalizedTime(), 1);
  Frames(40);
  EXPECT_FLOAT_EQ(Find("/Go").LocalScale().x, 1);
  EXPECT_EQ(rec->pings, 2) << "the event fires going backwards too";
}

// A binding goes to the first component of its type in scene order; what was found stays found only
// while that order stands.
TEST_F(SceneTest, BindingsFollowTheSceneOrderAsItChanges) {
  Load(R"({"objects": [
    {"name": "Caller"},
    {"name": "A", "components": [{"type": "Recorder", "label": "a", "frames": false}]},
    {"name": "B", "children": [{"name": "Slot"}],
     "components": [{"type": "Recorder", "label": "b", "frames": false}]},
    {"name": "C", "children": [{"name": "X"}, {"name": "Y",
     "components": [{"type": "Recorder", "label": "y", "frames": false}]}]}]})");
  const nlohmann::json none = nlohmann::json::object();
  const Props props(none, Find("/Caller"), "test");
  // Resolves the binding afresh on each call and tells the components apart by their label.
  auto bound = [&] {
    return static_cast<Recorder*>(props.ResolveBinding("Recorder.Ping", "call").target)->label;
  };
  EXPECT_EQ(bound(), "a");
  // Asked again with nothing changed, so a remembered answer must equal the first.
  EXPECT_EQ(bound(), "a");
  Find("/A").SetParent(&Find("/B/Slot"));
  EXPECT_EQ(bound(), "b") << "a moved below b";
  // The order is now C, X, B, Slot, A, Y. B has moved along with everything below it, yet is still
  // the first Recorder.
  Find("/B").SetParent(&Find("/C/X"));
  EXPECT_EQ(bound(), "b");
  SceneObject& c = Find("/C");
  SceneObject* y = c.FindChild("Y");
  y->SetSiblingIndex(0);
  EXPECT_EQ(bound(), "y") << "y went before the branch that holds b";
  // No frame runs between the destruction and the next lookup, so the binding must pass over y at
  // once. The pointer y must not be used after this.
  engine().Scenes().Active()->Destroy(*y);
  EXPECT_EQ(bound(), "b") << "a destroyed object binds nothing";
}

}  // namespace
}  // namespace pellmoor::testing
