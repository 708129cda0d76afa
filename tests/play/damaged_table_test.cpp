// A damaged data table stops the play scene at its start: the run ends with exit code 1 and a message
// that names the table, the row and the column, headless and windowed, instead of playing on with nothing
// to spawn. The tables are damaged in a copy of the authored assets.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "GameSceneFixture.h"
#include "combat/CombatRegistration.h"
#include "frontend/FrontendTypes.h"
#include "platform/sdl/Runner.h"
#include "platform/sdl/SampleTypes.h"
#include "platform/ui/UiTypes.h"
#include "play/PlayStart.h"
#include "progression/ProgressionRegistration.h"

namespace pellmoor::testing {
namespace {
namespace fs = std::filesystem;

struct Damage {
  const char* table;  // under tables/
  int line;           // from 0
  std::string text;   // the line's new text
  const char* expected;
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.table << " line " << d.line; }

const Damage kDamages[] = {
    {"monster.csv", 7, "1007,Cave Troll,8,40,2,1,lots,6,300",
     "table 'tables/monster.csv', row 7 (line 8), column 6: hp 'lots' is not an integer"},
    {"item.csv", 4, "2004,Iron Sword,x,0,20,40,1,5,1,3,150",
     "table 'tables/item.csv', row 4 (line 5), column 2: type 'x' is not an integer"},
    {"character.csv", 12, "12,200,9,160",
     "table 'tables/character.csv', row 12 (line 13), column 4: dexMoney is missing"},
    {"rebirth.csv", 3, "3,many",
     "table 'tables/rebirth.csv', row 3 (line 4), column 1: gems 'many' is not an integer"},
};

// The authored scenes, templates, texts and tables copied under `dir`, with one line of one table replaced.
std::string DamagedAssets(const fs::path& dir, const Damage& d) {
  const fs::path root = dir / "assets";
  fs::remove_all(root);
  fs::create_directories(dir);
  fs::copy(fs::path(PELLMOOR_SOURCE_DIR) / "assets", root, fs::copy_options::recursive);
  const fs::path table = root / "tables" / d.table;
  std::ifstream in(table, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  in.close();
  EXPECT_LT(d.line, static_cast<int>(lines.size()));
  lines[static_cast<std::size_t>(d.line)] = d.text;
  std::ofstream out(table, std::ios::binary | std::ios::trunc);
  for (std::size_t i = 0; i < lines.size(); ++i) out << (i ? "\n" : "") << lines[i];
  return root.string();
}

class DamagedTableTest : public GameSceneFixture, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedTableTest, ThePlaySceneEndsTheRunNamingTableRowAndColumn) {
  const Damage& d = GetParam();
  engine().GetResources().SetRoot(DamagedAssets(TempDir(), d));
  Hand(0, 0);
  engine().Scenes().LoadNow("MainScene");
  EXPECT_TRUE(engine().App().QuitRequested());
  EXPECT_NE(engine().App().QuitError().find(d.expected), std::string::npos) << engine().App().QuitError();
  EXPECT_TRUE(Logged(d.expected));
}

INSTANTIATE_TEST_SUITE_P(Tables, DamagedTableTest, ::testing::ValuesIn(kDamages));

// As the executable runs it, on the off-screen and the windowed back end.
TEST(DamagedTableRun, TheGameExitsOneHeadlessAndWindowed) {
  const fs::path dir = fs::temp_directory_path() / ("pellmoor_damaged_table_" + std::to_string(::getpid()));
  const Damage& d = kDamages[1];
  const std::string assets = DamagedAssets(dir, d);
  struct Env {
    const char* name;
    std::optional<std::string> old;
    Env(const char* n, const std::string& value) : name(n) {
      if (const char* v = std::getenv(n)) old = v;
      setenv(n, value.c_str(), 1);
    }
    ~Env() {
      if (old)
        setenv(name, old->c_str(), 1);
      else
        unsetenv(name);
    }
  } assetDir("PELLMOOR_ASSET_DIR", assets), video("SDL_VIDEODRIVER", "dummy"),
      audio("SDL_AUDIODRIVER", "dummy");
  log::SetSink([](LogLevel, std::string_view) {});

  for (const bool headless : {true, false}) {
    SCOPED_TRACE(headless ? "headless" : "windowed");
    MemoryPrefStore store;
    GameHooks hooks;
    hooks.registerTypes = [] {
      RegisterUiTypes();
      RegisterSampleTypes();
      RegisterPlayTypes();
      RegisterCombatTypes();
      RegisterProgressionTypes();
      RegisterFrontendTypes();
    };
    hooks.start = [&store](Engine& engine, const RunContext&, std::string&) {
      SecurePrefs::SetStore(&store);
      StartPlay(engine, PlayFlags{});
      return true;
    };
    hooks.finish = [](Engine&) { SecurePrefs::SetStore(nullptr); };
    RunOptions o;
    o.headless = headless;
    o.frames = 30;
    o.seed = 5;
    o.scene = "MainScene";
    o.dataDir = (dir / "data").string();
    const RunOutcome out = RunGame(o, hooks);
    EXPECT_EQ(out.exitCode, 1);
    EXPECT_NE(out.error.find(d.expected), std::string::npos) << out.error;
    EXPECT_EQ(out.report["frames"], 0);
  }
  log::ResetSink();
  log::SetMinimumLevel(LogLevel::Info);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace pellmoor::testing
