// The whole game with a game controller alone: the executable, headless, with its own virtual controller
// and the controller-only player, from the boot scene through the menu, a new slot, stage 1, the shop, a
// game over, a retry and back to the menu. Nothing but the controller's buttons is pressed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "nlohmann/json.hpp"

namespace pellmoor::testing {
namespace {

namespace fs = std::filesystem;

struct GameRun {
  int exitCode = -1;
  nlohmann::json report;
};

GameRun RunGame(const std::string& flags, const std::string& name) {
  const fs::path dir =
      fs::temp_directory_path() / ("pellmoor_pad_run_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path report = dir / "report.json";
  const std::string command = std::string("'") + PELLMOOR_GAME_EXE + "' --headless --quiet --data-dir '" +
                              dir.string() + "' --report '" + report.string() + "' " + flags + " > '" +
                              (dir / "out.txt").string() + "' 2>&1";
  GameRun run;
  const int status = std::system(command.c_str());
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (std::ifstream in(report); in) run.report = nlohmann::json::parse(in, nullptr, false);
  fs::remove_all(dir);
  return run;
}

TEST(PadRun, AControllerAloneWalksFromTheBootToAGameOverARetryAndBackToTheMenu) {
  for (const char* seed : {"3", "11"}) {
    SCOPED_TRACE(std::string("seed ") + seed);
    const GameRun run = RunGame(std::string("--autoplay --pad --seconds 600 --seed ") + seed, seed);
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_TRUE(run.report.is_object());
    const std::vector<std::string> road = run.report.value("pad_road", std::vector<std::string>{});
    const std::vector<std::string> expected = {"boot",      "menu",  "new_slot", "stage1",    "shop",
                                               "game_over", "retry", "stage1",   "game_over", "menu"};
    EXPECT_EQ(road, expected);
    EXPECT_EQ(run.report.value("scene", ""), "MenuScene");
    EXPECT_EQ(run.report["scene_loads"].value("MainScene", 0), 2) << "the run and its retry";
    EXPECT_EQ(run.report["scene_loads"].value("MenuScene", 0), 2);
    EXPECT_EQ(run.report.value("deaths", 0), 2);
    EXPECT_GT(run.report.value("damage_dealt", 0), 0) << "X and Y fought";
    EXPECT_GT(run.report.value("pad_presses", 0), 15);
    EXPECT_GT(run.report.value("menu_actions", 0), 0) << "the menu took the controller's commands";
  }
}

TEST(PadRun, TheControllerPlayerComesOnlyWithTheHeadlessPlayer) {
  const GameRun run = RunGame("--pad --frames 10", "alone");
  EXPECT_EQ(run.exitCode, 2);
}

}  // namespace
}  // namespace pellmoor::testing
