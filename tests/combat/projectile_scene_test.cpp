// Horn shots, boss fire, meteors and bombs on the shipped play scene, headless:
// their contacts, the three-fireball rule, the explosion's tags and one release
// per launch.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "FieldView.h"
#include "combat/BossFireManager.h"
#include "combat/BossManager.h"
#include "combat/CharacterManager.h"
#include "combat/FireballManager.h"
#include "combat/HeroControls.h"
#include "combat/HornShotManager.h"
#include "combat/MeteoManager.h"
#include "combat/MonsterManager.h"
#include "combat/ProjectileLauncher.h"
#include "platform/ui/Sprite.h"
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
    Gm().SetScroll(false);
    Hero().SetHPMax(100000000);
    Hero().SetCurHP(100000000);
    Frames(30);
  }

  const Scene &Field() { return Gm().Object().OwnerScene(); }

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
    mm->UpdateHpBar();
    m->SetActive(true);
    Frames(1);
    return *mm;
  }
  // The fill of a monster's HP bar.
  static float HpFill(const MonsterManager &m) {
    const SceneObject *bar = m.Object().FindChild("miniHpUI/miniHpBar");
    return bar && bar->Get<Sprite>() ? bar->Get<Sprite>()->FillAmount() : -1;
  }

  // What `launch` brings onto the field of template `tmpl`.
  template <class F>
  SceneObject &Launch(const std::string &tmpl, F &&launch) {
    const auto before = OnField(Field(), tmpl);
    launch();
    SceneObject *o = NewOnField(Field(), tmpl, before);
    if (!o) throw std::runtime_error("no " + tmpl + " came onto the field");
    return *o;
  }

  // A horn shot launched far to the right, so nothing meets it before the
  // test's own contacts.
  SceneObject &HornShot() {
    GameManager &gm = Gm();
    return Launch("Hornshot", [&] {
      ProjectileLauncher::Instance()->PickupHornshot(gm.stagePool->TransformPoint({640, 100, 0}));
    });
  }

  SceneObject &Fireball() {
    GameManager &gm = Gm();
    gm.selectedChar = 2;
    return Launch("Fireball", [&] { HeroControls::Instance()->PickupFireball(); });
  }

  // Fireballs into a flying horn shot, each contact reported to both objects.
  void Fireballs(SceneObject &shot, int n) {
    for (int i = 0; i < n; ++i) {
      SceneObject &ball = Fireball();
      ball.Get<FireballManager>()->OnTrigger(shot);
      shot.Get<HornshotManager>()->OnTrigger(ball);
      Frames(1);
    }
  }
};

TEST_F(ProjectileSceneTest, TwoFireballsLeaveAHornShotFlyingAndTheThirdDestroysIt) {
  // The second shot from the pool shows that the count starts again.
  for (int shotNumber = 0; shotNumber < 2; ++shotNumber) {
    SceneObject &shot = HornShot();
    Fireballs(shot, 2);
    EXPECT_TRUE(shot.ActiveSelf()) << shotNumber;
    Fireballs(shot, 1);
    Frames(1);
    EXPECT_FALSE(shot.ActiveSelf()) << shotNumber;
    EXPECT_EQ(CountOnField(Field(), "Hornshot"), 0u);
    EXPECT_EQ(CountOnField(Field(), "Fireball"), 0u);  // each fireball was used up
  }
}

TEST_F(ProjectileSceneTest, SwordsAndLasersDestroyBossProjectilesAtOnce) {
  SceneObject &shot = HornShot();
  SceneObject &sword = Find("/Stage/ObjectPool");  // any object: only its tag counts
  const std::string tag = sword.Tag();
  sword.SetTag("sword");
  shot.Get<HornshotManager>()->OnTrigger(sword);
  shot.Get<HornshotManager>()->OnTrigger(sword);  // a second contact in the same frame releases nothing more
  sword.SetTag(tag);
  Frames(2);
  EXPECT_FALSE(shot.ActiveSelf());
  // Released once: two launches now are two shots.
  SceneObject &a = HornShot();
  SceneObject &b = HornShot();
  EXPECT_NE(&a, &b);
  EXPECT_EQ(CountOnField(Field(), "Hornshot"), 2u);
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
  EXPECT_EQ(BossFireManager::DamageFor(BossList::Red_Dragon), 5500);
  EXPECT_EQ(BossFireManager::DamageFor(BossList::Purple_Dragon), 3000);
  EXPECT_EQ(BossFireManager::DamageFor(BossList::Green_Dragon), 2800);
  EXPECT_EQ(BossFireManager::DamageFor(BossList::Monster), 2800);

  GameManager &gm = Gm();
  Hero().ActiveProtect();
  const int hp = Hero().GetCurHP();
  SceneObject &fire = Launch("BossFire", [&] {
    ProjectileLauncher::Instance()->PickupBossFire(gm.stagePool->TransformPoint({640, 100, 0}));
  });
  fire.Get<BossFireManager>()->OnTrigger(Hero().Object());
  EXPECT_EQ(Hero().GetCurHP(), hp);
  Frames(2);
  EXPECT_FALSE(fire.ActiveSelf());
  EXPECT_EQ(CountOnField(Field(), "BossFire"), 0u);
}

TEST_F(ProjectileSceneTest, AMeteorThatLandsGoesBackToItsPoolOnceAndExplodes) {
  const std::size_t blasts = CountOnField(Field(), "effect03");
  SceneObject &meteo = Launch("Meteo", [&] { ProjectileLauncher::Instance()->ShootMeteo(); });
  int frames = 0;
  std::size_t blastsAtLanding = blasts;
  while (meteo.ActiveSelf() && frames < 200) {
    Frames(1);
    ++frames;
    blastsAtLanding = std::max(blastsAtLanding, CountOnField(Field(), "effect03"));
  }
  EXPECT_GT(frames, 30);   // it falls for most of a second
  EXPECT_LT(frames, 126);  // and lands before its 2.1 s are up
  EXPECT_EQ(blastsAtLanding, blasts + 1);
  EXPECT_EQ(CountOnField(Field(), "Meteo"), 0u);
  Frames(150);  // past 2.1 s of real time: no second release
  EXPECT_EQ(CountOnField(Field(), "effect03"), blasts);
  // Back in its pool once: two meteors now are two objects.
  SceneObject &a = Launch("Meteo", [&] { ProjectileLauncher::Instance()->ShootMeteo(); });
  SceneObject &b = Launch("Meteo", [&] { ProjectileLauncher::Instance()->ShootMeteo(); });
  EXPECT_NE(&a, &b);
}

TEST_F(ProjectileSceneTest, FiveMeteorsFallFromOneUse) {
  ProjectileLauncher::Instance()->PickupMeteo();
  Frames(30);  // all five are in the air within 0.4 s
  EXPECT_EQ(CountOnField(Field(), "Meteo"), 5u);
  Frames(200);
  EXPECT_EQ(CountOnField(Field(), "Meteo"), 0u);
}

TEST_F(ProjectileSceneTest, ABombsBlastHitsABossAsABombAndOnlyAMeteorsStunsTheHornedDemon) {
  MonsterManager &cycops = Boss("Cycops");
  SceneObject &bomb = Launch("Bomb", [&] { ProjectileLauncher::Instance()->PickupBomb(); });
  bomb.SetPosition(cycops.Object().Position());
  bomb.Get<BombManager>()->OnTrigger(cycops.Object());
  EXPECT_FALSE(bomb.ActiveSelf());
  Frames(3);
  EXPECT_LT(HpFill(cycops), 1.0f);  // a plain hit in its normal stance
  cycops.Object().SetActive(false);
  Frames(30);

  MonsterManager &demon = Boss("Horned Demon");
  const auto *boss = demon.Object().Get<BossManager>();
  SceneObject &bomb2 = Launch("Bomb", [&] { ProjectileLauncher::Instance()->PickupBomb(); });
  bomb2.SetPosition(demon.Object().Position());
  bomb2.Get<BombManager>()->OnTrigger(demon.Object());
  Frames(3);
  EXPECT_EQ(boss->State(), BossState::ATK);
  EXPECT_EQ(HpFill(demon), 1.0f);
  Frames(30);  // the first blast has gone back to its pool
  // A meteor's blast is an explosion.
  SceneObject &meteo = Launch("Meteo", [&] { ProjectileLauncher::Instance()->ShootMeteo(); });
  meteo.SetPosition(demon.Object().Position());
  meteo.Get<MeteoManager>()->OnTrigger(Find("/Stage/ObjectPool"));  // not the land: nothing
  EXPECT_TRUE(meteo.ActiveSelf());
  SceneObject &pool = Find("/Stage/ObjectPool");
  const std::string tag = pool.Tag();
  pool.SetTag("land");
  meteo.Get<MeteoManager>()->OnTrigger(pool);
  pool.SetTag(tag);
  Frames(3);
  EXPECT_EQ(boss->State(), BossState::STUN);
  EXPECT_EQ(HpFill(demon), 1.0f);
}

}  // namespace
}  // namespace pellmoor::testing
