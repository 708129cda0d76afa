// pellmoor: the game's executable. It parses the command line, wires the saved state and hands over to the
// SDL runner, which owns the window (or the off-screen screen), the engine and the frame loop.
#include <iostream>
#include <memory>

#include "autoplay/AutoPlay.h"
#include "combat/CombatRegistration.h"
#include "progression/ProgressionRegistration.h"
#include "core/SavedStateCheck.h"
#include "core/SecurePrefs.h"
#include "pellmoor/Settings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/prefs/Dump.h"
#include "platform/prefs/PrefFiles.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "platform/sdl/CommandLine.h"
#include "platform/sdl/Runner.h"
#include "platform/sdl/SampleTypes.h"
#include "platform/ui/UiTypes.h"
#include "play/PlayStart.h"
#include "play/PlayTypes.h"

namespace pellmoor {
namespace {

// The scene the game starts in.
constexpr const char* kStartScene = "MainScene";
// How long the last save before quitting waits for another program that holds the saved state.
constexpr int kExitLockWaitMs = 2000;

// Saves what the frame changed: once at the end of every frame, and to stable storage when the game goes
// to the background or ends.
class PrefsCommitStage final : public FrameStage {
 public:
  explicit PrefsCommitStage(SqlitePrefStore& store) : store_(store) {}
  void EndOfFrame(Engine&) override { store_.Commit(); }
  void OnAppPause(Engine&, bool paused) override {
    if (paused) store_.Sync();
  }
  void OnQuit(Engine&) override { store_.Sync(); }

 private:
  SqlitePrefStore& store_;
};

int Main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  PlayFlags play;
  std::string playError;
  if (!TakePlayFlags(args, play, playError)) {
    std::cerr << "pellmoor: " << playError << "\n";
    return 2;
  }
  const ParseResult parsed = ParseCommandLine(args, kStartScene);
  if (!parsed.ok()) {
    std::cerr << "pellmoor: " << parsed.error << "\n";
    return 2;
  }
  const RunOptions& options = parsed.options;
  if (options.help) {
    std::cout << UsageText() << PlayFlagsUsage();
    return 0;
  }
  if (options.version) {
    std::cout << "pellmoor " << settings::kVersionText << " (" << settings::kVersionCode << ", "
              << settings::kEdition << " edition)\n";
    return 0;
  }
  if (options.dumpPrefs || options.checkPrefs) {
    const std::string dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
    return options.dumpPrefs ? DumpPrefs(dataDir, std::cout) : CheckSavedState(dataDir, std::cout);
  }

  std::unique_ptr<SqlitePrefStore> store;
  std::unique_ptr<PrefsCommitStage> commits;
  std::unique_ptr<AutoPlayer> player;
  GameHooks hooks;
  hooks.registerTypes = [] {
    RegisterUiTypes();
    RegisterSampleTypes();
    RegisterPlayTypes();
    RegisterCombatTypes();
    RegisterProgressionTypes();
  };
  hooks.start = [&](Engine& engine, const RunContext& ctx, std::string&) {
    store = std::make_unique<SqlitePrefStore>(PrefsDatabasePath(ctx.dataDir));
    SecurePrefs::SetStore(store.get());
    commits = std::make_unique<PrefsCommitStage>(*store);
    engine.AddStage(commits.get());
    StartPlay(engine, play);
    if (play.autoplay) {
      player = std::make_unique<AutoPlayer>();
      engine.AddStage(player.get());
    }
    return true;
  };
  // Why the session's last changes did not reach the file; empty when they did.
  std::string notSaved;
  hooks.finish = [&](Engine& engine) {
    if (player) engine.RemoveStage(player.get());
    player.reset();
    engine.RemoveStage(commits.get());
    SecurePrefs::SetStore(nullptr);
    if (store->IsPersistent() && store->SavingFails()) {
      log::Warning("The saved state " + store->Path() + " is held by another program: waiting up to " +
                   std::to_string(kExitLockWaitMs / 1000) + " s to save this session.");
    }
    if (!store->Flush(kExitLockWaitMs)) {
      notSaved = store->IsPersistent()
                     ? "the saved state " + store->Path() + " could not be written (" + store->SaveError() +
                           "); this session's last changes were not saved"
                     : "the saved state " + store->Path() +
                           " could not be opened at start; nothing of this session was saved";
    }
    store.reset();  // closes the database
  };

  const RunOutcome outcome = RunGame(options, hooks);
  SecurePrefs::SetStore(nullptr);
  if (!outcome.error.empty()) std::cerr << "pellmoor: " << outcome.error << "\n";
  // A session that could not be saved never ends as a success, so that no one loses it without a word.
  if (!notSaved.empty()) {
    std::cerr << "pellmoor: " << notSaved << "\n";
    return outcome.exitCode != 0 ? outcome.exitCode : 1;
  }
  return outcome.exitCode;
}

}  // namespace
}  // namespace pellmoor

int main(int argc, char** argv) { return pellmoor::Main(argc, argv); }
