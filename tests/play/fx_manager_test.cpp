/*
 * Writes small effect templates to a temporary folder and checks how FxManager turns them into
 * pools, plays copies and takes them back. LoadFx reads the templates and fills a pool for each
 * one that can be built; Play_Fx takes a copy and switches it on, PlayFor also returns it after a
 * time, and PushGO returns it by hand, with a one-frame reset first if it carries a trail.
 * Templates must be written and the object pool set before LoadFx runs. A last test plays the
 * shipped templates and counts allocations.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/Particles.h"
#include "platform/engine/Scene.h"
#include "play/FxManager.h"
#include "support/AllocCounter.h"
#include "support/EngineFixture.h"

namespace pellmoor::testing {
namespace {
namespace fs = std::filesystem;

// The play area as the play scene has it: a stage root scaled to pixels and the object pool under it.
constexpr const char* kPlayArea = R"({"objects": [
  {"name": "StageRoot", "scale": [0.0027777778, 0.0027777778, 1], "children": [{"name": "ObjectPool"}]},
  {"name": "Fx", "components": [{"type": "FxManager"}]}]})";

class FxManagerTest : public EngineFixture {
 protected:
  FxManagerTest() { FxManager::RegisterType(); }

  // Writes one template as JSON under the folder that LoadFx searches; a test calls it before
  // LoadPlayArea. Without a body the effect is a burst of four particles that live half a second.
  void Effect(const std::string& name, const std::string& body = R"("components": [
      {"type": "ParticleEmitter", "burst": 4, "capacity": 4, "lifetime": 0.5}])",
              const std::string& folder = "Effect/PS") {
    const fs::path p = fs::path(TempDir()) / "templates" / folder / (name + ".json");
    fs::create_directories(p.parent_path());
    // The temporary stream closes at the end of this statement, so the file is complete before
    // anything reads it.
    std::ofstream(p) << R"({"name": ")" << name << R"(", )" << body << "}";
  }
  // Points the resources at the temporary folder, loads the play area and sets the object pool,
  // then calls LoadFx, which puts the waiting copies under that pool.
  FxManager& LoadPlayArea() {
    engine().GetResources().SetRoot(TempDir());
    Load(kPlayArea, "MainScene");
    FxManager& fx = *Find("/Fx").Get<FxManager>();
    fx.objectPool = &Find("/StageRoot/ObjectPool");
    fx.LoadFx();
    return fx;
  }
  // An effect whose child "Blade" draws a trail.
  static constexpr const char* kTrailed = R"("components": [], "children": [{"name": "Blade", "components": [
      {"type": "Trail", "time": 0.5, "minDistance": 0.5, "capacity": 16}]}])";
};

TEST_F(FxManagerTest, EachTemplateGetsAPoolWithItsBatchSize) {
  for (const char* name : {"FX_BossDeath", "FX_Heal", "FX_Explosion", "FX_Jump", "FX_Lightning", "FX_Attack"})
    Effect(name);
  FxManager& fx = LoadPlayArea();
  const struct {
    const char* name;
    std::size_t batch;
  } table[] = {{"FX_BossDeath", 1}, {"FX_Heal", 15},     {"FX_Explosion", 15},
               {"FX_Jump", 5},      {"FX_Lightning", 5}, {"FX_Attack", 30}};
  for (const auto& row : table) {
    ScenePool* pool = fx.FindPool(row.name);
    ASSERT_NE(pool, nullptr) << row.name;
    EXPECT_EQ(pool->Created(), row.batch) << row.name;
    EXPECT_EQ(pool->Available(), row.batch) << row.name;
  }
  EXPECT_EQ(fx.fxData.size(), 6u);
  // These names have no template here: the batch size comes from the name alone.
  EXPECT_EQ(FxManager::BatchSize("FX_HiddenJewel"), 5);
  EXPECT_EQ(FxManager::BatchSize("FX_UseArtifact"), 5);
  EXPECT_EQ(FxManager::BatchSize("FX_Artifact"), 5);
  EXPECT_EQ(FxManager::BatchSize("FX_Destroy003"), 30);
  // The copies wait, switched off, under the object pool.
  SceneObject& pool = Find("/StageRoot/ObjectPool");
  // One child for each copy, 71 in all, so the pool holds nothing besides the copies.
  EXPECT_EQ(pool.ChildCount(), 1u + 15 + 15 + 5 + 5 + 30);
  for (SceneObject* c : pool.Children()) EXPECT_FALSE(c->ActiveSelf()) << c->Name();
  EXPECT_NE(pool.FindChild("FX_Heal(Clone)"), nullptr);
}

TEST_F(FxManagerTest, PlayingPlacesAndActivatesACopyAndABatchOfOneGrowsOnEveryTake) {
  Effect("FX_BossDeath");
  FxManager& fx = LoadPlayArea();
  SceneObject* first = fx.Play_Fx("FX_BossDeath", {0.5f, -0.25f, 0});
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->ActiveInScene());
  EXPECT_NEAR(first->Position().x, 0.5f, 1e-4);
  EXPECT_NEAR(first->Position().y, -0.25f, 1e-4);
  EXPECT_EQ(first->Get<ParticleEmitter>()->AliveCount(), 4) << "its particles start with it";
  SceneObject* second = fx.Play_Fx("FX_BossDeath", {0, 0, 0});
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second) << "a second copy is made before the first comes back";
  // The pool starts with one copy. The first take makes a second and leaves one waiting; the next
  // take finds one again and makes a third.
  EXPECT_EQ(fx.FindPool("FX_BossDeath")->Created(), 3u) << "a pool never hands out its last copy";
  EXPECT_TRUE(Logged("low pool"));
}

// A boss death plays its effect for 1.1 s: the batch of one grows once, at the first boss of a scene, and
// the copy that comes back serves every later boss of that scene without growing or warning again.
TEST_F(FxManagerTest, TheBossDeathPoolGrowsOnceAndThenServesEveryBoss) {
  Effect("FX_BossDeath");
  FxManager& fx = LoadPlayArea();
  ScenePool& pool = *fx.FindPool("FX_BossDeath");
  int warnings = 0;
  log::SetSink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Warning && line.find("low pool: FX_BossDeath") != std::string_view::npos)
      ++warnings;
  });
  for (int boss = 0; boss < 3; ++boss) {
    ASSERT_NE(fx.PlayFor("FX_BossDeath", {0, 0, 0}, 1.1f), nullptr);
    Frames(80);  // past the effect's 1.1 s
  }
  log::ResetSink();
  // The first play grows the pool from one to two and its copy comes back, so the second finds two
  // waiting and takes one without touching the last.
  EXPECT_EQ(pool.Created(), 2u);
  EXPECT_EQ(pool.Available(), 2u);
  EXPECT_EQ(warnings, 1);
}

TEST_F(FxManagerTest, ReleaseWaitsItsGameTimeThenReturnsTheCopy) {
  Effect("FX_Heal");
  FxManager& fx = LoadPlayArea();
  ScenePool& pool = *fx.FindPool("FX_Heal");
  SceneObject* copy = fx.PlayFor("FX_Heal", {0, 0, 0}, 1.1f);
  ASSERT_NE(copy, nullptr);
  const std::size_t waiting = pool.Available();
  Frames(60);  // 1.0 s
  EXPECT_TRUE(copy->ActiveSelf());
  engine().GetTime().SetTimeScale(0);
  Frames(60);
  EXPECT_TRUE(copy->ActiveSelf()) << "game time stands still while the game is frozen";
  engine().GetTime().SetTimeScale(1);
  // 60 frames before the freeze and 7 after it make 67, just past the 66 of 1.1 s; the 60 frozen
  // ones do not count.
  Frames(7);
  EXPECT_FALSE(copy->ActiveSelf());
  EXPECT_EQ(pool.Available(), waiting + 1);
  EXPECT_EQ(fx.Play_Fx("FX_Heal"), copy) << "the copy put back is the next one taken";
}

// With a wait, PushGO returns a routine for the caller to start. When the 0.1 s are over, the
// trail is cleared for a frame, then its time is restored and the copy goes back to the pool.
TEST_F(FxManagerTest, ReleasingATrailedCopyResetsItsTrailForAFrameFirst) {
  Effect("FX_Attack_Way", kTrailed);
  FxManager& fx = LoadPlayArea();
  ScenePool& pool = *fx.FindPool("FX_Attack_Way");
  SceneObject* copy = fx.Play_Fx("FX_Attack_Way", {0, 0, 0});
  ASSERT_NE(copy, nullptr);
  Trail* trail = copy->FindChild("Blade")->Get<Trail>();
  for (int i = 0; i < 10; ++i) {
    copy->Translate({0.02f, 0, 0});
    Frames(1);
  }
  ASSERT_GT(trail->PointCount(), 3);
  const std::size_t waiting = pool.Available();

  // Started by the caller, as the game's call sites do.
  fx.StartRoutine(fx.PushGO("FX_Attack_Way", copy, 0.1f));
  Frames(6);  // the wait runs out in this frame: the reset starts and the copy stays out until its end
  EXPECT_FALSE(copy->ActiveSelf());
  EXPECT_EQ(trail->PointCount(), 0);
  EXPECT_FLOAT_EQ(trail->time, 0.5f) << "the trail's time is put back";
  EXPECT_EQ(pool.Available(), waiting + 1);

  // Its next play starts elsewhere with no streak from the old place.
  SceneObject* again = fx.Play_Fx("FX_Attack_Way", {-1, 0.5f, 0});
  ASSERT_EQ(again, copy);
  Frames(1);
  EXPECT_LE(trail->PointCount(), 1);
  for (const DrawCommand& c : engine().LastDrawList().Commands()) EXPECT_NE(c.kind, DrawKind::Rect);
}

TEST_F(FxManagerTest, ReleaseWithoutWaitIsAtOnceOrAtTheEndOfTheFrameForATrail) {
  Effect("FX_Attack");
  Effect("FX_Attack_Way", kTrailed);
  FxManager& fx = LoadPlayArea();
  SceneObject* plain = fx.Play_Fx("FX_Attack");
  fx.PushGO("FX_Attack", plain);
  EXPECT_FALSE(plain->ActiveSelf());

  SceneObject* trailed = fx.Play_Fx("FX_Attack_Way");
  Trail* trail = trailed->FindChild("Blade")->Get<Trail>();
  fx.PushGO("FX_Attack_Way", trailed);
  EXPECT_TRUE(trailed->ActiveSelf()) << "the trail needs its frame";
  // A negative time marks the reset; it empties the trail while the frame runs, and the copy
  // returns only after that.
  EXPECT_LT(trail->time, 0);
  Frames(1);
  EXPECT_FALSE(trailed->ActiveSelf());
  EXPECT_FLOAT_EQ(trail->time, 0.5f);
}

// The reset runs as a routine on the manager, so stopping the manager's routines cuts it off. The
// time must still be restored, or the copy would keep a negative one for its later plays.
TEST_F(FxManagerTest, AReleaseStoppedHalfWayStillPutsTheTrailTimeBack) {
  Effect("FX_Attack_Way", kTrailed);
  FxManager& fx = LoadPlayArea();
  SceneObject* copy = fx.Play_Fx("FX_Attack_Way");
  Trail* trail = copy->FindChild("Blade")->Get<Trail>();
  fx.PushGO("FX_Attack_Way", copy);
  ASSERT_LT(trail->time, 0);
  fx.StopAllRoutines();
  EXPECT_FLOAT_EQ(trail->time, 0.5f);
}

TEST_F(FxManagerTest, UnknownNamesAndBrokenTemplatesAreLoggedNotFatal) {
  Effect("FX_Heal");
  // Same name in a subfolder: the search goes below Effect/PS, and the pool still gets 15 copies,
  // not 30.
  Effect("FX_Heal", R"("components": [])", "Effect/PS/Extra");
  Effect("FX_Broken", R"("components": [{"type": "NoSuchThing"}])");
  FxManager& fx = LoadPlayArea();
  EXPECT_TRUE(Logged("two effect templates are named FX_Heal"));
  EXPECT_TRUE(Logged("effect FX_Broken cannot be built"));
  EXPECT_EQ(fx.FindPool("FX_Broken"), nullptr);
  EXPECT_EQ(fx.FindPool("FX_Heal")->Created(), 15u);
  EXPECT_EQ(fx.Play_Fx("FX_Nope", {0, 0, 0}), nullptr);
  EXPECT_TRUE(Logged("no effect named FX_Nope"));
  // Releasing into a missing pool still takes the copy out of the world.
  SceneObject* copy = fx.Play_Fx("FX_Heal");
  fx.PushGO("FX_Nope", copy);
  EXPECT_FALSE(copy->ActiveSelf());
}

// Existing only looks up the known manager and may give null, while Instance finds the scene's
// manager or creates an object named FxManager in the active scene.
TEST_F(FxManagerTest, InstanceIsTheScenesOwnOrANewOneThatGoesWithTheScene) {
  Load(kPlayArea, "MainScene");
  EXPECT_EQ(FxManager::Instance(), Find("/Fx").Get<FxManager>());
  Load(R"({"objects": [{"name": "Camera"}]})", "MenuScene");
  EXPECT_EQ(FxManager::Existing(), nullptr) << "forgotten with its scene";
  FxManager* made = FxManager::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Object().Name(), "FxManager");
  EXPECT_EQ(&made->Object().OwnerScene(), engine().Scenes().Active());
  made->fxObjects.push_back(&engine().Scenes().Active()->Create("Leftover"));
  made->DestroyFx();
  EXPECT_TRUE(made->fxObjects.empty());
  // DestroyFx empties the list at once; the objects themselves are gone after the next frame.
  Frames(1);
  EXPECT_EQ(engine().Scenes().Active()->Find("Leftover"), nullptr);
}

// An object that was never active has not made its manager known, so Existing returns null, and
// Instance has to search the scene's inactive objects too before making a new one.
TEST_F(FxManagerTest, InstanceFindsTheScenesManagerOnAnObjectThatNeverWasActive) {
  Load(R"({"objects": [{"name": "Off", "active": false, "components": [{"type": "FxManager"}]}]})",
       "MainScene");
  ASSERT_EQ(FxManager::Existing(), nullptr) << "its object was never active";
  EXPECT_EQ(FxManager::Instance(), Find("/Off").Get<FxManager>()) << "not a second manager";
  Load(R"({"objects": [{"name": "Camera"}]})", "MenuScene");
  EXPECT_EQ(FxManager::Existing(), nullptr) << "forgotten with its scene, though never created";
  FxManager* made = FxManager::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Object().Name(), "FxManager");
  EXPECT_EQ(FxManager::Instance(), made) << "made once";
}

// The shipped effect templates: every effect the game plays by name exists, builds, draws and returns.
class ShippedEffectsTest : public FxManagerTest {};

TEST_F(ShippedEffectsTest, EveryNamedEffectPlaysDrawsAndReturnsWithoutAllocating) {
  const std::string assets = BuildAssetDir();
  if (assets.empty()) GTEST_SKIP() << "PELLMOOR_ASSET_DIR is not set";
  engine().GetResources().SetRoot(assets);
  Load(kPlayArea, "MainScene");
  FxManager& fx = *Find("/Fx").Get<FxManager>();
  fx.objectPool = &Find("/StageRoot/ObjectPool");
  fx.LoadFx();
  EXPECT_FALSE(Logged("cannot be built"));
  const char* named[] = {"FX_Attack",     "FX_Attack_Way", "FX_BossDeath",   "FX_Ghost",
                         "FX_Destroy001", "FX_Destroy002", "FX_Destroy003",  "FX_Destroy004",
                         "FX_Destroy005", "FX_Explosion",  "FX_Heal",        "FX_Jump",
                         "FX_Lightning",  "FX_Artifact",   "FX_HiddenJewel", "FX_UseArtifact"};
  for (const char* name : named) {
    ScenePool* pool = fx.FindPool(name);
    ASSERT_NE(pool, nullptr) << name;
    EXPECT_EQ(pool->BatchSize(), FxManager::BatchSize(name)) << name;
    SceneObject* copy = fx.PlayFor(name, {0, 0, 0}, 1.1f);
    ASSERT_NE(copy, nullptr) << name;
    Frames(3);
    EXPECT_GT(engine().LastDrawList().Size(), 0u) << name << " draws nothing";
    // With the 3 frames before, 73 have run: more than the 66 of 1.1 s and the extra frame of a
    // trail reset.
    Frames(70);
    EXPECT_FALSE(copy->ActiveSelf()) << name << " did not go back to its pool";
    EXPECT_EQ(engine().LastDrawList().Size(), 0u) << name << " left something drawn";
  }
  // Steady play: a few effects at once, played and released over and over.
  auto cycle = [&](int frame) {
    // Starts one effect every 6 frames, so 16 names take 96 frames. An effect is out for about 66,
    // so about eleven overlap, and each is back before its name comes round again.
    if (frame % 6 == 0) fx.PlayFor(named[(frame / 6) % std::size(named)], {0.1f, 0, 0}, 1.1f);
    Frames(1);
  };
  // Six rounds of warm-up let pools and buffers reach their full size; the counted part below
  // repeats the same sequence from frame 576, which is again the start of a round.
  for (int f = 0; f < 576; ++f) cycle(f);
  const std::size_t lines = Logs().size();
  alloc::Scope scope;
  for (int f = 576; f < 1152; ++f) cycle(f);
  EXPECT_EQ(scope.Allocations(), 0u);
  // A line logged during the counted part, such as a low pool warning, fails the test and is
  // shown.
  for (std::size_t i = lines; i < Logs().size(); ++i) ADD_FAILURE() << Logs()[i];
}

}  // namespace
}  // namespace pellmoor::testing
