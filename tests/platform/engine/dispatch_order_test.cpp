// The engine's passes walk only what lives; this pins the order in which they reach components, on a scene
// with pooled (inactive) copies, objects switched on and off from inside the passes, disabled components,
// destroys, copies made mid-frame and trigger contacts, against the order the full walk gave.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Recorder.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Render.h"
#include "support/EngineFixture.h"

namespace pellmoor::testing {
namespace {

// Runs a script from its frame and late-frame hooks; sits in the middle of the scene order.
class Director : public Component {
 public:
  // Called up to twice per frame, with late false from the frame hook and true from the late-frame
  // hook. An empty function is skipped, so a director without a script only counts and records its
  // frames.
  std::function<void(int frame, bool late)> script;
  // Raised only in the frame hook, before the script runs, so the first frame is number 1 and the
  // late call of the same frame sees the same number.
  int frame = 0;
  void OnFrame(float) override {
    ++frame;
    // Written before the script runs, so whatever the script causes stands after this entry in the
    // journal. The late hook writes no entry of its own; there only the script's notes show where
    // the director's turn came.
    Journal().push_back("director.frame" + std::to_string(frame));
    if (script) script(frame, false);
  }
  void OnLateFrame(float) override {
    if (script) script(frame, true);
  }
};

// Shared by both tests below. It builds on the engine fixture, which supplies the loading, finding
// and frame stepping, and adds the test component types and a view of the draw list.
class DispatchOrder : public EngineFixture {
 protected:
  DispatchOrder() {
    // The scene text names its components by type, so the types have to be registered before a
    // test calls Load.
    RegisterTestTypes();
    TypeRegistry::Get().Add<Director>("Director");
    // The journal is static and would still hold the entries of an earlier test. Clearing it here,
    // before the scene loads, also keeps the create and activate entries that loading produces.
    Journal().clear();
  }
  // Names the draw commands of the last frame by their x position (each drawing object has its own).
  std::string DrawOrder() {
    std::string out;
    // The cast cuts off the fraction, so an object at x 0.1 prints as 1 and Hero at 0.25 prints as
    // 2, the same digit as P1 at 0.2. Only the place in the string tells those two apart. Each
    // number is followed by a space, the last one too, and the expected strings must match that.
    for (const DrawCommand* d : engine().LastDrawList().Sorted())
      out += std::to_string(static_cast<int>(d->center.x / kPixelsPerWorldUnit * 10)) + " ";
    return out;
  }
};

// Scene order is parent before children, then the next sibling: A, P1, P2, P3, B, D, Hero, C, E,
// F. With the director at D, a script can touch objects whose turn in the pass is over as well as
// objects still to come. The colliders of P1 and P2 overlap Hero's, while C's stays clear of it:
// Hero spans 0.1 to 0.4 and C starts at 0.5. P3 is never switched on, so any entry of its own
// would be an error. E's second recorder has a label because both would otherwise write "E".
constexpr const char* kScene = R"({"templates": {
    "Spark": {"name": "Spark", "components": [{"type": "Recorder", "label": "spark"},
                             {"type": "QuadRenderer", "size": [0.1, 0.1]}]}},
  "objects": [
    {"name": "A", "position": [0.1, 0], "components": [{"type": "Recorder"}, {"type": "QuadRenderer"}]},
    {"name": "Pool", "children": [
      {"name": "P1", "active": false, "position": [0.2, 0], "tag": "Coin",
       "components": [{"type": "Recorder"}, {"type": "Collider", "size": [0.3, 0.3]},
                      {"type": "QuadRenderer", "size": [0.1, 0.1]}]},
      {"name": "P2", "active": false, "position": [0.3, 0], "tag": "Coin",
       "components": [{"type": "Recorder"}, {"type": "Collider", "size": [0.3, 0.3]}]},
      {"name": "P3", "active": false, "position": [0.4, 0],
       "components": [{"type": "Recorder"}, {"type": "QuadRenderer"}]}]},
    {"name": "B", "position": [0.5, 0], "components": [{"type": "Recorder"}, {"type": "QuadRenderer"}]},
    {"name": "D", "components": [{"type": "Director"}]},
    {"name": "Hero", "position": [0.25, 0], "tag": "Player",
     "components": [{"type": "Recorder"}, {"type": "RigidBody", "gravity": false},
                    {"type": "Collider", "size": [0.3, 0.3]}, {"type": "QuadRenderer", "size": [0.2, 0.2]}]},
    {"name": "C", "position": [0.6, 0], "tag": "Coin",
     "components": [{"type": "Recorder"}, {"type": "Collider", "size": [0.2, 0.2]}, {"type": "QuadRenderer"}]},
    {"name": "E", "position": [0.7, 0], "components": [{"type": "Recorder"}, {"type": "Recorder", "label": "E2"}]},
    {"name": "F", "position": [0.8, 0], "active": false, "components": [{"type": "Recorder"}]}]})";

// Runs six scripted frames and compares the complete journal and the draw order after each frame.
// Frames 1 to 4 change the scene in the middle of passes; frames 5 and 6 change nothing and show
// the order the scene settles into.
TEST_F(DispatchOrder, PassesReachLiveComponentsInSceneOrderThroughActivityChanges) {
  Scene& scene = Load(kScene);
  // The script has to be set before the first call to Frames, because it counts on seeing frame 1.
  auto& director = *Find("/D").Get<Director>();
  std::vector<std::string> draws;
  director.script = [&](int frame, bool late) {
    // The notes go into the same journal as the hooks, so the expected list also fixes which hooks
    // ran before a change and which ran after it.
    auto note = [](const std::string& s) { Journal().push_back(s); };
    // Folds frame and phase into one number: the frame hook gives an even value and the late hook
    // the odd one after it. Frame 1 gives 2 and 3, frame 2 gives 4 and 5. The late call of frame 2
    // (5) and everything from the late call of frame 4 on (9 to 13) fall to the default and change
    // nothing.
    switch (frame * 2 + (late ? 1 : 0)) {
      case 2:  // a pooled copy before the director wakes; one after it goes to sleep mid-pass
        note("-> P1 on, E off");
        // P1 is created and activated at once, but its place in this pass has gone by, so it gets
        // no frame hook. Its start follows when the pass ends, in time for the late pass of the
        // same frame.
        Find("/Pool/P1").SetActive(true);
        // E's turn is still to come, so neither of its recorders gets a frame hook in frame 1.
        Find("/E").SetActive(false);
        break;
      case 3:
        note("-> F on (late), B's recorder off");
        // F comes after the director but has not started yet, so it is left out of the rest of
        // this late pass. Its start is recorded before the next triggers and fixed steps.
        Find("/F").SetActive(true);
        // Only the recorder is disabled, not the object. B vanishes from the journal, but its quad
        // is still drawn, which is why the 5 stays in the second draw string.
        Find("/B").Get<Recorder>()->SetEnabled(false);
        break;
      case 4:  // a started object comes back after the director: it still gets this frame's hook
        note("-> E on, P2 on, A off, copy a spark");
        // E was created and started in the opening frame, so coming back gives activate alone,
        // with no second create or start.
        Find("/E").SetActive(true);
        Find("/Pool/P2").SetActive(true);
        // A already had its frame hook, so what it loses in this frame is the late one.
        Find("/A").SetActive(false);
        // The copy joins at the end of the scene order, after F. Like P2 it misses the frame pass
        // it was made in, starts once that pass is over, and gets its first late hook in the same
        // frame.
        scene.Instantiate(*scene.FindTemplate("Spark"));
        break;
      case 6:
        note("-> destroy C, P1 off, B's recorder on, E2 off");
        // Destroying deactivates C right away, and it gets no further hook, not even in the pass
        // that is running.
        scene.Destroy(Find("/C"));
        Find("/Pool/P1").SetActive(false);
        // B's turn in the frame pass is over, so its first hook after being enabled is the late
        // one of this frame.
        Find("/B").Get<Recorder>()->SetEnabled(true);
        // Picked by index because E carries two recorders; index 1 is the one labelled E2. The
        // first recorder keeps running, so E still has its frame entry and only E2 drops out.
        Find("/E").Components()[1]->SetEnabled(false);
        break;
      case 7:
        note("-> A on, P1 on, pool off (late)");
        Find("/A").SetActive(true);
        // P1 goes on and straight off again through its parent in the next line, giving activate
        // followed by deactivate. Its own flag stays on, which matters when the pool returns in
        // frame 4.
        Find("/Pool/P1").SetActive(true);
        Find("/Pool").SetActive(false);
        break;
      case 8:
        note("-> pool on, E2 on, destroy the spark");
        // Switching the parent back on activates P1 and P2, whose own flags are set, and leaves P3
        // off. Both lie before the director, so they miss this frame pass and get the late one.
        Find("/Pool").SetActive(true);
        Find("/E").Components()[1]->SetEnabled(true);
        // The copy is found under its template's name with "(Clone)" added; "spark" is only the
        // label its recorder writes in the journal.
        scene.Destroy(*scene.Find("Spark(Clone)"));
        break;
      default:
        break;
    }
  };
  for (int i = 0; i < 6; ++i) {
    // The journal shows one and two fixed steps in turn, as a step of 0.02 gives: the first 0.03
    // holds one step and leaves 0.01, the next makes 0.04 and holds two. Other frame times would
    // change the number of fixed entries in the expected list.
    Frames(1, 0.03);  // one or two fixed steps and a frame
    // Has to be read after each frame, since the engine only offers the list of the last one.
    draws.push_back(DrawOrder());
  }
  // Each block between two director entries ends one frame and begins the next: the rest of the
  // frame pass, pending starts, the late pass, then triggers, fixed steps and the next frame pass.
  // A contact gives two entries, one from each side, naming the other's tag. P1 and P2 are both
  // tagged Coin, so Hero's two entries after frame 4 read the same. Those contacts were reported
  // before; they come again because the pool was off in between.
  const std::vector<std::string> expected = {"A.create",
                                             "A.activate",
                                             "B.create",
                                             "B.activate",
                                             "Hero.create",
                                             "Hero.activate",
                                             "C.create",
                                             "C.activate",
                                             "E.create",
                                             "E.activate",
                                             "E2.create",
                                             "E2.activate",
                                             "A.start",
                                             "B.start",
                                             "Hero.start",
                                             "C.start",
                                             "E.start",
                                             "E2.start",
                                             "A.fixed",
                                             "B.fixed",
                                             "Hero.fixed",
                                             "C.fixed",
                                             "E.fixed",
                                             "E2.fixed",
                                             "A.frame",
                                             "B.frame",
                                             "director.frame1",
                                             "-> P1 on, E off",
                                             "P1.create",
                                             "P1.activate",
                                             "E.deactivate",
                                             "E2.deactivate",
                                             "Hero.frame",
                                             "C.frame",
                                             "P1.start",
                                             "A.late",
                                             "P1.late",
                                             "B.late",
                                             "-> F on (late), B's recorder off",
                                             "F.create",
                                             "F.activate",
                                             "B.deactivate",
                                             "Hero.late",
                                             "C.late",
                                             "F.start",
                                             "P1.trigger:Player",
                                             "Hero.trigger:Coin",
                                             "A.fixed",
                                             "P1.fixed",
                                             "Hero.fixed",
                                             "C.fixed",
                                             "F.fixed",
                                             "A.fixed",
                                             "P1.fixed",
                                             "Hero.fixed",
                                             "C.fixed",
                                             "F.fixed",
                                             "A.frame",
                                             "P1.frame",
                                             "director.frame2",
                                             "-> E on, P2 on, A off, copy a spark",
                                             "E.activate",
                                             "E2.activate",
                                             "P2.create",
                                             "P2.activate",
                                             "A.deactivate",
                                             "spark.create",
                                             "spark.activate",
                                             "Hero.frame",
                                             "C.frame",
                                             "E.frame",
                                             "E2.frame",
                                             "F.frame",
                                             "P2.start",
                                             "spark.start",
                                             "P1.late",
                                             "P2.late",
                                             "Hero.late",
                                             "C.late",
                                             "E.late",
                                             "E2.late",
                                             "F.late",
                                             "spark.late",
                                             "Hero.trigger:Coin",
                                             "P2.trigger:Player",
                                             "P1.fixed",
                                             "P2.fixed",
                                             "Hero.fixed",
                                             "C.fixed",
                                             "E.fixed",
                                             "E2.fixed",
                                             "F.fixed",
                                             "spark.fixed",
                                             "P1.frame",
                                             "P2.frame",
                                             "director.frame3",
                                             "-> destroy C, P1 off, B's recorder on, E2 off",
                                             "C.deactivate",
                                             "P1.deactivate",
                                             "B.activate",
                                             "E2.deactivate",
                                             "Hero.frame",
                                             "E.frame",
                                             "F.frame",
                                             "spark.frame",
                                             "P2.late",
                                             "B.late",
                                             "-> A on, P1 on, pool off (late)",
                                             "A.activate",
                                             "P1.activate",
                                             "P1.deactivate",
                                             "P2.deactivate",
                                             "Hero.late",
                                             "E.late",
                                             "F.late",
                                             "spark.late",
                                             "A.fixed",
                                             "B.fixed",
                                             "Hero.fixed",
                                             "E.fixed",
                                             "F.fixed",
                                             "spark.fixed",
                                             "A.fixed",
                                             "B.fixed",
                                             "Hero.fixed",
                                             "E.fixed",
                                             "F.fixed",
                                             "spark.fixed",
                                             "A.frame",
                                             "B.frame",
                                             "director.frame4",
                                             "-> pool on, E2 on, destroy the spark",
                                             "P1.activate",
                                             "P2.activate",
                                             "E2.activate",
                                             "spark.deactivate",
                                             "Hero.frame",
                                             "E.frame",
                                             "E2.frame",
                                             "F.frame",
                                             "A.late",
                                             "P1.late",
                                             "P2.late",
                                             "B.late",
                                             "Hero.late",
                                             "E.late",
                                             "E2.late",
                                             "F.late",
                                             "P1.trigger:Player",
                                             "Hero.trigger:Coin",
                                             "Hero.trigger:Coin",
                                             "P2.trigger:Player",
                                             "A.fixed",
                                             "P1.fixed",
                                             "P2.fixed",
                                             "B.fixed",
                                             "Hero.fixed",
                                             "E.fixed",
                                             "E2.fixed",
                                             "F.fixed",
                                             "A.frame",
                                             "P1.frame",
                                             "P2.frame",
                                             "B.frame",
                                             "director.frame5",
                                             "Hero.frame",
                                             "E.frame",
                                             "E2.frame",
                                             "F.frame",
                                             "A.late",
                                             "P1.late",
                                             "P2.late",
                                             "B.late",
                                             "Hero.late",
                                             "E.late",
                                             "E2.late",
                                             "F.late",
                                             "A.fixed",
                                             "P1.fixed",
                                             "P2.fixed",
                                             "B.fixed",
                                             "Hero.fixed",
                                             "E.fixed",
                                             "E2.fixed",
                                             "F.fixed",
                                             "A.fixed",
                                             "P1.fixed",
                                             "P2.fixed",
                                             "B.fixed",
                                             "Hero.fixed",
                                             "E.fixed",
                                             "E2.fixed",
                                             "F.fixed",
                                             "A.frame",
                                             "P1.frame",
                                             "P2.frame",
                                             "B.frame",
                                             "director.frame6",
                                             "Hero.frame",
                                             "E.frame",
                                             "E2.frame",
                                             "F.frame",
                                             "A.late",
                                             "P1.late",
                                             "P2.late",
                                             "B.late",
                                             "Hero.late",
                                             "E.late",
                                             "E2.late",
                                             "F.late"};
  // Compares the whole sequence, so a hook that is missing, doubled or merely out of place fails
  // the test.
  EXPECT_EQ(Journal(), expected);
  // One string per frame, showing the state after that frame's late changes. The first reads A,
  // P1, B, Hero, C. In the second A is off and the spark, at x 0, is last. In the third C is gone,
  // A is back and the pool is off, so P1 is missing. From the fourth on the spark is gone and P1
  // has returned. P2 never shows because it has no renderer.
  const std::vector<std::string> expectedDraws = {"1 2 5 2 6 ", "2 5 2 6 0 ", "1 5 2 0 ",
                                                  "1 2 5 2 ",   "1 2 5 2 ",   "1 2 5 2 "};
  EXPECT_EQ(draws, expectedDraws);
}

// The passes skip the hooks a type leaves to the base; what a type declares, at any depth or access, runs.
struct NoHooks : Component {};
// Counts its frame hooks, and also serves as the base of a type below that adds another hook.
struct FrameOnly : Component {
  int frames = 0;
  void OnFrame(float) override { ++frames; }
};
// The override is private, yet a virtual call through the base still reaches it. Detecting hooks
// must therefore not depend on being able to name the member from outside.
class PrivateLate : public Component {
 public:
  int lates = 0;

 private:
  void OnLateFrame(float) override { ++lates; }
};
// Declares only the fixed step itself and inherits the frame hook from its base. Both have to
// count, or the inherited one would be skipped without notice.
struct StepOnTopOfFrame : FrameOnly {
  int steps = 0;
  void OnFixedStep(float) override { ++steps; }
};
// Checked while compiling. The result is a set of bits, one per hook: zero for a type that
// overrides nothing, and the two bits joined for the type that inherits one hook and declares
// another.
static_assert(HooksOf<NoHooks>() == 0);
static_assert(HooksOf<FrameOnly>() == Component::kFrameHook);
static_assert(HooksOf<PrivateLate>() == Component::kLateFrameHook);
static_assert(HooksOf<StepOnTopOfFrame>() == (Component::kFrameHook | Component::kFixedStepHook));

// Checks the running engine where the assertions above check only the computed bits: two
// registered types from the scene text, and one added directly in code.
TEST_F(DispatchOrder, EveryDeclaredHookRunsWhetherTheTypeIsRegisteredOrNot) {
  TypeRegistry::Get().Add<FrameOnly>("FrameOnly");
  TypeRegistry::Get().Add<PrivateLate>("PrivateLate");
  Scene& scene =
      Load(R"({"objects": [{"name": "A", "components": [{"type": "FrameOnly"}, {"type": "PrivateLate"}]}]})");
  SceneObject& a = *scene.FindPath("/A");
  // Not registered: the engine cannot know its hooks and calls them all.
  auto& unregistered = a.Add<StepOnTopOfFrame>();
  // Three frames of 0.02 each, which come to one fixed step per frame, so every counter below must
  // end at exactly 3. A skipped hook would leave 0 and a hook called twice would give 6.
  Frames(3, 0.02);
  EXPECT_EQ(a.Get<FrameOnly>()->frames, 3);
  EXPECT_EQ(a.Get<PrivateLate>()->lates, 3);
  EXPECT_EQ(unregistered.steps, 3);
  // This count lives in the base type, so it proves that the inherited frame hook ran next to the
  // fixed step the type declares itself.
  EXPECT_EQ(unregistered.frames, 3);
}

}  // namespace
}  // namespace pellmoor::testing
