// The bosses on the shipped play scene, headless, driven by direct hits and watched through what the game
// shows: each boss's stances, scheduled changes and hit rules, their effects, and the freeze while the
// hero is dead.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "BossSceneFixture.h"
#include "combat/BossHpBar.h"
#include "combat/BossManager.h"
#include "combat/BossTactics.h"
#include "combat/ProjectileLauncher.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextTable.h"
#include "support/AllocCounter.h"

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
  EXPECT_EQ(b.Type(), BossList::Cycops);
  EXPECT_TRUE(b.HasPattern());
  EXPECT_EQ(BossInReach(460.0f), &b);  // the headless player sees a boss in front
  // The ten effects stand under the stage, hidden; the breath is the one that burns the hero.
  int effects = 0;
  for (SceneObject *c : Find("/Stage/StagePool").Children()) {
    if (c->Name().rfind("Boss_effect_", 0) != 0) continue;
    ++effects;
    EXPECT_FALSE(c->ActiveSelf()) << c->Name();
    if (c->Name() == std::string(kBreathFx) + "(Clone)") {
      EXPECT_EQ(c->Tag(), "breath");
    }
  }
  EXPECT_EQ(effects, 10);
  // The pooled object comes back as an ordinary monster: no boss rules remain.
  b.Monster()->SetData(Gm().monsterArray[0], 0);
  EXPECT_EQ(b.Type(), BossList::Monster);
  EXPECT_EQ(BossInReach(460.0f), nullptr);
}

// What a fight needs was read while the play scene started: with the game's files gone, the first boss of
// the process still gets its ten effects.
TEST_F(BossSceneTest, TheFirstBossReadsNoFile) {
  const std::string gone = TempDir() + "/no-assets";
  std::filesystem::create_directories(gone + "/scenes");
  engine().GetResources().SetRoot(gone);
  Boss("Cycops");
  int effects = 0;
  for (SceneObject *c : Find("/Stage/StagePool").Children())
    if (c->Name().rfind("Boss_effect_", 0) == 0) ++effects;
  EXPECT_EQ(effects, 10);
}

TEST_F(BossSceneTest, SkeletonWarriorIsImmuneDefendingAndStunnedByAHitJustAfter) {
  BossManager &b = Boss("Skeleton Warrior");
  EXPECT_EQ(b.State(), BossState::DEF);
  EXPECT_TRUE(Shows(kGuardFx));
  for (AttackType t : {kSword, kLightning, kPowerSword, kExplosion}) Hit(b, t);
  EXPECT_TRUE(Unhurt(b));
  Seconds(5.05);
  EXPECT_EQ(b.State(), BossState::ATK);
  EXPECT_FALSE(Shows(kGuardFx));
  Seconds(0.5);
  Hit(b, kSword);  // within a second of leaving the guard: no damage, a stun
  EXPECT_TRUE(Unhurt(b));
  Frames(1);
  EXPECT_EQ(b.State(), BossState::STUN);
  EXPECT_TRUE(Shows(kStunFx));
  Seconds(1);  // the cancelled step back does not arrive
  EXPECT_EQ(b.State(), BossState::STUN);
  Hit(b, kSword);
  EXPECT_FALSE(Unhurt(b));
  Seconds(2.1);
  EXPECT_EQ(b.State(), BossState::DEF);
  EXPECT_FALSE(Shows(kStunFx));
  // Left alone after the guard, it goes back to guarding after 1 s.
  Seconds(5.05);
  EXPECT_EQ(b.State(), BossState::ATK);
  Seconds(1.05);
  EXPECT_EQ(b.State(), BossState::DEF);
}

TEST_F(BossSceneTest, CycopsIsStunnedEachTimeItsHpFallsAnotherTenthBelowTheLastThreshold) {
  BossManager &b = Boss("Cycops", 1000);
  // HP before the hit against the threshold, and whether that hit stuns.
  const struct {
    int hp;
    bool stuns;
  } hits[] = {
      {905, false},               // above 900: no stun
      {895, true},                // below 900: stunned, the next threshold is 800
      {850, false}, {799, true},  // below 800: the next is 700
      {750, false}, {699, true},
  };
  for (const auto &h : hits) {
    SetHp(b, h.hp);
    Hit(b, kFireball);
    Frames(1);
    EXPECT_EQ(b.State(), h.stuns ? BossState::STUN : BossState::NORMAL) << h.hp;
    if (h.stuns) {
      EXPECT_TRUE(Shows(kStunFx));
      Seconds(2.05);
      EXPECT_EQ(b.State(), BossState::NORMAL) << h.hp;
      EXPECT_FALSE(Shows(kStunFx));
    }
  }
}

TEST_F(BossSceneTest, TrollDefendsUntilTheFifthLightningAndHealsThreePerCentEveryHalfSecond) {
  BossManager &b = Boss("Troll", 100000);
  EXPECT_EQ(b.State(), BossState::DEF);
  EXPECT_TRUE(Shows(kRecoveryFx));
  SetHp(b, 50000);
  Seconds(0.51);
  EXPECT_EQ(HpShown(b, 100000), 50000 + 3000);
  Seconds(0.5);
  EXPECT_EQ(HpShown(b, 100000), 50000 + 6000);
  for (int i = 0; i < 4; ++i) Hit(b, kLightning);
  Frames(1);
  EXPECT_EQ(b.State(), BossState::DEF);
  Hit(b, kLightning);
  Frames(1);
  EXPECT_EQ(b.State(), BossState::NORMAL);
  EXPECT_FALSE(Shows(kRecoveryFx));
  const float hp = HpFill(b);
  Seconds(1);
  EXPECT_EQ(HpFill(b), hp);  // no healing outside the guard
  Seconds(4.1);
  EXPECT_EQ(b.State(), BossState::DEF);
}

TEST_F(BossSceneTest, MudGolemsShieldBreaksAtTheFifthChargedHitAndItWalksFasterEachCycle) {
  BossManager &b = Boss("Mud Golem");
  // Its approach behind the shield: the first cycle at half the ground's speed, then 0.5 faster a cycle.
  const float first = Walked(b, 20);
  EXPECT_LT(first, 0);
  for (int cycle = 0; cycle < 2; ++cycle) {
    EXPECT_EQ(b.State(), BossState::W_SHILD);
    EXPECT_TRUE(Shows(kWShieldFx));
    for (int i = 0; i < 4; ++i) Hit(b, i % 2 ? kLaser : kPowerSword);
    Hit(b, kSword);  // ordinary hits count nothing
    Frames(1);
    EXPECT_EQ(b.State(), BossState::W_SHILD);
    Hit(b, kPowerSword);
    Frames(1);
    EXPECT_EQ(b.State(), BossState::ATK);
    EXPECT_FALSE(Shows(kWShieldFx));
    // It walks back to x 400 while the world scrolls, then stands attacking for 3 s.
    Scroll(true);
    float last = b.Object().LocalPosition().x;
    for (int f = 0; f < 2000; ++f) {
      Frames(1);
      if (b.Object().LocalPosition().x == last && last >= 400) break;
      last = b.Object().LocalPosition().x;
    }
    EXPECT_GE(b.Object().LocalPosition().x, 400);
    Scroll(false);
    Seconds(2.9);
    EXPECT_EQ(b.State(), BossState::ATK);
    Seconds(0.15);
    EXPECT_EQ(b.State(), BossState::W_SHILD);
    Seconds(0.5);  // past the stop of the last hit
    EXPECT_NEAR(Walked(b, 20) / first, 2.0f + static_cast<float>(cycle), 0.05f) << "cycle " << cycle;
  }
}

TEST_F(BossSceneTest, EttinsBShieldSendsWeaponHitsBackAndLetsLightningThrough) {
  BossManager &b = Boss("Ettin");
  ASSERT_TRUE(WaitFor(b, BossState::B_SHILD));
  EXPECT_TRUE(Shows(kBShieldFx));
  EXPECT_FALSE(Shows(kRShieldFx));
  const int heroHp = HeroHp();
  Hit(b, kSword);
  EXPECT_TRUE(Unhurt(b));
  EXPECT_LT(HeroHp(), heroHp);
  Hit(b, kPowerSword);  // other kinds do nothing
  EXPECT_TRUE(Unhurt(b));
  Hit(b, kLightning);
  EXPECT_FALSE(Unhurt(b));
  // The R shield is the other way round.
  ASSERT_TRUE(WaitFor(b, BossState::R_SHILD));
  EXPECT_TRUE(Shows(kRShieldFx));
  EXPECT_FALSE(Shows(kBShieldFx));
  const float hp = HpFill(b);
  Hit(b, kFireball);
  EXPECT_LT(HpFill(b), hp);
}

TEST_F(BossSceneTest, HornedDemonIsStunnedOnlyByAnExplosion) {
  BossManager &b = Boss("Horned Demon");
  EXPECT_EQ(b.State(), BossState::ATK);
  for (AttackType t : {kSword, kFireball, kLightning, kPowerSword, kLaser, kBomb}) Hit(b, t);
  Frames(1);
  EXPECT_TRUE(Unhurt(b));
  EXPECT_EQ(b.State(), BossState::ATK);
  Hit(b, kExplosion);
  EXPECT_TRUE(Unhurt(b));
  Frames(1);
  EXPECT_EQ(b.State(), BossState::STUN);
  EXPECT_TRUE(Shows(kStunFx));
  Hit(b, kSword);
  EXPECT_TRUE(Unhurt(b));
  Hit(b, kLightning);  // critical and 1000 more in the stun
  EXPECT_LT(HpFill(b), 1.0f - 1000.0f / 1000000.0f);
  Seconds(1.55);
  EXPECT_EQ(b.State(), BossState::ATK);
}

TEST_F(BossSceneTest, HornedDemonShootsHornsWhileAttacking) {
  BossManager &b = Boss("Horned Demon");
  const int hp = HeroHp();
  // The first shot comes within 2 to 5 s and flies into the hero.
  EXPECT_GE(Launched("Hornshot", 5.1), 1);
  Seconds(1);
  EXPECT_LT(HeroHp(), hp);
  Hit(b, kExplosion);
  Frames(1);
  EXPECT_EQ(b.State(), BossState::STUN);
  EXPECT_EQ(Launched("Hornshot", 1.4), 0);  // the stun stopped the routine: no new shot
}

TEST_F(BossSceneTest, RedDragonNeverRainsFireTwiceAndItsMShieldTakesNoDamage) {
  BossManager &b = Boss("Red Dragon");
  EXPECT_EQ(b.State(), BossState::M_SHILD);
  EXPECT_TRUE(Shows(kWShieldFx));
  Hit(b, kPowerSword);
  Hit(b, kLaser);
  Hit(b, kSword);
  Hit(b, kLightning);
  EXPECT_TRUE(Unhurt(b));
  Frames(1);
  EXPECT_EQ(b.State(), BossState::M_SHILD);
  Hit(b, kPowerSword);  // the third charged hit
  EXPECT_TRUE(Unhurt(b));
  Frames(1);
  EXPECT_EQ(b.State(), BossState::NORMAL);
  EXPECT_FALSE(Shows(kWShieldFx));
  Hit(b, kSword);
  EXPECT_FALSE(Unhurt(b));
  // The step ends when the draw scheduled in the shield's step arrives.
  Seconds(7);
  EXPECT_NE(b.State(), BossState::NORMAL);

  // The random step as a stance: 0 M shield, 1 fire rain (ATK), 2 a drawn shield, 3 the breath's charge.
  int last = -1, ones = 0;
  for (int i = 0; i < 400; ++i) {
    b.BossRandomStep();
    Frames(1);
    b.CancelAllCalls();  // only these draws, none that the steps schedule
    const BossState now = b.State();
    const int s = now == BossState::M_SHILD                                ? 0
                  : now == BossState::ATK                                  ? 1
                  : now == BossState::B_SHILD || now == BossState::R_SHILD ? 2
                  : now == BossState::CHARGE                               ? 3
                                                                           : -1;
    ASSERT_NE(s, -1) << b.StanceName();
    EXPECT_FALSE(last == 1 && s == 1) << "draw " << i;
    ones += s == 1;
    last = s;
  }
  EXPECT_GT(ones, 0);
}

TEST_F(BossSceneTest, GoldDragonsBreathIsCutShortByAChargedHit) {
  BossManager &b = Boss("Gold Dragon");
  ASSERT_TRUE(WaitFor(b, BossState::CHARGE, 6.7));
  EXPECT_TRUE(Shows(kChargeFx));
  Seconds(1.85);
  EXPECT_EQ(b.State(), BossState::BREATH);
  EXPECT_TRUE(Shows(kBreathFx));
  EXPECT_FALSE(Shows(kChargeFx));
  Hit(b, kLaser);  // a quarter of the laser's damage, and the breath stops
  Frames(1);
  EXPECT_EQ(b.State(), BossState::ATK);
  EXPECT_FALSE(Shows(kBreathFx));
}

TEST_F(BossSceneTest, EveryBossStandsIdleAndStartsNothingWhileTheHeroIsDead) {
  // What each shows on its first step once the hero is back.
  const struct {
    const char *name;
    const char *firstStepFx;
  } cases[] = {{"Horned Demon", nullptr},
               {"Purple Dragon", kPShieldFx},
               {"Skeleton Warrior", kGuardFx},
               {"Troll Captain", kWShieldFx}};
  for (const auto &c : cases) {
    BossManager &b = Boss(c.name);
    HeroDown(true);
    const Vec3 at = b.Object().LocalPosition();
    Scroll(true);
    EXPECT_EQ(Launched("Hornshot", 6) + Launched("BossFire", 6), 0) << c.name;
    Scroll(false);
    EXPECT_TRUE(EffectsShown().empty()) << c.name;
    EXPECT_NEAR(b.Object().LocalPosition().x, at.x, 0.01) << c.name;
    // Held at its first step: the hero back, the first step's effect shows at once.
    HeroDown(false);
    Frames(1);
    if (c.firstStepFx) {
      EXPECT_TRUE(Shows(c.firstStepFx)) << c.name;
    }
    b.Object().SetActive(false);
    Frames(1);
  }
}

TEST_F(BossSceneTest, ABossDeathStopsItsPatternAndEndsTheStage) {
  BossManager &b = Boss("Troll Captain", 10);
  MakeLast(b);
  const int beaten = Reported("bosses_beaten").get<int>();
  Hit(b, kPowerSword);  // through the W shield: no damage yet
  EXPECT_TRUE(Unhurt(b));
  Frames(1);
  for (int i = 0; i < 40 && b.Object().ActiveSelf(); ++i) {
    Hit(b, kSword);
    Frames(1);
  }
  EXPECT_FALSE(b.Object().ActiveSelf());  // dead and back in its pool
  EXPECT_EQ(Reported("bosses_beaten").get<int>(), beaten + 1);
  EXPECT_EQ(BossInReach(460.0f), nullptr);
  EXPECT_TRUE(EffectsShown().empty());
  Seconds(12);
  EXPECT_EQ(Reported("state"), "CLEAR");
}

TEST_F(BossSceneTest, TheBossCallButtonBringsTheStagesBoss) {
  GameManager &gm = Gm();
  const int before = ActiveUnder("/Stage/StagePool", "Monster(Clone)");
  ProjectileLauncher::Instance()->ClickCallBoss(0);
  EXPECT_EQ(ActiveUnder("/Stage/StagePool", "Monster(Clone)"), before + 1);
  const BossManager *boss = BossInReach(2000.0f);
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(boss->Type(), BossTypeOfName(gm.monsterArray[9].name));
  EXPECT_FLOAT_EQ(boss->Object().LocalScale().x, 256);
  EXPECT_FALSE(Ui("BossButton").ActiveSelf());
  // A boss stage: the world advancing brings no other monster.
  Advance(3000);
  EXPECT_EQ(ActiveUnder("/Stage/StagePool", "Monster(Clone)"), before + 1);
  // A stage number past the table calls nothing.
  ProjectileLauncher::Instance()->ClickCallBoss(40);
  EXPECT_EQ(ActiveUnder("/Stage/StagePool", "Monster(Clone)"), before + 1);
}

TEST_F(BossSceneTest, ABossHoldingItsStepAllocatesNothingPerFrame) {
  // Each boss in its first stance, between the step's entry and its first scheduled change: the pattern's
  // rules run every frame from the loaded book without touching the heap.
  for (const char *name : {"Skeleton Warrior", "Troll Captain", "Purple Dragon", "Red Dragon", "Mud Golem"}) {
    BossManager &b = Boss(name);
    Frames(10);
    const alloc::Scope scope;
    Frames(120);
    EXPECT_EQ(scope.Allocations(), 0u) << name;
    b.Object().SetActive(false);
    Frames(1);
  }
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

TEST_F(BossSceneTest, AWideHpBarWithTheBossesNameShowsAtTheTopWhileTheBossLives) {
  TextTable &table = TextTable::Instance();
  if (table.Size() == 0) table.LoadFolder(engine().GetResources());
  SceneObject &bar = Ui("BossHud/Bar");
  const Label &name = *Ui("BossHud/Bar/Name").Get<Label>();
  const Sprite &fill = *Ui("BossHud/Bar/Fill").Get<Sprite>();
  EXPECT_FALSE(bar.ActiveInScene()) << "no boss, no bar";
  BossManager &b = Boss("Skeleton Warrior", 1000);
  Frames(1);
  ASSERT_TRUE(bar.ActiveInScene());
  EXPECT_EQ(name.Text(), "Skeleton Warrior");
  EXPECT_FLOAT_EQ(fill.FillAmount(), 1);
  EXPECT_GE(bar.LocalPosition().y, 180) << "at the top of the screen";
  EXPECT_GE(fill.LocalSize().x, 400) << "wide, not the monster's small bar";
  SetHp(b, 250);
  Frames(1);
  EXPECT_FLOAT_EQ(fill.FillAmount(), 0.25f);
  // Every language names every boss.
  for (std::string_view language : TextTable::kLanguages) {
    table.SetLanguage(language);
    for (int type = 1; type <= 12; ++type)
      EXPECT_TRUE(table.Has(BossHpBar::NameKey(type))) << language << " " << type;
  }
  table.SetLanguage("German");
  Frames(1);
  EXPECT_EQ(name.Text(), "Skelettkrieger");
  table.SetLanguage("English");
  // Dead, it goes.
  SetHp(b, 1);
  b.Monster()->Hitted(kSword, true, HitOption::PLAIN);
  Frames(1);
  EXPECT_FALSE(bar.ActiveInScene());
}

}  // namespace
}  // namespace pellmoor::testing
