// The front end's costs, on the real scenes with the built assets.
//   BM_ColdStart: the pellmoor executable started headless, from the process start to its first drawn
//     menu frame (the boot scene's frame, then the menu's first frame, drawn and written as a PNG), and
//     the process ending; a fresh data folder each time. (Its resident size is not counted here: a spawned
//     child's peak includes what the bench process held before the exec; use /usr/bin/time -f %M.)
//   BM_BootToFirstMenuFrame: the same road inside one process on the null back end: boot scene, menu
//     scene, first menu frame.
//   BM_MenuToPlaySwitch: from the menu's hand-over (the background load of "MainScene") to the play
//     scene's first frame.
//   BM_SteadyMenuFrame: one frame of the title menu (title colour, drifting background, key checks),
//     with its heap allocations per frame ("allocs_per_frame"), which must be zero.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/SecurePrefs.h"
#include "frontend/FrontendTypes.h"
#include "frontend/MainMenuManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/NullBackend.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/ui/TextTable.h"
#include "play/GameManager.h"
#include "support/AllocCounter.h"
#include "support/OwnServices.h"

extern char** environ;

namespace pellmoor {
namespace {

namespace fs = std::filesystem;

fs::path BuildDir() {
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec).parent_path();
}

std::string AssetDir() {
  if (const char* dir = std::getenv("PELLMOOR_ASSET_DIR"); dir && *dir) return dir;
  return (BuildDir() / "assets").string();
}

struct MenuRun {
  bench::OwnAdService ads;  // first: it outlives the engine
  NullRenderer renderer;
  NullAudio audio;
  NullEvents events;
  MemoryPrefStore store;
  std::unique_ptr<Engine> engine;

  MenuRun() {
    log::SetMinimumLevel(LogLevel::Warning);
    RegisterFrontendTypes();
    SecurePrefs::SetStore(&store);
  }
  ~MenuRun() {
    engine.reset();
    SecurePrefs::SetStore(nullptr);
    log::SetMinimumLevel(LogLevel::Info);
  }
  // Boot scene to the menu's first frame; false with `error` when the menu does not come.
  bool Boot(std::string& error) {
    EngineConfig config;
    config.assetRoot = AssetDir();
    config.seed = 5;
    engine = std::make_unique<Engine>(config, &renderer, &audio, &events);
    TextTable& texts = TextTable::Instance();
    if (texts.Size() == 0) texts.LoadFolder(engine->GetResources());
    try {
      engine->Scenes().LoadNow("Boot");
    } catch (const std::exception& e) {
      error = e.what();
      return false;
    }
    for (int i = 0; i < 3 && !MainMenuManager::Instance(); ++i) Frame();
    Frame();
    if (!MainMenuManager::Instance()) {
      error = "the boot scene did not open the menu";
      return false;
    }
    return true;
  }
  void Frame() { engine->RunFrame(1.0 / 60); }
};

void BM_ColdStart(benchmark::State& state) {
  // PELLMOOR_COLDSTART_EXE names another build's executable, to set two builds side by side in one run.
  const char* other = std::getenv("PELLMOOR_COLDSTART_EXE");
  const std::string exe = other && *other ? std::string(other) : (BuildDir() / "pellmoor").string();
  if (!fs::exists(exe)) {
    state.SkipWithError("the pellmoor executable is not built");
    return;
  }
  const fs::path work = fs::temp_directory_path() / ("pellmoor-coldstart-" + std::to_string(getpid()));
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(work);
    fs::create_directories(work);
    const std::string data = (work / "data").string(), shot = (work / "menu.png").string();
    std::vector<std::string> args = {exe, "--headless", "--quiet", "--frames",     "2", "--seed",
                                     "1", "--data-dir", data,      "--screenshot", shot};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    state.ResumeTiming();
    pid_t pid = 0;
    if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("the executable cannot be started");
      break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the executable failed");
      break;
    }
  }
  std::error_code ec;
  if (!state.error_occurred() && fs::file_size(work / "menu.png", ec) == 0)
    state.SkipWithError("no menu picture was written");
  fs::remove_all(work);
}
BENCHMARK(BM_ColdStart)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_BootToFirstMenuFrame(benchmark::State& state) {
  for (auto _ : state) {
    MenuRun run;
    std::string error;
    if (!run.Boot(error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    state.PauseTiming();
    run.engine.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BootToFirstMenuFrame)->Unit(benchmark::kMillisecond);

void BM_MenuToPlaySwitch(benchmark::State& state) {
  MenuRun run;
  std::string error;
  if (!run.Boot(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::int64_t frames = 0, switches = 0;
  for (auto _ : state) {
    state.PauseTiming();
    run.engine->Scenes().LoadNow("MenuScene");
    run.Frame();
    state.ResumeTiming();
    run.engine->Scenes().LoadInBackground("MainScene");
    while (!GameManager::Instance()) {
      run.Frame();
      ++frames;
    }
    run.Frame();  // the play scene's first frame
    ++switches;
  }
  state.counters["frames_per_switch"] = static_cast<double>(frames) / static_cast<double>(switches);
}
BENCHMARK(BM_MenuToPlaySwitch)->Unit(benchmark::kMillisecond);

void BM_SteadyMenuFrame(benchmark::State& state) {
  MenuRun run;
  std::string error;
  if (!run.Boot(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (int i = 0; i < 300; ++i) run.Frame();  // the title's colours have turned over a few times
  const auto before = alloc::Count();
  std::int64_t frames = 0;
  for (auto _ : state) {
    run.Frame();
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(alloc::Count() - before) / static_cast<double>(std::max<std::int64_t>(frames, 1));
}
BENCHMARK(BM_SteadyMenuFrame);

}  // namespace
}  // namespace pellmoor
