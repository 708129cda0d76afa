// The world in a small play scene of its own: the controller, the hero, the ground, the background, the
// pools of decorations, chests and the bonfire, and the weather panel.
#include <gtest/gtest.h>

#include <cmath>

#include "combat/CharacterManager.h"
#include "frontend/PrefKeys.h"
#include "frontend/SecurePrefs.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/ui/Sprite.h"
#include "play/BonfireManager.h"
#include "play/DecoManager.h"
#include "play/FxManager.h"
#include "play/GameManager.h"
#include "play/LandManager.h"
#include "play/MapManager.h"
#include "play/PlayTypes.h"
#include "play/TreasureManager.h"
#include "support/EngineFixture.h"

namespace pellmoor::testing {
namespace {

// World movers are turned half a turn so their own x axis points left; their pictures sit on a child
// turned back upright.
constexpr const char* kScene = R"({
  "templates": {
    "Deco": {"name": "Deco", "tag": "Deco", "rotation": 180, "components": [{"type": "DecoManager"}],
             "children": [{"name": "Picture", "rotation": 180, "components": [{"type": "QuadRenderer"}]}]},
    "Treasure": {"name": "Treasure", "rotation": 180, "components": [{"type": "TreasureManager"}],
                 "children": [{"name": "Picture", "rotation": 180, "components": [{"type": "QuadRenderer"}]}]},
    "Bonfire": {"name": "Bonfire", "rotation": 180, "components": [{"type": "BonfireManager"}],
                "children": [{"name": "Picture", "rotation": 180, "components": [{"type": "QuadRenderer"}]}]}
  },
  "objects": [
    {"name": "Stage", "scale": [0.0027777778, 0.0027777778, 1], "children": [
      {"name": "GameManager", "components": [{"type": "GameManager",
        "stagePool": "/Stage/StagePool", "objectPool": "/Stage/ObjectPool", "objDeco": "Deco",
        "objTreasure": "Treasure", "objBonfire": "Bonfire", "objMainUI": "/Stage/MainUI",
        "objShop": "/Stage/Shop", "objBreaktime": "/Stage/Breaktime"}]},
      {"name": "Map1", "position": [0, 0, 20], "scale": [1280, 720, 1], "components": [{"type": "QuadRenderer"}]},
      {"name": "Map2", "position": [1280, 0, 20], "scale": [1280, 720, 1], "components": [{"type": "QuadRenderer"}]},
      {"name": "MapManager", "components": [{"type": "MapManager", "Map1": "/Stage/Map1", "Map2": "/Stage/Map2"}]},
      {"name": "Land1", "position": [0, -260, 0], "components": [{"type": "Sprite", "world": true}]},
      {"name": "Land2", "position": [1295, -260, 0], "components": [{"type": "Sprite", "world": true}]},
      {"name": "LandManager", "components": [{"type": "LandManager", "Land1": "/Stage/Land1", "Land2": "/Stage/Land2"}]},
      {"name": "StagePool"},
      {"name": "ObjectPool"},
      {"name": "Character", "tag": "Character", "position": [-130, -155, -2], "scale": [128, 128, 1],
       "components": [{"type": "QuadRenderer"}, {"type": "CharacterManager", "charState": 0,
         "objWeapon": "Weapon", "objShield": "Shield", "objRunEffect": "RunEffect"}],
       "children": [{"name": "Weapon", "position": [0.3, 0.1, -1]}, {"name": "Shield", "position": [-0.2, 0.1, -1]},
                    {"name": "RunEffect", "active": false}]},
      {"name": "MainUI", "children": [
        {"name": "SpeedPanel", "children": [
          {"name": "1xButton", "components": [{"type": "Sprite"}]},
          {"name": "2xButton", "components": [{"type": "Sprite"}]},
          {"name": "3xButton", "components": [{"type": "Sprite"}]}]},
        {"name": "SpeedButton", "children": [{"name": "Check", "active": false}]}]},
      {"name": "Shop", "active": false},
      {"name": "Breaktime", "active": false},
      {"name": "WeatherPanel", "children": [{"name": "Snowfall", "active": false}, {"name": "Rainfall", "active": false}]}
    ]}]})";

class WorldPlayTest : public EngineFixture {
 protected:
  WorldPlayTest() {
    SecurePrefs::SetStore(&store_);
    SecurePrefs::InstallKeys();
    RegisterPlayTypes();
  }
  ~WorldPlayTest() override { SecurePrefs::SetStore(nullptr); }

  void Start() {
    Load(kScene, "MainScene");
    Frames(1);
    gm = GameManager::Instance();
    hero = CharacterManager::Instance();
    land = LandManager::Find();
    maps = MapManager::Find();
    ASSERT_TRUE(gm && hero && land && maps);
  }
  DecoManager& SpawnDeco(float x, int type = 0) {
    SceneObject* deco = gm->decoPool.pop();
    deco->SetLocalPosition({x, -155, 0});
    auto* d = deco->Get<DecoManager>();
    d->UpdateSpeed();
    d->DisableEnter();
    d->SetDecoType(type);
    deco->SetActive(true);
    return *d;
  }
  SceneObject& Tagged(const char* tag) {
    SceneObject& o = engine().Scenes().Active()->Create(std::string("Hit_") + tag);
    o.SetTag(tag);
    return o;
  }

  MemoryPrefStore store_;
  GameManager* gm = nullptr;
  CharacterManager* hero = nullptr;
  LandManager* land = nullptr;
  MapManager* maps = nullptr;
};

TEST_F(WorldPlayTest, GoAndStopSwitchTheScrollAndTheHeroStateOnlyWhereAllowed) {
  Start();
  EXPECT_EQ(hero->GetState(), CharState::READY);
  EXPECT_FALSE(gm->bScroll) << "no scrolling before the first move";
  SceneObject& strip = Find("/Stage/Land1");
  const float x0 = strip.LocalPosition().x;
  Frames(10);
  EXPECT_EQ(strip.LocalPosition().x, x0);

  hero->OnPressGo();
  EXPECT_EQ(hero->GetState(), CharState::MOVE);
  EXPECT_TRUE(gm->bScroll);
  Frames(10);
  EXPECT_LT(strip.LocalPosition().x, x0);

  // Stopping changes the state only; the world goes on until something stops the scrolling.
  hero->ClickGoStop();
  EXPECT_EQ(hero->GetState(), CharState::READY);
  EXPECT_TRUE(gm->bScroll);
  hero->CheckState();
  EXPECT_FALSE(gm->bScroll) << "the standing hero's state check stops the world";
  const float x1 = strip.LocalPosition().x;
  Frames(10);
  EXPECT_EQ(strip.LocalPosition().x, x1);
  hero->ClickGoStop();
  EXPECT_EQ(hero->GetState(), CharState::MOVE);
  EXPECT_TRUE(gm->bScroll);

  struct Case {
    GameState state;
    CharState hero;
  } ignored[] = {{GameState::SHOP, CharState::MOVE}, {GameState::PAUSE, CharState::READY},
                 {GameState::PLAY, CharState::DEAD}};
  for (const Case& c : ignored) {
    gm->gameState = c.state;
    hero->SetState(c.hero);
    hero->ClickGoStop();
    EXPECT_EQ(hero->GetState(), c.hero) << static_cast<int>(c.state);
  }
  gm->gameState = GameState::SHOP;
  hero->SetState(CharState::READY);
  hero->OnPressGo();
  EXPECT_EQ(hero->GetState(), CharState::READY) << "the go control does nothing in the shop";
  gm->gameState = GameState::PAUSE;
  hero->OnPressGo();
  EXPECT_EQ(hero->GetState(), CharState::MOVE) << "only the shop blocks the go control";
}

TEST_F(WorldPlayTest, SpeedButtonsSetTheWorldSpeedsWriteTheSpeedKeyAndTintTheChosenButton) {
  Start();
  SceneObject& deco = SpawnDeco(400).Object();
  auto tint = [&](const char* name) { return Find(std::string("/Stage/MainUI/SpeedPanel/") + name).Get<Sprite>()->GetColor(); };
  struct Case {
    void (CharacterManager::*click)();
    int saved;
    float ground, background;
    const char* chosen;
  } cases[] = {{&CharacterManager::ClickSpeed1x, 7, 0.7f, 0.1f, "1xButton"},
               {&CharacterManager::ClickSpeed2x, 10, 1.0f, 0.14285715f, "2xButton"},
               {&CharacterManager::ClickSpeed3x, 15, 1.5f, 0.2142857f, "3xButton"}};
  for (const Case& c : cases) {
    (hero->*c.click)();
    EXPECT_EQ(SecurePrefs::GetInt(prefkeys::kSpeed, 0), c.saved);
    EXPECT_NEAR(land->scrollSpeed, c.ground, 1e-5);
    EXPECT_NEAR(maps->scrollSpeed, c.background, 1e-5);
    EXPECT_NEAR(gm->updateUnit, c.ground, 1e-5) << "the spawners advance by the new speed";
    EXPECT_NEAR(deco.Get<DecoManager>()->speed, c.ground, 1e-5) << "live decorations follow";
    for (const char* name : {"1xButton", "2xButton", "3xButton"})
      EXPECT_EQ(tint(name), std::string(name) == c.chosen ? hero->activeColor : hero->disableColor) << name;
  }
  // The run speed toggle doubles the 3x speed and its tick decides what the hero's check restores.
  gm->SpeedCheck();
  EXPECT_NEAR(land->scrollSpeed, 3.0f, 1e-5);
  EXPECT_NEAR(maps->scrollSpeed, 0.4285714f, 1e-5);
  hero->ClickSpeed1x();
  hero->SetSpeedCheck();
  EXPECT_NEAR(land->scrollSpeed, 3.0f, 1e-5);
  gm->SpeedCheck();
  hero->SetSpeedCheck();
  EXPECT_NEAR(land->scrollSpeed, 1.5f, 1e-5);
  EXPECT_EQ(SecurePrefs::GetInt(prefkeys::kSpeed, 0), 7) << "the key is written only";
}

TEST_F(WorldPlayTest, TheHeroStartsFromTheSavedRunSpeedToggle) {
  SecurePrefs::SetInt(prefkeys::kSpeed, 7);
  SecurePrefs::SetInt(prefkeys::kSpeedCheck, 1);
  Start();
  EXPECT_NEAR(land->scrollSpeed, 3.0f, 1e-5) << "the saved 1x button does not come back";
  EXPECT_NEAR(gm->updateUnit, 3.0f, 1e-5);
}

TEST_F(WorldPlayTest, TheStandingHeroAlternatesItsTwoIdleFrames) {
  Start();
  hero->aniTexture = {11, 12};
  auto* body = Find("/Stage/Character").Get<QuadRenderer>();
  SceneObject& weapon = Find("/Stage/Character/Weapon");
  SceneObject& shield = Find("/Stage/Character/Shield");
  hero->delayTime = 0;
  hero->aniKey = 0;
  std::vector<PictureId> seen;
  for (int i = 0; i < 80; ++i) {
    Frames(1);
    if (seen.empty() || seen.back() != body->picture) seen.push_back(body->picture);
    if (body->picture == 11) {
      EXPECT_EQ(weapon.LocalPosition().y, 0.0f);
      EXPECT_EQ(shield.LocalPosition().y, 0.23f);
    } else {
      EXPECT_EQ(weapon.LocalPosition().y, -0.04f);
      EXPECT_EQ(shield.LocalPosition().y, 0.19f);
    }
  }
  // 80 frames are 1.33 s: a new frame every 0.3 s and a little, five changes.
  EXPECT_EQ(seen, (std::vector<PictureId>{11, 12, 11, 12, 11}));
  EXPECT_EQ(weapon.LocalPosition().x, 0.3f) << "x is kept";

  hero->Move();
  const PictureId running = body->picture;
  Frames(60);
  EXPECT_EQ(body->picture, running) << "no idle frames while running";
  gm->objShop->SetActive(true);
  hero->SetState(CharState::READY);
  Frames(60);
  EXPECT_EQ(body->picture, running) << "nor behind the shop";
}

TEST_F(WorldPlayTest, TheBackgroundHoldsStillWhilePausedButTheGroundFollowsTheScrollSwitch) {
  Start();
  hero->Move();
  SceneObject& map = Find("/Stage/Map1");
  SceneObject& strip = Find("/Stage/Land1");
  Frames(5);
  EXPECT_LT(map.LocalPosition().x, 0);
  gm->gameState = GameState::PAUSE;  // the state alone, with the clock still running
  const float mapX = map.LocalPosition().x, stripX = strip.LocalPosition().x;
  Frames(30);
  EXPECT_EQ(map.LocalPosition().x, mapX);
  EXPECT_LT(strip.LocalPosition().x, stripX);
  gm->gameState = GameState::PLAY;
  gm->bScroll = false;
  const float stripStopped = strip.LocalPosition().x;
  Frames(30);
  EXPECT_EQ(map.LocalPosition().x, mapX);
  EXPECT_EQ(strip.LocalPosition().x, stripStopped);
}

TEST_F(WorldPlayTest, WorldObjectsLeavingOnTheLeftGoBackToTheirPools) {
  Start();
  hero->Move();
  const std::size_t decos = gm->decoPool.Available(), chests = gm->treasurePool.Available();
  DecoManager& deco = SpawnDeco(-680);
  SceneObject* chest = gm->treasurePool.pop();
  chest->SetLocalPosition({-690, -155, 0});
  chest->Get<TreasureManager>()->UpdateSpeed();
  chest->SetActive(true);
  EXPECT_EQ(gm->decoPool.Available(), decos - 1);
  Frames(1);
  EXPECT_LT(deco.Object().LocalPosition().x, -680) << "they move left with the ground";
  Frames(10);
  EXPECT_FALSE(deco.Object().ActiveSelf());
  EXPECT_FALSE(chest->ActiveSelf());
  EXPECT_EQ(gm->decoPool.Available(), decos);
  EXPECT_EQ(gm->treasurePool.Available(), chests);
  EXPECT_EQ(deco.GetState(), DecoState::READY);
  Frames(30);
  EXPECT_EQ(gm->decoPool.Available(), decos) << "each goes back once";
}

TEST_F(WorldPlayTest, ATappedDecorationBreaksOnceAndQuickBreaksMultiplyTheScore) {
  Start();
  Frames(40);  // the scene's start counts as the last break
  DecoManager& first = SpawnDeco(300);
  DecoManager& second = SpawnDeco(400);
  first.OnPress(true);
  first.OnPress(true);
  EXPECT_EQ(gm->curScore.Get(), 100);
  EXPECT_EQ(gm->countDecorationsBroken, 1) << "a second tap gives nothing";
  Frames(1);
  EXPECT_FALSE(first.Object().ActiveSelf()) << "released on the next frame";

  Frames(18);  // 0.3 s later
  second.OnPress(true);
  EXPECT_EQ(gm->countDecoDrop, 2);
  EXPECT_EQ(gm->curScore.Get(), 100 + 200);
  EXPECT_GE(second.lastGoldRoll, 1);
  EXPECT_LE(second.lastGoldRoll, 2) << "no monster table: the base is 1, the roll 1 or 2";

  DecoManager& late = SpawnDeco(500);
  Frames(31);  // more than 0.5 s after the last break
  late.OnPress(true);
  EXPECT_EQ(gm->countDecoDrop, 1);
  EXPECT_EQ(gm->curScore.Get(), 300 + 100);

  for (GameState refused : {GameState::SHOP, GameState::PAUSE}) {
    gm->gameState = refused;
    DecoManager& d = SpawnDeco(200);
    d.OnTouchEnter();
    EXPECT_TRUE(d.Object().ActiveSelf());
    EXPECT_FALSE(d.bEnter);
  }
  gm->gameState = GameState::PLAY;
  hero->SetState(CharState::DEAD);
  DecoManager& d = SpawnDeco(200);
  d.OnTouchEnter();
  EXPECT_EQ(gm->curScore.Get(), 400) << "nothing breaks for a dead hero";
}

TEST_F(WorldPlayTest, HitsBreakDecorationsAndTheTappedRunCountsOnlyPlainTaps) {
  Start();
  struct Case {
    const char* tag;
    bool breaks;
  } tags[] = {{"sword", true},     {"power_sword", true}, {"laser", true}, {"explosion", true},
              {"bomb", true},      {"Monster", false},    {"land", false}, {"Character", false}};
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

  gm->countDestoryDeco = 0;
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
  EXPECT_EQ(gm->countDestoryDeco, 2);
  hit(3);
  EXPECT_EQ(gm->countDestoryDeco, 2) << "a hit on another kind leaves the count";
  hit(0);
  EXPECT_EQ(gm->countDestoryDeco, 0) << "a hit on a plain one starts again";
  tap(0);
  tap(2);
  EXPECT_EQ(gm->countDestoryDeco, 0) << "a tap on another kind starts again";

  // Ten plain taps in a row: without any artifact nothing is earned; with one, the decoration artifact.
  for (int i = 0; i < 10; ++i) tap(0);
  EXPECT_FALSE(gm->bHaveDecoArtifact);
  gm->countDestoryDeco = 0;
  gm->artifact = "00100000000000000000";
  for (int i = 0; i < 9; ++i) tap(0);
  EXPECT_FALSE(gm->bHaveDecoArtifact);
  tap(0);
  EXPECT_TRUE(gm->bHaveDecoArtifact);
  EXPECT_EQ(SecurePrefs::GetInt(prefkeys::SlotKey("Slot0_", prefkeys::slot::kHaveDecoArtifact), 0), 1);
  const int count = gm->countDestoryDeco;
  tap(0);
  EXPECT_EQ(gm->countDestoryDeco, 0) << "with the artifact owned, taps no longer count";
  EXPECT_EQ(count, 10);
}

TEST_F(WorldPlayTest, TheBonfireStartsBreakTimeExactlyOnceAndLeavesLater) {
  Start();
  hero->Move();
  gm->isEndlessMode = true;
  SceneObject* fire = gm->bonfirePool.pop();
  fire->SetLocalPosition({300, -155, 0});
  auto* bonfire = fire->Get<BonfireManager>();
  bonfire->UpdateSpeed();
  bonfire->isPass = false;
  fire->SetActive(true);
  const std::size_t inPool = gm->bonfirePool.Available();
  int breaks = 0;
  GameState last = gm->gameState;
  auto* flame = fire->FindChild("Picture")->Get<QuadRenderer>();
  std::vector<PictureId> flames;
  Frames(1);
  bonfire->bonfireTexture = {21, 22};
  for (int frame = 0; frame < 60 * 10; ++frame) {
    Frames(1);
    if (gm->gameState == GameState::BREAKTIME && last != GameState::BREAKTIME) ++breaks;
    last = gm->gameState;
    if (flames.empty() || flames.back() != flame->picture) flames.push_back(flame->picture);
  }
  EXPECT_EQ(breaks, 1);
  EXPECT_FALSE(gm->bScroll);
  EXPECT_EQ(hero->GetState(), CharState::READY);
  EXPECT_TRUE(gm->objBreaktime->ActiveSelf());
  const float x = fire->LocalPosition().x;
  EXPECT_LT(x, 0);
  EXPECT_GT(x, -50) << "the bonfire rests beside the hero";
  EXPECT_GE(flames.size(), 3u) << "the flame flickers during the rest";

  // The rest ends and the world moves again: the same bonfire never starts another rest.
  gm->gameState = GameState::PLAY;
  gm->objBreaktime->SetActive(false);
  hero->OnPressGo();
  for (int frame = 0; frame < 60 * 4; ++frame) {
    Frames(1);
    EXPECT_NE(gm->gameState, GameState::BREAKTIME);
  }
  EXPECT_FALSE(fire->ActiveSelf());
  EXPECT_FALSE(bonfire->isPass);
  EXPECT_EQ(gm->bonfirePool.Available(), inPool + 1);
}

TEST_F(WorldPlayTest, BreaksAndJumpsPlayTheirEffectsAndPutThemBack) {
  const std::string assets = BuildAssetDir();
  if (assets.empty()) GTEST_SKIP() << "PELLMOOR_ASSET_DIR is not set";
  engine().GetResources().SetRoot(assets);
  Start();
  FxManager* fx = FxManager::Instance();
  ASSERT_NE(fx, nullptr);
  fx->LoadFx();
  auto activeCopy = [&](const char* name) -> SceneObject* {
    for (SceneObject* o : Find("/Stage/ObjectPool").Children())
      if (o->Name() == std::string(name) + "(Clone)" && o->ActiveSelf()) return o;
    return nullptr;
  };
  DecoManager& deco = SpawnDeco(250, 2);
  deco.OnPress(true);
  SceneObject* burst = activeCopy("FX_Destroy003");
  ASSERT_NE(burst, nullptr) << "the third kind bursts with the third effect";
  EXPECT_NEAR(burst->LocalPosition().x, 250, 1e-2);
  EXPECT_NEAR(burst->LocalPosition().y, -155, 1e-2);
  EXPECT_EQ(burst->Position().z, -5);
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
  Frames(38);
  EXPECT_FALSE(dust->ActiveSelf()) << "released after 0.61 s";
}

TEST_F(WorldPlayTest, WeatherSwitchesShowAndHideTheStagesWeatherOnly) {
  Start();
  SceneObject& snow = Find("/Stage/WeatherPanel/Snowfall");
  SceneObject& rain = Find("/Stage/WeatherPanel/Rainfall");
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

}  // namespace
}  // namespace pellmoor::testing
