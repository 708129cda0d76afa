// The advertising service as the game sees it: set up once at start, then a banner that is shown or
// closed. The desktop build ships a local service: the free edition has house ads (drawn by the game's own
// panels), the paid edition none, so there it never becomes ready and a banner never shows.
#pragma once
#include <string>

namespace pellmoor {

class AdService {
 public:
  virtual ~AdService() = default;

  // Starts the service for the edition; a second call does nothing. False when ads are not available
  // (the paid edition, or a service that failed to start).
  virtual bool Initialize(bool freeEdition, const std::string& gameId) = 0;
  virtual bool Initialized() const = 0;
  // Asks for the banner; false when none can be shown (not initialised, no ads in this edition).
  virtual bool ShowBanner() = 0;
  virtual void CloseBanner() = 0;
  virtual bool BannerShown() const = 0;

  // The service the game uses; the local one unless another is installed.
  static AdService& Current();
  static void Install(AdService* service);
};

// Ads that never leave the machine: house panels of the free edition.
class LocalAdService final : public AdService {
 public:
  bool Initialize(bool freeEdition, const std::string& gameId) override;
  bool Initialized() const override { return initialized_; }
  bool ShowBanner() override;
  void CloseBanner() override { banner_ = false; }
  bool BannerShown() const override { return banner_; }
  int InitializeCount() const { return initializeCount_; }

 private:
  bool started_ = false;
  bool initialized_ = false;
  bool banner_ = false;
  int initializeCount_ = 0;
};

}  // namespace pellmoor
