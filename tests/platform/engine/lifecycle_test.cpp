/*
 * Runs small JSON scenes through the engine frame by frame and checks when component hooks,
 * delayed calls and object removal take place. Recorder components append lines such as "A.start"
 * to one shared journal, and comparing the whole journal catches hooks that are missing, extra or
 * out of order. Loading a scene writes lines of its own, so a test about later frames clears the
 * journal after Load.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "support/EngineFixture.h"

namespace pellmoor::testing {
namespace {

class Lifecycle : public EngineFixture {
 protected:
  // Recorder must be registered before a scene can name it as a type, and the shared journal may
  // still hold an earlier test's lines.
  Lifecycle() {
    RegisterTestTypes();
    Journal().clear();
  }
};

TEST_F(Lifecycle, LoadRunsEveryCreationHookInSceneOrderBeforeAnyStart) {
  Load(R"({"objects": [
    {"name": "A", "components": [{"type": "Recorder"}], "children": [
      {"name": "B", "components": [{"type": "Recorder"}]}]},
    {"name": "C", "active": false, "components": [{"type": "Recorder"}]},
    {"name": "D", "components": [{"type": "Recorder"}]}]})");
  // C is inactive, so not even its create hook runs. The others get create and activate together,
  // parent before child, and no start comes until the whole scene is created.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"A.create", "A.activate", "B.create", "B.activate",
                                                 "D.create", "D.activate", "A.start", "B.start", "D.start"}));
}

TEST_F(Lifecycle, FrameRunsFixedThenFrameThenLate) {
  Load(R"({"objects": [{"name": "A", "components": [{"type": "Recorder"}]}]})");
  Journal().clear();
  Frames(1, 0.02);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"A.fixed", "A.frame", "A.late"}));
}

TEST_F(Lifecycle, ObjectActivatedDuringAFrameStartsBeforeItsFirstFrameHook) {
  Load(R"({"objects": [
    {"name": "A", "components": [{"type": "Recorder", "activateOnFrame": "/C", "frames": false}]},
    {"name": "C", "active": false, "components": [{"type": "Recorder"}]}]})");
  Journal().clear();
  Frames(1, 0.001);  // no fixed step in this frame
  // C is created only now, on its first activation from A's frame hook. It starts and gets the
  // late hook in this frame, but its first frame hook waits for the next one.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"C.create", "C.activate", "C.start", "C.late"}));
  Journal().clear();
  Frames(1, 0.001);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"C.frame", "C.late"}));
}

TEST_F(Lifecycle, DeactivatingAParentDeactivatesChildrenAndStopsTheirFrames) {
  Load(R"({"objects": [{"name": "P", "children": [{"name": "K", "components": [{"type": "Recorder"}]}]}]})");
  Journal().clear();
  Find("/P").SetActive(false);
  EXPECT_FALSE(Find("/P/K").ActiveInScene());
  EXPECT_TRUE(Find("/P/K").ActiveSelf());
  Frames(3);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"K.deactivate"}));
  Find("/P").SetActive(true);
  EXPECT_EQ(Journal().back(), "K.activate");  // created and started once only
}

TEST_F(Lifecycle, ApplicationPauseReachesComponents) {
  Load(R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "frames": false}]}]})");
  Journal().clear();
  events_.next.pause = true;
  Frames(1);
  events_.next.resume = true;
  Frames(1);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"A.pause", "A.resume"}));
}

TEST_F(Lifecycle, FixedStepsFollowScaledTime) {
  Load(R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "frames": false}]}]})");
  struct Case {
    float scale;
    int frames;
    int expectedSteps;
  };
  // 60 frames of 1/60 s are 1 s of real time; at scale 0.5 that is 0.5 s of game time, or 25 steps
  // of 0.02 s.
  for (const Case c : {Case{1, 60, 50}, Case{0.5f, 60, 25}, Case{2, 60, 100}, Case{0, 60, 0}}) {
    SCOPED_TRACE(c.scale);
    auto& rec = *Find("/A").Get<Recorder>();
    rec.recordFrames = true;
    engine().GetTime().SetTimeScale(c.scale);
    Journal().clear();
    Frames(c.frames);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "A.fixed"), c.expectedSteps);
  }
}

TEST_F(Lifecycle, DelayedCallsRunInGameTimeAndCancelByName) {
  Load(R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "frames": false}]}]})");
  auto& rec = *Find("/A").Get<Recorder>();
  Journal().clear();
  rec.CallLater("Ping", 0.5f);
  rec.CallLater("Ping", 0.6f);
  rec.CallLater("Pong", 0.3f);
  EXPECT_TRUE(rec.IsCallPending("Ping"));
  Frames(20);  // 0.33 s
  EXPECT_EQ(Journal(), (std::vector<std::string>{"A.pong"}));
  rec.CancelCall("Ping");  // both pending pings
  // 80 frames in all, 1.33 s, are past both due times, so a ping that survived the cancel would
  // show.
  Frames(60);
  EXPECT_EQ(rec.pings, 0);

  rec.CallLater("Ping", 0.1f);
  engine().GetTime().SetTimeScale(0);
  Frames(60);
  EXPECT_EQ(rec.pings, 0) << "a paused game does not run game-time calls";
  engine().GetTime().SetTimeScale(1);
  // 7 frames are 0.117 s, just past the 0.1 s delay; the second spent at scale 0 has not counted
  // towards it.
  Frames(7);
  EXPECT_EQ(rec.pings, 1);

  rec.CallLater("Ping", 0.1f);
  rec.CallLater("Pong", 0.1f);
  rec.CancelAllCalls();
  Frames(30);
  EXPECT_EQ(rec.pings, 1);
  EXPECT_FALSE(rec.IsCallPending("Pong"));
}

TEST_F(Lifecycle, UnknownDelayedOperationIsLoggedNotRun) {
  Load(R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "frames": false}]}]})");
  Find("/A").Get<Recorder>()->CallLater("Nope", 0);
  Frames(2);
  EXPECT_TRUE(Logged("Recorder.Nope"));
}

TEST_F(Lifecycle, DestroyedObjectsLeaveAtTheEndOfTheFrame) {
  Scene& s = Load(R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "frames": false}],
                      "children": [{"name": "B"}]}]})");
  auto& rec = *Find("/A").Get<Recorder>();
  rec.CallLater("Ping", 0.1f);
  const std::size_t before = s.ObjectCount();
  s.Destroy(Find("/A"));
  EXPECT_EQ(s.Find("A"), nullptr);
  EXPECT_EQ(s.ObjectCount(), before);
  Frames(1);
  // Find misses A at once, but A and its child B stay counted until the frame ends, hence two
  // fewer.
  EXPECT_EQ(s.ObjectCount(), before - 2);
  Frames(10);  // the pending call went with it
  // What left no longer counts towards the peak.
  std::vector<SceneObject*> made;
  for (int i = 0; i < 6; ++i) made.push_back(&s.Create("K"));
  Frames(1);
  const std::size_t peak = engine().PeakObjects();
  s.Destroy(*made[0]);
  s.Destroy(*made[1]);
  Frames(1);
  s.Create("N");
  Frames(1);
  // before - 2 + 6 - 2 + 1 = before + 3. The peak was read with before + 4 objects present; had
  // the two destroyed ones still counted, N would have made it before + 5.
  EXPECT_EQ(s.ObjectCount(), before + 3);
  EXPECT_EQ(engine().PeakObjects(), peak);
}

}  // namespace
}  // namespace pellmoor::testing
