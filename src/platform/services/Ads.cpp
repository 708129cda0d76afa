/*
 * Simulates an ad network inside the process with ads kept in a list and timers driven by Update.
 * Calls such as Show, Load and AnswerConsent change state at once but only queue their callbacks,
 * pause requests and store addresses. Update then advances loads and the full-screen card, runs
 * the queued callbacks, tells the engine about a pause or return, and opens clicked addresses, in
 * that order. Nothing is reported unless Update keeps being called, and Initialize has to succeed
 * before Create gives out ids.
 */
#include "platform/services/Ads.h"

#include <algorithm>
#include <fstream>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/GameServices.h"

namespace pellmoor {

namespace {
// Not owned: an installed service must outlive its use here. Null selects the local one.
AdService* g_ads = nullptr;

// The text continues a sentence ending in "a", so "n interstitial" completes "loading an
// interstitial".
const char* FormatName(AdFormat f) {
  switch (f) {
    case AdFormat::Banner:
      return " banner";
    case AdFormat::Interstitial:
      return "n interstitial";
    case AdFormat::Rewarded:
      return " rewarded video";
  }
  return "ad";
}
}  // namespace

// Leaves `out` untouched when the word is not known.
bool ParseAdsBehaviour(std::string_view text, AdsBehaviour& out) {
  if (text == "normal") {
    out = AdsBehaviour::Normal;
  } else if (text == "slow") {
    out = AdsBehaviour::Slow;
  } else if (text == "fail") {
    out = AdsBehaviour::Fail;
  } else if (text == "off") {
    out = AdsBehaviour::Off;
  } else {
    return false;
  }
  return true;
}

AdService& AdService::Current() {
  static LocalAdService local;
  return g_ads ? *g_ads : local;
}

void AdService::Install(AdService* service) { g_ads = service; }

// Belongs before Initialize, which reads the consent file and the Off setting only once.
void LocalAdService::Configure(AdsBehaviour behaviour, std::string storeAddress, std::string consentFile) {
  behaviour_ = behaviour;
  store_ = std::move(storeAddress);
  consentFile_ = std::move(consentFile);
}

bool LocalAdService::Initialize(bool freeEdition, const std::string& appId) {
  // A repeated call returns the first result and ignores its arguments.
  if (started_) return initialized_;
  started_ = true;
  ++initializeCount_;
  free_ = freeEdition;
  initialized_ = behaviour_ != AdsBehaviour::Off;
  if (!consentFile_.empty()) {
    std::ifstream in(consentFile_);
    int answer = 0;
    // Anything but a clean 1 or 2 is asked again rather than trusted.
    if (in >> answer && (answer == 1 || answer == 2)) consent_ = static_cast<AdConsent>(answer);
  }
  if (!initialized_)
    log::Info("ads: switched off");
  else
    log::Info(std::string("ads: house cards ready (") + appId +
              (free_ ? ", free edition)" : ", paid edition)"));
  return initialized_;
}

void LocalAdService::RequestConsent(std::function<void(AdConsent)> done) {
  if (!done) return;
  if (consent_ != AdConsent::Unknown) {
    const AdConsent answer = consent_;
    // Even a known answer goes through the queue, so `done` never runs inside this call.
    Post([done = std::move(done), answer] { done(answer); });
    return;
  }
  consentDone_ = std::move(done);
}

void LocalAdService::AnswerConsent(AdConsent answer) {
  if (answer == AdConsent::Unknown) return;
  consent_ = answer;
  SaveConsent();
  if (consentDone_) {
    // Emptying consentDone_ here makes ConsentAsked() false at once, before the callback has run.
    auto done = std::exchange(consentDone_, nullptr);
    Post([done = std::move(done), answer] { done(answer); });
  }
}

void LocalAdService::SaveConsent() const {
  if (consentFile_.empty()) return;
  // Written beside, flushed and moved over, so a kill or a power cut leaves the old answer or the new one.
  std::string why;
  // Writes the digit that Initialize reads back, such as "2" for non-personalised. A failed write
  // is only logged; the answer still holds in memory for this run.
  if (!savedgames::WriteAtomically(consentFile_, std::to_string(static_cast<int>(consent_)) + "\n", false,
                                   &why))
    log::Warning("ads: the consent answer could not be saved to " + consentFile_ + " (" + why + ")");
}

// The pointer is good until Create or Destroy changes the list. Id 0 finds nothing, as ids start
// at 1.
LocalAdService::Ad* LocalAdService::Find(AdId id) {
  for (Ad& a : ads_)
    if (a.id == id) return &a;
  return nullptr;
}

const LocalAdService::Ad* LocalAdService::Find(AdId id) const {
  for (const Ad& a : ads_)
    if (a.id == id) return &a;
  return nullptr;
}

// Returns 0 before a successful Initialize as well. Cards are dealt in turn: 0, 1, 2, then 0
// again.
AdId LocalAdService::Create(AdFormat format, const std::string& adUnit, AdListener listener) {
  if (!initialized_) return 0;
  if (!free_ && format != AdFormat::Rewarded) return 0;
  Ad ad;
  ad.id = nextId_++;
  ad.format = format;
  ad.unit = adUnit;
  ad.listener = std::move(listener);
  ad.card = nextCard_;
  nextCard_ = (nextCard_ + 1) % kCardCount;
  ads_.push_back(std::move(ad));
  return ads_.back().id;
}

void LocalAdService::Load(AdId id, bool nonPersonalized) {
  Ad* ad = Find(id);
  // A failed load clears `loading` without setting `loaded`, so it may be tried again. A shown
  // full-screen ad stays `loaded` and cannot be loaded a second time; a new object is needed.
  if (!ad || ad->loading || ad->loaded) return;
  ad->loading = true;
  ad->loadLeft = behaviour_ == AdsBehaviour::Slow ? kSlowLoad : kNormalLoad;
  ++loadsStarted_;
  log::Info(std::string("ads: loading a") + FormatName(ad->format) + " for " + ad->unit +
            (nonPersonalized ? " (non-personalised)" : ""));
}

bool LocalAdService::IsLoaded(AdId id) const {
  const Ad* ad = Find(id);
  return ad && ad->loaded && !ad->shown;
}

bool LocalAdService::CanShow(AdId id) const {
  const Ad* ad = Find(id);
  if (!ad || !ad->loaded || ad->shown) return false;
  // A banner may go up beside a full-screen ad, but two full-screen ads may not overlap.
  return ad->format == AdFormat::Banner || showing_.id == 0;
}

bool LocalAdService::Show(AdId id, std::function<void(int, const std::string&)> reward) {
  Ad* ad = Find(id);
  if (!ad) return false;
  if (!CanShow(id)) {
    // The callback is copied into the event, so it still works if the ad is destroyed before
    // Update runs.
    auto failed = ad->listener.failedToShow;
    if (failed) Post([failed] { failed("the ad is not loaded or another ad is on the screen"); });
    return false;
  }
  // A banner takes no `shown` mark, posts no events and drops the reward callback.
  if (ad->format == AdFormat::Banner) {
    banner_ = id;
    return true;
  }
  ad->shown = true;
  showing_ = AdShowing{};
  showing_.id = id;
  showing_.format = ad->format;
  showing_.card = ad->card;
  showing_.secondsLeft = ad->format == AdFormat::Rewarded ? kRewardSeconds : 0;
  reward_ = ad->format == AdFormat::Rewarded ? std::move(reward) : nullptr;
  wantBackground_ = true;
  auto opened = ad->listener.opened;
  auto impression = ad->listener.impression;
  // One event carries both calls, which keeps opened ahead of impression.
  Post([opened, impression] {
    if (opened) opened();
    if (impression) impression();
  });
  return true;
}

void LocalAdService::Destroy(AdId id) {
  // Needed because 0 also means "none" in banner_ and showing_, and CloseBanner passes 0 when it
  // has no banner.
  if (id == 0) return;
  if (banner_ == id) banner_ = 0;
  if (legacyBanner_ == id) legacyBanner_ = 0;
  if (showing_.id == id) {
    // A full-screen ad taken away while on the screen: the application comes back without a reward.
    showing_ = AdShowing{};
    reward_ = nullptr;
    wantBackground_ = false;
  }
  std::erase_if(ads_, [id](const Ad& a) { return a.id == id; });
}

bool LocalAdService::CloseFullScreen() {
  if (!showing_.id || !showing_.closable) return false;
  Ad* ad = Find(showing_.id);
  auto closed = ad ? ad->listener.closed : nullptr;
  showing_ = AdShowing{};
  // Closing a rewarded video between 3 and 15 seconds discards the unpaid reward. After the
  // countdown reward_ is already empty.
  reward_ = nullptr;
  wantBackground_ = false;
  if (closed) Post(closed);
  return true;
}

void LocalAdService::ClickFullScreen() {
  if (!showing_.id) return;
  if (Ad* ad = Find(showing_.id); ad && ad->listener.clicked) Post(ad->listener.clicked);
  clicks_.push_back(store_);
  ++clickCount_;
}

void LocalAdService::ClickBanner() {
  if (!banner_) return;
  if (Ad* ad = Find(banner_); ad && ad->listener.clicked) Post(ad->listener.clicked);
  clicks_.push_back(store_);
  ++clickCount_;
}

bool LocalAdService::ShowBanner() {
  if (!initialized_ || !free_) return false;
  // The previous house banner goes first, so repeated calls do not pile up objects.
  CloseBanner();
  legacyBanner_ = Create(AdFormat::Banner, "banner", {});
  if (!legacyBanner_) return false;
  // The house banner needs no loading.
  if (Ad* ad = Find(legacyBanner_)) ad->loaded = true;
  banner_ = legacyBanner_;
  return true;
}

void LocalAdService::CloseBanner() { Destroy(legacyBanner_); }

void LocalAdService::Update(Engine& engine, double realSeconds) {
  for (Ad& ad : ads_) {
    if (!ad.loading) continue;
    // With updates of 0.2 seconds, a normal load of 0.5 finishes on the third. Results are only
    // posted, so no callback can change ads_ during this loop.
    ad.loadLeft -= realSeconds;
    if (ad.loadLeft > 0) continue;
    ad.loading = false;
    if (behaviour_ == AdsBehaviour::Fail) {
      if (auto failed = ad.listener.failedToLoad) Post([failed] { failed("no fill (ads are set to fail)"); });
    } else {
      ad.loaded = true;
      if (auto loaded = ad.listener.loaded) Post(loaded);
    }
  }
  if (showing_.id) {
    showing_.seconds += realSeconds;
    showing_.closable = showing_.seconds >= kCloseAfter;
    if (showing_.format == AdFormat::Rewarded) {
      showing_.secondsLeft = std::max(0.0, kRewardSeconds - showing_.seconds);
      if (showing_.secondsLeft <= 0 && !showing_.rewarded) {
        showing_.rewarded = true;
        // Taking the callback out, together with the `rewarded` flag, makes sure it is paid once.
        if (auto reward = std::exchange(reward_, nullptr)) Post([reward] { reward(1, "Reward"); });
      }
    }
  }
  // Events may create, load or show more ads: they go out from a list of their own.
  std::vector<std::function<void()>> due;
  // Events posted by these callbacks land in the emptied events_ and wait for the next Update.
  due.swap(events_);
  for (auto& e : due) e();
  // Compared after the callbacks, so an ad shown by one of them pauses the engine in this same
  // Update, and one shown and closed between two checks causes no pause at all.
  if (wantBackground_ != inBackground_) {
    inBackground_ = wantBackground_;
    engine.NotifyAppPause(inBackground_);
  }
  // With no store address set, a click is still counted but opens nothing.
  for (const std::string& address : clicks_)
    if (!address.empty()) engine.App().OpenAddress(address);
  clicks_.clear();
}

}  // namespace pellmoor
