// Pools and timed release: whole-batch growth and the "low pool" warning on a bare pool and on the play
// scene's eighteen pools, real-time release through the controller against game-time release through an
// object's own behaviour.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "GameSceneFixture.h"
#include "combat/MonsterManager.h"
#include "core/ObjectPool.h"
#include "platform/engine/Props.h"
#include "platform/engine/Render.h"
#include "play/DecoManager.h"
#include "play/PlayTypes.h"
#include "support/AllocCounter.h"

namespace pellmoor::testing {
namespace {

// A pool of plain numbers, so growth can be watched without a scene.
struct Made {
  // Each number has its own allocation, so the pointers held by the pool stay valid when this
  // vector grows.
  std::vector<std::unique_ptr<int>> all;
  // The factory captures this object, so a Made must be declared before its pool and outlive it.
  // Each number's value is its place in the order of making.
  ObjectPool<int*>::Func Factory() {
    return [this] {
      all.push_back(std::make_unique<int>(static_cast<int>(all.size())));
      return all.back().get();
    };
  }
};

// A pop that finds one object left adds a whole batch first. With batches of five, four pops leave
// 1; the fifth logs one warning, makes 10 in all and leaves 5 after handing one out.
TEST(ObjectPool, NeverHandsOutItsLastObjectWithoutAddingABatch) {
  int lowPool = 0;
  // The sink writes to a local counter, so it has to be reset before the test returns.
  log::SetSink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Warning && line.find("low pool") != std::string_view::npos) ++lowPool;
  });
  Made made;
  ObjectPool<int*> pool(5, made.Factory());
  EXPECT_EQ(pool.Created(), 5u);
  std::vector<int*> out;
  for (int i = 0; i < 4; ++i) out.push_back(pool.pop());
  EXPECT_EQ(pool.Available(), 1u);
  EXPECT_EQ(lowPool, 0);
  out.push_back(pool.pop());  // the fifth of five: a batch comes first
  EXPECT_EQ(lowPool, 1);
  EXPECT_EQ(pool.Created(), 10u);
  EXPECT_EQ(pool.Available(), 5u);
  // Last in, first out.
  pool.push(out[0]);
  // The same object comes straight back, so all five in the list are still out and can each be
  // returned once below.
  EXPECT_EQ(pool.pop(), out[0]);
  // Pools never shrink.
  for (int* p : out) pool.push(p);
  EXPECT_EQ(pool.Created(), 10u);
  EXPECT_EQ(pool.Available(), 10u);
  log::ResetSink();
}

// After three batches every object comes back without the stack growing: returns happen in play.
TEST(ObjectPool, TakingAllAndPuttingThemBackMakesNothingOnceGrown) {
  // Growth logs warnings; they are swallowed here because only allocations matter.
  log::SetSink([](LogLevel, std::string_view) {});
  Made made;
  ObjectPool<int*> pool(3, made.Factory());
  std::vector<int*> out;
  out.reserve(16);
  while (pool.Created() < 9) out.push_back(pool.pop());
  // Counting starts after the growth. With batches of three, the third and sixth pops each add a
  // batch, so six objects are out and three are in the pool, and the six returns must fit into
  // room the stack already has.
  const alloc::Scope scope;
  for (int* p : out) pool.push(p);
  EXPECT_EQ(pool.Available(), pool.Created());
  EXPECT_EQ(scope.Allocations(), 0u);
  log::ResetSink();
}

// Both an unmade pool and one whose factory fails must answer pop with null, so callers need to
// check for it.
TEST(ObjectPool, APoolThatWasNeverMadeGivesNothing) {
  ObjectPool<int*> pool;
  EXPECT_FALSE(pool.IsCreated());
  EXPECT_EQ(pool.pop(), nullptr);
  ObjectPool<int*> broken(3, [] { return static_cast<int*>(nullptr); });
  EXPECT_EQ(broken.Created(), 0u) << "a factory that cannot make an object adds nothing";
  EXPECT_EQ(broken.pop(), nullptr);
}

class ScenePoolTest : public GameSceneFixture {
 protected:
  void SetUp() override {
    Hand(0, 0);
    Start();
  }
  // Pools hand out inactive objects; this switches one on as a caller in play would. A null from
  // the pool is passed on.
  SceneObject* Pop(ScenePool& pool) {
    SceneObject* o = pool.pop();
    if (o) o->SetActive(true);
    return o;
  }
};

TEST_F(ScenePoolTest, TheEighteenPoolsAreMadeWithTheirBatchesParentsAndScales) {
  GameManager& gm = Gm();
  SceneObject* stage = gm.stagePool;
  SceneObject* objects = gm.objectPool;
  struct Case {
    ScenePool* pool;
    int batch;
    const char* copyName;
    SceneObject* parent;
    Vec3 scale;  // zero: the template's own
  };
  // Zero marks rows whose scale is left to the template, and the scale check below skips them.
  const Vec3 own{0, 0, 0};
  const Case cases[] = {
      {&gm.Pool(PoolId::Damage), 50, "Damage(Clone)", objects, own},
      {&gm.Pool(PoolId::Deco), 10, "Deco(Clone)", stage, {128, 128, 5}},
      {&gm.Pool(PoolId::Monster), 20, "Monster(Clone)", stage, {128, 128, 5}},
      {&gm.Pool(PoolId::Coin), 200, "Coin(Clone)", objects, {1, 1, 1}},
      {&gm.Pool(PoolId::Gem), 15, "Gem(Clone)", objects, {40, 40, 1}},
      {&gm.Pool(PoolId::Key), 5, "Key(Clone)", objects, {40, 40, 1}},
      {&gm.Pool(PoolId::Potion), 10, "Potion(Clone)", objects, {40, 40, 1}},
      {&gm.Pool(PoolId::ManaPotion), 10, "ManaPotion(Clone)", objects, {40, 40, 1}},
      {&gm.Pool(PoolId::Treasure), 5, "Treasure(Clone)", stage, {128, 128, 5}},
      {&gm.Pool(PoolId::UsedKey), 5, "UsedKey(Clone)", objects, {1, 1, 1}},
      {&gm.Pool(PoolId::Special), 5, "Special(Clone)", objects, {40, 40, 1}},
      {&gm.Pool(PoolId::Message), 20, "Message(Clone)", objects, {1, 1, 1}},
      {&gm.Pool(PoolId::Bonfire), 1, "Bonfire(Clone)", objects, {128, 128, 5}},
      {&gm.Pool(PoolId::Fireball), 15, "Fireball(Clone)", objects, {64, 64, 64}},
      {&gm.Pool(PoolId::Bomb), 5, "Bomb(Clone)", objects, {64, 64, 64}},
      {&gm.Pool(PoolId::Meteo), 10, "Meteo(Clone)", objects, {128, 128, 5}},
      {&gm.Pool(PoolId::Hornshot), 5, "Hornshot(Clone)", objects, own},
      {&gm.Pool(PoolId::BossFire), 5, "BossFire(Clone)", objects, own},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.copyName);
    EXPECT_EQ(c.pool->BatchSize(), c.batch);
    // Read before the pop: the bonfire pool, with a batch of one, already grows to two on its
    // first take.
    EXPECT_EQ(c.pool->Created(), static_cast<std::size_t>(c.batch));
    SceneObject* o = c.pool->pop();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->Name(), c.copyName);
    EXPECT_EQ(o->Parent(), c.parent);
    EXPECT_FALSE(o->ActiveSelf()) << "a popped object is still inactive";
    if (!(c.scale == own)) {
      EXPECT_EQ(o->LocalScale(), c.scale);
    }
    // Put back so that each pool has its object in again when the next row runs.
    c.pool->push(o);
  }
  // Walks every pool id, so a pool added to the enum but not to the scene's list is caught even
  // without a row above.
  for (std::size_t i = 0; i < kPoolCount; ++i)
    EXPECT_TRUE(gm.Pool(static_cast<PoolId>(i)).IsCreated())
        << kPoolNames[i] << " is not in the scene's list";
  EXPECT_EQ(gm.decoTexture.size(), 5u);
  EXPECT_EQ(gm.treasureTexture.size(), 2u);
  EXPECT_EQ(gm.specialTexture.size(), 6u);
  for (PictureId p : gm.artifactTexture) EXPECT_NE(p, 0u);
}

TEST_F(ScenePoolTest, DecorationsGetARandomTextureWhenMade) {
  GameManager& gm = Gm();
  std::set<PictureId> seen;
  std::vector<SceneObject*> out;
  // Forty are held at once, so they are different objects from several batches of ten.
  for (int i = 0; i < 40; ++i) {
    SceneObject* d = gm.Pool(PoolId::Deco).pop();
    const PictureId p = d->GetInChildren<QuadRenderer>(true)->picture;
    EXPECT_NE(std::find(gm.decoTexture.begin(), gm.decoTexture.end(), p), gm.decoTexture.end());
    seen.insert(p);
    out.push_back(d);
  }
  // The texture is drawn at random, so one of the five may be missing without failing the test.
  EXPECT_GE(seen.size(), 4u);
  for (SceneObject* d : out) gm.Pool(PoolId::Deco).push(d);
}

TEST_F(ScenePoolTest, FiftyDamageNumbersInARowMakeASecondBatchAtTheFiftieth) {
  GameManager& gm = Gm();
  std::vector<SceneObject*> out;
  // 49 of 50 taken leaves the last one, which is still no reason to grow or warn.
  for (int i = 0; i < 49; ++i) out.push_back(Pop(gm.Pool(PoolId::Damage)));
  EXPECT_EQ(gm.Pool(PoolId::Damage).Created(), 50u);
  EXPECT_EQ(gm.Pool(PoolId::Damage).Available(), 1u);
  EXPECT_FALSE(Logged("low pool"));
  out.push_back(Pop(gm.Pool(PoolId::Damage)));
  EXPECT_TRUE(Logged("low pool"));
  // The fiftieth take adds 50 before handing one out: 100 made, 50 out, 50 left.
  EXPECT_EQ(gm.Pool(PoolId::Damage).Created(), 100u);
  EXPECT_EQ(gm.Pool(PoolId::Damage).Available(), 50u);
  EXPECT_EQ(ActiveUnder("/Stage/ObjectPool", "Damage(Clone)"), 50);
}

TEST_F(ScenePoolTest, TheOneBonfireMakesASecondOnTheFirstTake) {
  GameManager& gm = Gm();
  EXPECT_EQ(gm.Pool(PoolId::Bonfire).Created(), 1u);
  SceneObject* first = Pop(gm.Pool(PoolId::Bonfire));
  EXPECT_EQ(gm.Pool(PoolId::Bonfire).Created(), 2u) << "a pool never hands out its last object";
  EXPECT_EQ(gm.Pool(PoolId::Bonfire).Available(), 1u);
  // Hidden by hand before the return, since a popped object is expected to be inactive.
  first->SetActive(false);
  gm.Pool(PoolId::Bonfire).push(first);
  // Two are available now, so this take needs no new batch, and the last one returned comes out
  // first.
  SceneObject* again = Pop(gm.Pool(PoolId::Bonfire));
  EXPECT_EQ(again, first);
  EXPECT_EQ(gm.Pool(PoolId::Bonfire).Created(), 2u) << "no growth while the earlier one came back";
  // Only one is left this time, so the take adds another batch of one.
  Pop(gm.Pool(PoolId::Bonfire));
  EXPECT_EQ(gm.Pool(PoolId::Bonfire).Created(), 3u) << "grows again while the earlier one is still out";
}

TEST_F(ScenePoolTest, ReleaseThroughTheControllerRunsOnRealTimeAlsoWhilePaused) {
  GameManager& gm = Gm();
  SceneObject* now = Pop(gm.Pool(PoolId::Message));
  // Counted after the pop, so one more means that the object is back.
  const std::size_t available = gm.Pool(PoolId::Message).Available();
  gm.ReleaseAfter(gm.Pool(PoolId::Message), now, 0);
  EXPECT_FALSE(now->ActiveSelf()) << "a wait of 0 releases within the call";
  EXPECT_EQ(gm.Pool(PoolId::Message).Available(), available + 1);

  SceneObject* later = Pop(gm.Pool(PoolId::Message));
  gm.ReleaseAfter(gm.Pool(PoolId::Message), later, 1.0f);
  engine().GetTime().SetTimeScale(0);
  Frames(57);  // 0.95 s of real time, no game time
  EXPECT_TRUE(later->ActiveSelf());
  // 61 frames in all, just over one second; the 57 before fell just short.
  Frames(4);
  EXPECT_FALSE(later->ActiveSelf()) << "released after one real second, paused or not";
  // The second pop took the count down to the first reading and its release raises it by one
  // again.
  EXPECT_EQ(gm.Pool(PoolId::Message).Available(), available + 1);
}

TEST_F(ScenePoolTest, ReleaseThroughTheObjectsBehaviourRunsOnGameTime) {
  GameManager& gm = Gm();
  SceneObject* now = Pop(gm.Pool(PoolId::Deco));
  auto* deco = now->Get<DecoManager>();
  const std::size_t available = gm.Pool(PoolId::Deco).Available();
  // The wait runs as a routine of the decoration itself and so follows game time, unlike
  // ReleaseAfter. The function passed last runs as part of the release, which the READY state
  // below shows.
  deco->StartRoutine(
      PushAfterGameTime(gm.Pool(PoolId::Deco), *now, 0, [deco] { deco->SetState(DecoState::READY); }));
  EXPECT_TRUE(now->ActiveSelf()) << "a wait of 0 still waits for the next frame";
  Frames(1);
  EXPECT_FALSE(now->ActiveSelf());
  EXPECT_EQ(deco->GetState(), DecoState::READY);
  EXPECT_EQ(gm.Pool(PoolId::Deco).Available(), available + 1);

  SceneObject* later = Pop(gm.Pool(PoolId::Deco));
  // The closing function may be left out.
  later->Get<DecoManager>()->StartRoutine(PushAfterGameTime(gm.Pool(PoolId::Deco), *later, 1.0));
  engine().GetTime().SetTimeScale(0);
  Frames(180);  // three real seconds of pause
  EXPECT_TRUE(later->ActiveSelf()) << "the wait stands still while the time scale is 0";
  engine().GetTime().SetTimeScale(1);
  // Only frames after the pause count: 57 give 0.95 s of the wait, and four more take it past one
  // second.
  Frames(57);
  EXPECT_TRUE(later->ActiveSelf());
  Frames(4);
  EXPECT_FALSE(later->ActiveSelf());
  EXPECT_EQ(gm.Pool(PoolId::Deco).Available(), available + 1);
}

TEST_F(ScenePoolTest, DeactiveAllSendsBackOnlyWhatIsOutInTheWorld) {
  GameManager& gm = Gm();
  SceneObject* m1 = Pop(gm.Pool(PoolId::Monster));
  SceneObject* m2 = Pop(gm.Pool(PoolId::Monster));
  SceneObject* d1 = Pop(gm.Pool(PoolId::Deco));
  // Both counts are taken while the three objects are out.
  const std::size_t monsters = gm.Pool(PoolId::Monster).Available(),
                    decos = gm.Pool(PoolId::Deco).Available();
  gm.DeactiveAll();
  gm.DeactiveAll();  // a second call while they are on their way back changes nothing
  // The release does not happen within the call, so frames must pass before the objects are hidden
  // and counted.
  Frames(2);
  for (SceneObject* o : {m1, m2, d1}) EXPECT_FALSE(o->ActiveSelf());
  // Two more, not four: if the second call queued the same monsters again, each would be in the
  // pool twice and could be handed to two users.
  EXPECT_EQ(gm.Pool(PoolId::Monster).Available(), monsters + 2);
  EXPECT_EQ(gm.Pool(PoolId::Deco).Available(), decos + 1);
}

TEST_F(ScenePoolTest, MonstersWalkTowardTheHeroAndGoBackToTheirPoolPastTheLeftEdge) {
  GameManager& gm = Gm();
  gm.isBossStage = true;  // no waves meanwhile
  Hero().OnPressGo();
  // Sets up a monster as a spawner would. It uses the pool's own pop, not the helper above, so the
  // object stays inactive until position, data and speed are set.
  auto place = [&](float x) {
    SceneObject* m = gm.Pool(PoolId::Monster).pop();
    m->SetLocalPosition({x, -155, -3});
    m->SetLocalRotation(-180);
    m->Get<MonsterManager>()->SetData(gm.monsterArray[0], 0);
    m->Get<MonsterManager>()->UpdateSpeed();
    m->SetActive(true);
    return m;
  };
  SceneObject* m = place(600);
  const std::size_t available = gm.Pool(PoolId::Monster).Available();
  Frames(60);
  // 1.5 world units a second are 540 stage units.
  EXPECT_NEAR(m->LocalPosition().x, 600 - 540, 12);
  // At the hero it is pushed back to the right and keeps to the field in front of it.
  Frames(150);
  EXPECT_TRUE(m->ActiveSelf());
  // Seven hundred units left of the centre is where the field ends; a monster held in front of the
  // hero must not get there.
  EXPECT_GT(m->LocalPosition().x, -700);
  // Sent back on request while still in the field; the return shows one frame later.
  m->Get<MonsterManager>()->DeactiveMonster();
  Frames(1);
  EXPECT_FALSE(m->ActiveSelf());
  EXPECT_EQ(gm.Pool(PoolId::Monster).Available(), available + 1);
  // One that walks past the left edge goes back by itself.
  SceneObject* gone = place(-699);
  // At 540 units a second a monster moves 9 a frame, so one that starts at -699 is past -700 after
  // the first.
  Frames(3);
  EXPECT_FALSE(gone->ActiveSelf());
  // The same count as before: placing this one took the object that had just come back, and
  // leaving the field returned it.
  EXPECT_EQ(gm.Pool(PoolId::Monster).Available(), available + 1);
}

}  // namespace
// The scene's pool list is checked when the scene loads: a faulty entry names the fault.
class PoolListTest : public EngineFixture {};

// Each row breaks one rule of the list: not a list at all, an unknown name, a name given twice, a
// batch out of range, and a property that is not known. The error must quote the part that is
// wrong.
TEST_F(PoolListTest, AFaultyEntryStopsTheSceneWithWhatIsWrong) {
  // Configure needs an owner object for its properties, and this small scene provides one.
  Load(R"({"objects": [{"name": "Owner"}]})");
  struct Case {
    const char* pools;
    const char* says;
  };
  const Case cases[] = {
      {R"("coins")", "a list of pools"},
      {R"([{"name": "goldPool", "batch": 5}])", "no pool is called 'goldPool'"},
      {R"([{"name": "coinPool", "batch": 5}, {"name": "coinPool", "batch": 5}])", "listed twice"},
      {R"([{"name": "coinPool", "batch": 0}])", "not 1 to 1000"},
      {R"([{"name": "coinPool", "size": 5}])", "size"},
  };
  for (const Case& c : cases) {
    const nlohmann::json json = nlohmann::json::parse(std::string(R"({"pools": )") + c.pools + "}");
    // A new controller for each row, so pools made before the fault in one row cannot affect the
    // next.
    GameManager gm;
    try {
      gm.Configure(Props(json, Find("/Owner"), "test"));
      // Reached only when the faulty list was accepted. An exception of another type is not caught
      // here and fails the test as well.
      ADD_FAILURE() << c.pools;
    } catch (const SceneError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

// The windows, the drops, the economy and the run's end are parts of the controller's object: a scene that
// has one without the others is refused as it loads, with what is missing.
TEST_F(PoolListTest, TheControllerAndItsPartsComeTogether) {
  // The type names in the scene text must be registered before loading, or the load would fail for
  // another reason than a missing part.
  RegisterPlayTypes();
  struct Case {
    const char* components;
    const char* says;
  };
  // Rows that start with the controller add one part at a time, and the error names the next one
  // missing: PlayWindows, RunDrops, RunEconomy, then RunFinish. Rows with a single part check the
  // other direction, that each part asks for the controller.
  const Case cases[] = {
      {R"({"type": "GameManager"})", "PlayWindows"},
      {R"({"type": "GameManager"}, {"type": "PlayWindows"})", "RunDrops"},
      {R"({"type": "PlayWindows"})", "GameManager"},
      {R"({"type": "GameManager"}, {"type": "PlayWindows"}, {"type": "RunDrops"})", "RunEconomy"},
      {R"({"type": "RunDrops"})", "GameManager"},
      {R"({"type": "RunEconomy"})", "GameManager"},
      {R"({"type": "GameManager"}, {"type": "PlayWindows"}, {"type": "RunDrops"}, {"type": "RunEconomy"})",
       "RunFinish"},
      {R"({"type": "RunFinish"})", "GameManager"},
  };
  for (const Case& c : cases) {
    try {
      // The row's text is one or more components joined by commas; the brackets around them make a
      // scene with a single object.
      Load(std::string(R"({"objects": [{"name": "GameManager", "components": [)") + c.components + "]}]}");
      ADD_FAILURE() << c.components << " loaded";
    } catch (const SceneError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

}  // namespace pellmoor::testing
