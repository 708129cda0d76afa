// Frame cost of the play scene's effects: twenty effect copies alive at once (one played every third frame,
// each released after a second), with their particles and trails simulated and drawn into the draw list on
// the null back end. Reports heap allocations per frame, which must be zero once the pools have grown.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/NullBackend.h"
#include "platform/engine/Object.h"
#include "play/FxManager.h"
#include "support/AllocCounter.h"

namespace pellmoor {
namespace {

// The built assets: PELLMOOR_ASSET_DIR, or the assets folder beside the benchmark program.
std::string AssetDir() {
  if (const char* dir = std::getenv("PELLMOOR_ASSET_DIR"); dir && *dir) return dir;
  std::error_code ec;
  return (std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "assets").string();
}

void BM_FrameWith20Effects(benchmark::State& state) {
  FxManager::RegisterType();
  NullRenderer renderer;
  NullEvents events;
  EngineConfig config;
  config.assetRoot = AssetDir();
  config.seed = 1;
  Engine engine(config, &renderer, nullptr, &events);
  engine.Scenes().LoadFromText("MainScene", R"({"objects": [
    {"name": "StageRoot", "scale": [0.0027777778, 0.0027777778, 1], "children": [{"name": "ObjectPool"}]},
    {"name": "Fx", "components": [{"type": "FxManager"}]}]})",
                               "bench");
  FxManager& fx = *FxManager::Instance();
  fx.objectPool = engine.Scenes().Active()->FindPath("StageRoot/ObjectPool");
  fx.LoadFx();
  if (fx.fxLocalRes.empty()) {
    state.SkipWithError("no effect templates in the asset folder");
    return;
  }
  static const char* kNames[] = {"FX_Attack",      "FX_Attack_Way",  "FX_Ghost",      "FX_Destroy001",
                                 "FX_Explosion",   "FX_Heal",        "FX_Jump",       "FX_Lightning",
                                 "FX_HiddenJewel", "FX_UseArtifact", "FX_Destroy004", "FX_BossDeath"};
  std::uint64_t frame = 0;
  auto step = [&] {
    if (frame % 3 == 0) {
      const float x = static_cast<float>(static_cast<int>(frame % 7) - 3) * 0.4f;
      fx.PlayFor(kNames[(frame / 3) % std::size(kNames)], {x, -0.2f, 0}, 1.0f);
    }
    engine.RunFrame(1.0 / 60);
    ++frame;
  };
  for (int i = 0; i < 600; ++i) step();  // the pools reach their peak
  const auto before = alloc::Count();
  std::int64_t frames = 0;
  for (auto _ : state) {
    step();
    ++frames;
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(alloc::Count() - before) /
                                                          static_cast<double>(frames ? frames : 1));
  state.counters["draw_commands"] = static_cast<double>(renderer.lastCommandCount);
}
BENCHMARK(BM_FrameWith20Effects)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pellmoor
