// More bosses on the shipped play scene, headless, driven by direct hits: Death,
// the Troll Captain, the Green Dragon and the Purple Dragon, each through its
// steps, its timed step changes, its effects and what hurts it in each stance.
#include <gtest/gtest.h>

#include <string>

#include "BossSceneFixture.h"
#include "combat/BossManager.h"
#include "combat/CharacterManager.h"
#include "combat/MonsterManager.h"
#include "platform/engine/Scene.h"
#include "play/GameManager.h"

namespace pellmoor::testing {
namespace {

class BossMoreSceneTest : public BossSceneFixture {};

TEST_F(BossMoreSceneTest, DeathsWShieldOpensOnlyToAChargedHitAndItRushesForThreeSeconds) {
  BossManager &b = Boss("Death");
  MonsterManager &m = M(b);
  EXPECT_EQ(b.State(), BossState::W_SHILD);
  EXPECT_TRUE(Shown(b.objWShild));
  // Behind the shield nothing ordinary hurts it or changes its step.
  for (int t : {kSword, kLightning, kFireball, kExplosion}) m.Hitted(t);
  Frames(1);
  EXPECT_EQ(m.hp, 1000000);
  EXPECT_EQ(b.Step(), 0);
  const float shielded = Walked(b, 8);
  EXPECT_LT(shielded, 0);  // toward the hero

  m.Hitted(kPowerSword);  // opens the shield, no damage
  EXPECT_EQ(m.hp, 1000000);
  EXPECT_EQ(b.Step(), 1);
  EXPECT_FALSE(Shown(b.objWShild));
  Frames(1);
  EXPECT_EQ(b.State(), BossState::ATK);
  EXPECT_FALSE(Shown(b.objWShild));
  b.Object().SetLocalPosition({300, -90, -3});
  // Short of the hero, whose contact would knock it back.
  const float rushing = Walked(b, 8);
  EXPECT_NEAR(rushing / shielded, 4.0f, 0.5f);
  m.Hitted(kSword);  // open: every hit lands
  EXPECT_LT(m.hp, 1000000);

  Seconds(2.5);
  EXPECT_EQ(b.Step(), 1);
  Seconds(0.5);
  EXPECT_EQ(b.Step(), 0);
  EXPECT_EQ(b.State(), BossState::W_SHILD);
  EXPECT_TRUE(Shown(b.objWShild));
  const int hp = m.hp;
  m.Hitted(kLaser);  // a laser opens it too
  EXPECT_EQ(m.hp, hp);
  EXPECT_EQ(b.Step(), 1);
}

TEST_F(BossMoreSceneTest, TrollCaptainHealsThroughShieldAndGuardAndRestsTenSecondsAfterTheFifthLightning) {
  BossManager &b = Boss("Troll Captain", 100000);
  MonsterManager &m = M(b);
  EXPECT_EQ(b.State(), BossState::W_SHILD);
  EXPECT_TRUE(Shown(b.objWShild));
  EXPECT_TRUE(Shown(b.objHpRecover));
  m.hp = 50000;
  Seconds(0.51);
  EXPECT_EQ(m.hp, 50000 + 6000);
  // Behind the W shield only a charged hit matters, and it does no damage.
  for (int t : {kSword, kLightning, kFireball, kExplosion}) m.Hitted(t);
  EXPECT_EQ(m.hp, 56000);
  EXPECT_EQ(b.Step(), 0);
  m.Hitted(kLaser);
  EXPECT_EQ(m.hp, 56000);
  EXPECT_EQ(b.Step(), 1);
  Frames(1);
  EXPECT_EQ(b.State(), BossState::DEF);
  EXPECT_FALSE(Shown(b.objWShild));
  EXPECT_TRUE(Shown(b.objHpRecover));

  // Guarding it still heals, and every hit lands.
  m.hp = 50000;
  Seconds(0.55);
  EXPECT_GT(m.hp, 50000);
  EXPECT_EQ((m.hp - 50000) % 6000, 0);
  int hp = m.hp;
  m.Hitted(kSword);
  EXPECT_LT(m.hp, hp);
  for (int i = 0; i < 4; ++i) {
    hp = m.hp;
    m.Hitted(kLightning);
    EXPECT_LT(m.hp, hp) << "lightning " << i;
  }
  Frames(1);
  EXPECT_EQ(b.State(), BossState::DEF);
  EXPECT_EQ(b.Step(), 1);
  m.Hitted(kLightning);  // the fifth ends the guard
  EXPECT_EQ(b.State(), BossState::NORMAL);
  EXPECT_EQ(b.Step(), 2);
  Frames(1);
  EXPECT_FALSE(Shown(b.objHpRecover));
  hp = m.hp;
  Seconds(1);
  EXPECT_EQ(m.hp, hp);  // no healing while resting
  m.Hitted(kFireball);
  EXPECT_LT(m.hp, hp);

  Seconds(8.9);
  EXPECT_EQ(b.Step(), 2);
  Seconds(0.2);
  EXPECT_EQ(b.Step(), 0);
  EXPECT_EQ(b.State(), BossState::W_SHILD);
  EXPECT_TRUE(Shown(b.objWShild));
  // The new cycle heals again.
  hp = m.hp;
  Seconds(0.55);
  EXPECT_GT(m.hp, hp);
}

TEST_F(BossMoreSceneTest, GreenDragonHealsInItsGuardUntilLightningAndEachLightningDropsAFire) {
  BossManager &b = Boss("Green Dragon", 100000);
  MonsterManager &m = M(b);
  EXPECT_EQ(b.State(), BossState::ATK);
  EXPECT_LT(Walked(b, 20), 0);  // attacking, it comes at the hero
  b.Object().SetLocalPosition({300, -90, -3});
  int hp = m.hp;
  m.Hitted(kSword);
  EXPECT_LT(m.hp, hp);

  Seconds(6.6);
  EXPECT_EQ(b.Step(), 0);
  Seconds(0.1);  // 7 s after it appeared
  EXPECT_EQ(b.Step(), 1);
  Frames(1);
  EXPECT_EQ(b.State(), BossState::DEF);
  EXPECT_TRUE(Shown(b.objHpRecover));
  m.hp = 50000;
  Seconds(0.55);
  EXPECT_GT(m.hp, 50000);
  EXPECT_EQ((m.hp - 50000) % 5000, 0);
  EXPECT_GT(Walked(b, 10), 0);  // guarding, it backs off

  hp = m.hp;
  m.Hitted(kSword);  // ordinary hits land and leave the guard up
  EXPECT_LT(m.hp, hp);
  EXPECT_EQ(b.Step(), 1);

  Gm().objTempBossFire = nullptr;
  hp = m.hp;
  m.Hitted(kLightning);  // breaks the guard, lands, and drops one fire next frame
  EXPECT_LT(m.hp, hp);
  EXPECT_EQ(b.Step(), 2);
  Frames(2);
  EXPECT_NE(Gm().objTempBossFire, nullptr);
  EXPECT_EQ(b.State(), BossState::NORMAL);
  EXPECT_FALSE(Shown(b.objHpRecover));
  hp = m.hp;
  Seconds(0.6);
  EXPECT_EQ(m.hp, hp);  // no healing out of the guard

  Gm().objTempBossFire = nullptr;
  m.Hitted(kLightning);  // in the open a lightning drops a fire but keeps the step
  Frames(2);
  EXPECT_NE(Gm().objTempBossFire, nullptr);
  EXPECT_EQ(b.Step(), 2);

  // Two seconds after opening it falls back into the guard.
  Seconds(1.4);
  EXPECT_EQ(b.Step(), 1);
  Frames(1);
  EXPECT_EQ(b.State(), BossState::DEF);
  EXPECT_TRUE(Shown(b.objHpRecover));
}

TEST_F(BossMoreSceneTest, GreenDragonsTwelveSecondCycleCancelsAPendingStepBack) {
  BossManager &b = Boss("Green Dragon");
  MonsterManager &m = M(b);
  Seconds(11.5);
  ASSERT_EQ(b.Step(), 1);
  m.Hitted(kLightning);  // opens it; the step back is due at 13.5 s
  EXPECT_EQ(b.Step(), 2);
  Seconds(0.6);  // the 12 s restart arrives first
  EXPECT_EQ(b.Step(), 0);
  EXPECT_EQ(b.State(), BossState::ATK);
  Seconds(2);
  EXPECT_EQ(b.Step(), 0);  // the step back was cancelled
  // Had it arrived, step 0 would have started over and scheduled a second,
  // later step forward that opens the guard with no lightning at all.
  Frames(50, 0.1);  // 19.1 s: the new cycle's guard
  EXPECT_EQ(b.Step(), 1);
  Frames(20, 0.1);  // 21.1 s
  EXPECT_EQ(b.Step(), 1);
  EXPECT_EQ(b.State(), BossState::DEF);
}

TEST_F(BossMoreSceneTest, PurpleDragonsPShieldSendsHalfBackAndItsFireRainLetsOnlyLightningThrough) {
  BossManager &b = Boss("Purple Dragon");
  MonsterManager &m = M(b);
  EXPECT_EQ(b.State(), BossState::P_SHILD);
  EXPECT_TRUE(Shown(b.objPShild));
  EXPECT_LT(Walked(b, 20), 0);
  b.Object().SetLocalPosition({300, -90, -3});
  // Every kind of hit lands through the P shield and half of it comes back.
  for (int t : {kSword, kLightning, kPowerSword}) {
    const int hp = m.hp, heroHp = Hero().GetCurHP();
    m.Hitted(t);
    EXPECT_LT(m.hp, hp) << t;
    EXPECT_LT(Hero().GetCurHP(), heroHp) << t;
    EXPECT_LT(heroHp - Hero().GetCurHP(), hp - m.hp) << t;
  }

  Seconds(6.4);
  EXPECT_EQ(b.Step(), 0);
  Gm().objTempBossFire = nullptr;
  Seconds(0.3);  // 7 s after it appeared
  EXPECT_EQ(b.Step(), 1);
  EXPECT_EQ(b.State(), BossState::ATK);
  EXPECT_FALSE(Shown(b.objPShild));
  EXPECT_GT(Walked(b, 10), 0);  // raining fire, it backs off
  Seconds(1.4);
  EXPECT_NE(Gm().objTempBossFire, nullptr);  // the rain has started
  Gm().objTempBossFire = nullptr;
  Seconds(1.4);
  EXPECT_NE(Gm().objTempBossFire, nullptr);  // and keeps falling

  // While it rains only lightning hurts it, and nothing comes back.
  const int hp = m.hp, heroHp = Hero().GetCurHP();
  for (int t : {kSword, kFireball, kPowerSword, kLaser, kExplosion}) m.Hitted(t);
  EXPECT_EQ(m.hp, hp);
  EXPECT_EQ(Hero().GetCurHP(), heroHp);
  m.Hitted(kLightning);
  EXPECT_LT(m.hp, hp);
  EXPECT_EQ(Hero().GetCurHP(), heroHp);

  // Seven seconds of rain, then the shield again and no more fire.
  Seconds(4.2);
  EXPECT_EQ(b.Step(), 0);
  EXPECT_EQ(b.State(), BossState::P_SHILD);
  EXPECT_TRUE(Shown(b.objPShild));
  Gm().objTempBossFire = nullptr;
  Seconds(1.5);
  EXPECT_EQ(Gm().objTempBossFire, nullptr);
}

}  // namespace
}  // namespace pellmoor::testing
