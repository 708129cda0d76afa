// The bosses on the shipped play scene, headless, driven by direct hits: each
// boss's steps, stances, scheduled step changes and hit rules, their effects,
// and the freeze while the hero is dead.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "BossSceneFixture.h"
#include "combat/BossManager.h"
#include "combat/BossTactics.h"
#include "combat/CharacterManager.h"
#include "combat/MonsterManager.h"
#include "platform/engine/Scene.h"
#include "play/GameManager.h"

namespace pellmoor::testing {
namespace {

class BossSceneTest : public BossSceneFixture {};

TEST_F(BossSceneTest, EveryStagesBossRowNamesABossAndGetsTenHiddenEffects) {
  std::set<int> types;
  for (int s = 0; s < 12; ++s) {
    const std::string &name = Gm().monsterArray[static_cast<std::size_t>(s * 10 + 9)].name;
    const BossList t = BossTypeOfName(name);
    EXPECT_NE(t, BossList::Monster) << name;
    types.insert(static_cast<int>(t));
  }
  EXPECT_EQ(types.size(), 12u);
  EXPECT_EQ(BossTypeOfName("Green Slime"), BossList::Monster);

  BossManager &b = Boss("Cycops");
  EXPECT_EQ(Gm().iBossType, static_cast<int>(BossList::Cycops));
  EXPECT_TRUE(Gm().isBossMode);
  for (SceneObject *e : {b.objBossStun, b.objDefShild, b.objWShild, b.objRShild, b.objBShild, b.objHpRecover,
                         b.objBreathCharge, b.objBreathShot, b.objPShild, b.objBerserk}) {
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(e->ActiveSelf()) << e->Name();
  }
  EXPECT_EQ(b.objBreathShot->Tag(), "breath");
  // The pooled object comes back as an ordinary monster: no boss rules remain.
  MonsterManager &m = M(b);
  m.SetData(Gm().monsterArray[0], 0);
  EXPECT_EQ(m.BossType, 0);
}

TEST_F(BossSceneTest, SkeletonWarriorIsImmuneDefendingAndStunnedByAHitJustAfter) {
  BossManager &b = Boss("Skeleton Warrior");
  MonsterManager &m = M(b);
  EXPECT_EQ(b.State(), BossState::DEF);
  EXPECT_TRUE(Shown(b.objDefShild));
  for (int t : {kSword, kLightning, kPowerSword, kExplosion}) m.Hitted(t);
  EXPECT_EQ(m.hp, 1000000);
  Seconds(5.05);
  EXPECT_EQ(b.Step(), 1);
  EXPECT_EQ(b.State(), BossState::ATK);
  EXPECT_FALSE(Shown(b.objDefShild));
  Seconds(0.5);
  m.Hitted(kSword);  // within a second of leaving the guard: no damage, a stun
  EXPECT_EQ(m.hp, 1000000);
  Frames(1);
  EXPECT_EQ(b.State(), BossState::STUN);
  EXPECT_TRUE(Shown(b.objBossStun));
  Seconds(1);  // the cancelled step back does not arrive
  EXPECT_EQ(b.Step(), 2);
  m.Hitted(kSword);
  EXPECT_LT(m.hp, 1000000);
  Seconds(2.1);
  EXPECT_EQ(b.Step(), 0);
  EXPECT_FALSE(Shown(b.objBossStun));
  // Left alone after the guard, it goes back to guarding after 1 s.
  Seconds(5.05);
  EXPECT_EQ(b.Step(), 1);
  Seconds(1.05);
  EXPECT_EQ(b.Step(), 0);
}

TEST_F(BossSceneTest, CycopsIsStunnedEachTimeItsHpFallsAnotherTenthBelowTheLastThreshold) {
  BossManager &b = Boss("Cycops", 1000);
  MonsterManager &m = M(b);
  m.hp = 905;
  m.Hitted(kFireball);  // above 900 before the hit: no stun
  Frames(1);
  EXPECT_EQ(b.Step(), 0);
  m.hp = 895;
  m.Hitted(kFireball);
  EXPECT_EQ(m.tempHpMax, 900);  // the next threshold is 800
  Frames(1);
  EXPECT_EQ(b.State(), BossState::STUN);
  Seconds(2.05);
  EXPECT_EQ(b.Step(), 0);
  m.hp = 850;
  m.Hitted(kFireball);
  EXPECT_EQ(b.Step(), 0);
  m.hp = 799;
  m.Hitted(kFireball);
  EXPECT_EQ(b.Step(), 1);
  EXPECT_EQ(m.tempHpMax, 800);
}

TEST_F(BossSceneTest, TrollDefendsUntilTheFifthLightningAndHealsThreePerCentEveryHalfSecond) {
  BossManager &b = Boss("Troll", 100000);
  MonsterManager &m = M(b);
  EXPECT_EQ(b.State(), BossState::DEF);
  EXPECT_TRUE(Shown(b.objHpRecover));
  m.hp = 50000;
  Seconds(0.51);
  EXPECT_EQ(m.hp, 50000 + 3000);
  Seconds(0.5);
  EXPECT_EQ(m.hp, 50000 + 6000);
  for (int i = 0; i < 4; ++i) m.Hitted(kLightning);
  Frames(1);
  EXPECT_EQ(b.State(), BossState::DEF);
  m.Hitted(kLightning);
  Frames(1);
  EXPECT_EQ(b.State(), BossState::NORMAL);
  EXPECT_FALSE(Shown(b.objHpRecover));
  const int hp = m.hp;
  Seconds(1);
  EXPECT_EQ(m.hp, hp);  // no healing outside the guard
  Seconds(4.1);
  EXPECT_EQ(b.State(), BossState::DEF);
}

TEST_F(BossSceneTest, MudGolemsShieldBreaksAtTheFifthChargedHitAndItWalksFasterEachCycle) {
  BossManager &b = Boss("Mud Golem");
  MonsterManager &m = M(b);
  EXPECT_FLOAT_EQ(m.fBossSpeed, 0.5f);
  for (int cycle = 0; cycle < 2; ++cycle) {
    EXPECT_EQ(b.State(), BossState::W_SHILD);
    for (int i = 0; i < 4; ++i) m.Hitted(i % 2 ? kLaser : kPowerSword);
    m.Hitted(kSword);  // ordinary hits count nothing
    Frames(1);
    EXPECT_EQ(b.Step(), 0);
    m.Hitted(kPowerSword);
    Frames(1);
    EXPECT_EQ(b.State(), BossState::ATK);
    EXPECT_FLOAT_EQ(m.fBossSpeed, 1.0f + 0.5f * static_cast<float>(cycle));
    // It walks back to x 400 while the world scrolls, then attacks for 3 s.
    Gm().bScroll = true;
    for (int f = 0; f < 2000 && b.Step() == 1; ++f) Frames(1);
    EXPECT_EQ(b.Step(), 2);
    EXPECT_GE(m.Object().LocalPosition().x, 400);
    Gm().bScroll = false;
    Seconds(3.05);
    EXPECT_EQ(b.Step(), 0);
  }
}

TEST_F(BossSceneTest, EttinsBShieldSendsWeaponHitsBackAndLetsLightningThrough) {
  BossManager &b = Boss("Ettin");
  MonsterManager &m = M(b);
  for (int f = 0; f < 6000 && b.State() != BossState::B_SHILD; ++f) Frames(1);
  ASSERT_EQ(b.State(), BossState::B_SHILD);
  EXPECT_TRUE(Shown(b.objBShild));
  EXPECT_FALSE(Shown(b.objRShild));
  const int heroHp = Hero().GetCurHP();
  m.Hitted(kSword);
  EXPECT_EQ(m.hp, 1000000);
  EXPECT_LT(Hero().GetCurHP(), heroHp);
  m.Hitted(kPowerSword);  // other kinds do nothing
  EXPECT_EQ(m.hp, 1000000);
  m.Hitted(kLightning);
  EXPECT_LT(m.hp, 1000000);
  // The R shield is the other way round.
  for (int f = 0; f < 6000 && b.State() != BossState::R_SHILD; ++f) Frames(1);
  ASSERT_EQ(b.State(), BossState::R_SHILD);
  const int hp = m.hp;
  m.Hitted(kFireball);
  EXPECT_LT(m.hp, hp);
}

TEST_F(BossSceneTest, HornedDemonIsStunnedOnlyByAnExplosion) {
  BossManager &b = Boss("Horned Demon");
  MonsterManager &m = M(b);
  EXPECT_EQ(b.State(), BossState::ATK);
  for (int t : {kSword, kFireball, kLightning, kPowerSword, kLaser, kBomb}) m.Hitted(t);
  Frames(1);
  EXPECT_EQ(m.hp, 1000000);
  EXPECT_EQ(b.Step(), 0);
  m.Hitted(kExplosion);
  EXPECT_EQ(m.hp, 1000000);
  Frames(1);
  EXPECT_EQ(b.State(), BossState::STUN);
  EXPECT_TRUE(Shown(b.objBossStun));
  m.Hitted(kSword);
  EXPECT_EQ(m.hp, 1000000);
  m.Hitted(kLightning);  // critical and 1000 more in the stun
  EXPECT_LT(m.hp, 1000000 - 1000);
  Seconds(1.55);
  EXPECT_EQ(b.State(), BossState::ATK);
}

TEST_F(BossSceneTest, HornedDemonShootsHornsWhileAttacking) {
  BossManager &b = Boss("Horned Demon");
  Gm().objTempHornshot = nullptr;
  const int hp = Hero().GetCurHP();
  Seconds(5.1);  // the first shot comes within 2 to 5 s and flies into the hero
  EXPECT_NE(Gm().objTempHornshot, nullptr);
  EXPECT_LT(Hero().GetCurHP(), hp);
  M(b).Hitted(kExplosion);
  Frames(1);
  Gm().objTempHornshot = nullptr;
  Seconds(1.4);  // the stun stopped the routine: no new shot
  EXPECT_EQ(Gm().objTempHornshot, nullptr);
}

TEST_F(BossSceneTest, RedDragonNeverRainsFireTwiceAndItsMShieldTakesNoDamage) {
  BossManager &b = Boss("Red Dragon");
  MonsterManager &m = M(b);
  EXPECT_EQ(b.State(), BossState::M_SHILD);
  m.Hitted(kPowerSword);
  m.Hitted(kLaser);
  m.Hitted(kSword);
  m.Hitted(kLightning);
  EXPECT_EQ(m.hp, 1000000);
  Frames(1);
  EXPECT_EQ(b.Step(), 0);
  m.Hitted(kPowerSword);  // the third charged hit
  EXPECT_EQ(m.hp, 1000000);
  EXPECT_EQ(b.Step(), 5);
  Frames(1);
  EXPECT_EQ(b.State(), BossState::NORMAL);
  EXPECT_FALSE(Shown(b.objWShild));
  m.Hitted(kSword);
  EXPECT_LT(m.hp, 1000000);
  // The step ends when the draw scheduled in step 0 arrives.
  Seconds(7);
  EXPECT_NE(b.Step(), 5);

  int last = -1, ones = 0;
  for (int i = 0; i < 400; ++i) {
    b.BossRandomStep();
    const int s = b.Step();
    ASSERT_GE(s, 0);
    ASSERT_LE(s, 3);
    EXPECT_FALSE(last == 1 && s == 1) << "draw " << i;
    ones += s == 1;
    last = s;
  }
  EXPECT_GT(ones, 0);
}

TEST_F(BossSceneTest, GoldDragonsBreathIsCutShortByAChargedHit) {
  BossManager &b = Boss("Gold Dragon");
  MonsterManager &m = M(b);
  for (int f = 0; f < 400 && b.State() != BossState::CHARGE; ++f) Frames(1);
  ASSERT_EQ(b.State(), BossState::CHARGE);
  EXPECT_TRUE(Shown(b.objBreathCharge));
  Seconds(1.85);
  EXPECT_EQ(b.State(), BossState::BREATH);
  EXPECT_TRUE(Shown(b.objBreathShot));
  EXPECT_FALSE(Shown(b.objBreathCharge));
  m.Hitted(kLaser);  // a quarter of the laser's damage, and the breath stops
  Frames(1);
  EXPECT_EQ(b.State(), BossState::ATK);
  EXPECT_FALSE(Shown(b.objBreathShot));
}

TEST_F(BossSceneTest, EveryBossStandsIdleAndStartsNothingWhileTheHeroIsDead) {
  for (const char *name : {"Horned Demon", "Purple Dragon", "Skeleton Warrior", "Troll Captain"}) {
    BossManager &b = Boss(name);
    Gm().bPlayerDeath = true;
    const std::size_t horns = Gm().hornPool.Available(), fires = Gm().BossfirePool.Available();
    const Vec3 at = b.Object().LocalPosition();
    Gm().bScroll = true;
    Seconds(12);
    Gm().bScroll = false;
    EXPECT_EQ(Gm().hornPool.Available(), horns) << name;
    EXPECT_EQ(Gm().BossfirePool.Available(), fires) << name;
    EXPECT_LE(b.Step(), 0) << name;
    for (SceneObject *e : {b.objBossStun, b.objDefShild, b.objWShild, b.objPShild, b.objHpRecover})
      EXPECT_FALSE(Shown(e)) << name;
    EXPECT_NEAR(b.Object().LocalPosition().x, at.x, 0.01) << name;
    Gm().bPlayerDeath = false;
    b.Object().SetActive(false);
    Frames(1);
  }
}

TEST_F(BossSceneTest, ABossDeathStopsItsPatternAndEndsTheStage) {
  BossManager &b = Boss("Troll Captain", 10);
  MonsterManager &m = M(b);
  m.lv = Gm().MonsterMaxLevel;
  const int beaten = BossManager::BossesBeaten();
  m.Hitted(kPowerSword);  // through the W shield: no damage yet
  EXPECT_FALSE(m.bBossDeath);
  Frames(1);
  for (int i = 0; i < 40 && !m.bBossDeath; ++i) m.Hitted(kSword);
  EXPECT_TRUE(m.bBossDeath);
  EXPECT_FALSE(Gm().isBossMode);
  EXPECT_EQ(Gm().iBossType, 0);
  EXPECT_EQ(BossManager::BossesBeaten(), beaten + 1);
  EXPECT_FALSE(Shown(b.objHpRecover));
  Seconds(12);
  EXPECT_EQ(Gm().gameState, GameState::CLEAR);
}

TEST_F(BossSceneTest, TheBossCallButtonBringsTheStagesBoss) {
  GameManager &gm = Gm();
  const std::size_t free = gm.monsterPool.Available();
  gm.ClickCallBoss(0);
  EXPECT_TRUE(gm.isBossStage);
  EXPECT_EQ(gm.monsterPool.Available(), free - 1);
  EXPECT_EQ(gm.iBossType, static_cast<int>(BossTypeOfName(gm.monsterArray[9].name)));
  ASSERT_NE(gm.objTempMonster, nullptr);
  EXPECT_TRUE(gm.objTempMonster->ActiveSelf());
  EXPECT_FLOAT_EQ(gm.objTempMonster->LocalScale().x, 256);
  EXPECT_FALSE(gm.objBossButton->ActiveSelf());
  // A stage number past the table calls nothing.
  gm.ClickCallBoss(40);
  EXPECT_EQ(gm.monsterPool.Available(), free - 1);
}

TEST_F(BossSceneTest, TheHeadlessPlayerChoosesWhatTheStanceLetsThrough) {
  const struct {
    const char *boss;
    bool mana;
    int special;
    BossTactic want;
  } cases[] = {
      {"Death", true, 0, BossTactic::Charge},        {"Mud Golem", false, 0, BossTactic::Charge},
      {"Red Dragon", true, 0, BossTactic::Charge},   {"Skeleton Warrior", true, 0, BossTactic::Hold},
      {"Troll", true, 0, BossTactic::Skill},         {"Horned Demon", true, 2, BossTactic::Special},
      {"Horned Demon", true, 0, BossTactic::Attack}, {"Cycops", false, 0, BossTactic::Attack},
  };
  for (const auto &c : cases) {
    BossManager &b = Boss(c.boss);
    EXPECT_EQ(ChooseBossTactic(b, c.mana, c.special), c.want) << c.boss;
    EXPECT_EQ(BossInReach(460.0f), &b) << c.boss;
    b.Object().SetActive(false);
    Frames(1);
  }
  EXPECT_EQ(AdviseBossTactic(460.0f, true, 0), BossTactic::None);
}

}  // namespace
}  // namespace pellmoor::testing
