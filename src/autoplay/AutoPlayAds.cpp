// The headless player and the ads: it answers the consent question of the first start, closes an
// interstitial once its close button shows, watches a rewarded video to its end before closing it, and
// at a game over now and then watches a video for gems or for gold.
#include "autoplay/AutoPlay.h"
#include "platform/engine/Object.h"
#include "platform/services/Ads.h"
#include "progression/AdManager.h"

namespace pellmoor {

bool AutoPlayer::HandleAds(Engine& engine, double now) {
  AdManager* ads = AdManager::Existing();
  if (!ads) return false;
  SceneObject* consent = ads->Object().FindChild("Consent");
  SceneObject* card = ads->Object().FindChild("Card");
  const bool asking = consent && consent->ActiveInScene();
  const bool showing = card && card->ActiveInScene();
  if (!asking && !showing) {
    adSeenAt_ = -1;
    return false;
  }
  if (adSeenAt_ < 0) adSeenAt_ = now;
  // A look at what is shown before the thumb moves.
  if (now - adSeenAt_ < kReadPanelSeconds) return true;
  if (asking) {
    if (SceneObject* b = consent->FindChild("NonPersonalized")) Tap(engine, WorldToPixels(b->Position()));
    adSeenAt_ = -1;
    return true;
  }
  const AdShowing* shown = AdService::Current().FullScreen();
  SceneObject* close = card->FindChild("CloseButton");
  const bool watched = !shown || shown->format != AdFormat::Rewarded || shown->rewarded;
  if (close && close->ActiveInScene() && watched) {
    Tap(engine, WorldToPixels(close->Position()));
    ++adsClosed;
    adSeenAt_ = -1;
  }
  return true;
}

}  // namespace pellmoor
