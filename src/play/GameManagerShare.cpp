// The controller's snapshot and share window: the screen is kept as a picture when the stage's last monster
// dies; the share window pauses the game; its buttons save the picture among the player's screenshots in
// the data folder and put the share text with the picture's path on the clipboard, and say so.
#include "play/GameManagerShare.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Routine.h"
#include "platform/services/Share.h"
#include "platform/ui/TextTable.h"
#include "play/Economy.h"
#include "play/GameManager.h"
#include "play/PlayHelpers.h"
#include "play/PlayTutorials.h"
#include "play/RunEconomy.h"

namespace pellmoor {

namespace fs = std::filesystem;

namespace {

constexpr float kShareMessageSeconds = 3;
constexpr const char* kSnapshotName = "last-stage-end.png";

std::string Filled(std::string text, const std::string& value) {
  FillIn(text, value);
  return text;
}

// The data folder's "screenshots", made when missing; empty without a data folder.
fs::path ScreenshotFolder(Engine& engine) {
  const std::string& data = engine.App().DataDir();
  if (data.empty()) return {};
  const fs::path dir = fs::path(data) / "screenshots";
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    log::Warning("the screenshots folder " + dir.string() + " cannot be made: " + ec.message());
    return {};
  }
  return dir;
}

std::string StampNow(Engine& engine) {
  const LocalDateTime t = engine.App().Now();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return buf;
}

Routine SnapshotAtFrameEnd(GameManager* gm) {
  co_await EndOfFrame();
  // Kept beside the saved state until it is shared; only a shared picture goes among the screenshots.
  const std::string& data = gm->GetEngine().App().DataDir();
  if (data.empty()) co_return;
  const std::string path = (fs::path(data) / kSnapshotName).string();
  // The frame on the screen is the one rendered last; a run that draws nothing keeps no picture.
  if (gm->GetEngine().App().CaptureScreen(path))
    gm->playScrShot = path;
  else
    gm->playScrShot.clear();
}

}  // namespace

void GameManager::TakeSnapshot() { StartRoutine(SnapshotAtFrameEnd(this)); }

void GameManager::ActiveShare() {
  if (Shown(objShare)) return;
  stateBeforeShare = gameState == GameState::CLEAR ? GameState::CLEAR : GameState::PLAY;
  SetShown(objShare, true);
  SetState(GameState::PAUSE);
  GetEngine().GetTime().SetTimeScale(0);
}

void GameManager::DeactiveShare() {
  SetShown(objShare, false);
  SetState(stateBeforeShare);
  GetEngine().GetTime().SetTimeScale(1);
  if (!playScrShot.empty()) {
    std::error_code ec;
    fs::remove(playScrShot, ec);
    playScrShot.clear();
  }
  // After sharing the first stage, the store page prompt (once).
  if (tutorials) tutorials->OnShareClosed();
}

namespace {

void ShareWithPicture(GameManager& gm) {
  TextTable& texts = TextTable::Instance();
  std::string saved;
  const fs::path dir = ScreenshotFolder(gm.GetEngine());
  if (!gm.playScrShot.empty() && !dir.empty()) {
    // A second share within the same second keeps the first picture.
    const std::string stamp = "pellmoor-" + StampNow(gm.GetEngine());
    fs::path dest = dir / (stamp + ".png");
    for (int n = 2; fs::exists(dest) && n < 100; ++n) dest = dir / (stamp + "-" + std::to_string(n) + ".png");
    std::error_code ec;
    fs::copy_file(gm.playScrShot, dest, fs::copy_options::none, ec);
    if (!ec)
      saved = dest.string();
    else
      log::Warning("the picture could not be saved to " + dest.string() + ": " + ec.message());
  }
  std::string text = Filled(texts.Get("Share_Text"), std::to_string(gm.GetStage()));
  if (!saved.empty()) text += " " + saved;
  const ShareOutcome outcome = ShareService::Open(texts.Get("Share_Title"), texts.Get("Share_Title"), text);
  std::string message;
  if (outcome == ShareOutcome::Copied)
    message = saved.empty() ? texts.Get("Share_CopiedNoPicture") : Filled(texts.Get("Share_Copied"), saved);
  else if (!saved.empty())
    message = Filled(texts.Get("Share_SavedOnly"), saved);
  else
    message = texts.Get("Share_Failed");
  gm.economy->PickupMessage(message, {}, kMessageInformation, kShareMessageSeconds);
}

}  // namespace

void GameManager::ShareFeed() {
  log::Info("ShareFeed");
  ShareWithPicture(*this);
}

void GameManager::SharePost() {
  log::Info("SharePost");
  ShareWithPicture(*this);
}

void ShareWindow::Describe(TypeBuilder<ShareWindow>& b) {
  b.Op("ShareFeed", &ShareWindow::ShareFeed)
      .Op("SharePost", &ShareWindow::SharePost)
      .Op("DeactiveShare", &ShareWindow::DeactiveShare);
}

void ShareWindow::ShareFeed() {
  if (GameManager* gm = GameManager::Instance()) gm->ShareFeed();
}
void ShareWindow::SharePost() {
  if (GameManager* gm = GameManager::Instance()) gm->SharePost();
}
void ShareWindow::DeactiveShare() {
  if (GameManager* gm = GameManager::Instance()) gm->DeactiveShare();
}

void GameManager::ScreenshotPause() {
  Time& time = GetEngine().GetTime();
  time.SetTimeScale(1 - time.TimeScale());
}

}  // namespace pellmoor
