/*
 * Runs a real engine over the built asset folder with null renderer, audio and event backends, so
 * tests can load scenes and read back what was logged as missing. The constructor points
 * process-wide state (log sink, preference store, text table) at this object and the destructor
 * undoes it, so two instances must not overlap. Tests load a scene, advance it with Frames, then
 * ask MissingLines.
 */
#include "HeadlessGame.h"

#include "combat/CombatRegistration.h"
#include "core/SecurePrefs.h"
#include "frontend/FrontendTypes.h"
#include "platform/engine/Log.h"
#include "platform/engine/Registry.h"
#include "platform/sdl/SampleTypes.h"
#include "platform/ui/TextTable.h"
#include "platform/ui/UiTypes.h"
#include "play/PlayTypes.h"
#include "progression/ProgressionRegistration.h"

namespace pellmoor::content {
namespace {

// What the engine and the game log when a name resolves to nothing.
constexpr const char* kMissingPatterns[] = {
    "picture not found: ",  "no pictures under ", "sound not found: ",
    "Sound source is NULL", "no sounds under ",   "text table: no text for the key",
};

}  // namespace

void HeadlessGame::RegisterTypes() {
  RegisterEngineTypes();
  RegisterUiTypes();
  RegisterSampleTypes();
  RegisterPlayTypes();
  RegisterCombatTypes();
  RegisterProgressionTypes();
  RegisterFrontendTypes();
}

std::set<std::string> HeadlessGame::UnknownTypes(const std::set<std::string>& types) {
  // Without this, a call made before any HeadlessGame exists would report registered game types as
  // unknown.
  RegisterTypes();
  std::set<std::string> out;
  for (const std::string& t : types)
    if (!TypeRegistry::Get().Find(t)) out.insert(t);
  return out;
}

HeadlessGame::HeadlessGame(const std::string& assetRoot) {
  // Set first, so that lines logged during registration and engine start are kept too.
  log::SetSink([this](LogLevel, std::string_view line) { lines_.emplace_back(line); });
  RegisterTypes();
  SecurePrefs::SetStore(&store_);
  SecurePrefs::InstallKeys();
  EngineConfig config;
  config.assetRoot = assetRoot;
  config.seed = 11;
  engine_ = std::make_unique<Engine>(config, &renderer_, &audio_, &events_);
  TextTable::Instance().Clear();
  // Its errors are the text checks' to report; here only the keys matter.
  TextTable::Instance().LoadFolder(engine_->GetResources(), "text");
}

HeadlessGame::~HeadlessGame() {
  // The engine goes first, while the store, the text table and the sink it may still use are in
  // place. The sink captures this object, so it must be reset before lines_ is destroyed.
  engine_.reset();
  TextTable::Instance().Clear();
  SecurePrefs::SetStore(nullptr);
  log::ResetSink();
}

void HeadlessGame::Frames(int count) {
  for (int i = 0; i < count; ++i) engine_->RunFrame(1.0 / 60.0);
}

std::vector<std::string> HeadlessGame::MissingLines() const {
  std::vector<std::string> out;
  for (const std::string& line : lines_)
    for (const char* p : kMissingPatterns)
      if (line.find(p) != std::string::npos) {
        // A line that matches several patterns is still returned once.
        out.push_back(line);
        break;
      }
  return out;
}

}  // namespace pellmoor::content
