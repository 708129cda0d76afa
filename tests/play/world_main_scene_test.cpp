// The world and the hero in the shipped play scene, played headless on the null back end with an
// in-memory saved state: the scene's own ground, background, decorations, controls and bonfire.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "PlayReport.h"
#include "combat/CharacterManager.h"
#include "combat/CombatRegistration.h"
#include "core/PrefKeys.h"
#include "core/SecurePrefs.h"
#include "frontend/FrontendTypes.h"
#include "platform/engine/Animation.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/ui/Button.h"
#include "play/DecoManager.h"
#include "play/GameManager.h"
#include "play/LandManager.h"
#include "play/MapManager.h"
#include "play/PlayTypes.h"
#include "play/PlayWindows.h"
#include "play/WorldScroll.h"
#include "progression/ProgressionRegistration.h"
#include "support/EngineFixture.h"

namespace pellmoor::testing {
namespace {

// Loads the real MainScene over an in-memory store and keeps pointers to its managers for the
// tests. The constructor prepares the store and the types; each test then calls Start itself,
// which lets it write preferences beforehand or skip when the assets are missing.
class WorldMainSceneTest : public EngineFixture {
 protected:
  WorldMainSceneTest() {
    SecurePrefs::SetStore(&store_);
    SecurePrefs::InstallKeys();
    // The types are registered before Start loads the scene, whose objects carry components of
    // these types.
    RegisterPlayTypes();
    RegisterCombatTypes();
    RegisterProgressionTypes();
    RegisterFrontendTypes();  // the scene's options window
  }
  // SecurePrefs holds a pointer to store_, a member of this fixture, so it must let go before the
  // member is destroyed.
  ~WorldMainSceneTest() override { SecurePrefs::SetStore(nullptr); }

  // False (and the test skips) when the build's assets or the scene are not there.
  bool Start() {
    const std::string assets = BuildAssetDir();
    if (assets.empty() || !std::filesystem::exists(assets + "/scenes/MainScene.json")) return false;
    // The root has to be set before LoadNow, which reads the scene from below it.
    engine().GetResources().SetRoot(assets);
    engine().Scenes().LoadNow("MainScene");
    Frames(1);
    gm = GameManager::Instance();
    hero = CharacterManager::Instance();
    land = LandManager::Find();
    maps = MapManager::Find();
    return gm && hero && land && maps;
  }
  // Runs the button's own click without a pointer position, so what lies over the button on the
  // screen does not matter.
  void Click(const std::string& path) {
    Button* b = Find(path).Get<Button>();
    ASSERT_NE(b, nullptr) << path;
    b->Click();
  }
  // Decorations waiting in the pool are inactive, so the active clones are the ones standing in
  // the world.
  std::vector<SceneObject*> ActiveDecos() const {
    std::vector<SceneObject*> out;
    for (SceneObject* o : gm->stagePool->Children())
      if (o->Name() == "Deco(Clone)" && o->ActiveSelf()) out.push_back(o);
    return out;
  }

  MemoryPrefStore store_;
  GameManager* gm = nullptr;
  CharacterManager* hero = nullptr;
  LandManager* land = nullptr;
  MapManager* maps = nullptr;
};

TEST_F(WorldMainSceneTest, AStoryRunScrollsSeamlesslyAndRecyclesItsDecorations) {
  if (!Start()) GTEST_SKIP() << "the build's assets or MainScene are not there";
  EXPECT_FALSE(WorldScrolls()) << "the hero waits for the go control";
  Click("/UIRoot/GoButton");
  ASSERT_EQ(hero->GetState(), CharState::MOVE);
  ASSERT_TRUE(WorldScrolls());
  EXPECT_NEAR(land->scrollSpeed, 1.5f, 1e-5) << "the run speed toggle is off: the 3x speed";

  SceneObject* strip1 = land->First();
  SceneObject* strip2 = land->Second();
  std::size_t seenDecos = 0;
  bool sawRelease = false;
  std::vector<SceneObject*> before;
  // 2400 frames are 40 seconds at 60 frames a second, long enough for strips to change places and
  // decorations to cross the whole view.
  for (int frame = 0; frame < 60 * 40; ++frame) {
    Frames(1);
    // The strips take turns being in front, so the distance is compared without its sign. A gap or
    // overlap at any frame fails at once.
    ASSERT_NEAR(std::fabs(strip1->LocalPosition().x - strip2->LocalPosition().x), LandManager::kStripWidth,
                0.1f);
    const std::vector<SceneObject*> now = ActiveDecos();
    for (SceneObject* d : now)
      EXPECT_GE(d->LocalPosition().x, DecoManager::kLeaveX - 20) << "frame " << frame;
    // A decoration that was active a frame ago and is inactive now has been released.
    for (SceneObject* d : before)
      if (!d->ActiveSelf()) sawRelease = true;
    seenDecos = std::max(seenDecos, now.size());
    before = now;
  }
  EXPECT_GE(seenDecos, 1u);
  EXPECT_TRUE(sawRelease) << "decorations that left on the left went back";
  // Every decoration the pool ever made is either in the world or back in the pool.
  EXPECT_EQ(gm->Pool(PoolId::Deco).Available() + ActiveDecos().size(), gm->Pool(PoolId::Deco).Created());
}

TEST_F(WorldMainSceneTest, AClickOnADecorationBreaksItThroughTheScenesPressDelivery) {
  if (!Start()) GTEST_SKIP() << "the build's assets or MainScene are not there";
  Frames(60);  // past the combo window of the scene's start
  // Takes a decoration straight from the pool and places it by hand, so the test does not depend
  // on when and where one would appear.
  SceneObject* deco = gm->Pool(PoolId::Deco).pop();
  ASSERT_NE(deco, nullptr);
  deco->SetLocalPosition({-400, -155, 0});
  deco->Get<DecoManager>()->DisableEnter();
  deco->SetActive(true);
  Frames(1);
  const int score = Reported(engine(), "score").get<int>();
  // Touches are given in screen pixels, so the world position is converted after the decoration
  // has been placed.
  const Vec2 at = WorldToPixels(deco->Position());
  engine().GetInput().TouchDown(0, at);
  // A frame between down and up lets the game see the press before the release.
  Frames(1);
  engine().GetInput().TouchUp(0, at);
  Frames(2);
  EXPECT_EQ(Reported(engine(), "score").get<int>(), score + 100);
  EXPECT_FALSE(deco->ActiveSelf());
  // Breaking any decoration gives the 100 points, but countDestoryDeco rises for type 0 alone.
  // Which type came from the pool is not fixed, so the expectation follows it.
  EXPECT_EQ(gm->run.countDestoryDeco, deco->Get<DecoManager>()->decoType == 0 ? 1 : 0);
}

TEST_F(WorldMainSceneTest, RainShowsWithItsSoundAndGoesWithTheWeatherOption) {
  if (!Start()) GTEST_SKIP() << "the build's assets or MainScene are not there";
  SceneObject* panel = engine().Scenes().Active()->Find("WeatherPanel");
  ASSERT_NE(panel, nullptr);
  SceneObject* rain = panel->FindChild("Rainfall");
  SceneObject* snow = panel->FindChild("Snowfall");
  // The loaded scene may already show weather, so it is switched off first to start from a known
  // state.
  gm->OffWeather();
  // 1 stands for rain and 0 for a dry stage. The value is set before OnWeather, which acts on it.
  gm->weatherState = 1;
  gm->OnWeather();
  EXPECT_TRUE(rain->ActiveSelf());
  EXPECT_FALSE(snow->ActiveSelf());
  EXPECT_NE(audio_.ambient, 0u);
  gm->OffWeather();
  EXPECT_FALSE(rain->ActiveSelf());
  EXPECT_EQ(audio_.ambient, 0u) << "switching the weather off in rain stops the rain sound";
  gm->weatherState = 0;
  gm->OnWeather();
  EXPECT_FALSE(rain->ActiveSelf());
  EXPECT_FALSE(snow->ActiveSelf());
  EXPECT_EQ(audio_.ambient, 0u) << "a dry stage shows nothing";
}

TEST_F(WorldMainSceneTest, TheScenesSpeedButtonsAndPauseDriveTheWorld) {
  if (!Start()) GTEST_SKIP() << "the build's assets or MainScene are not there";
  Click("/UIRoot/GoButton");
  Click("/UIRoot/MainUI/SpeedPanel/1xButton");
  // The saved speed is ten times the scroll speed: 7 is stored and the ground moves 0.7 a step.
  // Spawning has to use the same step, or monsters and ground would drift apart.
  EXPECT_EQ(SecurePrefs::GetInt(prefkeys::kSpeed, 0), 7);
  EXPECT_NEAR(land->scrollSpeed, 0.7f, 1e-5);
  EXPECT_NEAR(gm->SpawnStep(), 0.7f, 1e-5);
  Click("/UIRoot/MainUI/SpeedPanel/2xButton");
  EXPECT_EQ(SecurePrefs::GetInt(prefkeys::kSpeed, 0), 10);
  Click("/UIRoot/MainUI/SpeedButton");
  // The toggle overrides the chosen button: 2x was the last choice, yet the speed becomes 3.0.
  EXPECT_NEAR(land->scrollSpeed, 3.0f, 1e-5) << "the toggle takes over";
  EXPECT_EQ(SecurePrefs::GetInt(prefkeys::kSpeedCheck, 0), 1);

  SceneObject* map = maps->First();
  Frames(60 * 5);  // the stage title has played: pausing is allowed
  gm->windows->ActivePause();
  ASSERT_EQ(ReportedState(engine()), GameState::PAUSE);
  const float x = map->LocalPosition().x;
  Frames(60);
  // Compared exactly, without a tolerance, because a paused background must not move at all.
  EXPECT_EQ(map->LocalPosition().x, x);
  gm->windows->DisablePause();
  Frames(2);
  EXPECT_NE(map->LocalPosition().x, x);
}

TEST_F(WorldMainSceneTest, AnEndlessRunRestsAtItsFirstBonfireOnce) {
  // Written before Start, because the mode has to be in the saved state when the scene loads.
  SecurePrefs::SetString(prefkeys::kGameMode, prefkeys::kModeEndless);
  if (!Start()) GTEST_SKIP() << "the build's assets or MainScene are not there";
  ASSERT_EQ(Reported(engine(), "endless"), true);
  Click("/UIRoot/GoButton");
  int rests = 0;
  GameState last = ReportedState(engine());
  // The first bonfire comes after 2000 units: at 1.5 units a fixed step, about 27 s.
  for (int frame = 0; frame < 60 * 40; ++frame) {
    Frames(1);
    // Counts the change into BREAKTIME and not the frames spent there. The loop runs about 13
    // seconds past the expected arrival, so a second rest soon after the first would show up.
    if (ReportedState(engine()) == GameState::BREAKTIME && last != GameState::BREAKTIME) ++rests;
    last = ReportedState(engine());
  }
  EXPECT_EQ(rests, 1);
  EXPECT_EQ(ReportedState(engine()), GameState::BREAKTIME);
  EXPECT_FALSE(WorldScrolls());
  EXPECT_EQ(hero->GetState(), CharState::READY);
}

TEST_F(WorldMainSceneTest, DeathStopsTheWorldAndTheReviveRunsTheDeathBackwards) {
  if (!Start()) GTEST_SKIP() << "the build's assets or MainScene are not there";
  Click("/UIRoot/GoButton");
  Animator* animator = hero->Object().Get<Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_TRUE(animator->IsPlaying("hero_move"));
  hero->SetState(CharState::DEAD);
  // SetState records the new state; CheckState is called after it so that the world and the
  // animation follow at once.
  hero->CheckState();
  EXPECT_FALSE(WorldScrolls());
  EXPECT_TRUE(animator->IsPlaying("hero_die"));
  EXPECT_EQ(animator->Speed(), 1);
  Frames(60);
  hero->ReviveAnimation();
  // The revive has no clip of its own: it plays hero_die at speed -1, starting from normalized
  // time 1, the end of the clip.
  EXPECT_TRUE(animator->IsPlaying("hero_die"));
  EXPECT_EQ(animator->Speed(), -1);
  EXPECT_NEAR(animator->NormalizedTime(), 1, 1e-3);
  Frames(5);
  EXPECT_LT(animator->NormalizedTime(), 1) << "it runs backwards from its end";
  // The go control normally switches the hero between standing and running, so a dead hero has to
  // be left out of it explicitly.
  hero->ClickGoStop();
  EXPECT_EQ(hero->GetState(), CharState::DEAD) << "a dead hero does not get up by the go control";
}

}  // namespace
}  // namespace pellmoor::testing
