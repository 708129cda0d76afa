/*
 * Runs coroutines on a scene object and checks when they advance, wait and end. The helper
 * coroutines append a word to a vector at each stage, so a test reads off how far a routine got
 * after StartRoutine and after a number of frames. StartRoutine runs the body up to its first wait
 * at once; later stages need Frames. The tests also tie a routine's life to its owner: stopping it
 * or deactivating the object ends it.
 */
#include "platform/engine/Routine.h"

#include <gtest/gtest.h>

#include "Recorder.h"
#include "support/EngineFixture.h"

namespace pellmoor::testing {
namespace {

class Routines : public EngineFixture {
 protected:
  // The types are registered before the load because the scene names Recorder. The journal is
  // shared between tests, so it is emptied first.
  Routines() {
    RegisterTestTypes();
    Journal().clear();
    Load(R"({"objects": [{"name": "Owner", "components": [{"type": "Recorder", "frames": false}]}]})");
    owner = Find("/Owner").Get<Recorder>();
  }
  Recorder* owner = nullptr;
};

// The vector is held by reference and must outlive the routine. The same wait is awaited once per
// pass: a count of 2 gives step0, wait, step1, wait, done.
Routine Steps(std::vector<std::string>& out, WaitAwaiter wait, int count) {
  for (int i = 0; i < count; ++i) {
    out.push_back("step" + std::to_string(i));
    co_await wait;
  }
  out.push_back("done");
}

TEST_F(Routines, RunsUntilTheFirstWaitInsideStart) {
  std::vector<std::string> out;
  owner->StartRoutine(Steps(out, WaitSeconds(1), 2));
  EXPECT_EQ(out, (std::vector<std::string>{"step0"}));
}

TEST_F(Routines, WaitOfZeroResumesOnTheNextFrame) {
  std::vector<std::string> out;
  // Even a wait of zero suspends, so only step0 is there until a frame has run.
  owner->StartRoutine(Steps(out, WaitSeconds(0), 1));
  EXPECT_EQ(out.size(), 1u);
  Frames(1);
  EXPECT_EQ(out.back(), "done");
}

TEST_F(Routines, GameTimeWaitsFreezeAtTimeScaleZeroWhileRealTimeWaitsRunOn) {
  std::vector<std::string> game, real;
  owner->StartRoutine(Steps(game, WaitSeconds(0.5), 1));
  owner->StartRoutine(Steps(real, WaitRealSeconds(0.5), 1));
  // Set after both routines have reached their wait, so it is the pending waits that are tested.
  engine().GetTime().SetTimeScale(0);
  Frames(60);
  EXPECT_EQ(game.back(), "step0");
  EXPECT_EQ(real.back(), "done");
  engine().GetTime().SetTimeScale(1);
  // Half a second is 30 frames at 60 per second; checking at 29 and 31 leaves a frame on either
  // side for rounding.
  Frames(29);
  EXPECT_EQ(game.back(), "step0");
  Frames(2);
  EXPECT_EQ(game.back(), "done");
}

TEST_F(Routines, StopWhenTheOwnerIsDeactivatedOrStopped) {
  std::vector<std::string> a, b;
  owner->StartRoutine(Steps(a, NextFrame(), 100));
  const RoutineId id = owner->StartRoutine(Steps(b, NextFrame(), 100));
  Frames(2);
  owner->StopRoutine(id);
  Frames(2);
  // step0 came at the start, step1 and step2 from the first two frames; the two frames after the
  // stop added nothing.
  EXPECT_EQ(b.size(), 3u);
  Find("/Owner").SetActive(false);
  // Taken after the deactivation, so any later growth would mean that reactivating had revived the
  // routine.
  const std::size_t at = a.size();
  Find("/Owner").SetActive(true);
  Frames(3);
  EXPECT_EQ(a.size(), at);
  EXPECT_EQ(engine().Routines().Count(), 0u);
}

TEST_F(Routines, RoutineOnAnInactiveObjectDoesNotStart) {
  std::vector<std::string> out;
  Find("/Owner").SetActive(false);
  // An id of 0 means nothing was started; the body doesn't even reach its first line.
  EXPECT_EQ(owner->StartRoutine(Steps(out, NextFrame(), 1)), 0u);
  EXPECT_TRUE(out.empty());
}

Routine Child(std::vector<std::string>& out) {
  out.push_back("child-begin");
  co_await WaitSeconds(0.1);
  out.push_back("child-end");
}
Routine Parent(std::vector<std::string>& out) {
  out.push_back("parent-begin");
  co_await Child(out);
  out.push_back("parent-end");
  co_await EndOfFrame();
  out.push_back("parent-eof");
}

TEST_F(Routines, AwaitingARoutineRunsItAsPartOfTheCaller) {
  std::vector<std::string> out;
  owner->StartRoutine(Parent(out));
  EXPECT_EQ(out, (std::vector<std::string>{"parent-begin", "child-begin"}));
  // The child's 0.1 s takes about 6 frames; the other two leave room for the parent to go on and
  // pass its end-of-frame wait.
  Frames(8);
  EXPECT_EQ(out, (std::vector<std::string>{"parent-begin", "child-begin", "child-end", "parent-end",
                                           "parent-eof"}));
}

TEST_F(Routines, StoppingAParentDestroysTheChildItAwaits) {
  std::vector<std::string> out;
  const RoutineId id = owner->StartRoutine(Parent(out));
  owner->StopRoutine(id);
  // Well past the child's 0.1 s, so a child that had survived its parent would have written
  // child-end by now.
  Frames(10);
  EXPECT_EQ(out, (std::vector<std::string>{"parent-begin", "child-begin"}));
}

// Deactivating the owner doesn't cut off the code that is running: "b" is still written, and the
// routine ends at the co_await after it, before "c".
Routine Deactivator(SceneObject& self, std::vector<std::string>& out) {
  out.push_back("a");
  co_await NextFrame();
  self.SetActive(false);  // stops this very routine; the rest never runs
  out.push_back("b");
  co_await NextFrame();
  out.push_back("c");
}

TEST_F(Routines, ARoutineThatDeactivatesItsOwnerEndsAtItsNextWait) {
  std::vector<std::string> out;
  owner->StartRoutine(Deactivator(Find("/Owner"), out));
  Frames(4);
  EXPECT_EQ(out, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(engine().Routines().Count(), 0u);
}

}  // namespace
}  // namespace pellmoor::testing
