// The world on a small play scene: the paused background, the pools, decoration breaks and the tapped
// count, the effects, the bonfire's rest and the weather.
#include <gtest/gtest.h>

#include <cmath>

#include "PlayReport.h"
#include "play/WorldSceneFixture.h"
#include "play/WorldScroll.h"

namespace pellmoor::testing {
namespace {

// Adds nothing to WorldSceneTest but a suite name of its own. A frame is 1/60 s here, so a wait in
// the cases below reads as frames / 60 seconds.
class WorldPlayTest : public WorldSceneTest {};

TEST_F(WorldPlayTest, TheBackgroundHoldsStillWhilePausedButTheGroundFollowsTheScrollSwitch) {
  Start();
  hero->Move();
  SceneObject& map = Find("/Stage/Map1");
  SceneObject& strip = Find("/Stage/Land1");
  Frames(5);
  EXPECT_LT(map.LocalPosition().x, 0);
  gm->SetState(GameState::PAUSE);  // the state alone, with the clock still running
  // Both positions are read after the state change and before the next frame, so the map can be
  // compared exactly: any step in the 30 paused frames would change it.
  const float mapX = map.LocalPosition().x, stripX = strip.LocalPosition().x;
  Frames(30);
  EXPECT_EQ(map.LocalPosition().x, mapX);
  EXPECT_LT(strip.LocalPosition().x, stripX);
  gm->SetState(GameState::PLAY);
  // The state is PLAY again and only the scroll switch is off. Both layers must hold now, and mapX
  // is still the right value because the map has not moved since.
  gm->SetScroll(false);
  const float stripStopped = strip.LocalPosition().x;
  Frames(30);
  EXPECT_EQ(map.LocalPosition().x, mapX);
  EXPECT_EQ(strip.LocalPosition().x, stripStopped);
}

TEST_F(WorldPlayTest, WorldObjectsLeavingOnTheLeftGoBackToTheirPools) {
  Start();
  hero->Move();
  const std::size_t decos = gm->Pool(PoolId::Deco).Available(),
                    chests = gm->Pool(PoolId::Treasure).Available();
  DecoManager& deco = SpawnDeco(-680);
  SceneObject* chest = gm->Pool(PoolId::Treasure).pop();
  // Popped by hand, the chest has to be placed and get its UpdateSpeed call before it is switched
  // on.
  chest->SetLocalPosition({-690, -155, 0});
  chest->Get<TreasureManager>()->UpdateSpeed();
  chest->SetActive(true);
  EXPECT_EQ(gm->Pool(PoolId::Deco).Available(), decos - 1);
  Frames(1);
  EXPECT_LT(deco.Object().LocalPosition().x, -680) << "they move left with the ground";
  Frames(10);
  EXPECT_FALSE(deco.Object().ActiveSelf());
  EXPECT_FALSE(chest->ActiveSelf());
  EXPECT_EQ(gm->Pool(PoolId::Deco).Available(), decos);
  EXPECT_EQ(gm->Pool(PoolId::Treasure).Available(), chests);
  EXPECT_EQ(deco.GetState(), DecoState::READY);
  Frames(30);
  EXPECT_EQ(gm->Pool(PoolId::Deco).Available(), decos) << "each goes back once";
}

TEST_F(WorldPlayTest, ATappedDecorationBreaksOnceAndQuickBreaksMultiplyTheScore) {
  Start();
  // 40 frames are 0.67 s, more than the 0.5 s in which breaks chain, so the first tap starts a
  // chain at 1 and pays 100.
  Frames(40);  // the scene's start counts as the last break
  DecoManager& first = SpawnDeco(300);
  DecoManager& second = SpawnDeco(400);
  first.OnPress(true);
  // No frame runs between the two presses, so the decoration is still active and it is its broken
  // state, not its absence, that must refuse the second one.
  first.OnPress(true);
  EXPECT_EQ(Reported(engine(), "score").get<int>(), 100);
  EXPECT_EQ(Reported(engine(), "decorations_broken").get<int>(), 1) << "a second tap gives nothing";
  Frames(1);
  EXPECT_FALSE(first.Object().ActiveSelf()) << "released on the next frame";

  Frames(18);  // 0.3 s later
  // 19 frames after the first break are 0.32 s, inside the 0.5 s window: the chain grows to 2 and
  // this break pays 2 x 100, for 300 in all.
  second.OnPress(true);
  EXPECT_EQ(gm->run.countDecoDrop, 2);
  EXPECT_EQ(Reported(engine(), "score").get<int>(), 100 + 200);
  EXPECT_GE(second.lastGoldRoll, 1);
  EXPECT_LE(second.lastGoldRoll, 2) << "no monster table: the base is 1, the roll 1 or 2";

  DecoManager& late = SpawnDeco(500);
  Frames(31);  // more than 0.5 s after the last break
  late.OnPress(true);
  EXPECT_EQ(gm->run.countDecoDrop, 1);
  EXPECT_EQ(Reported(engine(), "score").get<int>(), 300 + 100);

  // Each refused state gets a fresh decoration and the other entry point, OnTouchEnter. The
  // refused touch must leave no trace, so bEnter is checked too.
  for (GameState refused : {GameState::SHOP, GameState::PAUSE}) {
    gm->SetState(refused);
    DecoManager& d = SpawnDeco(200);
    d.OnTouchEnter();
    EXPECT_TRUE(d.Object().ActiveSelf());
    EXPECT_FALSE(d.bEnter);
  }
  gm->SetState(GameState::PLAY);
  hero->SetState(CharState::DEAD);
  DecoManager& d = SpawnDeco(200);
  d.OnTouchEnter();
  EXPECT_EQ(Reported(engine(), "score").get<int>(), 400) << "nothing breaks for a dead hero";
}

TEST_F(WorldPlayTest, HitsBreakDecorationsAndTheTappedRunCountsOnlyPlainTaps) {
  Start();
  struct Case {
    const char* tag;
    bool breaks;
  } tags[] = {{"sword", true}, {"power_sword", true}, {"laser", true}, {"explosion", true},
              {"bomb", true},  {"Monster", false},    {"land", false}, {"Character", false}};
  // Each tag gets a new decoration, because one already broken would hide the next result. The
  // frame at the end lets a broken one be released.
  for (const Case& c : tags) {
    DecoManager& d = SpawnDeco(200);
    d.OnTrigger(Tagged(c.tag));
    EXPECT_EQ(d.IsBroken(), c.breaks) << c.tag;
    Frames(1);
  }
  // The hero itself breaks them only while its run boost shows.
  hero->objRunEffect->SetActive(true);
  DecoManager& run = SpawnDeco(200);
  run.OnTrigger(Find("/Stage/Character"));
  EXPECT_TRUE(run.IsBroken());
  hero->objRunEffect->SetActive(false);
  Frames(1);

  gm->run.countDestoryDeco = 0;
  // tap and hit each use up one new decoration of the given kind, 0 being the plain one, and run a
  // frame so that a broken one is released before the next.
  auto tap = [&](int type) {
    SpawnDeco(200, type).OnPress(true);
    Frames(1);
  };
  auto hit = [&](int type) {
    SpawnDeco(200, type).OnTrigger(Tagged("sword"));
    Frames(1);
  };
  tap(0);
  tap(0);
  EXPECT_EQ(gm->run.countDestoryDeco, 2);
  hit(3);
  EXPECT_EQ(gm->run.countDestoryDeco, 2) << "a hit on another kind leaves the count";
  hit(0);
  EXPECT_EQ(gm->run.countDestoryDeco, 0) << "a hit on a plain one starts again";
  // This tap first brings the count to 1; without it the 0 expected after the tap on kind 2 would
  // prove nothing.
  tap(0);
  tap(2);
  EXPECT_EQ(gm->run.countDestoryDeco, 0) << "a tap on another kind starts again";

  // Ten plain taps in a row: without any artifact nothing is earned; with one, the decoration artifact.
  for (int i = 0; i < 10; ++i) tap(0);
  EXPECT_FALSE(gm->bHaveDecoArtifact);
  gm->run.countDestoryDeco = 0;
  gm->artifact = "00100000000000000000";
  // Nine taps stop one short, which pins the limit at exactly ten.
  for (int i = 0; i < 9; ++i) tap(0);
  EXPECT_FALSE(gm->bHaveDecoArtifact);
  tap(0);
  EXPECT_TRUE(gm->bHaveDecoArtifact);
  EXPECT_EQ(SecurePrefs::GetInt(prefkeys::SlotKey("Slot0_", prefkeys::slot::kHaveDecoArtifact), 0), 1);
  // Read before the next tap, because that tap sets the count back to 0.
  const int count = gm->run.countDestoryDeco;
  tap(0);
  EXPECT_EQ(gm->run.countDestoryDeco, 0) << "with the artifact owned, taps no longer count";
  EXPECT_EQ(count, 10);
}

TEST_F(WorldPlayTest, TheBonfireStartsBreakTimeExactlyOnceAndLeavesLater) {
  Start();
  hero->Move();
  gm->isEndlessMode = true;
  SceneObject* fire = gm->Pool(PoolId::Bonfire).pop();
  fire->SetLocalPosition({300, -155, 0});
  auto* bonfire = fire->Get<BonfireManager>();
  bonfire->UpdateSpeed();
  bonfire->isPass = false;
  fire->SetActive(true);
  // Counted with this bonfire already out, so its return shows as inPool + 1.
  const std::size_t inPool = gm->Pool(PoolId::Bonfire).Available();
  int breaks = 0;
  GameState last = ReportedState(engine());
  auto* flame = fire->FindChild("Picture")->Get<QuadRenderer>();
  std::vector<PictureId> flames;
  Frames(1);
  bonfire->bonfireTexture = {21, 22};
  for (int frame = 0; frame < 60 * 10; ++frame) {
    Frames(1);
    // Counts entries into BREAKTIME, not frames spent in it: a rest that lasts hundreds of frames
    // still gives 1, a second start would give 2.
    if (ReportedState(engine()) == GameState::BREAKTIME && last != GameState::BREAKTIME) ++breaks;
    last = ReportedState(engine());
    // Only changes are stored, so three entries mean at least two swaps of the picture.
    if (flames.empty() || flames.back() != flame->picture) flames.push_back(flame->picture);
  }
  EXPECT_EQ(breaks, 1);
  EXPECT_FALSE(WorldScrolls());
  EXPECT_EQ(hero->GetState(), CharState::READY);
  EXPECT_TRUE(Find("/Stage/Breaktime").ActiveSelf());
  const float x = fire->LocalPosition().x;
  EXPECT_LT(x, 0);
  EXPECT_GT(x, -50) << "the bonfire rests beside the hero";
  EXPECT_GE(flames.size(), 3u) << "the flame flickers during the rest";

  // The rest ends and the world moves again: the same bonfire never starts another rest.
  gm->SetState(GameState::PLAY);
  Find("/Stage/Breaktime").SetActive(false);
  hero->OnPressGo();
  // The state is checked in each of the 240 frames, so that even a short second rest cannot slip
  // by.
  for (int frame = 0; frame < 60 * 4; ++frame) {
    Frames(1);
    EXPECT_NE(ReportedState(engine()), GameState::BREAKTIME);
  }
  EXPECT_FALSE(fire->ActiveSelf());
  EXPECT_FALSE(bonfire->isPass);
  EXPECT_EQ(gm->Pool(PoolId::Bonfire).Available(), inPool + 1);
}

TEST_F(WorldPlayTest, BreaksAndJumpsPlayTheirEffectsAndPutThemBack) {
  const std::string assets = BuildAssetDir();
  if (assets.empty()) GTEST_SKIP() << "PELLMOOR_ASSET_DIR is not set";
  engine().GetResources().SetRoot(assets);
  Start();
  FxManager* fx = FxManager::Instance();
  ASSERT_NE(fx, nullptr);
  fx->LoadFx();
  // Finds a playing effect by name: the copies are children of ObjectPool with a (Clone) suffix.
  // Inactive copies are skipped, so null means that no such effect is playing.
  auto activeCopy = [&](const char* name) -> SceneObject* {
    for (SceneObject* o : Find("/Stage/ObjectPool").Children())
      if (o->Name() == std::string(name) + "(Clone)" && o->ActiveSelf()) return o;
    return nullptr;
  };
  DecoManager& deco = SpawnDeco(250, 2);
  deco.OnPress(true);
  // Kinds count from 0 and effect names from 1, so kind 2 plays FX_Destroy003.
  SceneObject* burst = activeCopy("FX_Destroy003");
  ASSERT_NE(burst, nullptr) << "the third kind bursts with the third effect";
  EXPECT_NEAR(burst->LocalPosition().x, 250, 1e-2);
  EXPECT_NEAR(burst->LocalPosition().y, -155, 1e-2);
  EXPECT_EQ(burst->Position().z, -5);
  // 59 frames are 0.98 s, just short of the 1.01 s; three more make 1.03 s, just past it.
  Frames(59);
  EXPECT_TRUE(burst->ActiveSelf());
  Frames(3);
  EXPECT_FALSE(burst->ActiveSelf()) << "released after 1.01 s";

  hero->PlayJumpEffect();
  SceneObject* dust = activeCopy("FX_Jump");
  ASSERT_NE(dust, nullptr);
  EXPECT_NEAR(dust->LocalPosition().x, -130 - 45, 1e-2);
  EXPECT_EQ(dust->LocalPosition().y, -183);
  EXPECT_EQ(dust->LocalPosition().z, -10);
  EXPECT_EQ(dust->LocalScale(), (Vec3{0.5f, 0.5f, 0.5f}));
  // 38 frames are 0.63 s; 36 would be 0.60 s and too early.
  Frames(38);
  EXPECT_FALSE(dust->ActiveSelf()) << "released after 0.61 s";
}

TEST_F(WorldPlayTest, WeatherSwitchesShowAndHideTheStagesWeatherOnly) {
  Start();
  SceneObject& snow = Find("/Stage/WeatherPanel/Snowfall");
  SceneObject& rain = Find("/Stage/WeatherPanel/Rainfall");
  // Weather 0 is clear, 1 is rain and 2 is snow. Each row switches off again at its end, so none
  // inherits a panel from the row before.
  struct Case {
    int weather;
    bool snow, rain;
  } cases[] = {{0, false, false}, {1, false, true}, {2, true, false}};
  for (const Case& c : cases) {
    gm->weatherState = c.weather;
    gm->OnWeather();
    EXPECT_EQ(snow.ActiveSelf(), c.snow) << c.weather;
    EXPECT_EQ(rain.ActiveSelf(), c.rain) << c.weather;
    gm->OffWeather();
    EXPECT_FALSE(snow.ActiveSelf());
    EXPECT_FALSE(rain.ActiveSelf());
  }
}

TEST(DecoRules, GoldKeepsTwoLeadingDigitsAndOnlyFiveKindsHaveABurst) {
  // 999 passes unchanged and is not cut to 990. From 1000 on, the digits after the first two
  // become 0 without rounding, so 4499 gives 4400 and 987654 gives 980000, not 990000.
  struct Case {
    std::int64_t in, out;
  } cuts[] = {{1, 1}, {999, 999}, {1000, 1000}, {4499, 4400}, {12345, 12000}, {987654, 980000}};
  for (const Case& c : cuts) EXPECT_EQ(DecoManager::CutToTwoDigits(c.in), c.out) << c.in;
  // The name carries the kind plus one, in three digits. Kinds 0 and 4 are the two ends of the
  // range; one step outside either end the name is empty.
  EXPECT_EQ(DecoManager::DestroyEffectName(0), "FX_Destroy001");
  EXPECT_EQ(DecoManager::DestroyEffectName(4), "FX_Destroy005");
  EXPECT_TRUE(DecoManager::DestroyEffectName(5).empty());
  EXPECT_TRUE(DecoManager::DestroyEffectName(-1).empty());
}

}  // namespace
}  // namespace pellmoor::testing
