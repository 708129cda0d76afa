#include "platform/services/Ads.h"

#include "platform/engine/Log.h"

namespace pellmoor {

namespace {
AdService* g_ads = nullptr;
}

AdService& AdService::Current() {
  static LocalAdService local;
  return g_ads ? *g_ads : local;
}

void AdService::Install(AdService* service) { g_ads = service; }

bool LocalAdService::Initialize(bool freeEdition, const std::string& gameId) {
  if (started_) return initialized_;
  started_ = true;
  ++initializeCount_;
  initialized_ = freeEdition;
  log::Info(freeEdition ? "ads: house ads ready (" + gameId + ")" : "ads: none in the paid edition");
  return initialized_;
}

bool LocalAdService::ShowBanner() {
  banner_ = initialized_;
  return banner_;
}

}  // namespace pellmoor
