// The hero's and the monsters' fight on the shipped play scene, headless: attack timings, the charge, the
// mana, hits through contacts, kills, the hero's death, and calls that arrive at the wrong moment.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "FieldView.h"
#include "combat/CharacterManager.h"
#include "combat/FireballManager.h"
#include "combat/HeroControls.h"
#include "combat/MonsterManager.h"
#include "pellmoor/Settings.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "play/FxManager.h"
#include "play/GameManager.h"
#include "play/GameSceneFixture.h"
#include "play/PlayStart.h"

namespace pellmoor::testing {
namespace {

class CombatSceneTest : public GameSceneFixture {
 protected:
  void SetUp() override {
    Hand(0, 0);
    Start();
    // The hero fights standing in the running pose; the world stays put so nothing else spawns or walks.
    Hero().charState = CharState::MOVE;
    Gm().SetScroll(false);
    Frames(30);
  }

  const Scene& Field() { return Gm().Object().OwnerScene(); }

  // A monster of the first row at a local x in front of the hero, on the ground.
  MonsterManager& Spawn(float x, int hp = 0, std::size_t row = 0, int kind = 0) {
    GameManager& gm = Gm();
    SceneObject* m = gm.Pool(PoolId::Monster).pop();
    m->SetLocalPosition({x, -155, -3});
    m->SetLocalRotation(-180);
    m->SetLocalScale(GameManager::ObjectSize);
    auto* mm = m->Get<MonsterManager>();
    mm->SetData(gm.monsterArray.at(row), kind);
    if (hp > 0) mm->hp = mm->hpMax = hp;
    mm->UpdateHpBar();
    m->SetActive(true);
    return *mm;
  }

  // The fill of a monster's HP bar.
  static float HpFill(const MonsterManager& m) {
    const SceneObject* bar = m.Object().FindChild("miniHpUI/miniHpBar");
    return bar && bar->Get<Sprite>() ? bar->Get<Sprite>()->FillAmount() : -1;
  }

  // The sword effects and fireballs that `act` brings onto the field.
  template <class F>
  int Launched(F&& act) {
    std::vector<std::vector<SceneObject*>> before;
    for (const char* t : kShots) before.push_back(OnField(Field(), t));
    act();
    int n = 0;
    for (std::size_t i = 0; i < std::size(kShots); ++i) {
      const std::set<SceneObject*> old(before[i].begin(), before[i].end());
      for (SceneObject* o : OnField(Field(), kShots[i])) n += old.count(o) == 0;
    }
    return n;
  }
  static constexpr const char* kShots[] = {"effect05_01", "effect05_02", "effect05_03", "Fireball"};

  bool Charged() { return Find("/Stage/Character/ChargeEffect").ActiveSelf(); }
  long long Reported(const char* key) { return engine().Report().Build().value(key, 0LL); }
  static int Saved(std::string_view slotKey) { return SecurePrefs::GetInt(prefkeys::SlotKey(0, slotKey), 0); }
};

// Where the hero's slot keeps a value.
std::string SavedKey(std::string_view name) {
  return prefkeys::SlotKey(prefkeys::SlotPrefix(SecurePrefs::GetInt(prefkeys::kSlotPos, 0)), name);
}

TEST_F(CombatSceneTest, TheSwordWaitsMoreThanAThirdOfASecondBetweenSwings) {
  CharacterManager& hero = Hero();
  EXPECT_EQ(Launched([&] { hero.SkillAttack3(); }), 1);
  Frames(15);  // 0.25 s
  EXPECT_EQ(Launched([&] { hero.SkillAttack3(); }), 0);
  Frames(5);
  EXPECT_EQ(Launched([&] { hero.SkillAttack3(); }), 1);
  // A standing hero, or a run in the shop, swings nothing.
  Frames(30);
  hero.charState = CharState::READY;
  EXPECT_EQ(Launched([&] { hero.SkillAttack3(); }), 0);
  hero.charState = CharState::MOVE;
  Gm().gameState = GameState::SHOP;
  EXPECT_EQ(Launched([&] { hero.SkillAttack3(); }), 0);
}

TEST_F(CombatSceneTest, FireballsFlyAtMostEveryTenthOfASecondAndGoBackAfterAHit) {
  GameManager& gm = Gm();
  gm.selectedChar = 2;
  CharacterManager& hero = Hero();
  MonsterManager& m = Spawn(100, 100000);
  EXPECT_EQ(Launched([&] {
              hero.SkillAttack2();
              hero.SkillAttack2();  // the same moment: refused
            }),
            1);
  Frames(30);  // it crosses 230 stage units in about 0.2 s
  EXPECT_LT(HpFill(m), 1.0f);
  EXPECT_EQ(CountOnField(Field(), "Fireball"), 0u);
  EXPECT_TRUE(m.Object().ActiveSelf());
}

TEST_F(CombatSceneTest, AutoAttackSwingsEveryHalfSecondAndFiresEveryThirdOfASecond) {
  GameManager& gm = Gm();
  CharacterManager& hero = Hero();
  MonsterManager& m = Spawn(-50, 1000000);
  const struct {
    int hero;
    int minShots, maxShots;
  } cases[] = {{1, 5, 6}, {2, 9, 10}};
  for (const auto& c : cases) {
    gm.selectedChar = c.hero;
    hero.OnAutoAttack();
    int shots = 0;
    for (int f = 0; f < 180; ++f) {
      m.Object().SetLocalPosition({-50, -155, -3});  // held in reach whatever the hits do
      m.SetState(MonState::READY);
      shots += Launched([&] { Frames(1); });
    }
    hero.OffAutoAttack();
    EXPECT_GE(shots, c.minShots) << "hero " << c.hero;
    EXPECT_LE(shots, c.maxShots) << "hero " << c.hero;
    Frames(60);
  }
}

TEST_F(CombatSceneTest, AChargeIsReadyAfterOneAndAHalfSecondsOrAFifthWithTheSpeedBoost) {
  HeroControls& controls = *HeroControls::Instance();
  CharacterManager& hero = Hero();
  SceneObject& bar = Ui("MainUI/ChargeBar");
  const std::size_t blades = CountOnField(Field(), "effect07");
  controls.LeftSkillButtonDown();
  Frames(89);  // 1.48 s: released at 1.49 s at the latest
  EXPECT_FALSE(Charged());
  controls.LeftSkillButtonUp();
  EXPECT_EQ(CountOnField(Field(), "effect07"), blades);
  EXPECT_FALSE(bar.ActiveSelf());

  controls.LeftSkillButtonDown();
  Frames(91);  // 1.52 s
  EXPECT_TRUE(Charged());
  controls.LeftSkillButtonUp();
  EXPECT_FALSE(Charged());
  EXPECT_EQ(CountOnField(Field(), "effect07"), blades + 1);

  hero.OnSpeedEffect();
  controls.LeftSkillButtonDown();
  Frames(11);  // 0.18 s: not yet
  EXPECT_FALSE(Charged());
  Frames(2);
  EXPECT_TRUE(Charged());
  controls.LeftSkillButtonUp();
}

TEST_F(CombatSceneTest, EndingAChargeCancelsTheVibration) {
  HeroControls& controls = *HeroControls::Instance();
  controls.LeftSkillButtonDown();
  Frames(91);
  ASSERT_TRUE(Charged());
  Gm().Vibrate(1, 5, true);  // still rumbling when the charge ends
  ASSERT_TRUE(Gm().feedback->IsVibrating());
  controls.LeftSkillButtonUp();
  EXPECT_FALSE(Charged());
  EXPECT_FALSE(Gm().feedback->IsVibrating());
}

TEST_F(CombatSceneTest, TheAttackKeyCharges) {
  SceneObject& bar = Ui("MainUI/ChargeBar");
  const std::size_t blades = CountOnField(Field(), "effect07");
  engine().GetInput().SetKey(Key::J, true);
  Frames(1);
  EXPECT_TRUE(bar.ActiveSelf());
  Frames(100);  // held
  engine().GetInput().SetKey(Key::J, false);
  Frames(1);
  EXPECT_EQ(CountOnField(Field(), "effect07"), blades + 1);
  EXPECT_FALSE(bar.ActiveSelf());
}

TEST_F(CombatSceneTest, LightningCostsThirtyManaThatComesBackOnlyWhileTheHeroRuns) {
  CharacterManager& hero = Hero();
  MonsterManager& m = Spawn(100, 1000000);
  hero.SkillAttack(0);
  EXPECT_EQ(hero.GetCurMP(), 70);
  EXPECT_LT(HpFill(m), 1.0f);
  EXPECT_EQ(Ui("MainUI/Status/MPBar/Value").Get<Label>()->Text(), "70/100");
  Frames(10, 0.1);
  EXPECT_NEAR(hero.GetCurMP(), 80, 1);
  hero.charState = CharState::READY;
  const int standing = hero.GetCurMP();
  Frames(10, 0.1);
  EXPECT_EQ(hero.GetCurMP(), standing);
  hero.charState = CharState::MOVE;
  Frames(40, 0.1);
  EXPECT_EQ(hero.GetCurMP(), 100);
  Frames(10, 0.1);
  EXPECT_EQ(hero.GetCurMP(), 100);  // full: the recharge has stopped
  EXPECT_EQ(Ui("MainUI/Status/MPBar/Value").Get<Label>()->Text(), "100/100");

  // With the artifacts' recovery rate at 50 a point comes back every 0.05 s: about 20 in a second of
  // frames (a wait ends on the first frame at or past it).
  hero.ability.manaRecoverRate = 50;
  hero.SkillAttack(0);
  EXPECT_EQ(hero.GetCurMP(), 70);
  Frames(60);
  EXPECT_GE(hero.GetCurMP(), 85);
  EXPECT_LE(hero.GetCurMP(), 90);
  Frames(40, 0.1);
  hero.ability.manaRecoverRate = 0;

  // 29 MP buys nothing, and the monster is untouched.
  hero.SetCurMP(29);
  const float hp = HpFill(m);
  hero.SkillAttack(0);
  EXPECT_EQ(hero.GetCurMP(), 29);
  EXPECT_EQ(HpFill(m), hp);
}

TEST_F(CombatSceneTest, AMonsterKilledBySwordHitsScoresAndGoesBackToItsPoolOnce) {
  CharacterManager& hero = Hero();
  MonsterManager& m = Spawn(-60);
  const std::size_t monsters = CountOnField(Field(), "Monster");
  const long long score = Reported("score"), kills = Reported("kills"), dealt = Reported("damage_dealt");
  const int killTotal = Saved(prefkeys::slot::kKillTotal);
  for (int swing = 0; swing < 20 && m.Object().ActiveSelf(); ++swing) {
    m.Object().SetLocalPosition({-60, m.Object().LocalPosition().y, -3});
    hero.SkillAttack3();
    Frames(22);
  }
  ASSERT_FALSE(m.Object().ActiveSelf());
  EXPECT_EQ(CountOnField(Field(), "Monster"), monsters - 1);
  EXPECT_EQ(Reported("kills"), kills + 1);
  EXPECT_EQ(Saved(prefkeys::slot::kKillTotal), killTotal + 1);
  EXPECT_GE(Reported("score"), score + 500);
  EXPECT_GT(Reported("damage_dealt"), dealt);
  // A later release call changes nothing: the pool hands out two monsters, not the same one twice.
  m.DeactiveMonster();
  Frames(2);
  MonsterManager& a = Spawn(300);
  MonsterManager& b = Spawn(400);
  EXPECT_NE(&a, &b);
}

TEST_F(CombatSceneTest, AMonsterThatTouchesTheHeroHurtsItThroughItsDefence) {
  CharacterManager& hero = Hero();
  const int hp = hero.GetCurHP();
  const long long taken = Reported("damage_taken");
  MonsterManager& m = Spawn(-130);
  Frames(2);
  // Attack 24 against defence 20 or more: 1 point, and the rest of the rule's random part.
  EXPECT_LT(hero.GetCurHP(), hp);
  EXPECT_GE(hero.GetCurHP(), hp - 4);
  EXPECT_EQ(Reported("damage_taken") - taken, hp - hero.GetCurHP());
  (void)m;
  // Behind the shield nothing gets through.
  hero.ActiveProtect();
  const int shielded = hero.GetCurHP();
  hero.Hitted(500, false, 0);
  EXPECT_EQ(hero.GetCurHP(), shielded);
}

TEST_F(CombatSceneTest, DeathSetsTheGameOverUpAfterOneAndAHalfSeconds) {
  CharacterManager& hero = Hero();
  const long long deaths = Reported("deaths");
  hero.SetCurHP(1);
  hero.Hitted(500, false, 0);
  EXPECT_TRUE(hero.IsDead());
  EXPECT_EQ(hero.GetCurHP(), 0);
  Frames(84);  // 1.4 s
  EXPECT_NE(engine().Report().Build().value("state", ""), "GAMEOVER");
  Frames(8);
  EXPECT_EQ(engine().Report().Build().value("state", ""), "GAMEOVER");
  EXPECT_EQ(Saved(prefkeys::slot::kDeathCount), 1);
  EXPECT_EQ(Reported("deaths"), deaths + 1);
  // The game-over music follows at 3 s.
  EXPECT_TRUE(hero.IsCallPending("GameOverBgm"));
  Frames(90);
  EXPECT_FALSE(hero.IsCallPending("GameOverBgm"));
  // A second death blow starts nothing more.
  hero.DeathProcess();
  Frames(120);
  EXPECT_EQ(Saved(prefkeys::slot::kDeathCount), 1);
  // In GAMEOVER, gem changes show but are not saved.
  const std::string gemKey = SavedKey(prefkeys::slot::kGem);
  const int saved = SecurePrefs::GetInt(gemKey, -1);
  hero.AddGem(5);
  EXPECT_EQ(SecurePrefs::GetInt(gemKey, -1), saved);
}

TEST_F(CombatSceneTest, TheWorldGoesOnScrollingWhileTheHeroDies) {
  CharacterManager& hero = Hero();
  hero.Move();
  ASSERT_TRUE(WorldScrolls());
  hero.SetCurHP(1);
  hero.Hitted(500, false, 0);
  ASSERT_TRUE(hero.IsDead());
  EXPECT_TRUE(WorldScrolls());
  Frames(30);
  EXPECT_TRUE(WorldScrolls());
}

TEST_F(CombatSceneTest, PotionsHealHalfAndRefuseAtFullHealth) {
  CharacterManager& hero = Hero();
  const int max = hero.GetHPMax();
  hero.ClickHPPotion();  // full: costs nothing
  EXPECT_EQ(hero.GetHPPotion(), 1);
  hero.SetCurHP(5);
  hero.ClickHPPotion();
  EXPECT_EQ(hero.GetHPPotion(), 0);
  EXPECT_EQ(hero.GetCurHP(), 5 + max / 2);
  hero.ClickHPPotion();  // none left
  EXPECT_EQ(hero.GetCurHP(), 5 + max / 2);
  hero.SetCurMP(10);
  hero.ClickManaPotion();
  EXPECT_EQ(hero.GetManaPotion(), 0);
  EXPECT_EQ(hero.GetCurMP(), 10 + hero.GetMPMax() / 2);
}

TEST_F(CombatSceneTest, HitsOnTheDeadOrByTheDeadChangeNothing) {
  CharacterManager& hero = Hero();
  MonsterManager& m = Spawn(100, 500);
  m.SetState(MonState::DEAD);
  m.Hitted(AttackType::SWORD);
  m.Hitted(AttackType::BOMB);
  EXPECT_EQ(HpFill(m), 1.0f);
  m.SetState(MonState::READY);
  hero.charState = CharState::DEAD;
  m.Hitted(AttackType::SWORD);
  hero.SkillAttack(0);
  hero.ClickHPPotion();
  EXPECT_EQ(HpFill(m), 1.0f);
  EXPECT_EQ(hero.GetCurMP(), 100);
  // Attack types outside 0..9 are nobody's.
  hero.charState = CharState::MOVE;
  m.Hitted(static_cast<AttackType>(-1));
  m.Hitted(static_cast<AttackType>(10));
  EXPECT_EQ(HpFill(m), 1.0f);
}

TEST_F(CombatSceneTest, ALightningThatKillsEveryTargetReleasesEachOnce) {
  CharacterManager& hero = Hero();
  MonsterManager& a = Spawn(100, 1);
  MonsterManager& b = Spawn(150, 1);
  const long long kills = Reported("kills");
  hero.SkillAttack(1);
  EXPECT_EQ(a.GetState(), MonState::DEAD);
  EXPECT_EQ(b.GetState(), MonState::DEAD);
  // Both dead before the frame ends: a second skill finds no target and costs nothing.
  hero.SkillAttack(0);
  EXPECT_EQ(hero.GetCurMP(), 100);
  Frames(2);
  EXPECT_FALSE(a.Object().ActiveSelf());
  EXPECT_FALSE(b.Object().ActiveSelf());
  EXPECT_EQ(Reported("kills"), kills + 2);
  EXPECT_EQ(Reported("max_kill_chain"), 2);
  // Each went back once: three monsters now are three objects.
  std::set<MonsterManager*> next = {&Spawn(200), &Spawn(300), &Spawn(400)};
  EXPECT_EQ(next.size(), 3u);
}

// Where a monster row of the given name is.
std::size_t RowOf(const GameManager& gm, const std::string& name) {
  for (std::size_t i = 0; i < gm.monsterArray.size(); ++i)
    if (gm.monsterArray[i].name == name) return i;
  ADD_FAILURE() << "no monster " << name;
  return 0;
}

TEST_F(CombatSceneTest, KillsRecordTheChainFoodSkillKillsDragonsThePharaohAndTheLastMonster) {
  GameManager& gm = Gm();
  // A chain of two lightning kills: one chain food, two skill kills.
  const long long foods = Reported("chain_foods"), skillKills = Reported("skill_kills");
  Spawn(100, 1);
  Spawn(150, 1);
  Hero().SkillAttack(1);
  EXPECT_EQ(Reported("chain_foods"), foods + 1);
  EXPECT_EQ(Reported("skill_kills"), skillKills + 2);
  Frames(90);  // the chain is over
  Spawn(100, 1).Hitted(AttackType::SWORD);
  EXPECT_EQ(Reported("chain_foods"), foods + 1) << "a single kill offers no food";
  EXPECT_EQ(Reported("skill_kills"), skillKills + 2) << "a sword kill is no skill kill";

  // A chain of ten finds the death artifact, nine do not; nor ten while the slot owns no artifact.
  const std::string death = SavedKey(prefkeys::slot::kHaveDeathArtifact);
  Frames(90);
  for (int i = 0; i < 10; ++i) Spawn(100, 1).Hitted(AttackType::SWORD);
  EXPECT_FALSE(gm.bHaveDeathArtifact) << "no artifact owned yet";
  EXPECT_EQ(SecurePrefs::GetInt(death, 0), 0);
  gm.artifact = "00010000000000000000";
  Frames(90);
  for (int i = 0; i < 9; ++i) Spawn(100, 1).Hitted(AttackType::SWORD);
  EXPECT_EQ(SecurePrefs::GetInt(death, 0), 0);
  Spawn(100, 1).Hitted(AttackType::SWORD);
  EXPECT_TRUE(gm.bHaveDeathArtifact);
  EXPECT_EQ(SecurePrefs::GetInt(death, 0), 1);

  // The Pharaoh found only by an attack on it in the air.
  const std::string technic = SavedKey(prefkeys::slot::kHaveTechnicArtifact);
  const std::size_t pharaoh = RowOf(gm, "Pharaoh");
  Frames(90);
  Spawn(100, 1, pharaoh).Hitted(AttackType::SWORD);
  EXPECT_FALSE(gm.bHaveTechnicArtifact);
  EXPECT_EQ(SecurePrefs::GetInt(technic, 0), 0);
  MonsterManager& flying = Spawn(100, 1, pharaoh);
  flying.SetState(MonState::AIR);
  flying.Hitted(AttackType::AIR_ATTACK);
  EXPECT_TRUE(gm.bHaveTechnicArtifact);
  EXPECT_EQ(SecurePrefs::GetInt(technic, 0), 1);

  // A dragon boss counts in the slot; another boss does not.
  const std::string dragons = SavedKey(prefkeys::slot::kCountKillDragon);
  Spawn(100, 1, RowOf(gm, "Gold Dragon"), 2).Hitted(AttackType::SWORD, true, HitOption::PLAIN);
  EXPECT_EQ(SecurePrefs::GetInt(dragons, 0), 1);
  EXPECT_FALSE(gm.isBossMode);
  Spawn(100, 1, RowOf(gm, "Pharaoh"), 2).Hitted(AttackType::SWORD, true, HitOption::PLAIN);
  EXPECT_EQ(SecurePrefs::GetInt(dragons, 0), 1);

  // The stage's last monster marks the moment for the share window's picture.
  EXPECT_EQ(gm.run.snapshotFrame, -1);
  Spawn(100, 1, static_cast<std::size_t>(gm.MonsterMaxLevel - 1)).Hitted(AttackType::SWORD);
  EXPECT_EQ(gm.run.snapshotFrame, static_cast<long long>(engine().GetTime().FrameCount()));
}

TEST_F(CombatSceneTest, AFireballReleasedTwiceGoesBackOnce) {
  GameManager& gm = Gm();
  gm.selectedChar = 2;
  const auto before = OnField(Field(), "Fireball");
  HeroControls::Instance()->PickupFireball();
  SceneObject* ball = NewOnField(Field(), "Fireball", before);
  ASSERT_NE(ball, nullptr);
  auto* f = ball->Get<FireballManager>();
  f->DeactiveFireball();
  f->DeactiveFireball();
  Frames(2);
  f->DeactiveFireball();
  Frames(2);
  EXPECT_FALSE(ball->ActiveSelf());
  EXPECT_EQ(f->GetState(), FireballState::READY);
  // Back once: two launches now are two fireballs.
  HeroControls::Instance()->PickupFireball();
  HeroControls::Instance()->PickupFireball();
  EXPECT_EQ(CountOnField(Field(), "Fireball"), 2u);
}

TEST_F(CombatSceneTest, AKnockedUpMonsterLandsOnItsGroundAndTakesAirAttacks) {
  CharacterManager& hero = Hero();
  MonsterManager& m = Spawn(100, 100000);
  m.Knockback(0);
  EXPECT_EQ(m.GetState(), MonState::AIR);
  Frames(5);
  EXPECT_GT(m.Object().LocalPosition().y, -155);
  const float hp = HpFill(m);
  hero.AttackMonsterAir();
  EXPECT_LT(HpFill(m), hp);
  for (int i = 0; i < 600 && m.GetState() == MonState::AIR; ++i) Frames(1);
  EXPECT_EQ(m.GetState(), MonState::READY);
  EXPECT_FLOAT_EQ(m.Object().LocalPosition().y, -155);
}

}  // namespace
}  // namespace pellmoor::testing

namespace pellmoor::testing {
namespace {

TEST(HeroFlag, ChoosesTheHeroOfSlotZeroAsTheMenuWould) {
  const struct {
    std::vector<std::string> args;
    bool ok;
    int hero;
  } cases[] = {
      {{"--hero", "knight"}, true, 1},
      {{"--hero=sorcerer", "--headless"}, true, 2},
      {{"--hero", "wizard"}, false, 0},
      {{"--hero"}, false, 0},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    PlayFlags flags;
    std::string error;
    EXPECT_EQ(TakePlayFlags(args, flags, error), c.ok) << c.args[0];
    if (c.ok) {
      EXPECT_EQ(flags.hero, c.hero);
    } else {
      EXPECT_NE(error.find("knight or sorcerer"), std::string::npos) << error;
      EXPECT_EQ(args, c.args);
    }
  }
}

class SorcererSceneTest : public GameSceneFixture {};

TEST_F(SorcererSceneTest, TheSorcerersAttackButtonThrowsAFireball) {
  Hand(0, 0);
  PlayFlags flags;
  flags.hero = 2;
  WriteRunChoice(flags);
  EXPECT_EQ(SecurePrefs::GetInt(prefkeys::SlotKey(0, prefkeys::slot::kSelectCharacter), 0), 2);
  GameManager& gm = Start();
  Hero().charState = CharState::MOVE;
  Frames(30);
  const Scene& field = gm.Object().OwnerScene();
  const std::size_t balls = CountOnField(field, "Fireball");
  HeroControls::Instance()->LeftSkillButtonDown();
  HeroControls::Instance()->LeftSkillButtonUp();
  EXPECT_EQ(CountOnField(field, "Fireball"), balls + 1);
  EXPECT_EQ(CountOnField(field, "effect05_01") + CountOnField(field, "effect05_02") +
                CountOnField(field, "effect05_03"),
            0u);  // no sword
}

}  // namespace
}  // namespace pellmoor::testing

namespace pellmoor::testing {
namespace {

class HeroGrowthTest : public GameSceneFixture {
 protected:
  void SetUp() override {
    Hand(0, 0);
    Start();
    Frames(2);
  }
};

TEST_F(HeroGrowthTest, BuyingLevelsSpendsGemsAndRaisesTheAttackUntilTwenty) {
  CharacterManager& hero = Hero();
  const GameManager& gm = Gm();
  // Without gems nothing changes.
  hero.SetGem(0);
  hero.UpStr();
  EXPECT_EQ(hero.GetStr(), 0);
  const int price = gm.charArray[1].strMoney;
  hero.SetGem(price + 3);
  hero.UpStr();
  EXPECT_EQ(hero.GetStr(), 1);
  EXPECT_EQ(hero.GetGem(), 3);
  EXPECT_EQ(hero.Attributes().normalAtk, gm.charArray[1].p_atk);
  EXPECT_EQ(SecurePrefs::GetInt(SavedKey(prefkeys::slot::kStr), -1), 1);
  // At the top level nothing is spent.
  hero.SetStr(20);
  hero.SetGem(100000);
  hero.UpStr();
  EXPECT_EQ(hero.GetStr(), 20);
  EXPECT_EQ(hero.GetGem(), 100000);
  // END in story mode fills HP to the new maximum.
  hero.SetCurHP(10);
  hero.UpEnd();
  EXPECT_EQ(hero.GetEnd(), 1);
  EXPECT_EQ(hero.GetCurHP(), hero.GetHPMax());
}

TEST_F(HeroGrowthTest, ANewGameAndANewEndlessRunStartWithTheirKits) {
  CharacterManager& hero = Hero();
  GameManager& gm = Gm();
  ASSERT_TRUE(hero.gemLabel && hero.keyLabel && hero.hpPotionLabel && hero.manaPotionLabel);
  const struct {
    bool endless;
    int selectedChar;
    int level, potions, gems;
    int weapon, armor, helmet, shield;
  } cases[] = {{false, 1, 0, 1, settings::kPaidEdition ? 5 : 0, 2000, 2500, 2520, 2558},
               {false, 2, 0, 1, settings::kPaidEdition ? 5 : 0, 3000, 3500, 3520, 2558},
               {true, 1, 10, 3, 0, 2011, 2509, 2527, 2560},
               {true, 2, 10, 3, 0, 3011, 3509, 3527, 2560}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.endless ? "endless" : "story") + " hero " + std::to_string(c.selectedChar));
    gm.selectedChar = c.selectedChar;
    hero.SetKey(7);
    hero.SetGem(99);
    if (c.endless)
      hero.InitEndlessMode();
    else
      hero.ItemInit();
    EXPECT_EQ(hero.GetStr(), c.level);
    EXPECT_EQ(hero.GetDex(), c.level);
    EXPECT_EQ(hero.GetInt(), c.level);
    EXPECT_EQ(hero.GetEnd(), c.level);
    EXPECT_EQ(hero.gemLabel->Text(), std::to_string(c.gems));
    EXPECT_EQ(hero.keyLabel->Text(), "0");
    EXPECT_EQ(hero.hpPotionLabel->Text(), std::to_string(c.potions));
    EXPECT_EQ(hero.manaPotionLabel->Text(), std::to_string(c.potions));
    EXPECT_EQ(hero.GetCurHP(), hero.GetHPMax());
    const HeroGear& g = hero.Record().gear;
    EXPECT_EQ(g.weaponID, c.weapon);
    EXPECT_EQ(g.armorID, c.armor);
    EXPECT_EQ(g.helmetID, c.helmet);
    EXPECT_EQ(g.shieldID, c.shield);
    EXPECT_EQ(g.pantsID, 2538) << "an endless run keeps the pants worn";
    EXPECT_EQ(g.shoesID, 2580);
    EXPECT_EQ(g.glovesID, 2591);
  }
}

TEST_F(HeroGrowthTest, BoostsLastFiveSecondsAndShareOneWarning) {
  CharacterManager& hero = Hero();
  hero.OnPowerEffect();
  EXPECT_TRUE(hero.IsPowerBoost());
  const int doubled = hero.GetDef();
  hero.OffPowerEffect();
  EXPECT_EQ(hero.GetDef() * 2, doubled);
  hero.OnPowerEffect();
  Frames(60 * 3);
  // A speed boost 3 s into the power boost cancels the power boost's warning but not its end.
  hero.OnSpeedEffect();
  EXPECT_TRUE(hero.IsCallPending("PlaySfxOffProtect"));
  Frames(60 * 2 + 6);
  EXPECT_FALSE(hero.IsPowerBoost());
  EXPECT_TRUE(Find("/Stage/Character/SpeedEffect").ActiveSelf());
  Frames(60 * 3 + 6);
  EXPECT_FALSE(Find("/Stage/Character/SpeedEffect").ActiveSelf());
  EXPECT_FALSE(hero.IsCallPending("PlaySfxOffProtect"));
  // The run boost sets the run speed and puts the chosen one back when it ends.
  hero.OnRunEffect();
  EXPECT_TRUE(hero.IsRunBoost());
  const int hp = hero.GetCurHP();
  hero.Hitted(5000, false, 0);
  EXPECT_EQ(hero.GetCurHP(), hp);
  Frames(60 * 5 + 6);
  EXPECT_FALSE(hero.IsRunBoost());
}

}  // namespace
}  // namespace pellmoor::testing

namespace pellmoor::testing {
namespace {

TEST_F(HeroGrowthTest, TheHeroSavesAndLoadsItsAttributesAndCounters) {
  CharacterManager& hero = Hero();
  hero.SetStr(3);
  hero.SetEnd(2);
  hero.SetGem(12);
  hero.SetKey(4);
  hero.SaveCharacterAll();
  hero.SetStr(0);
  hero.SetEnd(0);
  hero.SetGem(0);
  hero.SetKey(0);
  hero.SetCurHP(1);
  hero.LoadData();
  EXPECT_EQ(hero.GetStr(), 3);
  EXPECT_EQ(hero.GetEnd(), 2);
  EXPECT_EQ(hero.GetGem(), 12);
  EXPECT_EQ(hero.GetKey(), 4);
  // A load fills HP and MP to maxima worked out from the table rows of the levels.
  EXPECT_EQ(hero.Attributes().normalAtk, Gm().charArray[3].p_atk);
  EXPECT_EQ(hero.GetHPMax(), Gm().charArray[2].hp);
  EXPECT_EQ(hero.GetCurHP(), hero.GetHPMax());
}

TEST_F(HeroGrowthTest, TheHolidayPicturesComeOnlyInTheirWeek) {
  CharacterManager& hero = Hero();
  const auto* body = hero.Object().GetInChildren<QuadRenderer>(true);
  ASSERT_NE(body, nullptr);
  const struct {
    int month, day, hour;
    bool lunar;
  } cases[] = {
      {2, 16, 14, false}, {2, 16, 15, true}, {2, 23, 23, true}, {2, 24, 0, false}, {3, 17, 12, false}};
  for (const auto& c : cases) {
    engine().App().SetClock([c] {
      LocalDateTime t;
      t.year = 2015;
      t.month = c.month;
      t.day = c.day;
      t.hour = c.hour;
      return t;
    });
    hero.LoadCharacterResource();
    const std::string& shown = engine().GetResources().PictureFile(body->picture);
    EXPECT_EQ(shown.find("/Lunar_") != std::string::npos, c.lunar)
        << c.month << "/" << c.day << " " << c.hour << "h";
  }
}

}  // namespace
}  // namespace pellmoor::testing
