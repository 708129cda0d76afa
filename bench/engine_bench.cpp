// Frame cost of a busy scene on the null back end (the draw list is built and sorted; no pixels):
//   BM_FrameWith1000Objects: 10 to 10,000 active objects that move, collide and draw; "per_object" is the
//     frame's cost divided by the objects, flat when the frame grows linearly.
//   BM_PooledInactive: 100 such objects live beside 0 or 10,000 inactive pooled copies; the difference of
//     the two frame costs divided by 10,000 is what one sleeping copy costs a frame.
// Both report heap allocations per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/NullBackend.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "support/AllocCounter.h"

namespace pellmoor {
namespace {

class BenchWalker : public Component {
 public:
  void OnFrame(float dt) override {
    Object().Translate({-0.4f * dt, 0, 0});
    if (Object().Position().x < -2) Object().SetPosition({2, Object().Position().y, 0});
    if (++frames_ % 60 == 0) StartRoutine(Blink());
  }
  Routine Blink() { co_await WaitSeconds(0.05); }

 private:
  int frames_ = 0;
};

std::string BusyScene(int count, int inactive = 0) {
  std::string objects;
  for (int i = 0; i < count + inactive; ++i) {
    if (i) objects += ",";
    const bool sleeping = i >= count;
    const bool body = i % 4 == 0;
    objects += R"({"name": "O)" + std::to_string(i) + R"(", "active": )" + (sleeping ? "false" : "true") +
               R"(, "position": [)" + std::to_string((i % 100) * 0.04 - 2) + ", " +
               std::to_string((i / 100) * 0.1 - 0.5) +
               R"(], "components": [{"type": "BenchWalker"},
               {"type": "QuadRenderer", "size": [0.05, 0.05]}, {"type": "Collider", "size": [0.05, 0.05]})" +
               (body ? R"(, {"type": "RigidBody", "gravity": false})" : "") + "]}";
  }
  return R"({"objects": [)" + objects + "]}";
}

void RunBusyFrames(benchmark::State& state, int live, int inactive) {
  TypeRegistry::Get().Add<BenchWalker>("BenchWalker");
  NullRenderer renderer;
  NullEvents events;
  EngineConfig config;
  config.seed = 1;
  Engine engine(config, &renderer, nullptr, &events);
  engine.Scenes().LoadFromText("Bench", BusyScene(live, inactive), "bench");
  for (int i = 0; i < 120; ++i) engine.RunFrame(1.0 / 60);
  const auto before = alloc::Count();
  std::int64_t frames = 0;
  for (auto _ : state) {
    engine.RunFrame(1.0 / 60);
    ++frames;
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(alloc::Count() - before) /
                                                          static_cast<double>(frames ? frames : 1));
  state.counters["draw_commands"] = static_cast<double>(renderer.lastCommandCount);
}

void BM_FrameWith1000Objects(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  RunBusyFrames(state, count, 0);
  state.counters["per_object"] =
      benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWith1000Objects)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_PooledInactive(benchmark::State& state) {
  RunBusyFrames(state, 100, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_PooledInactive)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pellmoor
