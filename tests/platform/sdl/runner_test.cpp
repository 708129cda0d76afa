// The game's run as main() starts it, in-process: repeatable headless reports, screenshots, the windowed
// path on SDL's dummy video driver, and the errors that stop a run.
#include "platform/sdl/Runner.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/sdl/Fonts.h"
#include "platform/sdl/Image.h"
#include "platform/sdl/SampleTypes.h"
#include "platform/ui/UiTypes.h"

namespace pellmoor {
namespace {
namespace fs = std::filesystem;

// Sets or clears an environment variable for the length of a test.
class ScopedEnv {
 public:
  // The name pointer is kept as given and must outlive the object; the tests pass literals. A null
  // value clears the variable.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied, since the pointer from getenv may no longer hold after the variable
    // is changed.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    // Set to an empty string and not set at all are different states, and the optional keeps them
    // apart.
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together give each test a folder that neither a parallel run nor
    // another test uses.
    dir_ = fs::temp_directory_path() / ("pellmoor-runner-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Leftovers of an earlier run that had the same id would otherwise mix with this test's files.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // The sink holds a pointer to this fixture, so TearDown has to reset it before the fixture
    // goes away.
    log::SetSink([this](LogLevel, std::string_view line) { logged_ += std::string(line) + "\n"; });
  }
  void TearDown() override {
    log::ResetSink();
    // The log level is shared by the whole process, so it is put back for the next test.
    log::SetMinimumLevel(LogLevel::Info);
    fs::remove_all(dir_);
  }

  // Base options for the tests, which then change single fields. The data folder is only named
  // here, not created.
  RunOptions Headless(std::uint64_t frames) {
    RunOptions o;
    o.headless = true;
    o.frames = frames;
    o.seed = 42;
    o.scene = "Sample";
    o.dataDir = (dir_ / "data").string();
    return o;
  }
  static GameHooks Hooks() {
    GameHooks h;
    h.registerTypes = [] {
      RegisterUiTypes();
      RegisterSampleTypes();
    };
    return h;
  }
  // An asset folder of its own with one scene file.
  std::string AssetsWithScene(const std::string& name, const std::string& text) {
    // Returns the root, the folder above "scenes", because that is what PELLMOOR_ASSET_DIR has to
    // point to.
    const fs::path root = dir_ / "assets";
    fs::create_directories(root / "scenes");
    std::ofstream(root / "scenes" / (name + ".json")) << text;
    return root.string();
  }

  fs::path dir_;
  // Everything logged during the test, one line after another, for tests that look for a message.
  std::string logged_;
};

// Works on a copy, so the caller's report keeps the field. The wall-clock time is the one value
// that may differ between two equal runs.
nlohmann::json WithoutWallClock(nlohmann::json report) {
  report.erase("real_seconds");
  return report;
}

TEST_F(RunnerTest, AHeadlessRunWithASeedIsRepeatable) {
  const RunOutcome first = RunGame(Headless(90), Hooks());
  ASSERT_EQ(first.exitCode, 0) << first.error;
  RunOptions again = Headless(90);
  // A data folder of its own keeps anything the first run stored from reaching the second.
  again.dataDir = (dir_ / "other").string();
  const RunOutcome second = RunGame(again, Hooks());
  ASSERT_EQ(second.exitCode, 0) << second.error;
  EXPECT_EQ(WithoutWallClock(first.report), WithoutWallClock(second.report));

  const nlohmann::json& r = first.report;
  EXPECT_EQ(r["frames"], 90);
  EXPECT_EQ(r["seed"], 42);
  EXPECT_EQ(r["scene"], "Sample");
  // 90 frames at 60 a second are 1.5 seconds of game time, however fast the run really went.
  EXPECT_NEAR(r["game_seconds"].get<double>(), 1.5, 1e-6);
  EXPECT_TRUE(r["real_seconds"].is_number());
}

TEST_F(RunnerTest, SecondsStopAHeadlessRunAtSixtyFramesASecond) {
  RunOptions o = Headless(1000);
  // The frame limit is cleared so that the time alone ends the run: 0.5 seconds at 60 frames a
  // second are 30 frames.
  o.frames.reset();
  o.seconds = 0.5;
  const RunOutcome out = RunGame(o, Hooks());
  ASSERT_EQ(out.exitCode, 0) << out.error;
  EXPECT_EQ(out.report["frames"], 30);
}

TEST_F(RunnerTest, TheReportFileHoldsTheReportWithTheGamesKeys) {
  RunOptions o = Headless(5);
  o.report = (dir_ / "report.json").string();
  GameHooks hooks = Hooks();
  // Only its address matters: it identifies the provider to the report.
  int owner = 0;
  hooks.start = [&owner](Engine& engine, const RunContext& ctx, std::string&) {
    // The fixture did not create this folder, so the run must have made it before calling the
    // hook.
    EXPECT_TRUE(fs::is_directory(ctx.dataDir));
    EXPECT_TRUE(ctx.headless);
    engine.Report().AddProvider(&owner, [](nlohmann::json& j) {
      j["kills"] = 7;
      // The report must still say 5, while the game's own "kills" comes through.
      j["frames"] = -1;  // the run's own keys are not the game's to change
    });
    return true;
  };
  const RunOutcome out = RunGame(o, hooks);
  ASSERT_EQ(out.exitCode, 0) << out.error;
  std::ifstream in(o.report);
  const nlohmann::json file = nlohmann::json::parse(in);
  EXPECT_EQ(file, out.report);
  EXPECT_EQ(file["kills"], 7);
  EXPECT_EQ(file["frames"], 5);
  for (const char* key : {"frames", "game_seconds", "real_seconds", "seed", "scene"})
    EXPECT_TRUE(file.contains(key)) << key;
}

// The sample's screenshot: 1280 x 720, its labels drawn, and its ground scrolled between two moments.
TEST_F(RunnerTest, AHeadlessScreenshotShowsTheLastFrame) {
  // Checks in here are EXPECT and not ASSERT, because a failed ASSERT returns without a value and
  // this lambda returns an image.
  auto shoot = [&](std::uint64_t frames) {
    RunOptions o = Headless(frames);
    o.screenshot = (dir_ / ("shot" + std::to_string(frames) + ".png")).string();
    const RunOutcome out = RunGame(o, Hooks());
    EXPECT_EQ(out.exitCode, 0) << out.error;
    Image image;
    std::string error;
    EXPECT_TRUE(LoadPng(o.screenshot, image, error)) << error;
    return image;
  };
  const Image early = shoot(1), late = shoot(60);
  ASSERT_EQ(late.width, 1280);
  ASSERT_EQ(late.height, 720);
  // Counts the pixels that differ in rows y0 up to but not including y1, from the left edge to x1.
  // Three bytes are compared, so alpha does not count.
  auto differing = [&](int y0, int y1, int x1 = 1280) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < x1; ++x)
        if (std::memcmp(early.Pixel(x, y), late.Pixel(x, y), 3) != 0) ++n;
    return n;
  };
  EXPECT_GT(differing(560, 720), 5000) << "the ground scrolls";
  // Columns stop at 700 because the slime falls further right and would count as a difference.
  EXPECT_EQ(differing(80, 270, 700), 0) << "the labels stand still (left of the falling slime)";
  // The Korean title is drawn in white over the sky.
  int white = 0;
  for (int y = 80; y < 140; ++y)
    for (int x = 300; x < 980; ++x)
      if (late.Pixel(x, y)[0] > 240 && late.Pixel(x, y)[1] > 240 && late.Pixel(x, y)[2] > 240) ++white;
  EXPECT_GT(white, 1000);
}

// The windowed back end on SDL's dummy video driver: a window, the target texture shown letterboxed, the
// real clock; its frame is the same picture the off-screen renderer draws.
TEST_F(RunnerTest, TheWindowedPathRunsOnTheDummyDriver) {
  // SDL reads its driver names when it starts up, so both must be set before RunGame and stay set
  // until it returns.
  ScopedEnv video("SDL_VIDEODRIVER", "dummy");
  ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
  RunOptions o = Headless(3);
  o.headless = false;
  o.screenshot = (dir_ / "window.png").string();
  const RunOutcome out = RunGame(o, Hooks());
  ASSERT_EQ(out.exitCode, 0) << out.error;
  EXPECT_EQ(out.report["frames"], 3);
  Image image;
  std::string error;
  ASSERT_TRUE(LoadPng(o.screenshot, image, error)) << error;
  EXPECT_EQ(image.width, 1280);
  EXPECT_EQ(image.height, 720);
  const std::uint8_t* sky = image.Pixel(20, 20);
  // A point near the corner, away from the labels, has to show the sky's colour; the two steps
  // either way allow for rounding.
  EXPECT_NEAR(sky[0], 0x86, 2);
  EXPECT_NEAR(sky[1], 0xC9, 2);
  EXPECT_NEAR(sky[2], 0xEE, 2);
}

TEST_F(RunnerTest, WithoutADisplayTheRunSuggestsTheHeadlessFlags) {
  // All three are cleared, since any one left over from the machine running the tests could give
  // SDL a video driver to try.
  ScopedEnv display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr),
      video("SDL_VIDEODRIVER", nullptr);
  RunOptions o = Headless(1);
  o.headless = false;
  const RunOutcome out = RunGame(o, Hooks());
  EXPECT_NE(out.exitCode, 0);
  EXPECT_NE(out.error.find("no display"), std::string::npos) << out.error;
  EXPECT_NE(out.error.find("--headless --seconds 60 --screenshot shot.png"), std::string::npos) << out.error;
}

TEST_F(RunnerTest, ErrorsThatStopARunSayWhere) {
  struct Case {
    const char* name;
    std::string sceneText;  // empty: use the build's assets
    std::function<void(RunOptions&)> change;
    // Every one of these must appear in the error, so the message has to name both the place and
    // the cause.
    std::vector<std::string> mentions;
  };
  // A plain file at the path where the data folder should go makes creating that folder fail.
  const std::string blocked = (dir_ / "blocked").string();
  std::ofstream(blocked) << "a file where a folder should be";
  const Case cases[] = {
      {"missing scene", "", [](RunOptions& o) { o.scene = "Nowhere"; }, {"scenes/Nowhere.json", "missing"}},
      {"malformed scene",
       "{ \"objects\": [ { \"name\": ",
       [](RunOptions& o) { o.scene = "Broken"; },
       {"scenes/Broken.json", "not valid JSON"}},
      {"unknown component",
       R"({"objects": [{"name": "Root", "children": [{"name": "Bad", "components": [{"type": "Teleporter"}]}]}]})",
       [](RunOptions& o) { o.scene = "Broken"; },
       {"scenes/Broken.json", "Root/Bad", "Teleporter"}},
      {"screenshot folder missing",
       "",
       [&](RunOptions& o) { o.screenshot = (dir_ / "no" / "such" / "s.png").string(); },
       {"screenshot could not be written", "no/such/s.png"}},
      {"report folder missing",
       "",
       [&](RunOptions& o) { o.report = (dir_ / "no" / "r.json").string(); },
       {"report could not be written", "no/r.json"}},
      {"data folder is a file", "", [&](RunOptions& o) { o.dataDir = blocked; }, {"data folder", "blocked"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Stays empty for cases that use the build's assets. Living inside the loop, it restores the
    // variable before the next case.
    std::optional<ScopedEnv> assets;
    if (!c.sceneText.empty())
      assets.emplace("PELLMOOR_ASSET_DIR", AssetsWithScene("Broken", c.sceneText).c_str());
    RunOptions o = Headless(2);
    // Applied last, so a case can override anything Headless has set.
    c.change(o);
    const RunOutcome out = RunGame(o, Hooks());
    EXPECT_EQ(out.exitCode, 1);
    for (const std::string& m : c.mentions) EXPECT_NE(out.error.find(m), std::string::npos) << out.error;
  }
}

TEST_F(RunnerTest, AMissingPictureIsLoggedAndTheRunGoesOn) {
  const std::string text = R"({"objects": [
    {"name": "Ghost", "components": [{"type": "QuadRenderer", "picture": "texture/none/Missing"}]}]})";
  ScopedEnv assets("PELLMOOR_ASSET_DIR", AssetsWithScene("Lost", text).c_str());
  RunOptions o = Headless(3);
  o.scene = "Lost";
  o.screenshot = (dir_ / "lost.png").string();
  const RunOutcome out = RunGame(o, Hooks());
  EXPECT_EQ(out.exitCode, 0) << out.error;
  // The run itself succeeds; the log is where the missing picture's name has to turn up.
  EXPECT_NE(logged_.find("texture/none/Missing"), std::string::npos) << logged_;
}

TEST_F(RunnerTest, AHookCanStopTheRun) {
  GameHooks hooks = Hooks();
  hooks.start = [](Engine&, const RunContext&, std::string& error) {
    error = "the saved state cannot be opened";
    return false;
  };
  // The hook's false ends the run with exit code 1, and its message arrives unchanged, with
  // nothing added.
  const RunOutcome out = RunGame(Headless(2), hooks);
  EXPECT_EQ(out.exitCode, 1);
  EXPECT_EQ(out.error, "the saved state cannot be opened");
}

TEST(Fonts, AMissingFontFileNamesTheFontThePathAndThePackage) {
  Resources resources;
  std::string error;
  // The broken entry comes second, so the count of zero below shows that the first is not
  // registered on its own either.
  const std::vector<FontSpec> table = {{"latin", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0},
                                       {"cjk-kr", "/usr/share/fonts/opentype/noto/Nope.ttc", 1}};
  EXPECT_FALSE(RegisterFonts(resources, table, error));
  EXPECT_NE(error.find("font 'cjk-kr' is missing: /usr/share/fonts/opentype/noto/Nope.ttc"),
            std::string::npos)
      << error;
  EXPECT_NE(error.find("fonts-noto-cjk"), std::string::npos) << error;
  EXPECT_EQ(resources.FontCount(), 0u) << "nothing is registered from a broken table";
}

TEST(Fonts, TheGameFontsAreAllThereWithLatinAsTheDefault) {
  Resources resources;
  std::string error;
  ASSERT_TRUE(RegisterFonts(resources, GameFonts(), error)) << error;
  EXPECT_EQ(resources.Font(0).name, "latin");
  for (const char* name : {"latin-bold", "cjk-jp", "cjk-kr", "cjk-sc", "cjk-tc", "cjk-jp-bold"})
    EXPECT_NE(resources.FindFont(name), 0) << name;
  // The file is a collection of several faces, and this index picks the one for the name.
  EXPECT_EQ(resources.Font(resources.FindFont("cjk-tc")).face, 3);
}

// What a game does when its run cannot go on (a damaged table): it asks the application to end the run
// with an error. The frame finishes, no further frame runs, the report is still written, and the run
// exits 1 with the message, on both back ends.
TEST_F(RunnerTest, AnErrorThatEndsTheRunStopsAfterItsFrameWithExitCodeOne) {
  ScopedEnv video("SDL_VIDEODRIVER", "dummy");
  ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
  struct EndOnSecondFrame final : FrameStage {
    int frames = 0;
    // Counts finished frames and asks for the end twice within the second one, so the test can
    // tell which of the two messages is kept.
    void EndOfFrame(Engine& engine) override {
      if (++frames == 2) engine.App().QuitWithError("the table 'tables/x.csv' is damaged");
      if (frames == 2) engine.App().QuitWithError("a later error is not the one reported");
    }
  };
  for (const bool headless : {true, false}) {
    SCOPED_TRACE(headless ? "headless" : "windowed");
    // Declared before the hooks that refer to it and outside RunGame, so it outlives the engine's
    // use of it. A new one for each back end starts the count at zero.
    EndOnSecondFrame stage;
    GameHooks hooks = Hooks();
    hooks.start = [&stage](Engine& engine, const RunContext&, std::string&) {
      engine.AddStage(&stage);
      return true;
    };
    // The engine is given a pointer to a local object, so it is taken out again when the run
    // finishes.
    hooks.finish = [&stage](Engine& engine) { engine.RemoveStage(&stage); };
    // The limit of 30 lies well beyond the second frame, so a count of 2 shows that the error
    // ended the run.
    RunOptions o = Headless(30);
    o.headless = headless;
    o.report = (dir_ / "report.json").string();
    const RunOutcome out = RunGame(o, hooks);
    EXPECT_EQ(out.exitCode, 1);
    EXPECT_EQ(out.error, "the table 'tables/x.csv' is damaged");
    EXPECT_EQ(stage.frames, 2);
    EXPECT_EQ(out.report["frames"], 2);
    EXPECT_TRUE(fs::exists(o.report));
  }
}

}  // namespace
}  // namespace pellmoor
