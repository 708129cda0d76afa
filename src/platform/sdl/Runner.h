// Runs the game: the back end the command line chose (a window, or off-screen with --headless), the
// fonts, the engine and the start scene, frame after frame until the game quits or the frame or time limit
// is reached; then the screenshot and the run report. The executable is a thin main() around this, and
// tests run it in-process.
#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/sdl/CommandLine.h"

namespace pellmoor {

class Engine;

struct RunContext {
  std::string assetRoot;
  std::string dataDir;  // exists when the hooks run
  bool headless = false;
};

// What the game adds around the engine. Any hook may be empty.
struct GameHooks {
  // Registers the game's component types, before the engine starts.
  std::function<void()> registerTypes;
  // Runs once the engine exists, before the start scene loads (stores, frame stages, report providers).
  // Returning false stops the run with `error`.
  std::function<bool(Engine&, const RunContext&, std::string& error)> start;
  // Runs after the last frame, the screenshot and the report, before the engine goes away.
  std::function<void(Engine&)> finish;
};

struct RunOutcome {
  int exitCode = 0;
  std::string error;      // what went wrong, for the user
  nlohmann::json report;  // the run report, also when no --report file was asked for
};

RunOutcome RunGame(const RunOptions& options, const GameHooks& hooks);

// The platform's per-user data folder (~/.local/share/pellmoor/ on Linux); empty when there is none.
std::string DefaultDataDir();
// Where the game's data are: $PELLMOOR_ASSET_DIR, else assets/ beside the executable, else the build
// tree's asset folder. Empty when none of them holds scenes.
std::string FindAssetRoot();
// Whether a window can be opened; `why` says what is missing.
bool HasDisplay(std::string& why);

// The number of a headless run's frames: --frames, or --seconds at 60 frames a second, whichever ends first.
std::optional<std::uint64_t> PlannedFrames(const RunOptions& options);

}  // namespace pellmoor
