// The advertising services as the game sees them: a consent step, then ad objects (a banner, full-screen
// interstitials and rewarded videos) that are created for an ad unit, loaded, shown and destroyed, and that
// report what became of them through their listener. Events arrive on the main thread, from Update.
//
// The desktop build ships a local service: it serves the game's own house cards, loads them after a short
// time that can be made slow or made to fail (for testing), shows a full-screen card as a phone shows a
// full-screen ad (the application goes to the background until it is closed) and pays a rewarded video
// only when its countdown has run to the end. The paid edition never creates a banner or an interstitial.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pellmoor {

class Engine;

enum class AdFormat : std::uint8_t { Banner, Interstitial, Rewarded };
// How the local service behaves: loads in about half a second, takes several seconds, fails every load,
// or is switched off (nothing ever loads).
enum class AdsBehaviour : std::uint8_t { Normal, Slow, Fail, Off };
// What the player answered to the consent question: not asked yet, personalised or non-personalised ads.
enum class AdConsent : std::uint8_t { Unknown = 0, Personalized = 1, NonPersonalized = 2 };

// "normal", "slow", "fail", "off"; false for anything else.
bool ParseAdsBehaviour(std::string_view text, AdsBehaviour& out);

using AdId = std::uint32_t;  // 0: none

struct AdListener {
  std::function<void()> loaded;
  std::function<void(const std::string&)> failedToLoad;
  std::function<void()> clicked;
  std::function<void()> opened;  // a full-screen ad is on the screen (also "shown")
  std::function<void()> impression;
  std::function<void()> closed;
  std::function<void(const std::string&)> failedToShow;
  std::function<void(double, const std::string&)> paid;  // value and currency of the impression
};

// What a full-screen ad shows right now, for whoever draws it.
struct AdShowing {
  AdId id = 0;
  AdFormat format = AdFormat::Interstitial;
  int card = 0;            // which house card
  double seconds = 0;      // real seconds on the screen
  bool closable = false;   // the close button is there
  double secondsLeft = 0;  // rewarded: until the reward is earned
  bool rewarded = false;   // rewarded: earned
};

class AdService {
 public:
  virtual ~AdService() = default;

  // Starts the service for the edition; a second call does nothing. False when ads are not available
  // (switched off, or a service that failed to start). The paid edition starts too: it has rewarded videos.
  virtual bool Initialize(bool freeEdition, const std::string& appId) = 0;
  virtual bool Initialized() const = 0;
  virtual bool FreeEdition() const = 0;

  // The consent step: `done` is called once with the answer, at once when it is known already, otherwise
  // after the player has answered (AnswerConsent). While it waits, ConsentAsked() is true.
  virtual void RequestConsent(std::function<void(AdConsent)> done) = 0;
  virtual bool ConsentAsked() const = 0;
  virtual void AnswerConsent(AdConsent answer) = 0;
  virtual AdConsent Consent() const = 0;

  // Ad objects. Create gives 0 when the format is not served (a banner or interstitial in the paid edition).
  virtual AdId Create(AdFormat format, const std::string& adUnit, AdListener listener) = 0;
  // Loads with or without personalisation; the result comes as loaded or failedToLoad.
  virtual void Load(AdId id, bool nonPersonalized) = 0;
  virtual bool IsLoaded(AdId id) const = 0;
  // A loaded full-screen ad can be shown while no other full-screen ad is on the screen.
  virtual bool CanShow(AdId id) const = 0;
  // Shows a loaded ad (a banner stays at the bottom until destroyed); `reward` is called with the amount and
  // the type when a rewarded video has been watched to its end. False when it cannot be shown now (then
  // failedToShow is reported too).
  virtual bool Show(AdId id, std::function<void(int, const std::string&)> reward = {}) = 0;
  virtual void Destroy(AdId id) = 0;

  // The banner on the screen (0 when none) and the full-screen ad, for the game's drawing of them.
  virtual AdId BannerOnScreen() const = 0;
  virtual const AdShowing* FullScreen() const = 0;
  // The player closed the full-screen ad (refused until its close button shows) or clicked its card.
  virtual bool CloseFullScreen() = 0;
  virtual void ClickFullScreen() = 0;
  virtual void ClickBanner() = 0;

  // Runs timers and delivers events; the application sends the engine to the background while a
  // full-screen ad shows and back when it closes.
  virtual void Update(Engine& engine, double realSeconds) = 0;

  // The service the game uses; the local one unless another is installed.
  static AdService& Current();
  static void Install(AdService* service);
};

// Ads that never leave the machine: the game's house cards, advertising its paid edition and the store.
class LocalAdService final : public AdService {
 public:
  static constexpr double kNormalLoad = 0.5, kSlowLoad = 4;
  static constexpr double kCloseAfter = 3;      // seconds before an interstitial can be closed
  static constexpr double kRewardSeconds = 15;  // a rewarded card's countdown
  static constexpr int kCardCount = 3;

  LocalAdService() = default;
  // `storeAddress` opens when a card is clicked; `consentFile` keeps the consent answer ("" in memory only).
  void Configure(AdsBehaviour behaviour, std::string storeAddress, std::string consentFile);
  AdsBehaviour Behaviour() const { return behaviour_; }

  bool Initialize(bool freeEdition, const std::string& appId) override;
  bool Initialized() const override { return initialized_; }
  bool FreeEdition() const override { return free_; }
  int InitializeCount() const { return initializeCount_; }

  void RequestConsent(std::function<void(AdConsent)> done) override;
  bool ConsentAsked() const override { return static_cast<bool>(consentDone_); }
  void AnswerConsent(AdConsent answer) override;
  AdConsent Consent() const override { return consent_; }

  AdId Create(AdFormat format, const std::string& adUnit, AdListener listener) override;
  void Load(AdId id, bool nonPersonalized) override;
  bool IsLoaded(AdId id) const override;
  bool CanShow(AdId id) const override;
  bool Show(AdId id, std::function<void(int, const std::string&)> reward = {}) override;
  void Destroy(AdId id) override;

  AdId BannerOnScreen() const override { return banner_; }
  const AdShowing* FullScreen() const override { return showing_.id ? &showing_ : nullptr; }
  bool CloseFullScreen() override;
  void ClickFullScreen() override;
  void ClickBanner() override;
  void Update(Engine& engine, double realSeconds) override;

  // The simple banner of the house: shown at once when ads are available in this edition.
  bool ShowBanner();
  void CloseBanner();
  bool BannerShown() const { return banner_ != 0; }

  // Counted for tests and the run report.
  int LoadsStarted() const { return loadsStarted_; }
  int Objects() const { return static_cast<int>(ads_.size()); }
  // Clicks on a card or the banner, each of which opened the store page.
  int Clicks() const { return clickCount_; }

 private:
  struct Ad {
    AdId id = 0;
    AdFormat format = AdFormat::Banner;
    std::string unit;
    AdListener listener;
    bool loading = false, loaded = false, shown = false;
    double loadLeft = 0;
    int card = 0;
  };
  Ad* Find(AdId id);
  const Ad* Find(AdId id) const;
  // Events go out from Update so that no caller is re-entered from inside its own call.
  void Post(std::function<void()> event) { events_.push_back(std::move(event)); }
  void SaveConsent() const;

  AdsBehaviour behaviour_ = AdsBehaviour::Normal;
  std::string store_;
  std::string consentFile_;
  bool started_ = false, initialized_ = false, free_ = true;
  int initializeCount_ = 0;
  AdConsent consent_ = AdConsent::Unknown;
  std::function<void(AdConsent)> consentDone_;
  std::vector<Ad> ads_;
  AdId nextId_ = 1;
  AdId banner_ = 0;
  AdShowing showing_;
  std::function<void(int, const std::string&)> reward_;
  bool wantBackground_ = false, inBackground_ = false;
  std::vector<std::function<void()>> events_;
  int loadsStarted_ = 0;
  int nextCard_ = 0;
  std::vector<std::string> clicks_;  // addresses still to open
  int clickCount_ = 0;
  AdId legacyBanner_ = 0;
};

}  // namespace pellmoor
