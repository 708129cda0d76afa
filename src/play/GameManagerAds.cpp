// The controller's rewarded videos and its ad controls: a watch button of the game-over screen shows a
// video for 6 gems or for half the gold the run earned; the service's reward signal only marks the reward,
// and it is paid when the game comes back to the foreground (a full-screen video sends it to the
// background), once.
#include "core/PrefKeys.h"
#include "core/SecurePrefs.h"
#include "platform/engine/Log.h"
#include "platform/ui/TextTable.h"
#include "play/Economy.h"
#include "play/GameManager.h"
#include "play/PlayHelpers.h"
#include "play/PlayWindows.h"
#include "play/RunEconomy.h"
#include "play/RunEnd.h"
#include "play/RunLinks.h"

namespace pellmoor {

namespace {
constexpr int kGemReward = 6;
constexpr float kRewardMessageSeconds = 2;
}  // namespace

int& GameManager::RewardsPaid() {
  static int paid = 0;
  return paid;
}

void GameManager::ClickVideoForGem() { ShowVideoAds(1); }
void GameManager::ClickVideoForGold() { ShowVideoAds(2); }

void GameManager::RequestRewardVideo() { runlinks::Ads().RequestRewarded(); }

void GameManager::ShowVideoAds(int type) {
  if (gameState == GameState::SHOP || AnimationPlaying(windows->objGameover) ||
      AnimationPlaying(windows->objBreaktime) || Shown(windows->objRebirth))
    return;
  if (!runlinks::Ads().RewardedReady()) {
    economy->PickupMessage(TextTable::Instance().Get("LoadingVideo"), {}, kMessageInformation,
                           kRewardMessageSeconds);
    return;
  }
  rewardType = type;
  if (windows->objGameover)
    SetShown(windows->objGameover->FindChild(type == 2 ? "WatchButton2" : "WatchButton"), false);
  _isRewardVideoRewarded = false;
  runlinks::Ads().ShowRewarded();
}

void GameManager::VideoFinish() {
  _isRewardVideoRewarded = true;
  log::Info("Video Finish");
}

void GameManager::DoShowMessageRewardVideoRewarded() {
  if (!_isRewardVideoRewarded) return;
  _isRewardVideoRewarded = false;
  TextTable& texts = TextTable::Instance();
  if (rewardType == 1) {
    RunHero* hero = runlinks::Hero();
    if (!hero) return;
    hero->AddGem(kGemReward);
    SecurePrefs::SetInt(prefkeys::SlotKey(saveTempString, prefkeys::slot::kGem), hero->GetGem());
    economy->PickupMessage(texts.Get("GetGems"), {}, kMessageInformation, kRewardMessageSeconds);
    log::Info("Add Gem");
    log::Info("Get Gems");
    ++RewardsPaid();
  } else if (rewardType == 2) {
    economy->AddGold(GetRewardGold(run.tempLastGold, run.startGold));
    economy->SaveGold();
    economy->PickupMessage(texts.Get("GetGold"), {}, kMessageInformation, kRewardMessageSeconds);
    log::Info("Add Gold");
    ++RewardsPaid();
  }
}

void GameManager::ShowPauseInterstitialAd() { runlinks::Ads().ShowRetryInterstitial(); }
void GameManager::ShowRetryInterstitialAd() { runlinks::Ads().ShowRetryInterstitial(); }
void GameManager::ShowTitleInterstitialAd() { runlinks::Ads().ShowTitleInterstitial(); }

}  // namespace pellmoor
