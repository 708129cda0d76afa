// More bosses on the shipped play scene, headless, driven by direct hits: Death, the Troll Captain, the
// Green Dragon and the Purple Dragon, each through its stances, its timed changes, its effects and what
// hurts it in each stance, watched through what the game shows.
#include <gtest/gtest.h>

#include <string>

#include "BossSceneFixture.h"
#include "combat/BossManager.h"

namespace pellmoor::testing {
namespace {

class BossMoreSceneTest : public BossSceneFixture {};

TEST_F(BossMoreSceneTest, DeathsWShieldOpensOnlyToAChargedHitAndItRushesForThreeSeconds) {
  BossManager &b = Boss("Death");
  EXPECT_EQ(b.State(), BossState::W_SHILD);
  EXPECT_TRUE(Shows(kWShieldFx));
  // Behind the shield nothing ordinary hurts it or changes its stance.
  for (AttackType t : {kSword, kLightning, kFireball, kExplosion}) Hit(b, t);
  Frames(1);
  EXPECT_TRUE(Unhurt(b));
  EXPECT_EQ(b.State(), BossState::W_SHILD);
  const float shielded = Walked(b, 8);
  EXPECT_LT(shielded, 0);  // toward the hero

  Hit(b, kPowerSword);  // opens the shield, no damage
  EXPECT_TRUE(Unhurt(b));
  EXPECT_FALSE(Shows(kWShieldFx));
  Frames(1);
  EXPECT_EQ(b.State(), BossState::ATK);
  EXPECT_FALSE(Shows(kWShieldFx));
  b.Object().SetLocalPosition({300, -90, -3});
  // Short of the hero, whose contact would knock it back.
  const float rushing = Walked(b, 8);
  EXPECT_NEAR(rushing / shielded, 4.0f, 0.5f);
  Hit(b, kSword);  // open: every hit lands
  EXPECT_FALSE(Unhurt(b));

  Seconds(2.5);
  EXPECT_EQ(b.State(), BossState::ATK);
  Seconds(0.5);
  EXPECT_EQ(b.State(), BossState::W_SHILD);
  EXPECT_TRUE(Shows(kWShieldFx));
  const float hp = HpFill(b);
  Hit(b, kLaser);  // a laser opens it too
  EXPECT_EQ(HpFill(b), hp);
  Frames(1);
  EXPECT_EQ(b.State(), BossState::ATK);
}

TEST_F(BossMoreSceneTest, TrollCaptainHealsThroughShieldAndGuardAndRestsTenSecondsAfterTheFifthLightning) {
  BossManager &b = Boss("Troll Captain", 100000);
  EXPECT_EQ(b.State(), BossState::W_SHILD);
  EXPECT_TRUE(Shows(kWShieldFx));
  EXPECT_TRUE(Shows(kRecoveryFx));
  SetHp(b, 50000);
  Seconds(0.51);
  EXPECT_EQ(HpShown(b, 100000), 50000 + 6000);
  // Behind the W shield only a charged hit matters, and it does no damage.
  for (AttackType t : {kSword, kLightning, kFireball, kExplosion}) Hit(b, t);
  EXPECT_EQ(HpShown(b, 100000), 56000);
  Hit(b, kLaser);
  EXPECT_EQ(HpShown(b, 100000), 56000);
  Frames(1);
  EXPECT_EQ(b.State(), BossState::DEF);  // one step on: the ordinary hits changed nothing
  EXPECT_FALSE(Shows(kWShieldFx));
  EXPECT_TRUE(Shows(kRecoveryFx));

  // Guarding it still heals, and every hit lands.
  SetHp(b, 50000);
  Seconds(0.55);
  EXPECT_GT(HpShown(b, 100000), 50000);
  EXPECT_EQ((HpShown(b, 100000) - 50000) % 6000, 0);
  float hp = HpFill(b);
  Hit(b, kSword);
  EXPECT_LT(HpFill(b), hp);
  for (int i = 0; i < 4; ++i) {
    hp = HpFill(b);
    Hit(b, kLightning);
    EXPECT_LT(HpFill(b), hp) << "lightning " << i;
  }
  Frames(1);
  EXPECT_EQ(b.State(), BossState::DEF);
  Hit(b, kLightning);  // the fifth ends the guard
  EXPECT_EQ(b.State(), BossState::NORMAL);
  Frames(1);
  EXPECT_EQ(b.State(), BossState::NORMAL);
  EXPECT_FALSE(Shows(kRecoveryFx));
  hp = HpFill(b);
  Seconds(1);
  EXPECT_EQ(HpFill(b), hp);  // no healing while resting
  Hit(b, kFireball);
  EXPECT_LT(HpFill(b), hp);

  Seconds(8.9);
  EXPECT_EQ(b.State(), BossState::NORMAL);
  Seconds(0.2);
  EXPECT_EQ(b.State(), BossState::W_SHILD);
  EXPECT_TRUE(Shows(kWShieldFx));
  // The new cycle heals again.
  hp = HpFill(b);
  Seconds(0.55);
  EXPECT_GT(HpFill(b), hp);
}

TEST_F(BossMoreSceneTest, GreenDragonHealsInItsGuardUntilLightningAndEachLightningDropsAFire) {
  BossManager &b = Boss("Green Dragon", 100000);
  EXPECT_EQ(b.State(), BossState::ATK);
  EXPECT_LT(Walked(b, 20), 0);  // attacking, it comes at the hero
  b.Object().SetLocalPosition({300, -90, -3});
  float hp = HpFill(b);
  Hit(b, kSword);
  EXPECT_LT(HpFill(b), hp);

  Seconds(6.6);
  EXPECT_EQ(b.State(), BossState::ATK);
  Seconds(0.1);  // 7 s after it appeared
  Frames(1);
  EXPECT_EQ(b.State(), BossState::DEF);
  EXPECT_TRUE(Shows(kRecoveryFx));
  SetHp(b, 50000);
  Seconds(0.55);
  EXPECT_GT(HpShown(b, 100000), 50000);
  EXPECT_EQ((HpShown(b, 100000) - 50000) % 5000, 0);
  EXPECT_GT(Walked(b, 10), 0);  // guarding, it backs off

  hp = HpFill(b);
  Hit(b, kSword);  // ordinary hits land and leave the guard up
  EXPECT_LT(HpFill(b), hp);
  Frames(1);
  EXPECT_EQ(b.State(), BossState::DEF);

  hp = HpFill(b);
  Hit(b, kLightning);  // breaks the guard, lands, and drops one fire next frame
  EXPECT_LT(HpFill(b), hp);
  EXPECT_EQ(Launched("BossFire", 2.0 / 60), 1);
  EXPECT_EQ(b.State(), BossState::NORMAL);
  EXPECT_FALSE(Shows(kRecoveryFx));
  hp = HpFill(b);
  Seconds(0.6);
  EXPECT_EQ(HpFill(b), hp);  // no healing out of the guard

  Hit(b, kLightning);  // in the open a lightning drops a fire but keeps the stance
  EXPECT_EQ(Launched("BossFire", 2.0 / 60), 1);
  EXPECT_EQ(b.State(), BossState::NORMAL);

  // Two seconds after opening it falls back into the guard.
  Seconds(1.4);
  Frames(1);
  EXPECT_EQ(b.State(), BossState::DEF);
  EXPECT_TRUE(Shows(kRecoveryFx));
}

TEST_F(BossMoreSceneTest, GreenDragonsTwelveSecondCycleCancelsAPendingStepBack) {
  BossManager &b = Boss("Green Dragon");
  Seconds(11.5);
  ASSERT_EQ(b.State(), BossState::DEF);
  Hit(b, kLightning);  // opens it; the step back is due at 13.5 s
  Frames(1);
  EXPECT_EQ(b.State(), BossState::NORMAL);
  Seconds(0.6);  // the 12 s restart arrives first
  EXPECT_EQ(b.State(), BossState::ATK);
  Seconds(2);
  EXPECT_EQ(b.State(), BossState::ATK);  // the step back was cancelled
  // Had it arrived, the restart would have begun again and scheduled a second, later step forward that
  // opens the guard with no lightning at all.
  Frames(50, 0.1);  // 19.1 s: the new cycle's guard
  Frames(1);
  EXPECT_EQ(b.State(), BossState::DEF);
  Frames(20, 0.1);  // 21.1 s
  EXPECT_EQ(b.State(), BossState::DEF);
}

TEST_F(BossMoreSceneTest, PurpleDragonsPShieldSendsHalfBackAndItsFireRainLetsOnlyLightningThrough) {
  BossManager &b = Boss("Purple Dragon");
  EXPECT_EQ(b.State(), BossState::P_SHILD);
  EXPECT_TRUE(Shows(kPShieldFx));
  EXPECT_LT(Walked(b, 20), 0);
  b.Object().SetLocalPosition({300, -90, -3});
  // Every kind of hit lands through the P shield and half of it comes back.
  for (AttackType t : {kSword, kLightning, kPowerSword}) {
    const int hp = HpShown(b, 1000000), heroHp = HeroHp();
    Hit(b, t);
    EXPECT_LT(HpShown(b, 1000000), hp) << ToInt(t);
    EXPECT_LT(HeroHp(), heroHp) << ToInt(t);
    EXPECT_LT(heroHp - HeroHp(), hp - HpShown(b, 1000000)) << ToInt(t);
  }

  Seconds(6.4);
  EXPECT_EQ(b.State(), BossState::P_SHILD);
  Seconds(0.3);  // 7 s after it appeared
  EXPECT_EQ(b.State(), BossState::ATK);
  EXPECT_FALSE(Shows(kPShieldFx));
  // Raining fire, it backs off; the rain starts and keeps falling.
  Scroll(true);
  const float from = b.Object().LocalPosition().x;
  EXPECT_GE(Launched("BossFire", 1.4), 1);
  EXPECT_GT(b.Object().LocalPosition().x, from);
  Scroll(false);
  EXPECT_GE(Launched("BossFire", 1.4), 1);

  // While it rains only lightning hurts it, and nothing comes back.
  const float hp = HpFill(b);
  const int heroHp = HeroHp();
  for (AttackType t : {kSword, kFireball, kPowerSword, kLaser, kExplosion}) Hit(b, t);
  EXPECT_EQ(HpFill(b), hp);
  EXPECT_EQ(HeroHp(), heroHp);
  Hit(b, kLightning);
  EXPECT_LT(HpFill(b), hp);
  EXPECT_EQ(HeroHp(), heroHp);

  // Seven seconds of rain, then the shield again and no more fire.
  Seconds(4.2);
  Frames(1);
  EXPECT_EQ(b.State(), BossState::P_SHILD);
  EXPECT_TRUE(Shows(kPShieldFx));
  EXPECT_EQ(Launched("BossFire", 1.5), 0);
}

}  // namespace
}  // namespace pellmoor::testing
