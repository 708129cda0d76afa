/*
 * Takes one run from its options to an outcome: folders and display are checked first, then SDL,
 * renderer, audio, events and engine are built in that order, and the frame loop follows. A
 * failure up to the end of the loop returns at once with exit code 1; later ones are only noted,
 * so that the report and shutdown still happen. Headless runs advance by a fixed step and count
 * frames, while windowed runs measure real time. The small functions before RunGame find the
 * folders, the display and the frame limit it works with.
 */
#include "platform/sdl/Runner.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>

#include "pellmoor/Settings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/sdl/Fonts.h"
#include "platform/sdl/Locales.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlEvents.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlSession.h"

namespace pellmoor {
namespace fs = std::filesystem;

namespace {

constexpr double kHeadlessFrame = 1.0 / 60.0;
constexpr const char* kHeadlessHint = kHeadlessRunHint;

// Destroys the window on every way out of RunGame. It is declared after the SDL session and before
// the renderer, so the renderer goes first, then the window, then SDL.
struct WindowHolder {
  SDL_Window* window = nullptr;
  ~WindowHolder() {
    if (window) SDL_DestroyWindow(window);
  }
};

std::string Timestamp() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

std::uint64_t SeedFromClock() {
  std::random_device rd;
  const auto now =
      static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
  // The random device fills the upper 32 bits and the clock is mixed over the whole, so the seed
  // still varies with time if the device repeats itself.
  return (static_cast<std::uint64_t>(rd()) << 32) ^ now;
}

bool HasScenes(const std::string& root) {
  std::error_code ec;
  // The error code overload turns an unreadable path into false where the other one would throw.
  return !root.empty() && fs::is_directory(fs::path(root) / "scenes", ec);
}

}  // namespace

std::string DefaultDataDir() {
  char* path = SDL_GetPrefPath("", "pellmoor");
  if (!path) return {};
  std::string out = path;
  SDL_free(path);
  // SDL ends the path with a separator; the size check keeps a bare "/" from becoming empty.
  if (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

std::string FindAssetRoot() {
  // A non-empty variable settles the search: if its folder has no scenes/, the result is empty and
  // the other places are not tried.
  if (const char* env = std::getenv("PELLMOOR_ASSET_DIR"); env && *env)
    return HasScenes(env) ? env : std::string();
  if (char* base = SDL_GetBasePath()) {
    // SDL's base path already ends with a separator, so the name is appended directly.
    const std::string beside = std::string(base) + "assets";
    SDL_free(base);
    if (HasScenes(beside)) return beside;
  }
  const std::string built = settings::kBuildAssetDir;
  return HasScenes(built) ? built : std::string();
}

bool HasDisplay(std::string& why) {
#if defined(__linux__)
  // A variable set to an empty string counts as not set.
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  // SDL_VIDEODRIVER is enough by itself, since the driver it names may need neither display
  // variable.
  if (set("SDL_VIDEODRIVER") || set("DISPLAY") || set("WAYLAND_DISPLAY")) return true;
  why = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
  return false;
#else
  (void)why;
  return true;
#endif
}

std::optional<std::uint64_t> PlannedFrames(const RunOptions& o) {
  std::optional<std::uint64_t> n = o.frames;
  if (o.seconds) {
    // Rounds up to whole frames, at least one: 0.51 s is 30.6 and gives 31, 0 s gives 1. Taking
    // off 1e-6 first keeps a rounding error just above a whole number from adding a frame.
    const auto bySeconds = static_cast<std::uint64_t>(std::max(1.0, std::ceil(*o.seconds * 60.0 - 1e-6)));
    n = n ? std::min(*n, bySeconds) : bySeconds;
  }
  return n;
}

RunOutcome RunGame(const RunOptions& o, const GameHooks& hooks) {
  RunOutcome out;
  // Records the failure in `out` and returns a copy. Early exits return that copy; the calls after
  // the loop drop it and go on, and a later message replaces an earlier one.
  auto fail = [&out](std::string message) {
    out.exitCode = 1;
    out.error = std::move(message);
    return out;
  };
  log::SetMinimumLevel(o.quiet ? LogLevel::Warning : LogLevel::Info);
  const auto wallStart = std::chrono::steady_clock::now();

  RunContext ctx;
  ctx.headless = o.headless;
  ctx.assetRoot = FindAssetRoot();
  if (ctx.assetRoot.empty())
    return fail(std::string("the game's data folder was not found (a folder with scenes/ in it): looked at "
                            "$PELLMOOR_ASSET_DIR, assets/ beside the executable and ") +
                settings::kBuildAssetDir + "; build the game first or set PELLMOOR_ASSET_DIR");
  ctx.dataDir = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
  if (ctx.dataDir.empty()) return fail("no per-user data folder is available; pass --data-dir DIR");
  {
    std::error_code ec;
    fs::create_directories(ctx.dataDir, ec);
    // The folder itself is tested, not the error of creating it, so one that already exists
    // passes.
    if (!fs::is_directory(ctx.dataDir, ec))
      return fail("the data folder " + ctx.dataDir + " cannot be made or is not a folder");
  }
  if (!o.headless) {
    std::string why;
    if (!HasDisplay(why))
      return fail(why + ". Without a display, run headless, for example: " + kHeadlessHint);
  }

  std::string error;
  SdlSession sdl;
  if (!sdl.Start(o.headless, error)) return fail(error);

  WindowHolder window;
  std::unique_ptr<SdlRenderer> renderer;
  if (o.headless) {
    renderer = SdlRenderer::CreateOffscreen(error);
  } else {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window.window = SDL_CreateWindow("Pellmoor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     static_cast<int>(kScreenWidth), static_cast<int>(kScreenHeight), flags);
    if (!window.window)
      return fail(std::string("the window cannot be opened (") + SDL_GetError() +
                  "). Without a display, run headless: " + kHeadlessHint);
    SDL_SetWindowMinimumSize(window.window, 320, 180);
    renderer = SdlRenderer::CreateWindowed(window.window, true, error);
  }
  if (!renderer) return fail(error);

  // Headless runs hear nothing: the engine's null audio takes the calls, and SDL's audio never starts
  // (its dummy driver alone kept a thread whose shutdown was a third of a short run).
  std::unique_ptr<SdlAudio> audio;
  if (!o.headless) {
    audio = SdlAudio::Open(error);
    // Missing sound does not stop the run: `audio` stays null and the engine is given that null.
    if (!audio) log::Warning(error + "; the game runs without sound");
  }

  SdlEvents events(window.window);
  SdlRenderer* r = renderer.get();
  // Asked anew at each call because the window can be resized during the run.
  events.letterbox = [r] { return r->WindowLetterbox(); };
  bool screenshotAsked = false;
  // Only sets a flag; the loop takes the picture once RunFrame has returned, when the frame is
  // complete.
  events.onScreenshot = [&screenshotAsked] { screenshotAsked = true; };

  try {
    if (hooks.registerTypes) hooks.registerTypes();
  } catch (const std::exception& e) {
    return fail(std::string("component types cannot be registered: ") + e.what());
  }

  EngineConfig config;
  config.assetRoot = ctx.assetRoot;
  // The seed is logged and put in the report, so a run with a random one can be repeated with the
  // same value.
  config.seed = o.seed ? *o.seed : SeedFromClock();
  Engine engine(config, renderer.get(), audio.get(), &events);
  Resources& resources = engine.GetResources();
  if (!RegisterFonts(resources, GameFonts(), error)) return fail(error);
  renderer->SetResources(&resources);
  if (audio) audio->SetResources(&resources);

  engine.App().SetIdentity(settings::kAppId, settings::kVersionText);
  engine.App().SetSystemLanguage(o.language.empty() ? LanguageFromPreferredLocales() : o.language);
  engine.App().SetLanguageFromCommandLine(!o.language.empty());
  log::Info("data folder: " + ctx.dataDir + ", assets: " + ctx.assetRoot +
            ", language: " + engine.App().SystemLanguage() + ", seed: " + std::to_string(config.seed));

  try {
    if (hooks.start && !hooks.start(engine, ctx, error)) return fail(error);
    // The start hook has to come first, as the scene may rely on what it sets up. Exceptions from
    // either are reported under the scene's name.
    engine.Scenes().LoadNow(o.scene);
  } catch (const std::exception& e) {
    return fail(std::string("the scene '") + o.scene + "' cannot start: " + e.what());
  }

  // In a window, `seconds` is not turned into frames; the loop compares it with real time instead.
  const std::optional<std::uint64_t> planned = o.headless ? PlannedFrames(o) : o.frames;
  Time& time = engine.GetTime();
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  try {
    for (;;) {
      if (engine.App().QuitRequested()) break;
      if (planned && time.FrameCount() >= *planned) break;
      if (!o.headless && o.seconds && time.RealTime() + 1e-9 >= *o.seconds) break;
      double dt = kHeadlessFrame;
      if (o.headless) {
        // Only the frame a screenshot shows needs pixels; a run without a limit draws every frame.
        engine.rendering = !o.screenshot.empty() && (!planned || time.FrameCount() + 1 == *planned);
      } else {
        const Uint64 now = SDL_GetPerformanceCounter();
        // The first frame has no earlier one to measure from, so it gets the fixed step.
        dt = time.FrameCount() == 0 ? kHeadlessFrame
                                    : static_cast<double>(now - last) / static_cast<double>(frequency);
        last = now;
      }
      engine.RunFrame(dt);
      if (screenshotAsked) {
        screenshotAsked = false;
        const std::string path = (fs::path(ctx.dataDir) / ("screenshot-" + Timestamp() + ".png")).string();
        if (engine.App().CaptureScreen(path)) log::Info("screenshot saved: " + path);
      }
      if (!o.headless) {
        // 60 frames a second also where vsync is missing or the window is hidden.
        const double spent =
            static_cast<double>(SDL_GetPerformanceCounter() - last) / static_cast<double>(frequency);
        // `last` is this frame's start, so any wait for vsync is already counted. After 5 ms of
        // work, 11.67 ms remain and the cast makes it 11; under 1 ms is not worth a delay.
        if (spent < kHeadlessFrame - 0.001) SDL_Delay(static_cast<Uint32>((kHeadlessFrame - spent) * 1000.0));
      }
    }
  } catch (const std::exception& e) {
    return fail(std::string("the game stopped on an error at frame ") + std::to_string(time.FrameCount()) +
                ": " + e.what());
  }
  // A run the game ended because it cannot go on still writes its report; the exit code says it failed.
  if (!engine.App().QuitError().empty()) fail(engine.App().QuitError());

  if (!o.screenshot.empty() && !engine.App().CaptureScreen(o.screenshot))
    fail("the screenshot could not be written to " + o.screenshot);
  else if (!o.screenshot.empty())
    log::Info("screenshot saved: " + o.screenshot);

  // Built before Shutdown, while the engine and its active scene can still be asked.
  nlohmann::json report = engine.Report().Build();
  report["frames"] = time.FrameCount();
  report["game_seconds"] = time.GameTime();
  report["real_seconds"] =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  report["seed"] = config.seed;
  Scene* active = engine.Scenes().Active();
  report["scene"] = active ? active->Name() : std::string();
  out.report = report;

  engine.Shutdown();
  if (hooks.finish) hooks.finish(engine);

  if (!o.report.empty()) {
    std::ofstream file(o.report, std::ios::trunc);
    file << report.dump(2) << "\n";
    // Closing flushes the buffer, so a write that fails only then still shows in the check below.
    file.close();
    if (!file) fail("the run report could not be written to " + o.report);
  }
  return out;
}

}  // namespace pellmoor
