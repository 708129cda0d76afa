// The headless player's part after a fight: it opens chests it has a key for,
// retries after a game over, goes on after a rest at a bonfire, presses next
// after a stage clear and taps through the endings, with a pause before each
// press as a player would take.
#include "autoplay/AutoPlay.h"
#include "combat/CharacterManager.h"
#include "platform/engine/Random.h"
#include "play/GameManager.h"
#include "play/PlayWindows.h"
#include "play/TreasureManager.h"

namespace pellmoor {

namespace {

SceneObject* ShownChild(SceneObject* panel, std::string_view path) {
  if (!panel || !panel->ActiveInScene()) return nullptr;
  SceneObject* child = path.empty() ? panel : panel->FindChild(path);
  return child && child->ActiveInScene() ? child : nullptr;
}

}  // namespace

bool AutoPlayer::HandleRunEnd(Engine& engine, GameManager& gm, CharacterManager& hero, double now) {
  Random& rnd = engine.GetRandom();
  auto press = [&](SceneObject* button) {
    if (panelSeenAt_ < 0) panelSeenAt_ = now;
    if (now - panelSeenAt_ < kReadPanelSeconds) return true;
    panelSeenAt_ = -1;
    Tap(engine, WorldToPixels(button->Position()));
    ++panelPresses;
    nextAction_ = now + rnd.Range(0.8f, 1.6f);
    return true;
  };
  switch (gm.gameState) {
    case GameState::GAMEOVER:
      // Now and then a video for gold or gems first; a button that stays (no video yet) is left alone.
      if (watchDecision_ < 0) watchDecision_ = rnd.Range(0, 100) < kWatchChance ? 1 : 0;
      if (watchDecision_ == 1 && watchTaps_ < 2) {
        for (const char* watch : {"WatchButton2", "WatchButton"}) {
          if (SceneObject* b = ShownChild(gm.windows->objGameover, watch)) {
            const int before = panelPresses;
            press(b);
            if (panelPresses != before) {
              ++watchTaps_;
              ++videosWatched;
            }
            return true;
          }
        }
      }
      if (SceneObject* b = ShownChild(gm.windows->objGameover, "RetryButton")) return press(b);
      return false;
    case GameState::PAUSE:
      // A full-screen ad sent the game to the background, and it came back paused (a pause of its own
      // for the artifact window is the artifacts' part).
      if (pauseForArtifacts_) return false;
      if (SceneObject* b = ShownChild(gm.windows->objPause, "ResumeButton")) return press(b);
      return false;
    case GameState::BREAKTIME:
      if (SceneObject* b = ShownChild(gm.windows->objBreaktime, "KeeponButton")) return press(b);
      return false;
    case GameState::CLEAR:
      if (SceneObject* b = ShownChild(gm.windows->objClearPanel, "NextButton")) return press(b);
      for (SceneObject* screen : {gm.windows->objEnding, gm.windows->objResult, gm.windows->objCredit})
        if (SceneObject* dim = ShownChild(screen, "Dim")) return press(dim);
      return false;
    case GameState::PLAY:
      panelSeenAt_ = -1;
      watchDecision_ = -1;
      watchTaps_ = 0;
      break;
    default:
      return false;
  }
  if (hero.IsDead() || hero.GetKey() < 1 || !gm.stagePool) return false;
  const float heroX = hero.Object().LocalPosition().x;
  for (SceneObject* c : gm.stagePool->Children()) {
    if (!c->ActiveSelf() || c->Name() != "Treasure(Clone)") continue;
    auto* chest = c->Get<TreasureManager>();
    const float dx = c->LocalPosition().x - heroX;
    if (!chest || chest->bOpened || dx < -60 || dx > 420) continue;
    chest->OnTouchEnter();  // what a tap on it does
    nextAction_ = now + rnd.Range(0.3f, 0.7f);
    return true;
  }
  return false;
}

}  // namespace pellmoor
