// The stage's set-up and its spawners on the real scene, driven by fixed steps of world advance: the
// monster waves and their levels, the level rise with distance, the boss wave, elites, the bonfire gap,
// decorations and chests, and the monster-level purchase.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "GameSceneFixture.h"
#include "PlayReport.h"
#include "combat/MonsterManager.h"
#include "frontend/OptionManager.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "play/BonfireManager.h"

namespace pellmoor::testing {
namespace {

// Drives the spawners by fixed steps and watches them from two sides: the totals in the run report
// and the active children of the stage pool. A wave is whatever turned active within one step.
class StageSpawnTest : public GameSceneFixture {
 protected:
  // What the run report says of the spawners: the world's advance (a story run's own, an endless run's
  // carried-over distance), the monsters and the waves that came.
  double Travelled() { return Reported(engine(), "distance").get<double>(); }
  int Spawned() { return Reported(engine(), "monsters_spawned").get<int>(); }
  int Waves() { return Reported(engine(), "waves").get<int>(); }
  // Monsters sent back stay children of the pool but are inactive, so both the name and the active
  // flag are checked.
  std::vector<SceneObject*> ActiveMonsters() {
    std::vector<SceneObject*> out;
    for (SceneObject* c : Gm().stagePool->Children())
      if (c->Name() == "Monster(Clone)" && c->ActiveSelf()) out.push_back(c);
    return out;
  }
  // The monsters one fixed step brought in.
  std::vector<SceneObject*> StepAndCollect() {
    // Monsters are told apart by address. An object from the pool can come back in a later wave
    // and counts as new again, provided it was inactive before the step.
    const std::vector<SceneObject*> before = ActiveMonsters();
    Step();
    std::vector<SceneObject*> now = ActiveMonsters(), added;
    for (SceneObject* m : now)
      if (std::find(before.begin(), before.end(), m) == before.end()) added.push_back(m);
    return added;
  }
  // Steps until a wave comes (or `maxSteps` pass); the wave's monsters.
  std::vector<SceneObject*> NextWave(int maxSteps = 2000) {
    // An empty result means that no wave came in time, so callers assert on it before they read
    // wave[0].
    for (int i = 0; i < maxSteps; ++i) {
      std::vector<SceneObject*> added = StepAndCollect();
      if (!added.empty()) return added;
    }
    return {};
  }
  // Sends every monster back, so long runs do not pile them up.
  void ClearField() {
    // Both calls are needed: the first takes the monster out of ActiveMonsters, the second hands
    // it back to the pool. The loop runs over a copied list of pointers, so neither call disturbs
    // it.
    for (SceneObject* m : ActiveMonsters()) {
      m->SetActive(false);
      Gm().Pool(PoolId::Monster).push(m);
    }
  }
};

TEST_F(StageSpawnTest, TheStageGetsItsMapATileAndMaybeWeather) {
  Hand(0, 4);
  GameManager& gm = Start();
  // The stage index counts from 0 and the picture names from 1, so index 4 asks for stage5. The
  // check against 0 keeps two empty ids from passing as a match.
  const PictureId map = engine().GetResources().LoadPicture("texture/map/stage5");
  ASSERT_NE(map, 0u);
  EXPECT_EQ(gm.mapTexture, map);
  EXPECT_EQ(Find("/Stage/MapManager/Map1").Get<Drawable>()->Type()->name, "QuadRenderer");
  const std::string tile = Find("/Stage/LandManager/Land1").Get<Sprite>()->SpriteName();
  EXPECT_EQ(Find("/Stage/LandManager/Land2").Get<Sprite>()->SpriteName(), tile);
  // The tile's number follows four leading characters; std::stoi throws when no number is there,
  // which fails the test.
  const int n = std::stoi(tile.substr(4));
  EXPECT_GE(n, 1);
  EXPECT_LE(n, 10);
  SceneObject& weather = Find("/Stage/WeatherPanel");
  // Weather 2 is snow and 1 is rain; with another value both panels must be off.
  EXPECT_EQ(weather.FindChild("Snowfall")->ActiveSelf(), gm.Weather() == 2);
  EXPECT_EQ(weather.FindChild("Rainfall")->ActiveSelf(), gm.Weather() == 1);
}

TEST_F(StageSpawnTest, WeatherComesOnAboutOneStageInTenAndHonoursTheOption) {
  Hand(0, 0);
  GameManager& gm = Start();
  SceneObject& snow = *Find("/Stage/WeatherPanel").FindChild("Snowfall");
  SceneObject& rain = *Find("/Stage/WeatherPanel").FindChild("Rainfall");
  int rainy = 0, snowy = 0, shown = 0;
  const int setUps = 2000;
  for (int i = 0; i < setUps; ++i) {
    // Both are switched off first, so that weather left from the set-up before is not taken for
    // this one's.
    snow.SetActive(false);
    rain.SetActive(false);
    // The option is off in the even rounds. The weather is rolled either way, and the option only
    // decides whether it shows.
    OptionManager::Instance()->optionWeather = i % 2;
    gm.PickupMap();
    rainy += gm.Weather() == 1;
    snowy += gm.Weather() == 2;
    const bool any = snow.ActiveSelf() || rain.ActiveSelf();
    if (i % 2 == 0) {
      EXPECT_FALSE(any) << "the weather option is off";
    } else {
      EXPECT_EQ(snow.ActiveSelf(), gm.Weather() == 2);
      EXPECT_EQ(rain.ActiveSelf(), gm.Weather() == 1);
    }
    shown += any;
  }
  // Rain and snow come at one in twenty each, so 2000 set-ups give about 100 of either. Only the
  // 1000 rounds with the option on can show weather, and at one in ten that is about 100 again.
  EXPECT_NEAR(rainy, 100, 40);
  EXPECT_NEAR(snowy, 100, 40);
  EXPECT_NEAR(shown, 100, 40);
}

TEST_F(StageSpawnTest, TheFirstWaveOfTheFirstStageIsOneMonsterOfLevelOneAtTheRightEdge) {
  Hand(0, 0);
  GameManager& gm = Start();
  EXPECT_EQ(Waves(), 0) << "the start's spawner call falls in the first 100 units";
  const std::vector<SceneObject*> wave = NextWave();
  ASSERT_EQ(wave.size(), 1u);
  SceneObject& m = *wave[0];
  // Levels count from 1 and the records from 0, so level 1 goes with monsterArray[0]. The tests
  // below use d = lv - 1 as the record's index.
  EXPECT_EQ(m.Get<MonsterManager>()->lv, 1);
  EXPECT_EQ(m.Get<MonsterManager>()->mon_name, gm.monsterArray[0].name);
  EXPECT_FLOAT_EQ(m.LocalPosition().x, 750);
  EXPECT_FLOAT_EQ(m.LocalPosition().y, -155);
  EXPECT_FLOAT_EQ(m.LocalPosition().z, -3);
  EXPECT_FLOAT_EQ(m.LocalRotation(), -180);
  EXPECT_EQ(m.LocalScale(), (Vec3{128, 128, 5}));
  EXPECT_FLOAT_EQ(m.Get<MonsterManager>()->speed, 1.5f);
  // 100 units of the bonfire gap, then the 81 of the first countdown.
  const double firstAt = Travelled();
  EXPECT_NEAR(firstAt, 181, 1.5);
  EXPECT_EQ(Waves(), 1);
  // The next countdown is 41 to 322 units, run down by fixed steps.
  ASSERT_FALSE(NextWave().empty());
  EXPECT_GE(Travelled() - firstAt, 41);
  EXPECT_LE(Travelled() - firstAt, 322 + 1.5);
}

TEST_F(StageSpawnTest, WavesAtLevelSevenAreOneToSevenMinusDMonstersOfOneRecord) {
  Hand(0, 0);
  GameManager& gm = Start();
  gm.isLevelupMode = false;  // hold the level
  gm.SetMonsterLevel(7);
  std::set<int> levels;
  for (int w = 0; w < 120; ++w) {
    const std::vector<SceneObject*> wave = NextWave();
    ASSERT_FALSE(wave.empty());
    const int lv = wave[0]->Get<MonsterManager>()->lv;
    // At level 7 the record index runs from 3 to 6, and the weaker the record, the larger the wave
    // may be: up to 4 monsters for d = 3, but only one for d = 6.
    const int d = lv - 1;
    levels.insert(lv);
    EXPECT_GE(d, 3);
    EXPECT_LT(d, 7);
    EXPECT_LE(static_cast<int>(wave.size()), 7 - d);
    for (SceneObject* m : wave)
      EXPECT_EQ(m->Get<MonsterManager>()->lv, lv) << "one record for the whole wave";
    // The first stands at the edge, the others behind it at 50 to 99 units apart.
    std::vector<float> xs;
    for (SceneObject* m : wave) xs.push_back(m->LocalPosition().x);
    // The children of the pool need not be in the order of the wave, so sorting finds the first
    // monster as the one with the smallest x.
    std::sort(xs.begin(), xs.end());
    EXPECT_FLOAT_EQ(xs[0], 750);
    ClearField();
  }
  // Equality also asks that each of the four levels turned up at least once in the 120 waves.
  EXPECT_EQ(levels, (std::set<int>{4, 5, 6, 7}));
}

TEST_F(StageSpawnTest, TheLevelRisesOnceEveryThousandUnitsAndTheBonfireGapHoldsTheCount) {
  Hand(0, 0);
  GameManager& gm = Start();
  std::vector<int> risesAt;
  int level = gm.GetMonsterLevel();
  while (Travelled() < 5000) {
    Step();
    if (gm.GetMonsterLevel() != level) {
      // A level may not be skipped: the label checked below goes up by 10 % per level, from 10 %
      // at level 2.
      EXPECT_EQ(gm.GetMonsterLevel(), level + 1);
      level = gm.GetMonsterLevel();
      risesAt.push_back(static_cast<int>(Travelled()));
      EXPECT_EQ(Find("/UIRoot/StageInfo/Progress").Get<Label>()->Text(),
                "Progress : " + std::to_string((level - 1) * 10) + "%");
    }
    ClearField();
  }
  // The countdowns stand still in the first 100 units and while the (story) bonfire countdown passes from
  // 100 to 0, between 1900 and 2000.
  ASSERT_EQ(risesAt.size(), 4u);
  // The first rise needs the opening 100 units plus 1000. The second needs another 1000 plus the
  // 100 held before the bonfire, which makes 2200, and from there they come every 1000. The
  // tolerance grows with i because each late step also delays the rises after it.
  const int expected[] = {1100, 2200, 3200, 4200};
  // Each rise lands on the fixed step that crosses the mark, up to 1.5 units late.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(risesAt[i], expected[i], 2 * (i + 1)) << i;
}

TEST_F(StageSpawnTest, TheBossWaveAtTheMaximumLevelIsTheLastOfTheScene) {
  Hand(0, 0);
  GameManager& gm = Start();
  gm.SetMonsterLevel(10);
  SceneObject* boss = nullptr;
  // Level 10 allows the records 6 to 9 and only 9 is the boss, so ordinary waves may come first;
  // the limit of 200 keeps the loop from running forever.
  for (int w = 0; w < 200 && !boss; ++w) {
    const std::vector<SceneObject*> wave = NextWave();
    ASSERT_FALSE(wave.empty());
    const int d = wave[0]->Get<MonsterManager>()->lv - 1;
    EXPECT_GE(d, 6);
    EXPECT_LT(d, 10);
    if (d == 9) {
      ASSERT_EQ(wave.size(), 1u) << "a boss wave has one monster";
      boss = wave[0];
    }
    EXPECT_EQ(gm.isBossStage, d == 9);
    // The boss stays on the field, because the checks after the loop read it and count it as the
    // last active monster.
    if (!boss) ClearField();
  }
  ASSERT_NE(boss, nullptr);
  // Twice the width and height of an ordinary monster.
  EXPECT_EQ(boss->LocalScale(), (Vec3{256, 256, 1}));
  EXPECT_FLOAT_EQ(boss->LocalPosition().y, -90);
  EXPECT_TRUE(gm.isBossMode);
  EXPECT_TRUE(Find("/UIRoot/Warning").ActiveSelf());
  EXPECT_EQ(SecurePrefs::GetInt("Slot0_0bCallBoss"), 1);
  EXPECT_EQ(Find("/UIRoot/StageInfo/Progress").Get<Label>()->Text(), "Progress : 100%");

  const int spawned = Spawned();
  // A wave's countdown is at most 322 units, so many would have run out over this distance.
  Advance(6000);
  EXPECT_EQ(Spawned(), spawned) << "nothing spawns after the boss";
  EXPECT_EQ(ActiveMonsters().size(), 1u);
}

TEST_F(StageSpawnTest, TheLevelStaysAtTheMaximumAndIsStoredEachThousandUnits) {
  Hand(1, 1);
  GameManager& gm = Start();
  // Stage index 1 has its maximum at 20, as index 0 has it at 10.
  gm.SetMonsterLevel(20);
  gm.monsterUpdateCount = 1e9f;  // no waves: only the level
  // 1200 units pass the first rise at 1100, where the level is stored although it cannot go up.
  Advance(1200);
  EXPECT_EQ(gm.GetMonsterLevel(), 20);
  EXPECT_EQ(SecurePrefs::GetInt("Slot1_monLv"), 20);
  // A purchase lifts it above; the next rise sets it back.
  gm.SetMonsterLevel(21);
  // This brings the run to 2400 units, past the second rise at 2200.
  Advance(1200);
  EXPECT_EQ(gm.GetMonsterLevel(), 20);
}

TEST_F(StageSpawnTest, ElitesComeEveryThousandUnitsInEndlessMode) {
  Hand(0, 3, true);
  GameManager& gm = Start();
  gm.monsterUpdateCount = 1e9f;                       // only elites
  gm.bonfireUpdateCount = gm.bonfireMaxCount = 1e6f;  // and no bonfire in the way
  std::vector<int> at;
  // Elites are due near 1100, 2100 and 3100; the checks after the loop need the first two.
  while (Travelled() < 3500) {
    for (SceneObject* m : StepAndCollect()) {
      auto* mm = m->Get<MonsterManager>();
      EXPECT_TRUE(mm->isElite);
      // Elites are one and a half times as large as an ordinary monster, between it and the boss.
      EXPECT_EQ(m->LocalScale(), (Vec3{192, 192, 1}));
      EXPECT_FLOAT_EQ(m->LocalPosition().y, -125);
      EXPECT_GE(m->LocalPosition().x, 750);
      EXPECT_LT(m->LocalPosition().x, 950);
      EXPECT_GE(mm->lv - 1, 30) << "endless elites are never below record 30";
      EXPECT_LT(mm->lv - 1, gm.GetMonsterLevel());
      // Three times the hit points of the record whose level the elite bears.
      EXPECT_EQ(mm->hp, 3 * gm.monsterArray[mm->lv - 1].hp);
      EXPECT_FALSE(m->FindChild("miniHpUI")->ActiveSelf());
      at.push_back(static_cast<int>(Travelled()));
    }
  }
  ASSERT_GE(at.size(), 2u);
  EXPECT_NEAR(at[0], 1100, 2) << "the first after 1000 units (and the opening gap)";
  EXPECT_NEAR(at[1] - at[0], 1000, 2);
}

TEST_F(StageSpawnTest, NothingSpawnsFromJustBeforeABonfireUntilAHundredUnitsAfterIt) {
  Hand(0, 3, true);
  GameManager& gm = Start();
  Advance(300);  // out of the opening gap
  // At 50 the countdown is already within the last 100 units, where the other spawners are held.
  // All three below are due and must still not move.
  gm.bonfireUpdateCount = 50;
  gm.monsterUpdateCount = 0;   // a wave is due
  gm.monsterEliteCount = 400;  // and an elite
  gm.decoUpdateCount = 100;    // and a decoration roll
  const int spawned = Spawned();
  const float deco = gm.Countdowns().decoration;
  SceneObject* bonfire = nullptr;
  while (!bonfire) {
    Step();
    EXPECT_EQ(Spawned(), spawned);
    EXPECT_FLOAT_EQ(gm.Countdowns().decoration, deco);
    for (SceneObject* c : Find("/Stage/ObjectPool").Children())
      if (c->Name() == "Bonfire(Clone)" && c->ActiveSelf()) bonfire = c;
    // The bonfire is due near 350 units, so the limit of 400 ends the loop with a failure if it
    // does not come.
    ASSERT_LT(Travelled(), 400);
  }
  EXPECT_FLOAT_EQ(bonfire->LocalPosition().x, 800);
  EXPECT_FLOAT_EQ(bonfire->LocalPosition().y, -155);
  EXPECT_FALSE(bonfire->Get<BonfireManager>()->isPass);
  const SpawnCountdowns next = gm.Countdowns();
  // Both values are set together on placement, so the new countdown starts out full.
  EXPECT_FLOAT_EQ(next.bonfireFull, next.bonfire);
  EXPECT_GE(next.bonfire, 2000);
  // The division is in whole numbers, 31 / 30 = 1, which makes the upper bound 7000.
  EXPECT_LE(next.bonfire, (31 / 30) * 3000 + 4000);
  const double placedAt = Travelled();
  while (Spawned() == spawned) {
    Step();
    ASSERT_LT(Travelled(), placedAt + 200);
  }
  EXPECT_NEAR(Travelled() - placedAt, 100, 3) << "spawning resumes 100 units after the bonfire";
}

TEST_F(StageSpawnTest, StoryRunsPlaceNoBonfire) {
  Hand(0, 0);
  GameManager& gm = Start();
  // The countdown reaches 0 near 2000 units, so after 2600 it stands at about -600.
  Advance(2600);
  EXPECT_LT(gm.Countdowns().bonfire, -500) << "the countdown runs below zero once and is not reset";
  EXPECT_EQ(ActiveUnder("/Stage/ObjectPool", "Bonfire(Clone)"), 0);
}

TEST_F(StageSpawnTest, DecorationRollsComeEveryTimeTheCountPassesTwenty) {
  Hand(0, 0);
  GameManager& gm = Start();
  Advance(300);
  // PickupDeco is called directly with a unit of 5. The count may stand at 20; the next call would
  // make it 25, which is over the mark, so it goes back to 0 and the cycle starts again.
  gm.updateUnit = 5;
  gm.decoUpdateCount = 0;
  const float expected[] = {5, 10, 15, 20, 0, 5, 10, 15, 20, 0};
  for (float e : expected) {
    gm.PickupDeco();
    EXPECT_FLOAT_EQ(gm.Countdowns().decoration, e);
  }
}

TEST_F(StageSpawnTest, DecorationsAndChestsEnterAtTheRightEdgeOnTheGround) {
  Hand(0, 0);
  GameManager& gm = Start();
  Advance(20000);
  int decos = 0, chests = 0;
  for (SceneObject* c : gm.stagePool->Children()) {
    if (!c->ActiveSelf()) continue;
    if (c->Name() == "Deco(Clone)") ++decos;
    if (c->Name() == "Treasure(Clone)") ++chests;
    if (c->Name() == "Deco(Clone)" || c->Name() == "Treasure(Clone)") {
      EXPECT_FLOAT_EQ(c->LocalPosition().x, 800);
      EXPECT_FLOAT_EQ(c->LocalPosition().y, -155);
      EXPECT_EQ(c->LocalScale(), (Vec3{128, 128, 5}));
    }
  }
  // About 1000 rolls, a fifth of them place something, one in eleven of those a chest.
  EXPECT_GT(decos, 100);
  // These odds give about 200 placements with some 18 chests among them, so the bounds leave a
  // wide margin for chance.
  EXPECT_GT(chests, 3);
  EXPECT_LT(chests, decos);
  // The run's own count must match the chests still active in the pool, which holds because none
  // is opened or sent back here.
  EXPECT_EQ(gm.run.countAppearChest, chests);
}

TEST_F(StageSpawnTest, ChanceIsAPercentage) {
  Hand(0, 0);
  GameManager& gm = Start();
  int hits = 0;
  for (int i = 0; i < 10000; ++i) hits += gm.IsChance(30, 7);
  EXPECT_NEAR(hits, 3000, 250);
  // The two ends must hold on every draw. They are tried 200 times because a limit that is off by
  // one would show only now and then.
  for (int i = 0; i < 200; ++i) {
    EXPECT_FALSE(gm.IsChance(0));
    EXPECT_TRUE(gm.IsChance(100));
  }
}

TEST_F(StageSpawnTest, BuyingAMonsterLevelSpendsItsPriceAndRaisesTheLevel) {
  Hand(0, 0);
  GameManager& gm = Start();
  const int price = gm.monsterArray[3].up_money;
  // One gold short first, then exactly the price: the purchase must fail at price - 1 and succeed
  // at the price, leaving nothing. Row 1003 goes with monsterArray[3], yet the level rises by one,
  // not to that record's level.
  gm.economy->AddGold(price - 1);
  EXPECT_FALSE(gm.UpMonster(1003));
  EXPECT_EQ(gm.GetMonsterLevel(), 1);
  EXPECT_EQ(gm.run.coinAmount.Get(), price - 1) << "too little gold changes nothing";
  gm.economy->AddGold(1);
  EXPECT_TRUE(gm.UpMonster(1003));
  EXPECT_EQ(gm.GetMonsterLevel(), 2);
  EXPECT_EQ(gm.run.coinAmount.Get(), 0);
  // The new level is stored at once, without waiting for the next rise.
  EXPECT_EQ(SecurePrefs::GetInt("Slot0_monLv"), 2);
  EXPECT_FALSE(gm.UpMonster(999)) << "no such row";
  EXPECT_FALSE(gm.UpMonster(5000));
}

// Progress is measured from the first level of the stage, ten levels to a stage: index 3 begins at
// 31, so level 35 shows 40 %. Results outside 0 to 100 are held at the nearer end.
TEST_F(StageSpawnTest, TheProgressLabelStaysBetweenEmptyAndFull) {
  struct Case {
    int stageIndex;
    bool endless;
    int level;
    const char* shown;
  };
  const Case cases[] = {
      {0, false, 1, "Progress : 0%"},   {0, false, 10, "Progress : 90%"},
      {3, false, 35, "Progress : 40%"}, {0, true, 31, "Progress : 100%"},  // (31 - 1) / 10 would be 300 %
      {5, true, 31, "Progress : 0%"},                                      // (31 - 51) / 10 would be -200 %
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    Hand(0, c.stageIndex, c.endless);
    GameManager& gm = Start();
    gm.SetMonsterLevel(c.level);
    gm.UpdateProgress(false);
    EXPECT_EQ(Find("/UIRoot/StageInfo/Progress").Get<Label>()->Text(), c.shown);
    // With true the label shows 100 % whatever the level is.
    gm.UpdateProgress(true);
    EXPECT_EQ(Find("/UIRoot/StageInfo/Progress").Get<Label>()->Text(), "Progress : 100%");
  }
}

TEST_F(StageSpawnTest, TheDistanceLabelShowsMetres) {
  Hand(0, 0, true);
  GameManager& gm = Start();
  Label* label = Find("/UIRoot/StageInfo/Distance").Get<Label>();
  EXPECT_EQ(label->Text(), "0m");
  // Five units make a metre, rounded down, and the calls add up: 24 units show 4m, and one more
  // makes 25 and 5m.
  gm.DistanceProceed(24);
  EXPECT_EQ(label->Text(), "4m");
  gm.DistanceProceed(1);
  EXPECT_EQ(label->Text(), "5m");
}

}  // namespace
}  // namespace pellmoor::testing
