// Frame cost of the play scene at its peak and in steady play, on the real MainScene with the built assets
// and the null back end.
//   BM_PlayFrameAtPeak: twenty monsters on the field, the coin pool's two hundred coins in flight and
//     effects playing, the world scrolling, the draw list built each frame; "draw_list_us" and
//     "draw_list_share" are what building it costs, from more frames with and without it.
//   BM_SteadyPlay: the scene's own spawners feeding the world as the hero runs and the headless player
//     fights (waves, kills, decorations, chests, level rises); monsters go back to their pool.
// Both report heap allocations per frame ("allocs_per_frame"), which must be zero once the pools have
// reached their size.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "autoplay/AutoPlay.h"
#include "combat/CharacterManager.h"
#include "combat/CombatRegistration.h"
#include "combat/MonsterManager.h"
#include "core/PrefKeys.h"
#include "core/SecurePrefs.h"
#include "frontend/FrontendTypes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/NullBackend.h"
#include "platform/engine/Physics.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "play/FxManager.h"
#include "play/GameManager.h"
#include "play/PlayTypes.h"
#include "play/PlayWindows.h"
#include "support/AllocCounter.h"
#include "support/OwnServices.h"

namespace pellmoor {
namespace {

std::string AssetDir() {
  if (const char* dir = std::getenv("PELLMOOR_ASSET_DIR"); dir && *dir) return dir;
  std::error_code ec;
  return (std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "assets").string();
}

// The play scene of stage 1, story mode, slot 0, with the hero running.
struct PlayScene {
  bench::OwnAdService ads;  // first: it outlives the engine
  NullRenderer renderer;
  NullAudio audio;
  NullEvents events;
  MemoryPrefStore store;
  std::unique_ptr<Engine> engine;
  GameManager* gm = nullptr;

  bool Start(std::string& error) {
    log::SetMinimumLevel(LogLevel::Warning);
    RegisterPlayTypes();
    RegisterCombatTypes();
    RegisterFrontendTypes();  // the scene's options window
    SecurePrefs::SetStore(&store);
    SecurePrefs::InstallKeys();
    SecurePrefs::SetInt(prefkeys::kSlotPos, 0);
    SecurePrefs::SetInt(prefkeys::kStagePos, 0);
    SecurePrefs::SetString(prefkeys::kGameMode, prefkeys::kModeStory);
    // A player who has seen the tips: none of them stops the run being measured.
    for (std::string_view flag : prefkeys::kTutorialFlags) SecurePrefs::SetInt(flag, 1);
    EngineConfig config;
    config.assetRoot = AssetDir();
    config.seed = 11;
    engine = std::make_unique<Engine>(config, &renderer, &audio, &events);
    try {
      engine->Scenes().LoadNow("MainScene");
    } catch (const std::exception& e) {
      error = e.what();
      return false;
    }
    engine->RunFrame(1.0 / 60);
    gm = GameManager::Instance();
    if (!gm || !CharacterManager::Instance()) {
      error = "the play scene did not start";
      return false;
    }
    CharacterManager::Instance()->OnPressGo();
    gm->windows->CloseGoAndShop();
    return true;
  }
  ~PlayScene() {
    engine.reset();
    SecurePrefs::SetStore(nullptr);
    log::SetMinimumLevel(LogLevel::Info);
  }
  void Frame() { engine->RunFrame(1.0 / 60); }
};

void BM_PlayFrameAtPeak(benchmark::State& state) {
  PlayScene play;
  std::string error;
  if (!play.Start(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  GameManager& gm = *play.gm;
  gm.isBossStage = true;  // the field is filled by hand: the spawner stays out of the way
  std::vector<SceneObject*> monsters, coins;
  for (int i = 0; i < 20; ++i) {
    SceneObject* m = gm.Pool(PoolId::Monster).pop();
    m->SetLocalPosition({-60.0f + 38.0f * static_cast<float>(i), -155, -3});
    m->SetLocalRotation(-180);
    m->SetLocalScale(GameManager::ObjectSize);
    auto* mm = m->Get<MonsterManager>();
    mm->SetData(gm.monsterArray[static_cast<std::size_t>(i % 10)], 0);
    mm->UpdateSpeed();
    m->SetActive(true);
    monsters.push_back(m);
  }
  Random& rnd = play.engine->GetRandom();
  auto launch = [&](SceneObject* c) {
    c->SetLocalPosition({rnd.Range(-300.0f, 500.0f), rnd.Range(-150.0f, 0.0f), -3});
    if (auto* body = c->Get<RigidBody>()) body->velocity = {rnd.Range(-0.3f, 0.3f), rnd.Range(1.0f, 3.0f)};
  };
  for (int i = 0; i < 200; ++i) {
    SceneObject* c = gm.Pool(PoolId::Coin).pop();
    launch(c);
    c->SetActive(true);
    coins.push_back(c);
  }
  FxManager* fx = FxManager::Existing();
  static const char* kEffects[] = {"FX_Attack",    "FX_Ghost", "FX_Destroy001",
                                   "FX_Explosion", "FX_Heal",  "FX_Lightning"};
  std::uint64_t frame = 0;
  auto step = [&] {
    // Keep the field full: monsters that walked past come back at the right, coins that fell fly again.
    for (SceneObject* m : monsters)
      if (m->LocalPosition().x < -500) m->SetLocalPosition({700, -155, -3});
    for (SceneObject* c : coins)
      if (c->LocalPosition().y < -400) launch(c);
    if (fx && frame % 3 == 0)
      fx->PlayFor(kEffects[(frame / 3) % std::size(kEffects)], {rnd.Range(-1.0f, 1.5f), -0.3f, -5}, 1.0f);
    play.Frame();
    ++frame;
  };
  for (int i = 0; i < 600; ++i) step();  // pools and lists reach their size
  const auto before = alloc::Count();
  std::int64_t frames = 0;
  for (auto _ : state) {
    step();
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(alloc::Count() - before) / static_cast<double>(frames ? frames : 1);
  state.counters["draw_commands"] = static_cast<double>(play.renderer.lastCommandCount);
  state.counters["objects"] = static_cast<double>(play.engine->Scenes().Active()->ObjectCount());
  // The draw list's part of the frame: more frames, with the list built and without, alternately.
  double built = 0, bare = 0;
  for (int i = 0; i < 4000; ++i) {
    play.engine->rendering = i % 2 == 0;
    const auto t0 = std::chrono::steady_clock::now();
    step();
    (i % 2 == 0 ? built : bare) +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  play.engine->rendering = true;
  state.counters["draw_list_us"] = 1e6 * (built - bare) / 2000;
  state.counters["draw_list_share"] = built > 0 ? (built - bare) / built : 0;
}
BENCHMARK(BM_PlayFrameAtPeak)->Unit(benchmark::kMicrosecond);

void BM_SteadyPlay(benchmark::State& state) {
  PlayScene play;
  std::string error;
  if (!play.Start(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  // The headless player fights, so the hero keeps running through the waves. It is the benchmark's
  // driver, not the game: what it allocates itself is left out.
  struct CountedPlayer final : FrameStage {
    AutoPlayer inner;
    std::uint64_t own = 0;
    void AfterInput(Engine& engine) override {
      const auto before = alloc::Count();
      inner.AfterInput(engine);
      own += alloc::Count() - before;
    }
  } player;
  play.engine->AddStage(&player);
  // A minute of running first: the spawners have placed waves, decorations and chests, and the pools, the
  // routine frames and the engine's lists have grown to what the stage needs. The measured 40 seconds
  // then see waves come and go and the level rise; the boss, whose arrival writes the saved state and
  // changes the music, comes after them.
  for (int i = 0; i < 60 * 60; ++i) play.Frame();
  const auto before = alloc::Count();
  const auto playerBefore = player.own;
  std::int64_t frames = 0;
  for (auto _ : state) {
    play.Frame();
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(alloc::Count() - before - (player.own - playerBefore)) /
      static_cast<double>(frames ? frames : 1);
  state.counters["monster_level"] = play.gm->GetMonsterLevel();
  state.counters["waves"] = play.gm->run.countWaves;
  state.counters["playing"] = play.gm->gameState == GameState::PLAY && play.gm->bScroll ? 1 : 0;
  play.engine->RemoveStage(&player);
}
BENCHMARK(BM_SteadyPlay)->Unit(benchmark::kMicrosecond)->Iterations(60 * 40);

}  // namespace
}  // namespace pellmoor
