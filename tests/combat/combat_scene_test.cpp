// The hero's and the monsters' fight on the shipped play scene, headless: attack timings, the charge, the
// mana, hits through contacts, kills, the hero's death, and calls that arrive at the wrong moment.
#include <gtest/gtest.h>

#include "combat/CharacterManager.h"
#include "combat/FireballManager.h"
#include "combat/MonsterManager.h"
#include "pellmoor/Settings.h"
#include "platform/ui/Label.h"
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
    Gm().bScroll = false;
    Frames(30);
  }

  // A monster of the first row at a local x in front of the hero, on the ground.
  MonsterManager& Spawn(float x, int hp = 0) {
    GameManager& gm = Gm();
    SceneObject* m = gm.monsterPool.pop();
    m->SetLocalPosition({x, -155, -3});
    m->SetLocalRotation(-180);
    m->SetLocalScale(GameManager::ObjectSize);
    auto* mm = m->Get<MonsterManager>();
    mm->SetData(gm.monsterArray[0], 0);
    if (hp > 0) mm->hp = mm->hpMax = hp;
    m->SetActive(true);
    return *mm;
  }

  std::size_t FxAvailable(const std::string& name) {
    ScenePool* pool = FxManager::Instance()->FindPool(name);
    return pool ? pool->Available() : 0;
  }
  std::size_t SwordsAvailable() {
    return FxAvailable("effect05_01") + FxAvailable("effect05_02") + FxAvailable("effect05_03");
  }
};

// A fight figure of the run report.
long long Reported(Engine& engine, const char* key) { return engine.Report().Build().value(key, -1LL); }

// Where the hero's slot keeps a value.
std::string SavedKey(std::string_view name) {
  return prefkeys::SlotKey(prefkeys::SlotPrefix(SecurePrefs::GetInt(prefkeys::kSlotPos, 0)), name);
}

TEST_F(CombatSceneTest, TheSwordWaitsMoreThanAThirdOfASecondBetweenSwings) {
  CharacterManager& hero = Hero();
  const std::size_t swords = SwordsAvailable();
  hero.SkillAttack3();
  EXPECT_EQ(SwordsAvailable(), swords - 1);
  Frames(15);  // 0.25 s: the slash is gone
  ASSERT_EQ(SwordsAvailable(), swords);
  hero.SkillAttack3();
  EXPECT_EQ(SwordsAvailable(), swords) << "too soon";
  Frames(5);
  hero.SkillAttack3();
  EXPECT_EQ(SwordsAvailable(), swords - 1);
  // A standing hero, or a run in the shop, swings nothing.
  Frames(30);
  ASSERT_EQ(SwordsAvailable(), swords);
  hero.charState = CharState::READY;
  hero.SkillAttack3();
  hero.charState = CharState::MOVE;
  Gm().gameState = GameState::SHOP;
  hero.SkillAttack3();
  EXPECT_EQ(SwordsAvailable(), swords);
}

TEST_F(CombatSceneTest, FireballsFlyAtMostEveryTenthOfASecondAndGoBackAfterAHit) {
  GameManager& gm = Gm();
  gm.selectedChar = 2;
  CharacterManager& hero = Hero();
  MonsterManager& m = Spawn(100, 100000);
  const std::size_t balls = gm.fireballPool.Available();
  hero.SkillAttack2();
  hero.SkillAttack2();  // the same moment: refused
  EXPECT_EQ(gm.fireballPool.Available(), balls - 1);
  Frames(30);  // it crosses 230 stage units in about 0.2 s
  EXPECT_LT(m.hp, 100000);
  EXPECT_EQ(gm.fireballPool.Available(), balls);
  EXPECT_EQ(m.GetState() == MonState::DEAD, false);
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
    // A shot is a slash or a fireball leaving its pool (each is back before the next one).
    auto out = [&] { return c.hero == 2 ? gm.fireballPool.Available() : SwordsAvailable(); };
    int shots = 0;
    std::size_t last = out();
    for (int f = 0; f < 180; ++f) {
      m.Object().SetLocalPosition({-50, -155, -3});  // held in reach whatever the hits do
      m.SetState(MonState::READY);
      Frames(1);
      if (out() < last) ++shots;
      last = out();
    }
    hero.OffAutoAttack();
    EXPECT_GE(shots, c.minShots) << "hero " << c.hero;
    EXPECT_LE(shots, c.maxShots) << "hero " << c.hero;
    Frames(60);
  }
}

TEST_F(CombatSceneTest, AChargeIsReadyAfterOneAndAHalfSecondsOrAFifthWithTheSpeedBoost) {
  GameManager& gm = Gm();
  CharacterManager& hero = Hero();
  const std::size_t blades = FxAvailable("effect07");
  gm.LeftSkillButtonDown();
  Frames(89);  // 1.48 s: released at 1.49 s at the latest
  EXPECT_FALSE(gm.bCharge);
  gm.LeftSkillButtonUp();
  EXPECT_EQ(FxAvailable("effect07"), blades);
  EXPECT_FALSE(gm.objChargeBar->ActiveSelf());

  gm.LeftSkillButtonDown();
  Frames(91);  // 1.52 s
  EXPECT_TRUE(gm.bCharge);
  EXPECT_TRUE(hero.objChargeEffect->ActiveSelf());
  gm.LeftSkillButtonUp();
  EXPECT_FALSE(gm.bCharge);
  EXPECT_FALSE(hero.objChargeEffect->ActiveSelf());
  EXPECT_EQ(FxAvailable("effect07"), blades - 1);

  hero.OnSpeedEffect();
  gm.LeftSkillButtonDown();
  Frames(11);  // 0.18 s: not yet
  EXPECT_FALSE(gm.bCharge);
  Frames(2);
  EXPECT_TRUE(gm.bCharge);
  gm.LeftSkillButtonUp();
}

TEST_F(CombatSceneTest, TheAttackKeyCharges) {
  GameManager& gm = Gm();
  const std::size_t blades = FxAvailable("effect07");
  engine().GetInput().SetKey(Key::J, true);
  Frames(1);
  EXPECT_TRUE(gm.objChargeBar->ActiveSelf());
  Frames(100);  // held
  engine().GetInput().SetKey(Key::J, false);
  Frames(1);
  EXPECT_EQ(FxAvailable("effect07"), blades - 1);
  EXPECT_FALSE(gm.objChargeBar->ActiveSelf());
}

TEST_F(CombatSceneTest, LightningCostsThirtyManaThatComesBackOnlyWhileTheHeroRuns) {
  CharacterManager& hero = Hero();
  MonsterManager& m = Spawn(100, 1000000);
  hero.SkillAttack(0);
  EXPECT_EQ(hero.GetCurMP(), 70);
  EXPECT_LT(m.hp, 1000000);
  EXPECT_EQ(hero.valueMP->Text(), "70/100");
  Frames(10, 0.1);
  EXPECT_NEAR(hero.GetCurMP(), 80, 1);
  hero.charState = CharState::READY;
  const int standing = hero.GetCurMP();
  Frames(10, 0.1);
  EXPECT_EQ(hero.GetCurMP(), standing);
  hero.charState = CharState::MOVE;
  Frames(40, 0.1);
  EXPECT_EQ(hero.GetCurMP(), 100);
  EXPECT_EQ(hero.valueMP->Text(), "100/100");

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
  const int hp = m.hp;
  hero.SkillAttack(0);
  EXPECT_EQ(hero.GetCurMP(), 29);
  EXPECT_EQ(m.hp, hp);
}

TEST_F(CombatSceneTest, AMonsterKilledBySwordHitsScoresAndGoesBackToItsPoolOnce) {
  GameManager& gm = Gm();
  CharacterManager& hero = Hero();
  MonsterManager& m = Spawn(-60);
  const std::size_t available = gm.monsterPool.Available();
  const int score = gm.curScore.Get();
  for (int swing = 0; swing < 20 && m.Object().ActiveSelf(); ++swing) {
    m.Object().SetLocalPosition({-60, m.Object().LocalPosition().y, -3});
    hero.SkillAttack3();
    Frames(22);
  }
  ASSERT_FALSE(m.Object().ActiveSelf());
  EXPECT_EQ(gm.monsterPool.Available(), available + 1);
  EXPECT_EQ(Reported(engine(), "kills"), 1);
  EXPECT_EQ(gm.resultData.killTotal, 1);
  EXPECT_GE(gm.curScore.Get(), score + 500);
  EXPECT_GT(Reported(engine(), "damage_dealt"), 0);
  // A later release call changes nothing.
  m.DeactiveMonster();
  Frames(2);
  EXPECT_EQ(gm.monsterPool.Available(), available + 1);
}

TEST_F(CombatSceneTest, AMonsterThatTouchesTheHeroHurtsItThroughItsDefence) {
  CharacterManager& hero = Hero();
  const int hp = hero.GetCurHP();
  MonsterManager& m = Spawn(-130);
  Frames(2);
  // Attack 24 against defence 20 or more: 1 point, and the rest of the rule's random part.
  EXPECT_LT(hero.GetCurHP(), hp);
  EXPECT_GE(hero.GetCurHP(), hp - 4);
  EXPECT_EQ(Reported(engine(), "damage_taken"), hp - hero.GetCurHP());
  (void)m;
  // Behind the shield nothing gets through.
  hero.ActiveProtect();
  const int shielded = hero.GetCurHP();
  hero.Hitted(500, false, 0);
  EXPECT_EQ(hero.GetCurHP(), shielded);
}

TEST_F(CombatSceneTest, DeathSetsTheGameOverUpAfterOneAndAHalfSeconds) {
  GameManager& gm = Gm();
  CharacterManager& hero = Hero();
  hero.SetCurHP(1);
  hero.Hitted(500, false, 0);
  EXPECT_TRUE(hero.IsDead());
  EXPECT_TRUE(gm.bPlayerDeath);
  EXPECT_EQ(hero.GetCurHP(), 0);
  Frames(84);  // 1.4 s
  EXPECT_NE(gm.gameState, GameState::GAMEOVER);
  Frames(8);
  EXPECT_EQ(gm.gameState, GameState::GAMEOVER);
  EXPECT_EQ(gm.resultData.deathCount, 1);
  EXPECT_EQ(Reported(engine(), "deaths"), 1);
  // The game-over music follows at 3 s.
  EXPECT_TRUE(hero.IsCallPending("GameOverBgm"));
  Frames(90);
  EXPECT_FALSE(hero.IsCallPending("GameOverBgm"));
  // A second death blow starts nothing more.
  hero.DeathProcess();
  Frames(120);
  EXPECT_EQ(gm.resultData.deathCount, 1);
  // In GAMEOVER, gem changes show but are not saved.
  const std::string gemKey = SavedKey(prefkeys::slot::kGem);
  const int saved = SecurePrefs::GetInt(gemKey, -1);
  hero.AddGem(5);
  EXPECT_EQ(SecurePrefs::GetInt(gemKey, -1), saved);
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
  GameManager& gm = Gm();
  CharacterManager& hero = Hero();
  MonsterManager& m = Spawn(100, 500);
  m.SetState(MonState::DEAD);
  m.Hitted(0);
  m.Hitted(9);
  EXPECT_EQ(m.hp, 500);
  m.SetState(MonState::READY);
  hero.charState = CharState::DEAD;
  m.Hitted(0);
  hero.SkillAttack(0);
  hero.ClickHPPotion();
  EXPECT_EQ(m.hp, 500);
  EXPECT_EQ(hero.GetCurMP(), 100);
  // Attack types outside 0..9 are nobody's.
  hero.charState = CharState::MOVE;
  m.Hitted(-1);
  m.Hitted(10);
  EXPECT_EQ(m.hp, 500);
  (void)gm;
}

TEST_F(CombatSceneTest, ALightningThatKillsEveryTargetReleasesEachOnce) {
  GameManager& gm = Gm();
  CharacterManager& hero = Hero();
  MonsterManager& a = Spawn(100, 1);
  MonsterManager& b = Spawn(150, 1);
  const std::size_t available = gm.monsterPool.Available();
  hero.SkillAttack(1);
  EXPECT_EQ(a.GetState(), MonState::DEAD);
  EXPECT_EQ(b.GetState(), MonState::DEAD);
  // Both dead before the frame ends: a second skill finds no target and costs nothing.
  hero.SkillAttack(0);
  EXPECT_EQ(hero.GetCurMP(), 100);
  Frames(2);
  EXPECT_EQ(gm.monsterPool.Available(), available + 2);
  EXPECT_EQ(hero.kills, 2);
  EXPECT_EQ(gm.GetMaxKill(), 2);
}

TEST_F(CombatSceneTest, AFireballReleasedTwiceGoesBackOnce) {
  GameManager& gm = Gm();
  const std::size_t balls = gm.fireballPool.Available();
  gm.PickupFireball();
  SceneObject* ball = gm.objTempFireball;
  ASSERT_NE(ball, nullptr);
  auto* f = ball->Get<FireballManager>();
  f->DeactiveFireball();
  f->DeactiveFireball();
  Frames(2);
  f->DeactiveFireball();
  Frames(2);
  EXPECT_FALSE(ball->ActiveSelf());
  EXPECT_EQ(gm.fireballPool.Available(), balls);
  EXPECT_EQ(f->GetState(), FireballState::READY);
}

TEST_F(CombatSceneTest, AKnockedUpMonsterLandsOnItsGroundAndTakesAirAttacks) {
  CharacterManager& hero = Hero();
  MonsterManager& m = Spawn(100, 100000);
  m.Knockback(0);
  EXPECT_EQ(m.GetState(), MonState::AIR);
  Frames(5);
  EXPECT_GT(m.Object().LocalPosition().y, -155);
  const int hp = m.hp;
  hero.AttackMonsterAir();
  EXPECT_LT(m.hp, hp);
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
  ASSERT_EQ(gm.selectedChar, 2);
  Hero().charState = CharState::MOVE;
  Frames(30);
  const std::size_t balls = gm.fireballPool.Available();
  gm.LeftSkillButtonDown();
  gm.LeftSkillButtonUp();
  EXPECT_EQ(gm.fireballPool.Available(), balls - 1);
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
  EXPECT_TRUE(hero.objSpeedEffect->ActiveSelf());
  Frames(60 * 3 + 6);
  EXPECT_FALSE(hero.objSpeedEffect->ActiveSelf());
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
