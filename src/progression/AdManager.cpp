/*
 * Turns requests for ads into calls on the ad service and keeps one id per placement, where 0
 * stands for no ad. Initialize asks for consent, and the answer sets IsModuleAvailable, which the
 * requests test first. A request creates an ad with a listener and loads it; the listener's events
 * later clear the id, show an ad that was waited for, or load the next one. A frame stage drives
 * the service, OnFrame turns keys into answers, and OnLateFrame redraws the cards from the
 * service's state. The run reaches all this through AdsLink.
 */
#include "progression/AdManager.h"

#include <cmath>
#include <string>

#include "core/KeptInstance.h"
#include "pellmoor/Settings.h"
#include "platform/engine/Log.h"
#include "platform/engine/Navigation.h"
#include "platform/engine/Object.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneFile.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextTable.h"
#include "play/GameManager.h"
#include "play/RunLinks.h"

namespace pellmoor {

namespace {

constexpr const char* kTemplate = "Templates/AdManager";

// Runs the advertising service's timers and events once a frame, before the scenes' own work.
class AdStage final : public FrameStage {
 public:
  void AfterInput(Engine& engine) override {
    AdService::Current().Update(engine, engine.GetTime().RealFrameStep());
  }
};

AdStage g_stage;
// The engine g_stage was added to, or null while it is not added; it keeps the stage from being
// added twice and tells OnDestroy where to remove it.
Engine* g_stageEngine = nullptr;

const char* PlacementName(bool retry) { return retry ? "Retry" : "Title"; }

}  // namespace

// Set by Instance or OnCreate and cleared only when the kept manager itself is destroyed, not a
// duplicate.
AdManager* AdManager::instance_ = nullptr;

// The tally is a local static, so the counts outlive a manager and its successor goes on from
// them.
AdManager::Tally& AdManager::Shown() {
  static Tally tally;
  return tally;
}

AdManager* AdManager::Instance() {
  if (instance_) return instance_;
  if (!Engine::HasCurrent()) return nullptr;
  Engine& engine = Engine::Current();
  // Cached here as well as in OnCreate, so the next call returns at the first test and does not
  // search the scenes again.
  if (AdManager* found = FindInLiveScenes<AdManager>(engine)) return instance_ = found;
  // Without its cards the facade still works; the service's ads then show nowhere.
  return instance_ = &MakeKept<AdManager>(engine, kTemplate, "AdManager");
}

void AdManager::Describe(TypeBuilder<AdManager>& b) {
  b.Op("CloseCard", &AdManager::CloseCard)
      .Op("ClickCard", &AdManager::ClickCard)
      .Op("ClickBanner", &AdManager::ClickBanner)
      .Op("ConsentPersonalized", &AdManager::ConsentPersonalized)
      .Op("ConsentNonPersonalized", &AdManager::ConsentNonPersonalized)
      .Op("Initialize", &AdManager::Initialize)
      .Op("ShowBannerAd", &AdManager::ShowBannerAd)
      .Op("CloseBannerAd", &AdManager::CloseBannerAd)
      .Op("ShowRetryInterstitialAd", &AdManager::ShowRetryInterstitialAd)
      .Op("ShowTitleInterstitialAd", &AdManager::ShowTitleInterstitialAd);
}

void AdManager::OnCreate() {
  // Made before the duplicate test, so that even a second manager has a token for OnDestroy to
  // null.
  alive_ = std::make_shared<AdManager*>(this);
  if (instance_ && instance_ != this) {
    // A second one destroys its own object; the kept one stays.
    Object().OwnerScene().Destroy(Object());
    // Leaves before any stage or report provider is added, which is why OnDestroy has nothing more
    // to undo for a duplicate.
    return;
  }
  instance_ = this;
  banner_ = Object().FindChild("Banner");
  card_ = Object().FindChild("Card");
  consent_ = Object().FindChild("Consent");
  // Gives null when the child or its Label is missing. The drawing code tests each of these
  // pointers, so a manager made without its template still runs.
  auto label = [this](const char* path) {
    SceneObject* o = Object().FindChild(path);
    return o ? o->Get<Label>() : nullptr;
  };
  cardTitle_ = label("Card/Title");
  cardText_ = label("Card/Text");
  countdown_ = label("Card/Countdown");
  closeButton_ = Object().FindChild("Card/CloseButton");
  // The paid edition asks only about its reward videos: it has no banners or breaks to speak of.
  if (settings::kPaidEdition)
    if (Label* text = label("Consent/Text")) text->SetKey("Ads_ConsentTextPaid");
  if (!g_stageEngine) {
    g_stageEngine = &GetEngine();
    g_stageEngine->AddStage(&g_stage);
  }
  // Registered with this manager as the key, by which OnDestroy removes it again.
  GetEngine().Report().AddProvider(this, [](nlohmann::json& out) {
    const Tally& t = Shown();
    out["ads_shown"] = {
        {"banner", t.banner}, {"retry", t.retry}, {"title", t.title}, {"rewarded", t.rewarded}};
  });
  // Brings the cards in line with the service at once, without waiting for the first OnLateFrame.
  UpdateView();
}

void AdManager::OnDestroy() {
  // The token is nulled first, so an event raised while the ads are being destroyed finds no
  // manager. A duplicate stops right after this: the ads, the stage and the provider belong to the
  // kept one.
  if (alive_) *alive_ = nullptr;
  if (instance_ != this) return;
  AdService& ads = AdService::Current();
  for (AdId id : {m_BannerAd, m_RetryInterstitialAd, m_TitleInterstitialAd, m_RewardedAd}) ads.Destroy(id);
  GetEngine().Report().RemoveProviders(this);
  if (g_stageEngine) {
    g_stageEngine->RemoveStage(&g_stage);
    g_stageEngine = nullptr;
  }
  instance_ = nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Set-up and consent

void AdManager::Initialize() {
  // starting_ covers the time while the consent question is open and IsModuleAvailable the time
  // after it, so repeated calls do not ask twice.
  if (IsModuleAvailable || starting_) return;
  IsModuleAvailable = false;
  AdService& ads = AdService::Current();
  // If the service refuses, starting_ is still false and a later call can try again.
  if (!ads.Initialize(!settings::kPaidEdition, settings::kAdGameId)) return;
  // Set before the request: if the answer came within RequestConsent, setting it afterwards would
  // leave starting_ true for good.
  starting_ = true;
  ads.RequestConsent(Guarded([](AdManager& self, AdConsent state) {
    // The answer is only logged here; NonPersonalized reads it from the service anew at each load.
    log::Info("AdsConsentCompleted: " + std::to_string(static_cast<int>(state)));
    self.starting_ = false;
    self.IsModuleAvailable = true;
    // A run that started while the question was open asked for its video too early: ask now.
    if (GameManager::Instance()) self.RequestRewardedAd();
  }));
}

void AdManager::ConsentPersonalized() { AdService::Current().AnswerConsent(AdConsent::Personalized); }
void AdManager::ConsentNonPersonalized() { AdService::Current().AnswerConsent(AdConsent::NonPersonalized); }

bool AdManager::NonPersonalized() const {
  return AdService::Current().Consent() == AdConsent::NonPersonalized;
}

// False until consent is settled and always false in the paid edition, which turns every banner
// and interstitial call into a no-op. Rewarded videos test IsModuleAvailable alone, so they work
// in both editions.
bool AdManager::InterstitialsServed() const { return IsModuleAvailable && !settings::kPaidEdition; }

// ---------------------------------------------------------------------------------------------------
// Banner

void AdManager::ShowBannerAd() {
  if (!InterstitialsServed()) return;
  AdService& ads = AdService::Current();
  // A new request replaces the old banner, so there is never more than one id to keep track of.
  ads.Destroy(m_BannerAd);
  AdListener l;
  l.loaded = Guarded([](AdManager& self) {
    log::Info("HandleBannerAdLoad");
    // A banner goes up as soon as it has loaded, and it counts only if the service really showed
    // it.
    if (AdService::Current().Show(self.m_BannerAd)) ++Shown().banner;
  });
  l.failedToLoad = Guarded([](AdManager& self, const std::string&) {
    log::Info("HandleBannerAdLoadFail");
    AdService::Current().Destroy(self.m_BannerAd);
    self.m_BannerAd = 0;
  });
  l.clicked = [] { log::Info("HandleBannerAdClick"); };
  // The id is stored before Load, so a loaded or failed event raised inside Load already finds it
  // in m_BannerAd.
  m_BannerAd = ads.Create(AdFormat::Banner, BannerAdUnitId, std::move(l));
  ads.Load(m_BannerAd, NonPersonalized());
}

void AdManager::CloseBannerAd() {
  if (!InterstitialsServed()) return;
  AdService::Current().Destroy(m_BannerAd);
  m_BannerAd = 0;
}

// ---------------------------------------------------------------------------------------------------
// Interstitials

void AdManager::RequestInterstitial(Placement p) {
  if (!InterstitialsServed()) return;
  AdService& ads = AdService::Current();
  AdId& slot = Slot(p);
  // A filled slot is used again: a loaded ad needs nothing, and one not loaded is loaded again
  // under the same id and listener. Only an empty slot goes on to create an ad.
  if (slot != 0) {
    if (ads.IsLoaded(slot)) return;
    ads.Load(slot, NonPersonalized());
    return;
  }
  const bool retry = p == Placement::Retry;
  const std::string name = PlacementName(retry);
  AdListener l;
  // The placement and name are captured by value, because the events arrive after this call has
  // returned.
  l.loaded = Guarded([p, name](AdManager& self) {
    log::Info("Handle" + name + "InterstitialAdLoad");
    // The flag is read and cleared before showing, so one early request leads to one showing. For
    // example, a request on an empty slot sets the flag and loads; this event clears it and calls
    // ShowInterstitial, which now finds the ad loaded. An ad that loads with the flag false just
    // waits in its slot.
    const bool pending = self.Pending(p);
    self.Pending(p) = false;
    if (pending) self.ShowInterstitial(p);
  });
  l.failedToLoad = Guarded([p, name](AdManager& self, const std::string&) {
    log::Info("Handle" + name + "InterstitialAdLoadFail");
    // Dropping clears the pending flag too, so after a failed load nothing is shown or loaded
    // until someone asks again.
    self.DropInterstitial(p);
  });
  l.clicked = [name] { log::Info("Handle" + name + "InterstitialAdClick"); };
  // Needs no guard, as it touches only the static tally and not the manager.
  l.opened = [p, name] {
    log::Info("Handle" + name + "InterstitialAdShow");
    ++(p == Placement::Retry ? Shown().retry : Shown().title);
  };
  l.closed = Guarded([p, name](AdManager& self) {
    log::Info("Handle" + name + "InterstitialAdClose");
    // Must come before the new request: with the slot still filled, RequestInterstitial would load
    // the used ad again and not create a fresh one.
    self.DropInterstitial(p);
    // The retry placement comes often: its next one loads at once; the title's when it is next asked for.
    if (p == Placement::Retry) self.RequestInterstitial(p);
  });
  l.failedToShow = Guarded([p, name](AdManager& self, const std::string&) {
    log::Info("Handle" + name + "InterstitialAdShowFail");
    self.DropInterstitial(p);
  });
  // slot is a reference to the manager's member, so the id is in place before Load can raise an
  // event.
  slot = ads.Create(AdFormat::Interstitial, retry ? RetryInterstitialAdUnitId : TitleInterstitialAdUnitId,
                    std::move(l));
  ads.Load(slot, NonPersonalized());
}

void AdManager::ShowInterstitial(Placement p) {
  if (!InterstitialsServed()) return;
  AdService& ads = AdService::Current();
  const AdId slot = Slot(p);
  if (slot != 0 && ads.IsLoaded(slot)) {
    ads.Show(slot);
    return;
  }
  // The flag is set before the request because the loaded event may come within that call, and it
  // shows the ad only if it finds the flag set.
  Pending(p) = true;
  RequestInterstitial(p);
}

// Puts a placement back to its starting state, with no ad and nothing pending.
void AdManager::DropInterstitial(Placement p) {
  AdService::Current().Destroy(Slot(p));
  Slot(p) = 0;
  Pending(p) = false;
}

void AdManager::RequestRetryInterstitialAd() { RequestInterstitial(Placement::Retry); }
void AdManager::ShowRetryInterstitialAd() { ShowInterstitial(Placement::Retry); }
void AdManager::RequestTitleInterstitialAd() { RequestInterstitial(Placement::Title); }
void AdManager::ShowTitleInterstitialAd() { ShowInterstitial(Placement::Title); }

// ---------------------------------------------------------------------------------------------------
// Rewarded videos

void AdManager::RequestRewardedAd() {
  if (!IsModuleAvailable) return;
  AdService& ads = AdService::Current();
  // Replaces whatever is held, even a video that is ready, where RequestInterstitial would keep a
  // loaded ad.
  ads.Destroy(m_RewardedAd);
  m_RewardedAd = 0;
  AdListener l;
  l.loaded = [] { log::Info("RequestRewardedAd ad loaded"); };
  l.failedToLoad = Guarded([](AdManager& self, const std::string& error) {
    log::Info("RequestRewardedAd load failed with: " + error);
    AdService::Current().Destroy(self.m_RewardedAd);
    self.m_RewardedAd = 0;
  });
  l.paid = [](double value, const std::string& currency) {
    log::Info("OnAdPaid: " + std::to_string(value) + ", " + currency);
  };
  l.impression = [] { log::Info("OnAdImpressionRecorded"); };
  l.clicked = [] { log::Info("OnAdClicked"); };
  l.opened = [] {
    log::Info("OnAdFullScreenContentOpened");
    ++Shown().rewarded;
  };
  // Gets the next video as soon as one closes; the request also destroys the one just watched.
  l.closed = Guarded([](AdManager& self) {
    log::Info("OnAdFullScreenContentClosed");
    self.RequestRewardedAd();
  });
  l.failedToShow = [](const std::string& error) {
    log::Info("OnAdFullScreenContentFailed: failed to open rewarded ad for " + error);
  };
  m_RewardedAd = ads.Create(AdFormat::Rewarded, RewardedAdUnitId, std::move(l));
  // An id of 0 from Create counts as a failed load: it is logged and the slot stays empty.
  if (m_RewardedAd == 0) {
    log::Info("RequestRewardedAd load failed");
    return;
  }
  ads.Load(m_RewardedAd, NonPersonalized());
}

bool AdManager::IsRewardedAdReady() const {
  return m_RewardedAd != 0 && AdService::Current().CanShow(m_RewardedAd);
}

void AdManager::ShowRewardedAd() {
  if (!IsModuleAvailable) return;
  // Videos have no pending flag: with none ready, this call only starts a load, and the player has
  // to ask again.
  if (!IsRewardedAdReady()) {
    RequestRewardedAd();
    return;
  }
  // The reward comes through this callback and not from the closed event. Amount and type are only
  // logged; the run, if there still is one, decides what a finished video gives.
  AdService::Current().Show(m_RewardedAd, [](int amount, const std::string& type) {
    log::Info("RewardedAd rewards: " + std::to_string(amount) + ", " + type);
    if (GameManager* gm = GameManager::Instance()) gm->VideoFinish();
  });
}

void AdManager::DestroyRewardedAd() {
  AdService::Current().Destroy(m_RewardedAd);
  m_RewardedAd = 0;
}

// ---------------------------------------------------------------------------------------------------
// The cards

void AdManager::CloseCard() { AdService::Current().CloseFullScreen(); }
void AdManager::ClickCard() { AdService::Current().ClickFullScreen(); }
void AdManager::ClickBanner() { AdService::Current().ClickBanner(); }

void AdManager::OnLateFrame(float) { UpdateView(); }

bool AdManager::HoldsScreen() {
  const AdService& ads = AdService::Current();
  return ads.ConsentAsked() || ads.FullScreen() != nullptr;
}

// Keys and controllers answer the question and close the cards as a finger would.
void AdManager::OnFrame(float) {
  AdService& ads = AdService::Current();
  const Navigation& nav = GetEngine().Nav();
  if (ads.ConsentAsked()) {
    // A step left chooses 0 and a step right 1, without wrapping round. Confirming before any step
    // gives the initial choice, the non-personalised one.
    if (nav.StepX() != 0) consentChoice_ = nav.StepX() < 0 ? 0 : 1;
    if (consent_) {
      const std::pair<const char*, int> buttons[] = {{"Personalized", 0}, {"NonPersonalized", 1}};
      for (auto [name, choice] : buttons)
        if (SceneObject* b = consent_->FindChild(name))
          if (auto* sprite = b->Get<Sprite>())
            sprite->SetColor(choice == consentChoice_ ? Color{1, 1, 1, 1} : Color{0.55f, 0.55f, 0.55f, 1});
    }
    if (nav.Fired(NavCommand::Confirm))
      ads.AnswerConsent(consentChoice_ == 0 ? AdConsent::Personalized : AdConsent::NonPersonalized);
    // The question comes first: while it is open, no key reaches a card.
    return;
  }
  if (ads.FullScreen() && (nav.Fired(NavCommand::Confirm) || nav.Fired(NavCommand::Back))) CloseCard();
}

void AdManager::UpdateView() {
  const AdService& ads = AdService::Current();
  // The test against 0 keeps an empty id from matching a service that reports 0 when no banner is
  // up.
  if (banner_) banner_->SetActive(m_BannerAd != 0 && ads.BannerOnScreen() == m_BannerAd);
  if (consent_) consent_->SetActive(ads.ConsentAsked());
  const AdShowing* shown = ads.FullScreen();
  if (card_) card_->SetActive(shown != nullptr);
  if (!shown) {
    // Forgets the last card, so the next one has its texts set again even if it is the same card.
    shownCard_ = -1;
    return;
  }
  TextTable& texts = TextTable::Instance();
  // Texts are looked up only when the card or its format changes. Resetting shownCountdown_ makes
  // the countdown label follow in the same pass.
  if (shownCard_ != shown->card || shownFormat_ != shown->format) {
    shownCard_ = shown->card;
    shownFormat_ = shown->format;
    shownCountdown_ = -1;
    // Cards count from 0 and text keys from 1, so card 0 uses Ads_CardTitle1 and Ads_CardText1.
    const std::string n = std::to_string(shown->card + 1);
    if (cardTitle_) cardTitle_->SetText(texts.Get("Ads_CardTitle" + n));
    if (cardText_) cardText_->SetText(texts.Get("Ads_CardText" + n));
  }
  if (closeButton_) closeButton_->SetActive(shown->closable);
  if (!countdown_) return;
  // Rounded up, so 4.2 seconds left reads as 5, and 0 appears only when the time has run out.
  const int left = shown->format == AdFormat::Rewarded ? static_cast<int>(std::ceil(shown->secondsLeft)) : 0;
  // One number stands for what the label says: -2 for a reward earned, otherwise the whole
  // seconds. While it stays the same the text is not rebuilt, so the label changes about once a
  // second and not every frame.
  const int key = shown->rewarded ? -2 : left;
  if (key == shownCountdown_) return;
  shownCountdown_ = key;
  if (shown->format != AdFormat::Rewarded) {
    countdown_->SetText(texts.Get("Ads_HouseAd"));
  } else if (shown->rewarded) {
    countdown_->SetText(texts.Get("Ads_RewardEarned"));
  } else {
    std::string text = texts.Get("Ads_RewardIn");
    FillIn(text, std::to_string(left));
    countdown_->SetText(text);
  }
}

// The run's placements, installed when progression registers its types. They reach the facade only when
// advertising was started (at boot, or by the application for a run chosen on the command line).
namespace {
// Goes through Existing and never Instance, so a run cannot bring the manager into being. Without
// one, the requests do nothing and RewardedReady is false.
class AdsLink final : public RunAds {
 public:
  void ShowBanner() override {
    if (AdManager* m = AdManager::Existing()) m->ShowBannerAd();
  }
  void CloseBanner() override {
    if (AdManager* m = AdManager::Existing()) m->CloseBannerAd();
  }
  void ShowRetryInterstitial() override {
    if (AdManager* m = AdManager::Existing()) m->ShowRetryInterstitialAd();
  }
  void ShowTitleInterstitial() override {
    if (AdManager* m = AdManager::Existing()) m->ShowTitleInterstitialAd();
  }
  void RequestRewarded() override {
    if (AdManager* m = AdManager::Existing()) m->RequestRewardedAd();
  }
  bool RewardedReady() const override {
    const AdManager* m = AdManager::Existing();
    return m && m->IsRewardedAdReady();
  }
  void ShowRewarded() override {
    if (AdManager* m = AdManager::Existing()) m->ShowRewardedAd();
  }
  bool HoldsScreen() const override { return AdManager::HoldsScreen(); }
};
// Lives as long as the process, since InstallAds is given only its address.
AdsLink g_adsLink;
}  // namespace

void InstallAdsLink() { runlinks::InstallAds(&g_adsLink); }

}  // namespace pellmoor
