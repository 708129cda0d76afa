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
#include "platform/engine/Render.h"
#include "play/DecoManager.h"

namespace pellmoor::testing {
namespace {

// A pool of plain numbers, so growth can be watched without a scene.
struct Made {
  std::vector<std::unique_ptr<int>> all;
  ObjectPool<int*>::Func Factory() {
    return [this] {
      all.push_back(std::make_unique<int>(static_cast<int>(all.size())));
      return all.back().get();
    };
  }
};

TEST(ObjectPool, NeverHandsOutItsLastObjectWithoutAddingABatch) {
  int lowPool = 0;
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
  EXPECT_EQ(pool.pop(), out[0]);
  // Pools never shrink.
  for (int* p : out) pool.push(p);
  EXPECT_EQ(pool.Created(), 10u);
  EXPECT_EQ(pool.Available(), 10u);
  log::ResetSink();
}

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
  const Vec3 own{0, 0, 0};
  const Case cases[] = {
      {&gm.damagePool, 50, "Damage(Clone)", objects, own},
      {&gm.decoPool, 10, "Deco(Clone)", stage, {128, 128, 5}},
      {&gm.monsterPool, 20, "Monster(Clone)", stage, {128, 128, 5}},
      {&gm.coinPool, 200, "Coin(Clone)", objects, {1, 1, 1}},
      {&gm.gemPool, 15, "Gem(Clone)", objects, {40, 40, 1}},
      {&gm.keyPool, 5, "Key(Clone)", objects, {40, 40, 1}},
      {&gm.potionPool, 10, "Potion(Clone)", objects, {40, 40, 1}},
      {&gm.manaPotionPool, 10, "ManaPotion(Clone)", objects, {40, 40, 1}},
      {&gm.treasurePool, 5, "Treasure(Clone)", stage, {128, 128, 5}},
      {&gm.usedKeyPool, 5, "UsedKey(Clone)", objects, {1, 1, 1}},
      {&gm.specialPool, 5, "Special(Clone)", objects, {40, 40, 1}},
      {&gm.messagePool, 20, "Message(Clone)", objects, {1, 1, 1}},
      {&gm.bonfirePool, 1, "Bonfire(Clone)", objects, {128, 128, 5}},
      {&gm.fireballPool, 15, "Fireball(Clone)", objects, {64, 64, 64}},
      {&gm.bombPool, 5, "Bomb(Clone)", objects, {64, 64, 64}},
      {&gm.meteoPool, 10, "Meteo(Clone)", objects, {128, 128, 5}},
      {&gm.hornPool, 5, "Hornshot(Clone)", objects, own},
      {&gm.BossfirePool, 5, "BossFire(Clone)", objects, own},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.copyName);
    EXPECT_EQ(c.pool->BatchSize(), c.batch);
    EXPECT_EQ(c.pool->Created(), static_cast<std::size_t>(c.batch));
    SceneObject* o = c.pool->pop();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->Name(), c.copyName);
    EXPECT_EQ(o->Parent(), c.parent);
    EXPECT_FALSE(o->ActiveSelf()) << "a popped object is still inactive";
    if (!(c.scale == own)) {
      EXPECT_EQ(o->LocalScale(), c.scale);
    }
    c.pool->push(o);
  }
  EXPECT_FALSE(gm.foodPool.IsCreated());
  EXPECT_EQ(gm.decoTexture.size(), 5u);
  EXPECT_EQ(gm.treasureTexture.size(), 2u);
  EXPECT_EQ(gm.specialTexture.size(), 6u);
  for (PictureId p : gm.artifactTexture) EXPECT_NE(p, 0u);
}

TEST_F(ScenePoolTest, DecorationsGetARandomTextureWhenMade) {
  GameManager& gm = Gm();
  std::set<PictureId> seen;
  std::vector<SceneObject*> out;
  for (int i = 0; i < 40; ++i) {
    SceneObject* d = gm.decoPool.pop();
    const PictureId p = d->GetInChildren<QuadRenderer>(true)->picture;
    EXPECT_NE(std::find(gm.decoTexture.begin(), gm.decoTexture.end(), p), gm.decoTexture.end());
    seen.insert(p);
    out.push_back(d);
  }
  EXPECT_GE(seen.size(), 4u);
  for (SceneObject* d : out) gm.decoPool.push(d);
}

TEST_F(ScenePoolTest, FiftyDamageNumbersInARowMakeASecondBatchAtTheFiftieth) {
  GameManager& gm = Gm();
  std::vector<SceneObject*> out;
  for (int i = 0; i < 49; ++i) out.push_back(Pop(gm.damagePool));
  EXPECT_EQ(gm.damagePool.Created(), 50u);
  EXPECT_EQ(gm.damagePool.Available(), 1u);
  EXPECT_FALSE(Logged("low pool"));
  out.push_back(Pop(gm.damagePool));
  EXPECT_TRUE(Logged("low pool"));
  EXPECT_EQ(gm.damagePool.Created(), 100u);
  EXPECT_EQ(gm.damagePool.Available(), 50u);
  EXPECT_EQ(ActiveUnder("/Stage/ObjectPool", "Damage(Clone)"), 50);
}

TEST_F(ScenePoolTest, TheOneBonfireMakesASecondOnTheFirstTake) {
  GameManager& gm = Gm();
  EXPECT_EQ(gm.bonfirePool.Created(), 1u);
  SceneObject* first = Pop(gm.bonfirePool);
  EXPECT_EQ(gm.bonfirePool.Created(), 2u) << "a pool never hands out its last object";
  EXPECT_EQ(gm.bonfirePool.Available(), 1u);
  first->SetActive(false);
  gm.bonfirePool.push(first);
  SceneObject* again = Pop(gm.bonfirePool);
  EXPECT_EQ(again, first);
  EXPECT_EQ(gm.bonfirePool.Created(), 2u) << "no growth while the earlier one came back";
  Pop(gm.bonfirePool);
  EXPECT_EQ(gm.bonfirePool.Created(), 3u) << "grows again while the earlier one is still out";
}

TEST_F(ScenePoolTest, ReleaseThroughTheControllerRunsOnRealTimeAlsoWhilePaused) {
  GameManager& gm = Gm();
  SceneObject* now = Pop(gm.messagePool);
  const std::size_t available = gm.messagePool.Available();
  gm.ReleaseAfter(gm.messagePool, now, 0);
  EXPECT_FALSE(now->ActiveSelf()) << "a wait of 0 releases within the call";
  EXPECT_EQ(gm.messagePool.Available(), available + 1);

  SceneObject* later = Pop(gm.messagePool);
  gm.ReleaseAfter(gm.messagePool, later, 1.0f);
  engine().GetTime().SetTimeScale(0);
  Frames(57);  // 0.95 s of real time, no game time
  EXPECT_TRUE(later->ActiveSelf());
  Frames(4);
  EXPECT_FALSE(later->ActiveSelf()) << "released after one real second, paused or not";
  EXPECT_EQ(gm.messagePool.Available(), available + 1);
}

TEST_F(ScenePoolTest, ReleaseThroughTheObjectsBehaviourRunsOnGameTime) {
  GameManager& gm = Gm();
  SceneObject* now = Pop(gm.decoPool);
  auto* deco = now->Get<DecoManager>();
  const std::size_t available = gm.decoPool.Available();
  deco->StartRoutine(PushAfterGameTime(gm.decoPool, *now, 0, [deco] { deco->SetState(DecoState::READY); }));
  EXPECT_TRUE(now->ActiveSelf()) << "a wait of 0 still waits for the next frame";
  Frames(1);
  EXPECT_FALSE(now->ActiveSelf());
  EXPECT_EQ(deco->GetState(), DecoState::READY);
  EXPECT_EQ(gm.decoPool.Available(), available + 1);

  SceneObject* later = Pop(gm.decoPool);
  later->Get<DecoManager>()->StartRoutine(PushAfterGameTime(gm.decoPool, *later, 1.0));
  engine().GetTime().SetTimeScale(0);
  Frames(180);  // three real seconds of pause
  EXPECT_TRUE(later->ActiveSelf()) << "the wait stands still while the time scale is 0";
  engine().GetTime().SetTimeScale(1);
  Frames(57);
  EXPECT_TRUE(later->ActiveSelf());
  Frames(4);
  EXPECT_FALSE(later->ActiveSelf());
  EXPECT_EQ(gm.decoPool.Available(), available + 1);
}

TEST_F(ScenePoolTest, DeactiveAllSendsBackOnlyWhatIsOutInTheWorld) {
  GameManager& gm = Gm();
  SceneObject* m1 = Pop(gm.monsterPool);
  SceneObject* m2 = Pop(gm.monsterPool);
  SceneObject* d1 = Pop(gm.decoPool);
  const std::size_t monsters = gm.monsterPool.Available(), decos = gm.decoPool.Available();
  gm.DeactiveAll();
  gm.DeactiveAll();  // a second call while they are on their way back changes nothing
  Frames(2);
  for (SceneObject* o : {m1, m2, d1}) EXPECT_FALSE(o->ActiveSelf());
  EXPECT_EQ(gm.monsterPool.Available(), monsters + 2);
  EXPECT_EQ(gm.decoPool.Available(), decos + 1);
}

TEST_F(ScenePoolTest, MonstersWalkTowardTheHeroAndGoBackToTheirPoolPastTheLeftEdge) {
  GameManager& gm = Gm();
  gm.isBossStage = true;  // no waves meanwhile
  Hero().OnPressGo();
  auto place = [&](float x) {
    SceneObject* m = gm.monsterPool.pop();
    m->SetLocalPosition({x, -155, -3});
    m->SetLocalRotation(-180);
    m->Get<MonsterManager>()->SetData(gm.monsterArray[0], 0);
    m->Get<MonsterManager>()->UpdateSpeed();
    m->SetActive(true);
    return m;
  };
  SceneObject* m = place(600);
  const std::size_t available = gm.monsterPool.Available();
  Frames(60);
  // 1.5 world units a second are 540 stage units.
  EXPECT_NEAR(m->LocalPosition().x, 600 - 540, 12);
  // At the hero it is pushed back to the right and keeps to the field in front of it.
  Frames(150);
  EXPECT_TRUE(m->ActiveSelf());
  EXPECT_GT(m->LocalPosition().x, -700);
  m->Get<MonsterManager>()->DeactiveMonster();
  Frames(1);
  EXPECT_FALSE(m->ActiveSelf());
  EXPECT_EQ(gm.monsterPool.Available(), available + 1);
  // One that walks past the left edge goes back by itself.
  SceneObject* gone = place(-699);
  Frames(3);
  EXPECT_FALSE(gone->ActiveSelf());
  EXPECT_EQ(gm.monsterPool.Available(), available + 1);
}

}  // namespace
}  // namespace pellmoor::testing
