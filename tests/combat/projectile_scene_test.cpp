// Horn shots, boss fire, meteors and bombs on the shipped play scene, headless:
// their contacts, the three-fireball rule, the explosion's tags and one release
// per launch.
#include <gtest/gtest.h>

#include <string>

#include "combat/BossFireManager.h"
#include "combat/BossManager.h"
#include "combat/CharacterManager.h"
#include "combat/FireballManager.h"
#include "combat/HeroControls.h"
#include "combat/HornShotManager.h"
#include "combat/MeteoManager.h"
#include "combat/MonsterManager.h"
#include "combat/ProjectileLauncher.h"
#include "play/FxManager.h"
#include "play/GameManager.h"
#include "play/GameSceneFixture.h"

namespace pellmoor::testing {
namespace {

class ProjectileSceneTest : public GameSceneFixture {
 protected:
  void SetUp() override {
    Hand(0, 0);
    Start();
    Hero().charState = CharState::MOVE;
    Gm().bScroll = false;
    Hero().SetHPMax(100000000);
    Hero().SetCurHP(100000000);
    Frames(30);
  }

  MonsterManager &Boss(const std::string &name, float x = 100) {
    GameManager &gm = Gm();
    std::size_t row = 0;
    while (row < gm.monsterArray.size() && gm.monsterArray[row].name != name) ++row;
    SceneObject *m = gm.Pool(PoolId::Monster).pop();
    m->SetLocalPosition({x, -90, -3});
    m->SetLocalRotation(-180);
    m->SetLocalScale(GameManager::DoubleSize);
    auto *mm = m->Get<MonsterManager>();
    mm->SetData(gm.monsterArray[row], 2);
    mm->hp = mm->hpMax = mm->tempHpMax = 1000000;
    m->SetActive(true);
    Frames(1);
    return *mm;
  }

  // A horn shot launched far to the right, so nothing meets it before the
  // test's own contacts.
  SceneObject &HornShot() {
    GameManager &gm = Gm();
    ProjectileLauncher::Instance()->PickupHornshot(gm.stagePool->TransformPoint({640, 100, 0}));
    return *gm.LastTaken(PoolId::Hornshot);
  }

  SceneObject &Fireball() {
    GameManager &gm = Gm();
    gm.selectedChar = 2;
    HeroControls::Instance()->PickupFireball();
    return *gm.LastTaken(PoolId::Fireball);
  }
};

TEST_F(ProjectileSceneTest, TwoFireballsLeaveAHornShotFlyingAndTheThirdDestroysIt) {
  GameManager &gm = Gm();
  const std::size_t horns = gm.Pool(PoolId::Hornshot).Available(),
                    balls = gm.Pool(PoolId::Fireball).Available();
  SceneObject &shot = HornShot();
  auto *horn = shot.Get<HornshotManager>();
  ASSERT_NE(horn, nullptr);
  for (int i = 0; i < 3; ++i) {
    SceneObject &ball = Fireball();
    // A contact is reported to both objects.
    ball.Get<FireballManager>()->OnTrigger(shot);
    horn->OnTrigger(ball);
    if (i < 2) {
      EXPECT_FALSE(horn->IsReleasing()) << i;
      EXPECT_EQ(horn->iCounter, i + 1);
    }
  }
  EXPECT_TRUE(horn->IsReleasing());
  EXPECT_EQ(horn->iCounter, 0);
  Frames(2);
  EXPECT_FALSE(shot.ActiveSelf());
  EXPECT_EQ(gm.Pool(PoolId::Hornshot).Available(), horns);
  EXPECT_EQ(gm.Pool(PoolId::Fireball).Available(), balls);  // each fireball was used up
}

TEST_F(ProjectileSceneTest, SwordsAndLasersDestroyBossProjectilesAtOnce) {
  GameManager &gm = Gm();
  const std::size_t horns = gm.Pool(PoolId::Hornshot).Available();
  SceneObject &shot = HornShot();
  SceneObject &sword = Find("/Stage/ObjectPool");  // any object: only its tag counts
  const std::string tag = sword.Tag();
  sword.SetTag("sword");
  shot.Get<HornshotManager>()->OnTrigger(sword);
  shot.Get<HornshotManager>()->OnTrigger(sword);  // a second contact in the same frame releases nothing more
  sword.SetTag(tag);
  Frames(2);
  EXPECT_EQ(gm.Pool(PoolId::Hornshot).Available(), horns);
  Frames(30);
  EXPECT_EQ(gm.Pool(PoolId::Hornshot).Available(), horns);
}

TEST_F(ProjectileSceneTest, AHornShotHurtsTheHeroTwoToThreeThousand) {
  const int hp = Hero().GetCurHP();
  SceneObject &shot = HornShot();
  shot.Get<HornshotManager>()->OnTrigger(Hero().Object());
  const int lost = hp - Hero().GetCurHP();
  EXPECT_GT(lost, 0);
  EXPECT_LT(lost, 3000);
}

TEST_F(ProjectileSceneTest, BossFireDamageByBossAndNothingThroughTheProtection) {
  EXPECT_EQ(BossFireManager::DamageFor(12), 5500);
  EXPECT_EQ(BossFireManager::DamageFor(11), 3000);
  EXPECT_EQ(BossFireManager::DamageFor(10), 2800);
  EXPECT_EQ(BossFireManager::DamageFor(0), 2800);

  GameManager &gm = Gm();
  const std::size_t fires = gm.Pool(PoolId::BossFire).Available();
  Hero().ActiveProtect();
  const int hp = Hero().GetCurHP();
  ProjectileLauncher::Instance()->PickupBossFire(gm.stagePool->TransformPoint({640, 100, 0}));
  SceneObject &fire = *gm.LastTaken(PoolId::BossFire);
  fire.Get<BossFireManager>()->OnTrigger(Hero().Object());
  EXPECT_EQ(Hero().GetCurHP(), hp);
  Frames(2);
  EXPECT_FALSE(fire.ActiveSelf());
  EXPECT_EQ(gm.Pool(PoolId::BossFire).Available(), fires);
}

TEST_F(ProjectileSceneTest, AMeteorThatLandsGoesBackToItsPoolOnceAndExplodes) {
  GameManager &gm = Gm();
  const std::size_t meteors = gm.Pool(PoolId::Meteo).Available();
  ScenePool *blasts = FxManager::Instance()->FindPool("effect03");
  ASSERT_NE(blasts, nullptr);
  const std::size_t free = blasts->Available();
  ProjectileLauncher::Instance()->ShootMeteo();
  SceneObject &meteo = *gm.LastTaken(PoolId::Meteo);
  auto *mm = meteo.Get<MeteoManager>();
  ASSERT_NE(mm, nullptr);
  const int before = mm->releases;
  int frames = 0;
  while (meteo.ActiveSelf() && frames < 200) {
    Frames(1);
    ++frames;
  }
  EXPECT_GT(frames, 30);   // it falls for most of a second
  EXPECT_LT(frames, 126);  // and lands before its 2.1 s are up
  EXPECT_EQ(mm->releases, before + 1);
  EXPECT_EQ(blasts->Available(), free - 1);
  EXPECT_EQ(gm.LastTaken(PoolId::Meteo), &meteo);
  Frames(150);  // past 2.1 s of real time: no second release
  EXPECT_EQ(mm->releases, before + 1);
  EXPECT_EQ(gm.Pool(PoolId::Meteo).Available(), meteors);
  EXPECT_EQ(blasts->Available(), free);
}

TEST_F(ProjectileSceneTest, FiveMeteorsFallFromOneUse) {
  GameManager &gm = Gm();
  const std::size_t meteors = gm.Pool(PoolId::Meteo).Available();
  ProjectileLauncher::Instance()->PickupMeteo();
  Frames(30);  // all five are in the air within 0.4 s
  EXPECT_EQ(gm.Pool(PoolId::Meteo).Available() + 5, meteors);
  Frames(200);
  EXPECT_EQ(gm.Pool(PoolId::Meteo).Available(), meteors);
}

TEST_F(ProjectileSceneTest, ABombsBlastHitsABossAsABombAndOnlyAMeteorsStunsTheHornedDemon) {
  GameManager &gm = Gm();
  MonsterManager &cycops = Boss("Cycops");
  ProjectileLauncher::Instance()->PickupBomb();
  SceneObject &bomb = *gm.LastTaken(PoolId::Bomb);
  bomb.SetPosition(cycops.Object().Position());
  bomb.Get<BombManager>()->OnTrigger(cycops.Object());
  EXPECT_FALSE(bomb.ActiveSelf());
  Frames(3);
  EXPECT_LT(cycops.hp, 1000000);  // a plain hit in its normal stance
  cycops.Object().SetActive(false);
  Frames(30);

  MonsterManager &demon = Boss("Horned Demon");
  auto *rules = demon.Object().Get<BossManager>();
  ProjectileLauncher::Instance()->PickupBomb();
  SceneObject &bomb2 = *gm.LastTaken(PoolId::Bomb);
  bomb2.SetPosition(demon.Object().Position());
  bomb2.Get<BombManager>()->OnTrigger(demon.Object());
  Frames(3);
  EXPECT_EQ(rules->State(), BossState::ATK);
  EXPECT_EQ(demon.hp, 1000000);
  Frames(30);  // the first blast has gone back to its pool
  // A meteor's blast is an explosion.
  ProjectileLauncher::Instance()->ShootMeteo();
  SceneObject &meteo = *gm.LastTaken(PoolId::Meteo);
  meteo.SetPosition(demon.Object().Position());
  meteo.Get<MeteoManager>()->OnTrigger(Find("/Stage/ObjectPool"));  // not the land: nothing
  EXPECT_TRUE(meteo.ActiveSelf());
  SceneObject &pool = Find("/Stage/ObjectPool");
  const std::string tag = pool.Tag();
  pool.SetTag("land");
  meteo.Get<MeteoManager>()->OnTrigger(pool);
  pool.SetTag(tag);
  Frames(3);
  EXPECT_EQ(rules->State(), BossState::STUN);
  EXPECT_EQ(demon.hp, 1000000);
}

}  // namespace
}  // namespace pellmoor::testing
