// The game's one facade over the advertising services ("AdManager", kept across scene loads): it waits for
// the consent step, then serves the bottom banner, the retry and title interstitials (each with its pending
// flag: asked for before it loaded, it shows when it loads) and the rewarded videos, and logs every event.
// Banners and interstitials are the free edition's; rewarded videos are offered in both.
//
// It also draws what the local service shows, from the template "Templates/AdManager": the banner, the
// full-screen house card with its close button and countdown, and the consent question.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/services/Ads.h"

namespace pellmoor {

class Label;

// Lets the run reach the placements (play sits below progression); progression's registration installs it.
void InstallAdsLink();

class AdManager : public Component {
 public:
  // The kept instance: one found in the loaded scenes, else one made from its template among the kept
  // objects. Null only without a running engine.
  static AdManager* Instance();
  // The instance if there is one, without making it.
  static AdManager* Existing() { return instance_; }
  static void Describe(TypeBuilder<AdManager>& b);

  void OnCreate() override;
  void OnDestroy() override;
  void OnFrame(float step) override;
  void OnLateFrame(float step) override;
  // Whether the consent question or a full-screen card covers the game: the keys and the controller are
  // theirs until it goes.
  static bool HoldsScreen();

  void Initialize();
  void ShowBannerAd();
  void CloseBannerAd();
  void RequestRetryInterstitialAd();
  void ShowRetryInterstitialAd();
  void RequestTitleInterstitialAd();
  void ShowTitleInterstitialAd();
  void RequestRewardedAd();
  void ShowRewardedAd();
  bool IsRewardedAdReady() const;
  void DestroyRewardedAd();

  // The cards' controls.
  void CloseCard();
  void ClickCard();
  void ClickBanner();
  void ConsentPersonalized();
  void ConsentNonPersonalized();

  AdId m_BannerAd = 0;
  AdId m_RetryInterstitialAd = 0;
  AdId m_TitleInterstitialAd = 0;
  AdId m_RewardedAd = 0;
  bool IsModuleAvailable = false;
  bool ShowRetryInterstitialOnLoaded = false;
  bool ShowTitleInterstitialOnLoaded = false;

  // Ad units: settings, not logic.
  std::string BannerAdUnitId = "house-banner";
  std::string RetryInterstitialAdUnitId = "house-retry";
  std::string TitleInterstitialAdUnitId = "house-title";
  std::string RewardedAdUnitId = "house-rewarded";

  // Full-screen ads and banners that reached the screen, by placement, over the whole process.
  struct Tally {
    int banner = 0, retry = 0, title = 0, rewarded = 0;
  };
  static Tally& Shown();

 private:
  enum class Placement : std::uint8_t { Retry, Title };
  AdId& Slot(Placement p) { return p == Placement::Retry ? m_RetryInterstitialAd : m_TitleInterstitialAd; }
  bool& Pending(Placement p) {
    return p == Placement::Retry ? ShowRetryInterstitialOnLoaded : ShowTitleInterstitialOnLoaded;
  }
  void RequestInterstitial(Placement p);
  void ShowInterstitial(Placement p);
  void DropInterstitial(Placement p);
  bool InterstitialsServed() const;
  bool NonPersonalized() const;
  void UpdateView();

  // Events of the service may come after this manager is gone (its engine ended): they hold this token and
  // find null in it then.
  template <class Fn>
  auto Guarded(Fn fn) {
    return [alive = std::weak_ptr<AdManager*>(alive_), fn](auto&&... args) {
      if (auto self = alive.lock(); self && *self) fn(**self, std::forward<decltype(args)>(args)...);
    };
  }

  static AdManager* instance_;
  std::shared_ptr<AdManager*> alive_;
  SceneObject* banner_ = nullptr;
  SceneObject* card_ = nullptr;
  SceneObject* consent_ = nullptr;
  int consentChoice_ = 1;  // the highlighted answer for keys and controllers: 0 personalised, 1 not
  Label* cardTitle_ = nullptr;
  Label* cardText_ = nullptr;
  Label* countdown_ = nullptr;
  SceneObject* closeButton_ = nullptr;
  int shownCountdown_ = -1;
  int shownCard_ = -1;
  AdFormat shownFormat_ = AdFormat::Banner;
  bool starting_ = false;
};

}  // namespace pellmoor
