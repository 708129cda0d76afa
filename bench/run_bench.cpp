// Whole runs of the play scene as the game plays them headless: the real MainScene with the built assets,
// the saved state in SQLite committed at the end of every frame, and the headless player at the controls.
//   BM_Run/stage1, BM_Run/endless, BM_Run/stage12: ten minutes of game time after a minute of warming up.
//     "speed" is game seconds per real second; "allocs_per_frame" counts every heap allocation (SQLite's
//     and the crypto library's too, not the headless player's own) in the frames outside a retry;
//     "retries" how often the run began again and "retry_ms" what the frames of one retry cost.
//   BM_Retry: the retry alone, from the game-over panel's retry to the first frame of the fresh run.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "autoplay/AutoPlay.h"
#include "combat/CombatRegistration.h"
#include "core/SecurePrefs.h"
#include "frontend/FrontendTypes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/NullBackend.h"
#include "platform/engine/Scene.h"
#include "platform/prefs/PrefFiles.h"
#include "platform/prefs/SqliteMemory.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "platform/sdl/Fonts.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlSession.h"
#include "play/GameManager.h"
#include "play/PlayStart.h"
#include "play/PlayTypes.h"
#include "play/RunFinish.h"
#include "progression/ProgressionRegistration.h"
#include "support/AllocCounter.h"
#include "support/OwnServices.h"

namespace pellmoor {
namespace {

namespace fs = std::filesystem;

std::string AssetDir() {
  if (const char* dir = std::getenv("PELLMOOR_ASSET_DIR"); dir && *dir) return dir;
  std::error_code ec;
  return (fs::read_symlink("/proc/self/exe", ec).parent_path() / "assets").string();
}

class CommitStage final : public FrameStage {
 public:
  explicit CommitStage(SqlitePrefStore& store) : store_(store) {}
  void EndOfFrame(Engine&) override { store_.Commit(); }

 private:
  SqlitePrefStore& store_;
};

// Every heap allocation: operator new's, the crypto library's and SQLite's.
std::uint64_t Allocations() { return alloc::Count() + sqlitememory::HeapAllocations(); }

// The headless player is the bench's driver, not the game: what it allocates itself is kept apart.
class CountedPlayer final : public FrameStage {
 public:
  void AfterInput(Engine& engine) override {
    const std::uint64_t before = Allocations();
    player_.AfterInput(engine);
    own += Allocations() - before;
  }
  std::uint64_t own = 0;

 private:
  AutoPlayer player_;
};

struct Run {
  bench::OwnAdService ads;  // first: it outlives the engine
  std::string dir;
  NullRenderer renderer;
  NullAudio audio;
  NullEvents events;
  std::unique_ptr<SqlitePrefStore> store;
  std::unique_ptr<CommitStage> commits;
  std::unique_ptr<Engine> engine;
  CountedPlayer player;

  Renderer* drawer = &renderer;

  bool Start(const PlayFlags& flags, std::string& error) {
    std::string pattern = (fs::temp_directory_path() / "pellmoor-run-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      error = "no scratch folder";
      return false;
    }
    dir = pattern;
    log::SetMinimumLevel(LogLevel::Error);
    RegisterPlayTypes();
    RegisterCombatTypes();
    RegisterProgressionTypes();
    RegisterFrontendTypes();  // the play scene holds the controller path of the menus too
    store = std::make_unique<SqlitePrefStore>(PrefsDatabasePath(dir));
    SecurePrefs::SetStore(store.get());
    commits = std::make_unique<CommitStage>(*store);
    EngineConfig config;
    config.assetRoot = AssetDir();
    config.seed = 7;
    engine = std::make_unique<Engine>(config, drawer, &audio, &events);
    engine->rendering = drawer != &renderer;
    if (auto* sdl = dynamic_cast<SdlRenderer*>(drawer)) {
      if (!RegisterFonts(engine->GetResources(), GameFonts(), error)) return false;
      sdl->SetResources(&engine->GetResources());
    }
    engine->AddStage(commits.get());
    engine->AddStage(&player);
    StartPlay(*engine, flags);
    try {
      engine->Scenes().LoadNow("MainScene");
    } catch (const std::exception& e) {
      error = e.what();
      return false;
    }
    return true;
  }
  ~Run() {
    if (engine) {
      engine->RemoveStage(&player);
      engine->RemoveStage(commits.get());
    }
    engine.reset();
    SecurePrefs::SetStore(nullptr);
    store.reset();
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
    log::SetMinimumLevel(LogLevel::Info);
  }
  // Objects made so far in the active scene.
  std::uint32_t Made() const {
    const Scene* scene = engine->Scenes().Active();
    return scene ? scene->ObjectsMade() : 0;
  }
  int Loads() const {
    int n = 0;
    for (const auto& [name, count] : engine->Scenes().LoadCounts()) n += count;
    return n;
  }
};

using Clock = std::chrono::steady_clock;

void BM_Run(benchmark::State& state, PlayFlags flags) {
  flags.autoplay = true;
  if (flags.hero == 0) flags.hero = 1;
  Run run;
  std::string error;
  if (!run.Start(flags, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (int i = 0; i < 60 * 60; ++i) run.engine->RunFrame(1.0 / 60);
  std::uint64_t allocations = 0, steadyFrames = 0, frames = 0;
  // The frames that made no scene object: a pool growing by a batch and the effects every boss gets are
  // made during play by design, and what they allocate is left out here.
  std::uint64_t allocationsMakingNothing = 0, framesMakingNothing = 0;
  int retries = 0;
  double retrySeconds = 0;
  bool afterSwitch = false;
  for (auto _ : state) {
    // Ten minutes of play per iteration.
    for (int i = 0; i < 60 * 600; ++i) {
      const int loads = run.Loads();
      const auto t0 = Clock::now();
      const auto a0 = Allocations();
      const auto p0 = run.player.own;
      const std::uint32_t made = run.Made();
      run.engine->RunFrame(1.0 / 60);
      const bool switched = run.Loads() != loads;
      // The retry's frames: the one that built the fresh scene and the next, which starts it.
      if (switched || afterSwitch) {
        retrySeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        retries += switched ? 1 : 0;
      } else {
        const std::uint64_t n = Allocations() - a0 - (run.player.own - p0);
        allocations += n;
        ++steadyFrames;
        if (run.Made() == made) {
          allocationsMakingNothing += n;
          ++framesMakingNothing;
        }
      }
      afterSwitch = switched;
      ++frames;
    }
  }
  state.counters["speed"] =
      benchmark::Counter(static_cast<double>(frames) / 60.0, benchmark::Counter::kIsRate);
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(steadyFrames ? steadyFrames : 1);
  state.counters["allocs_per_frame_making_nothing"] =
      static_cast<double>(allocationsMakingNothing) /
      static_cast<double>(framesMakingNothing ? framesMakingNothing : 1);
  state.counters["frames_making_objects"] = static_cast<double>(steadyFrames - framesMakingNothing);
  state.counters["retries"] = retries;
  state.counters["retry_ms"] = retries ? 1000 * retrySeconds / retries : 0;
}
BENCHMARK_CAPTURE(BM_Run, stage1, PlayFlags{.stage = 1})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Run, endless, PlayFlags{.endless = true})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Run, stage12, PlayFlags{.stage = 12})->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Retry(benchmark::State& state) {
  Run run;
  std::string error;
  if (!run.Start(PlayFlags{.stage = 12, .hero = 1}, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  run.engine->RemoveStage(&run.player);
  for (int i = 0; i < 120; ++i) run.engine->RunFrame(1.0 / 60);
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    const auto a0 = Allocations();
    GameManager::Instance()->finish->Retry(0);
    run.engine->RunFrame(1.0 / 60);  // the fresh scene comes in at the end of this frame
    run.engine->RunFrame(1.0 / 60);  // and starts
    allocations += Allocations() - a0;
  }
  state.counters["allocs_per_retry"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations() ? state.iterations() : 1);
}
BENCHMARK(BM_Retry)->Unit(benchmark::kMillisecond);

// One frame of stage 1 in full play drawn by the off-screen SDL renderer, as headless screenshots and
// --headless runs draw; "logic_us" is the same frame's cost without drawing, measured alternately. The
// count of frames is fixed, so that every run draws the same ten seconds of play (a tip and the shop
// come up in them) however fast it goes; "draw_commands" is their mean.
void BM_OffscreenFrame(benchmark::State& state) {
  SdlSession sdl;
  std::string error;
  if (!sdl.Start(true, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::unique_ptr<SdlRenderer> screen = SdlRenderer::CreateOffscreen(error);
  if (!screen) {
    state.SkipWithError(error.c_str());
    return;
  }
  {
    Run run;
    run.drawer = screen.get();
    if (!run.Start(PlayFlags{.stage = 1, .hero = 1}, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    for (int i = 0; i < 60 * 30; ++i) run.engine->RunFrame(1.0 / 60);
    double logic = 0;
    std::int64_t logicFrames = 0;
    double commands = 0;
    for (auto _ : state) {
      run.engine->rendering = true;
      run.engine->RunFrame(1.0 / 60);
      state.PauseTiming();
      commands += static_cast<double>(run.engine->LastDrawList().Size());
      run.engine->rendering = false;
      const auto t0 = Clock::now();
      run.engine->RunFrame(1.0 / 60);
      logic += std::chrono::duration<double>(Clock::now() - t0).count();
      ++logicFrames;
      state.ResumeTiming();
    }
    state.counters["logic_us"] = logicFrames ? 1e6 * logic / static_cast<double>(logicFrames) : 0;
    state.counters["draw_commands"] = logicFrames ? commands / static_cast<double>(logicFrames) : 0;
  }
}
BENCHMARK(BM_OffscreenFrame)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace
}  // namespace pellmoor
