// pellmoor: the game's executable. It parses the command line, wires the saved state and hands over to the
// SDL runner, which owns the window (or the off-screen screen), the engine and the frame loop.
#include <iostream>
#include <memory>

#include "autoplay/AutoPlay.h"
#include "autoplay/MenuAutoPlayer.h"
#include "autoplay/PadAutoPlayer.h"
#include "combat/CombatRegistration.h"
#include "core/Achievements.h"
#include "core/PrefKeys.h"
#include "core/SavedStateCheck.h"
#include "core/SecurePrefs.h"
#include "core/SocialManager.h"
#include "frontend/CloudManager.h"
#include "frontend/FrontendTypes.h"
#include "pellmoor/Settings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/prefs/Dump.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/PrefFiles.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "platform/sdl/CommandLine.h"
#include "platform/sdl/Runner.h"
#include "platform/sdl/SampleTypes.h"
#include "platform/sdl/SdlClipboard.h"
#include "platform/services/Ads.h"
#include "platform/services/GameServices.h"
#include "platform/services/Share.h"
#include "platform/ui/TextTable.h"
#include "platform/ui/UiTypes.h"
#include "play/PlayStart.h"
#include "play/PlayTypes.h"
#include "progression/AdManager.h"
#include "progression/ProgressionRegistration.h"

namespace pellmoor {
namespace {

// The scene the game starts in, and the one the development shortcuts (--stage, --endless, --hero) start.
constexpr const char* kStartScene = "Boot";
constexpr const char* kPlayScene = "MainScene";
// How long the last save before quitting waits for another program that holds the saved state.
constexpr int kExitLockWaitMs = 2000;

// The text table, in the language of the system (or of the command line), once for the whole run.
void LoadTexts(Engine& engine) {
  TextTable& texts = TextTable::Instance();
  if (texts.Size() != 0) return;
  for (const std::string& e : texts.LoadFolder(engine.GetResources())) log::Warning(e);
  texts.SetLanguage(
      PlayLanguage(engine.App().SystemLanguage(), SecurePrefs::GetString(prefkeys::kChineseFont)));
}

// The local game-services platform: its records in the saved state's store, its saved games in the cloud
// folder ("cloud" in the data folder unless --cloud-dir names another).
std::unique_ptr<LocalGameServices> MakeServices(PrefStore* store, const std::string& dataDir,
                                                const CloudFlags& cloud) {
  const std::filesystem::path dir = cloud.cloudDir.empty() ? std::filesystem::path(dataDir) / "cloud"
                                                           : std::filesystem::path(cloud.cloudDir);
  auto services = std::make_unique<LocalGameServices>(
      store, dir,
      std::vector<BoardDefinition>{{settings::kBoardHighscore, BoardOrder::HigherFirst},
                                   {settings::kBoardCleartime, BoardOrder::LowerFirst}});
  // A folder named on the command line is the one used, whatever the panel chose before.
  if (!cloud.cloudDir.empty()) services->SetCloudDir({});
  return services;
}

// --dump-prefs with the game-services platform's records after the entries, as comment lines.
int DumpWithServices(const std::string& dataDir, const CloudFlags& cloud) {
  const int code = DumpPrefs(dataDir, std::cout);
  if (code != 0) return code;
  MemoryPrefStore copy;
  std::string why;
  ReadPrefsFile(
      dataDir,
      [&copy](std::string_view key, const PrefEntry* entry, std::string_view) {
        if (!entry || key.substr(0, LocalGameServices::kKeyPrefix.size()) != LocalGameServices::kKeyPrefix)
          return;
        if (entry->kind == PrefKind::Int) copy.SetInt(key, entry->intValue);
        if (entry->kind == PrefKind::Float) copy.SetFloat(key, entry->floatValue);
        if (entry->kind == PrefKind::Text) copy.SetString(key, entry->text);
      },
      why);
  auto services = MakeServices(&copy, dataDir, cloud);
  for (const std::string& line : services->DescribeRecords())
    std::cout << "# game services: " << line << "\n";
  return 0;
}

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

// How the house ads behave (--ads normal|slow|fail|off); the option is taken out of `args`.
bool TakeAdsFlag(std::vector<std::string>& args, AdsBehaviour& out, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "--ads") continue;
    if (i + 1 >= args.size() || !ParseAdsBehaviour(args[i + 1], out)) {
      error = "--ads takes normal, slow, fail or off";
      return false;
    }
    args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
               args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    --i;
  }
  return true;
}

constexpr const char* kAdsUsage =
    "Advertising:\n"
    "  --ads normal|slow|fail|off  how the house ads load: at once, slowly, never (failing) or not at all\n";

int Main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  AdsBehaviour adsBehaviour = AdsBehaviour::Normal;
  std::string adsError;
  if (!TakeAdsFlag(args, adsBehaviour, adsError)) {
    std::cerr << "pellmoor: " << adsError << "\n";
    return 2;
  }
  PlayFlags play;
  std::string playError;
  if (!TakePlayFlags(args, play, playError)) {
    std::cerr << "pellmoor: " << playError << "\n";
    return 2;
  }
  if (play.pad && !play.autoplay) {
    std::cerr << "pellmoor: --pad is a way for --autoplay to play; give both\n";
    return 2;
  }
  CloudFlags cloud;
  if (!TakeCloudFlags(args, cloud, playError)) {
    std::cerr << "pellmoor: " << playError << "\n";
    return 2;
  }
  // A run chosen on the command line starts in the play scene at once; otherwise the game boots into the
  // menu.
  const bool directRun = play.stage > 0 || play.endless || play.hero > 0;
  const ParseResult parsed = ParseCommandLine(args, directRun ? kPlayScene : kStartScene);
  if (!parsed.ok()) {
    std::cerr << "pellmoor: " << parsed.error << "\n";
    return 2;
  }
  const RunOptions& options = parsed.options;
  if (options.help) {
    std::cout << UsageText() << PlayFlagsUsage() << kAdsUsage << CloudFlagsUsage();
    return 0;
  }
  if (options.version) {
    std::cout << "pellmoor " << settings::kVersionText << " (" << settings::kVersionCode << ", "
              << settings::kEdition << " edition)\n";
    return 0;
  }
  if (options.dumpPrefs || options.checkPrefs) {
    const std::string dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
    return options.dumpPrefs ? DumpWithServices(dataDir, cloud) : CheckSavedState(dataDir, std::cout);
  }
  if (!cloud.exportFile.empty() || !cloud.importFile.empty()) {
    const std::string dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
    SqlitePrefStore file(PrefsDatabasePath(dataDir));
    SecurePrefs::SetStore(&file);
    SecurePrefs::InstallKeys();
    const int code = cloud.exportFile.empty() ? ImportCloudText(cloud.importFile, std::cout, std::cerr)
                                              : ExportCloudText(cloud.exportFile, std::cout, std::cerr);
    SecurePrefs::SetStore(nullptr);
    if (code == 0 && !file.Flush(kExitLockWaitMs)) {
      std::cerr << "pellmoor: the saved state " << file.Path() << " could not be written ("
                << file.SaveError() << ")\n";
      return 1;
    }
    return code;
  }

  std::unique_ptr<SqlitePrefStore> store;
  std::unique_ptr<PrefsCommitStage> commits;
  std::unique_ptr<AutoPlayer> player;
  std::unique_ptr<MenuAutoPlayer> menuPlayer;
  std::unique_ptr<LocalGameServices> services;
  std::unique_ptr<PadAutoPlayer> padPlayer;
  GameHooks hooks;
  hooks.registerTypes = [] {
    RegisterUiTypes();
    RegisterSampleTypes();
    RegisterPlayTypes();
    RegisterCombatTypes();
    RegisterProgressionTypes();
    RegisterFrontendTypes();
  };
  SdlClipboard clipboard;
  ClipboardShare share(clipboard);
  ShareService::Install(&share);
  LocalAdService ads;
  AdService::Install(&ads);
  hooks.start = [&](Engine& engine, const RunContext& ctx, std::string&) {
    // The consent answer is kept with the saved state's folder, as the phone's consent store keeps it.
    ads.Configure(adsBehaviour, settings::kPremiumStoreUrl,
                  ctx.dataDir.empty() ? "" : ctx.dataDir + "/ads-consent");
    engine.App().SetDataDir(ctx.dataDir);
    store = std::make_unique<SqlitePrefStore>(PrefsDatabasePath(ctx.dataDir));
    SecurePrefs::SetStore(store.get());
    services = MakeServices(store.get(), ctx.dataDir, cloud);
    services->SetFolderSource([&clipboard] { return clipboard.GetText(); });
    GameServices::Install(services.get());
    engine.Report().AddProvider(&engine, [](nlohmann::json& out) {
      const GameServices& platform = GameServices::Current();
      nlohmann::json names = nlohmann::json::array();
      for (const std::string& id : platform.UnlockedThisRun()) {
        const AchievementInfo* info = FindByKey(id);
        names.push_back(info ? std::string(info->name) : id);
      }
      out["achievements_unlocked"] = names;
      out["scores_posted"] = platform.ScoresPosted();
      out["achievements"] = SecurePrefs::GetString(
          prefkeys::SlotKey(SecurePrefs::GetInt(prefkeys::kSlotPos, 0), prefkeys::slot::kAchievements),
          prefkeys::kDefaultAchievements);
    });
    commits = std::make_unique<PrefsCommitStage>(*store);
    engine.AddStage(commits.get());
    // How often each scene came in, once the run has been through the menu (a run started on the command
    // line that never reaches the menu keeps the report it always had).
    engine.Report().AddProvider(&engine, [&engine](nlohmann::json& out) {
      const auto& loads = engine.Scenes().LoadCounts();
      if (!loads.contains("MenuScene")) return;
      nlohmann::json counts = nlohmann::json::object();
      for (const auto& [name, count] : loads) counts[name] = count;
      out["scene_loads"] = counts;
      if (!out.contains("menu_actions")) out["menu_actions"] = 0;
    });
    if (directRun) {
      StartPlay(engine, play);
      // The boot scene that starts advertising is skipped: start it here.
      if (AdManager* adManager = AdManager::Instance()) adManager->Initialize();
    } else {
      if (!SecurePrefs::KeysInstalled()) SecurePrefs::InstallKeys();
      LoadTexts(engine);
    }
    if (play.autoplay && play.pad) {
      padPlayer = std::make_unique<PadAutoPlayer>(engine, play.slot);
      engine.AddStage(padPlayer.get());
    } else if (play.autoplay) {
      // The play scene's player plays the runs; the menu's player chooses them, also when a run started
      // on the command line comes back to the menu.
      player = std::make_unique<AutoPlayer>();
      engine.AddStage(player.get());
      menuPlayer = std::make_unique<MenuAutoPlayer>(play.slot);
      engine.AddStage(menuPlayer.get());
    }
    return true;
  };
  // Why the session's last changes did not reach the file; empty when they did.
  std::string notSaved;
  hooks.finish = [&](Engine& engine) {
    for (FrameStage* stage :
         {static_cast<FrameStage*>(player.get()), static_cast<FrameStage*>(menuPlayer.get())})
      if (stage) engine.RemoveStage(stage);
    player.reset();
    menuPlayer.reset();
    if (padPlayer) engine.RemoveStage(padPlayer.get());
    padPlayer.reset();
    engine.Report().RemoveProviders(&engine);
    engine.RemoveStage(commits.get());
    SocialManager::DestroyInstance();
    CloudManager::DestroyInstance();
    GameServices::Install(nullptr);
    services.reset();
    SecurePrefs::SetStore(nullptr);
    if (store->IsPersistent() && store->SavingHeldElsewhere()) {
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
  ShareService::Install(nullptr);
  AdService::Install(nullptr);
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
