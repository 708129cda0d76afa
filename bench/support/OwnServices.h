// The ad service is the process's own, as a phone's ad library is: a run of the game that asked for the
// player's consent and never heard back would leave the question standing for the next benchmark's run,
// which then waits on it. Each harness that starts the game keeps one of these while it lives.
#pragma once
#include "platform/services/Ads.h"

namespace pellmoor::bench {

class OwnAdService {
 public:
  OwnAdService() { AdService::Install(&ads_); }
  ~OwnAdService() { AdService::Install(nullptr); }
  OwnAdService(const OwnAdService&) = delete;
  OwnAdService& operator=(const OwnAdService&) = delete;

 private:
  LocalAdService ads_;
};

}  // namespace pellmoor::bench
