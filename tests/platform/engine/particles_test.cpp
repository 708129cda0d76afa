/*
 * Checks particle emitters and trails through their own state (live counts, positions, ages) and
 * through the draw list of the last frame. Scenes come from JSON, and an emitter plays when its
 * object is activated, so a burst is there straight after loading. Time then moves either by
 * engine frames of 1/60 s, which follow the time scale, or by calling Advance with an exact step.
 * Later tests cover replay of reused objects, seeded randomness, allocation during play and the
 * settings that copies of a template receive.
 */
#include "platform/engine/Particles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Scene.h"
#include "support/AllocCounter.h"
#include "support/EngineFixture.h"

namespace pellmoor::testing {
namespace {

class ParticlesTest : public EngineFixture {
 protected:
  // One object with one component, from the given component JSON.
  SceneObject& One(const std::string& component, const std::string& extra = "") {
    // The extra text lands inside the object's braces right after its name, so it has to begin
    // with a comma, as in , "active": false.
    Load(R"({"objects": [{"name": "Fx")" + extra + R"(, "components": [)" + component + "]}]}");
    return Find("/Fx");
  }
  // The pointers lead into the engine's last draw list, so callers use them before running another
  // frame and then fetch them again.
  std::vector<const DrawCommand*> Drawn() {
    std::vector<const DrawCommand*> out;
    for (const DrawCommand& c : engine().LastDrawList().Commands()) out.push_back(&c);
    return out;
  }
};

TEST_F(ParticlesTest, BurstAppearsOnActivationAndDiesAfterItsLifetime) {
  SceneObject& o = One(R"({"type": "ParticleEmitter", "burst": 12, "capacity": 16, "lifetime": 0.5,
                           "speed": [100, 200]})");
  auto* e = o.Get<ParticleEmitter>();
  EXPECT_EQ(e->AliveCount(), 12) << "the burst is due the moment the effect plays";
  EXPECT_TRUE(e->IsAlive());
  Frames(1);
  EXPECT_EQ(Drawn().size(), 12u);
  Frames(25);  // 26 frames > 0.5 s
  EXPECT_EQ(e->AliveCount(), 12);
  // These make 36 frames, 0.6 s, past the lifetime of 0.5 s. The 26 frames before come to 0.433 s,
  // which is why all twelve were still alive above.
  Frames(10);
  EXPECT_EQ(e->AliveCount(), 0);
  EXPECT_FALSE(e->IsAlive());
  Frames(1);
  EXPECT_TRUE(Drawn().empty());
}

TEST_F(ParticlesTest, MotionFollowsDirectionGravityAndDrag) {
  // Straight right at 100 units/s, no spread: after 0.5 s a particle is 50 units right.
  SceneObject& o = One(R"({"type": "ParticleEmitter", "burst": 1, "lifetime": 5, "speed": 100,
                           "direction": 0, "spread": 0})");
  auto* e = o.Get<ParticleEmitter>();
  // Advancing by hand gives one exact step, so the place is simply 100 * 0.5 = 50, with no sum of
  // frame times.
  e->Advance(0.5f);
  EXPECT_NEAR(e->ParticleAt(0).position.x, 50, 1e-3);
  EXPECT_NEAR(e->ParticleAt(0).position.y, 0, 1e-3);

  e->gravity = {0, -100};
  // The old particle already has speed and age; clearing and emitting one by hand starts the
  // gravity case from the origin at age 0.
  e->Clear();
  e->Emit(1);
  for (int i = 0; i < 10; ++i) e->Advance(0.1f);
  // The exact fall is 50 units. In ten steps of 0.1 s it comes to 45 or 55, depending on whether
  // position moves before or after velocity, so the bound of 40 holds for both.
  EXPECT_LT(e->ParticleAt(0).position.y, -40) << "a second of gravity pulls it well down";
  EXPECT_LT(e->ParticleAt(0).velocity.y, -99);

  e->gravity = {};
  e->drag = 2;
  e->Clear();
  e->Emit(1);
  for (int i = 0; i < 10; ++i) e->Advance(0.05f);
  // Half a second at drag 2 leaves about 36.8 of the starting 100 by exact decay, or 34.9 when
  // each step takes off a tenth (0.9 to the tenth power); both are under 40.
  EXPECT_LT(e->ParticleAt(0).velocity.x, 40) << "drag slows it";
  EXPECT_GT(e->ParticleAt(0).velocity.x, 0);
}

TEST_F(ParticlesTest, ColourAndSizeChangeOverLifeAndFollowTheObjectsScaleAndPlace) {
  // Under a parent scaled 1/360 (the play area's pixel units), at local (360, 0): world x 1.
  Load(R"({"objects": [{"name": "Pool", "scale": [0.0027777778, 0.0027777778, 1], "children": [
            {"name": "Fx", "position": [360, 0, -5], "components": [{"type": "ParticleEmitter", "burst": 1,
              "lifetime": 1, "size": 20, "sizeOverLife": [1, 0.5], "colors": ["#FF0000FF", "#0000FF00"],
              "color": [1, 1, 1, 0.5]}]}]}]})");
  Frames(1);
  auto drawn = Drawn();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0]->kind, DrawKind::Rect) << "no picture draws a plain quad";
  EXPECT_NEAR(drawn[0]->center.x, 360, 1e-2) << "local 360 px under the pool is 360 screen px";
  // One frame is 1/60 of the one-second life and the size curve falls from 1 to 0.5, so the factor
  // is 1 - 0.5/60 and the size about 19.83.
  EXPECT_NEAR(drawn[0]->size.y, 20 * (1 - 0.5f / 60), 0.2) << "20 px at birth";
  EXPECT_GT(drawn[0]->color.r, 0.9f);
  EXPECT_NEAR(drawn[0]->color.a, 0.5f, 0.02) << "the tint multiplies the curve";
  Frames(29);  // half its life
  drawn = Drawn();
  ASSERT_EQ(drawn.size(), 1u);
  // After 30 frames the size factor is 0.75, so 20 becomes 15. The colour is halfway from opaque
  // red to clear blue: red and blue 0.5, alpha 0.5, which the tint's 0.5 brings down to 0.25.
  EXPECT_NEAR(drawn[0]->size.y, 15, 0.3);
  EXPECT_NEAR(drawn[0]->color.r, 0.5f, 0.03);
  EXPECT_NEAR(drawn[0]->color.b, 0.5f, 0.03);
  EXPECT_NEAR(drawn[0]->color.a, 0.25f, 0.02);
  // The pool's z scale is 1, so the local z of -5 reaches the world unscaled, unlike x and y.
  EXPECT_FLOAT_EQ(drawn[0]->depthMajor, 5) << "z -5 is nearer than z 0";
}

TEST_F(ParticlesTest, StreamEmitsAtItsRateForItsDurationAndCapacityCapsIt) {
  SceneObject& o = One(R"({"type": "ParticleEmitter", "rate": 60, "duration": 0.5, "lifetime": 10,
                           "capacity": 100})");
  auto* e = o.Get<ParticleEmitter>();
  Frames(60);
  // 60 per second for 0.5 s is 30. The lifetime of 10 s keeps any from dying during the test, so
  // the live count equals the number emitted, give or take one at the edges of the duration.
  EXPECT_NEAR(e->AliveCount(), 30, 1);
  EXPECT_FALSE(e->IsEmitting());

  e->SetCapacity(10);
  e->Clear();
  // Play starts the half-second stream afresh. It would emit about 30 again, so a count of 10 can
  // only come from the new capacity.
  e->Play();
  Frames(30);
  EXPECT_EQ(e->AliveCount(), 10) << "never more than the capacity";
}

TEST_F(ParticlesTest, RepeatedBurstsFollowTheirInterval) {
  SceneObject& o = One(R"({"type": "ParticleEmitter", "burst": 3, "burstCount": 3, "burstInterval": 0.2,
                           "lifetime": 10, "capacity": 20})");
  auto* e = o.Get<ParticleEmitter>();
  EXPECT_EQ(e->AliveCount(), 3);
  Frames(11);  // 0.183 s
  EXPECT_EQ(e->AliveCount(), 3);
  // Bursts fall at 0, 0.2 and 0.4 s. 13 frames are 0.217 s, just past the second, and the 12 after
  // them make 0.417 s, just past the third. The burst at activation is one of the three in
  // burstCount, so emission ends there.
  Frames(2);
  EXPECT_EQ(e->AliveCount(), 6);
  Frames(12);
  EXPECT_EQ(e->AliveCount(), 9);
  EXPECT_FALSE(e->IsEmitting());
}

TEST_F(ParticlesTest, ALoopingEmitterBurstsAgainEachPeriodUntilStopped) {
  SceneObject& o = One(R"({"type": "ParticleEmitter", "burst": 2, "loop": true, "duration": 0.5,
                           "lifetime": 0.2, "capacity": 8})");
  auto* e = o.Get<ParticleEmitter>();
  int bursts = 0;
  int last = e->AliveCount();
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    // Particles live 0.2 s and bursts are 0.5 s apart, so the count is back at 0 before each new
    // burst and every burst shows as a rise. The one made on activation is already in the starting
    // value of last and is not counted.
    if (e->AliveCount() > last) ++bursts;
    last = e->AliveCount();
  }
  EXPECT_EQ(bursts, 4) << "two seconds of a half-second period, after the burst at play";
  EXPECT_TRUE(e->IsEmitting());
  // Stop ends the emission but leaves living particles to age out, so the test runs on for a
  // second, well past their 0.2 s.
  e->Stop();
  Frames(60);
  EXPECT_FALSE(e->IsAlive());
}

TEST_F(ParticlesTest, BoltIsAChainOfSegmentsFromEndToEnd) {
  SceneObject& o = One(R"({"type": "ParticleEmitter", "shape": "bolt", "burst": 8, "from": [0, 400],
                           "to": [0, 0], "jitter": 30, "size": 6, "lifetime": 0.2, "capacity": 8})");
  auto* e = o.Get<ParticleEmitter>();
  ASSERT_EQ(e->AliveCount(), 8);
  // Each particle is one segment of the bolt and carries its own length. The sum can reach 400
  // only if the segments leave no gap between the two ends.
  float lengths = 0;
  float minY = 1e9f, maxY = -1e9f;
  for (int i = 0; i < 8; ++i) {
    const auto& p = e->ParticleAt(i);
    lengths += p.length;
    minY = std::min(minY, p.position.y);
    maxY = std::max(maxY, p.position.y);
    EXPECT_LE(std::fabs(p.position.x), 30.0f);
  }
  EXPECT_GE(lengths, 400.0f) << "a zigzag is at least as long as the straight line";
  // Split evenly, eight segments over 400 units are 50 tall each, so the centres of the outermost
  // lie near 25 and 375.
  EXPECT_LT(minY, 50.0f);
  EXPECT_GT(maxY, 350.0f);
}

TEST_F(ParticlesTest, APooledCopyReplaysFromTheStartWhenActivatedAgain) {
  SceneObject& o = One(R"({"type": "ParticleEmitter", "burst": 5, "lifetime": 2, "capacity": 8})");
  auto* e = o.Get<ParticleEmitter>();
  Frames(10);
  o.SetActive(false);
  EXPECT_EQ(e->AliveCount(), 0) << "nothing of the last play is left in the pool";
  Frames(1);
  o.SetActive(true);
  EXPECT_EQ(e->AliveCount(), 5);
}

// A copy woken and put away at once (a pool filling up) spawns nothing: its sparks, when it is played later,
// are those of a copy that was never woken. Whatever looks at an emitter right after a play sees the
// burst, as if it had been spawned inside the play: a stop, a second play, a drawing.
TEST_F(ParticlesTest, ACopyPutAwayUnseenSpawnsNothingAndAPlayIsSeenAtOnce) {
  SceneObject& o = One(R"({"type": "ParticleEmitter", "burst": 4, "lifetime": 2, "capacity": 16,
                           "speed": [10, 90], "seed": 5})",
                       R"(, "active": false)");
  auto* e = o.Get<ParticleEmitter>();
  // Reading the live count is itself a look at the emitter, so calling this makes a burst that is
  // still due spawn. The x velocities depend on random speeds, so equal lists mean equal draws.
  auto sparks = [&] {
    std::vector<float> out;
    for (int i = 0; i < e->AliveCount(); ++i) out.push_back(e->ParticleAt(i).velocity.x);
    return out;
  };
  o.SetActive(true);
  const std::vector<float> first = sparks();
  ASSERT_EQ(first.size(), 4u);
  o.SetActive(false);
  // This rewinds the random sequence to where the first play began. If the unseen activation below
  // drew from it, the last one would get later numbers and other sparks.
  e->Seed(5);
  o.SetActive(true);
  o.SetActive(false);  // woken and put away, never looked at
  o.SetActive(true);
  EXPECT_EQ(sparks(), first) << "the copy put away spent none of its randomness";

  e->Play();
  // Play does not clear what is alive: the 4 sparks of the last activation stay and the new burst
  // adds 4. Stop has to let the burst that is due spawn first, or the count would stay at 4.
  e->Stop();
  EXPECT_EQ(e->AliveCount(), 8) << "a stop right after a play keeps its burst";
  e->Clear();
  e->Play();
  e->Play();
  EXPECT_EQ(e->AliveCount(), 8) << "two plays in a row spawn two bursts";
  e->Clear();
  e->Play();
  Frames(1);
  EXPECT_EQ(Drawn().size(), 4u);
}

TEST_F(ParticlesTest, AFrozenGameFreezesParticles) {
  SceneObject& o = One(R"({"type": "ParticleEmitter", "burst": 2, "lifetime": 0.3, "speed": 50})");
  auto* e = o.Get<ParticleEmitter>();
  engine().GetTime().SetTimeScale(0);
  Frames(60);
  // The 60 frames are a second of real time, over three times the lifetime, so particles running
  // on real time would be gone.
  EXPECT_EQ(e->AliveCount(), 2);
  EXPECT_FLOAT_EQ(e->ParticleAt(0).age, 0);
  engine().GetTime().SetTimeScale(1);
  Frames(30);
  EXPECT_EQ(e->AliveCount(), 0);
}

TEST_F(ParticlesTest, BadSettingsAreErrorsNamingTheFile) {
  // In turn: an unknown shape, a lifetime of zero, an empty colour list and a width with three
  // values. Loading has to throw SceneError for each; reaching ADD_FAILURE means the setting was
  // accepted.
  for (const char* bad :
       {R"({"type": "ParticleEmitter", "shape": "cube"})", R"({"type": "ParticleEmitter", "lifetime": 0})",
        R"({"type": "ParticleEmitter", "colors": []})", R"({"type": "Trail", "width": [1, 2, 3]})"}) {
    try {
      One(bad);
      ADD_FAILURE() << "loaded: " << bad;
    } catch (const SceneError& e) {
      EXPECT_NE(std::string(e.what()).find("scenes/Test.json"), std::string::npos) << e.what();
    }
  }
}

TEST_F(ParticlesTest, TrailFollowsTheObjectAndFades) {
  SceneObject& o = One(R"({"type": "Trail", "time": 0.5, "minDistance": 0.01, "width": [0.1, 0],
                           "capacity": 64})");
  auto* t = o.Get<Trail>();
  // Each move of 0.05 exceeds the minimum distance of 0.01, so a frame can add a point. The 20
  // frames last 0.33 s, less than the trail's 0.5 s, so none ages out yet.
  for (int i = 0; i < 20; ++i) {
    o.Translate({0.05f, 0, 0});
    Frames(1);
  }
  EXPECT_GE(t->PointCount(), 15);
  auto drawn = Drawn();
  ASSERT_FALSE(drawn.empty());
  // The newest segment is the widest and the most opaque.
  const DrawCommand* newest = drawn.back();
  // The draw list runs from the tail to the object, so the front is the oldest segment.
  const DrawCommand* oldest = drawn.front();
  EXPECT_GT(newest->size.y, oldest->size.y);
  EXPECT_GT(newest->color.a, oldest->color.a);
  EXPECT_GT(newest->center.x, oldest->center.x);
  // Standing still, the points age out and nothing is drawn.
  Frames(40);
  EXPECT_LE(t->PointCount(), 1);
  EXPECT_TRUE(Drawn().empty());
}

TEST_F(ParticlesTest, TrailResetByNegativeTimeClearsAndRecordsNothingUntilRestored) {
  SceneObject& o = One(R"({"type": "Trail", "time": 1, "minDistance": 0.01, "capacity": 8})");
  auto* t = o.Get<Trail>();
  for (int i = 0; i < 20; ++i) {
    o.Translate({0.05f, 0, 0});
    Frames(1);
  }
  EXPECT_EQ(t->PointCount(), 8) << "a full trail drops its oldest point";
  // A negative time makes the next frame drop the points, and the move of a whole unit below
  // records none.
  t->time = -1;
  o.Translate({1, 0, 0});
  Frames(1);
  EXPECT_EQ(t->PointCount(), 0);
  EXPECT_TRUE(Drawn().empty());
  t->time = 1;
  o.SetPosition({-3, 0, 0});  // the next play starts somewhere else: no streak back to the old place
  Frames(1);
  EXPECT_EQ(t->PointCount(), 1);
  EXPECT_TRUE(Drawn().empty()) << "a single point at the object draws nothing";
}

TEST_F(ParticlesTest, PlayingAndDrawingAllocateNothingAfterWarmUp) {
  std::string objects;
  for (int i = 0; i < 20; ++i) {
    if (i) objects += ",";
    objects += R"({"name": "Fx)" + std::to_string(i) + R"(", "components": [
      {"type": "ParticleEmitter", "burst": 10, "rate": 30, "duration": 0.3, "lifetime": [0.2, 0.6],
       "speed": [50, 150], "gravity": [0, -200], "capacity": 24, "colors": ["#FFFFFF", "#FF800000"]},
      {"type": "Trail", "time": 0.2, "minDistance": 0.001, "capacity": 16}]})";
  }
  Load(R"({"objects": [)" + objects + "]}");
  Scene& scene = *engine().Scenes().Active();
  auto cycle = [&](int frame) {
    // Every 40th frame each object is switched off and on, so replaying is measured along with
    // moving, emitting and drawing.
    for (SceneObject* root : scene.Roots()) {
      root->Translate({0.01f, 0.005f, 0});
      if (frame % 40 == 0) {
        root->SetActive(false);
        root->SetActive(true);
      }
    }
    Frames(1);
  };
  // The warm-up covers three replays, at frames 0, 40 and 80, so that buffers have grown to their
  // working size before the counter below starts. The 240 measured frames hold six more.
  for (int f = 0; f < 120; ++f) cycle(f);
  alloc::Scope scope;
  for (int f = 0; f < 240; ++f) cycle(f);
  EXPECT_EQ(scope.Allocations(), 0u);
}

// Copies of a template take their settings from what the node gave the first copy: a later copy must be
// set up exactly like one read from the node, whatever the first one went through since, and a patch on
// top of the template must still count.
TEST_F(ParticlesTest, EveryCopyOfATemplateIsSetUpByItsNodeAlone) {
  Load(R"({"templates": {
      "Spark": {"name": "Spark", "components": [{"type": "ParticleEmitter", "capacity": 6, "burst": 3,
        "lifetime": [0.2, 0.4], "speed": 80, "shape": "circle", "radius": 5, "seed": 99,
        "colors": ["#FF0000FF", "#00FF0000"], "sizeOverLife": [1, 0.5]}]},
      "BigSpark": {"name": "BigSpark", "template": "Spark",
        "patch": [{"path": ".", "type": "ParticleEmitter", "capacity": 10, "burst": 9}]}},
    "objects": [{"name": "Holder"}]})");
  Scene& scene = *engine().Scenes().Active();
  SceneObject& first = scene.Instantiate(*scene.FindTemplate("Spark"));
  auto* a = first.Get<ParticleEmitter>();
  ASSERT_NE(a, nullptr);
  // The first copy is changed in every way a later one might wrongly pick up: burst, capacity and
  // radius all differ from the node's 3, 6 and 5.
  a->burst = 40;
  a->SetCapacity(2);
  a->radius = 0;
  Frames(3);
  for (int copy = 0; copy < 2; ++copy) {
    SceneObject& again = scene.Instantiate(*scene.FindTemplate("Spark"));
    auto* b = again.Get<ParticleEmitter>();
    EXPECT_EQ(b->burst, 3);
    EXPECT_EQ(b->Capacity(), 6);
    EXPECT_EQ(b->shape, ParticleEmitter::Shape::Circle);
    EXPECT_FLOAT_EQ(b->radius, 5);
    EXPECT_FLOAT_EQ(b->lifetime.max, 0.4f);
    EXPECT_EQ(b->colorOverLife.count, 2);
    EXPECT_FLOAT_EQ(b->sizeOverLife.keys[1], 0.5f);
    EXPECT_EQ(b->AliveCount(), 3) << "it plays its own burst on activation";
  }
  // Seeded copies draw the same sparks.
  SceneObject& c1 = scene.Instantiate(*scene.FindTemplate("Spark"));
  SceneObject& c2 = scene.Instantiate(*scene.FindTemplate("Spark"));
  auto* e1 = c1.Get<ParticleEmitter>();
  auto* e2 = c2.Get<ParticleEmitter>();
  ASSERT_EQ(e1->AliveCount(), e2->AliveCount());
  for (int i = 0; i < e1->AliveCount(); ++i) {
    // The seed of 99 is part of the node, so each copy starts the same sequence from its
    // beginning, however many copies were made before.
    EXPECT_FLOAT_EQ(e1->ParticleAt(i).velocity.x, e2->ParticleAt(i).velocity.x);
    EXPECT_FLOAT_EQ(e1->ParticleAt(i).life, e2->ParticleAt(i).life);
  }
  // Two copies are made, so the patched values are checked both on the first and on a repeat.
  for (int copy = 0; copy < 2; ++copy) {
    auto* big = scene.Instantiate(*scene.FindTemplate("BigSpark")).Get<ParticleEmitter>();
    EXPECT_EQ(big->burst, 9);
    EXPECT_EQ(big->Capacity(), 10);
    EXPECT_FLOAT_EQ(big->radius, 5) << "what the patch leaves alone stays the template's";
  }
}

}  // namespace
}  // namespace pellmoor::testing
