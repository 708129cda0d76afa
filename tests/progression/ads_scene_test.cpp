// The advertising facade and the local house-ad service on the real play scene: the consent wait, the
// placements' pending flags and reloads, the paid edition, and the rewarded videos of the game-over screen
// watched through the player's taps, with the reward paid once on the return to the foreground.
#include <gtest/gtest.h>

#include <string>

#include "combat/CharacterManager.h"
#include "core/PrefKeys.h"
#include "core/SecurePrefs.h"
#include "pellmoor/Settings.h"
#include "platform/engine/Input.h"
#include "platform/services/Ads.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextTable.h"
#include "play/GameManager.h"
#include "play/GameSceneFixture.h"
#include "play/PlayWindows.h"
#include "play/RunEconomy.h"
#include "play/RunFinish.h"
#include "progression/AdManager.h"

namespace pellmoor::testing {
namespace {

// Fixed when the program is built, so one build checks one edition: the kPaid branches below state
// what the paid one must do instead.
constexpr bool kPaid = settings::kPaidEdition;

class AdsSceneTest : public GameSceneFixture {
 protected:
  AdsSceneTest() { AdService::Install(&ads_); }
  // The destructor body runs before the members are destroyed, so the service is uninstalled while
  // ads_ still exists.
  ~AdsSceneTest() override { AdService::Install(nullptr); }

  // The facade started and the consent question answered, as on a first start.
  AdManager& Ready(AdsBehaviour behaviour = AdsBehaviour::Normal) {
    // The order matters: the behaviour is set before Initialize, the answer is given after it, and
    // two frames pass for the facade to take the answer up. Until there is an answer the facade is
    // unavailable and drops requests.
    ads_.Configure(behaviour, "https://store.example/premium", "");
    AdManager& m = *AdManager::Instance();
    m.Initialize();
    ads_.AnswerConsent(AdConsent::NonPersonalized);
    Frames(2);
    return m;
  }
  // Whole frames of 1/60 s; the added 0.5 rounds to the nearest, so a product that lands just
  // under a whole number loses no frame.
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
  // A tap through the touch input on what an object draws.
  void Tap(SceneObject& obj) {
    // Down and up fall in separate frames, so that the input handling sees a press and then a
    // release. A tap therefore costs two frames, which counts where a load is timed afterwards.
    const Vec2 at = WorldToPixels(obj.Position());
    engine().GetInput().TouchDown(4, at);
    Frames(1);
    engine().GetInput().TouchUp(4, at);
    Frames(1);
  }
  SceneObject& Card(const char* path = "") {
    SceneObject* card = AdManager::Instance()->Object().FindChild(std::string("Card") + path);
    EXPECT_NE(card, nullptr);
    return *card;
  }
  // The text of the message last taken from the pool. It is empty when there is no message or no
  // label, so a comparison fails instead of crashing.
  std::string LastMessage() {
    SceneObject* m = Gm().LastTaken(PoolId::Message);
    SceneObject* label = m ? m->FindChild("Label") : nullptr;
    return label && label->Get<Label>() ? label->Get<Label>()->Text() : std::string();
  }
  // A continued run on slot 0 with `gold` at its start, then a game over with `goldAtEnd`.
  GameManager& GameOverWith(std::int64_t gold, std::int64_t goldAtEnd) {
    Hand(0, 0);
    // The save is written before Start, so that the scene begins with it.
    SecurePrefs::SetString(prefkeys::SlotKey(0, prefkeys::slot::kGameState), prefkeys::kGameStateContinue);
    SecurePrefs::SetLong(prefkeys::SlotKey(0, prefkeys::slot::kGold), gold);
    GameManager& gm = Start();
    Seconds(1);  // the video requested at the start has loaded
    // The gain is added during the run, so start and end differ by it: with 1000 and 1501 the run
    // has earned 501.
    gm.economy->AddGold(goldAtEnd - gold);
    gm.finish->GameOverSetData();
    Seconds(2);  // past the panel's animation
    return gm;
  }

  LocalAdService ads_;
};

TEST_F(AdsSceneTest, EachBehaviourLoadsAsItSaysAndThePaidEditionHasOnlyVideos) {
  struct Case {
    AdsBehaviour behaviour;
    bool free;
    double loadSeconds;  // < 0: never loads
  };
  const Case cases[] = {{AdsBehaviour::Normal, true, LocalAdService::kNormalLoad},
                        {AdsBehaviour::Slow, true, LocalAdService::kSlowLoad},
                        {AdsBehaviour::Fail, true, -1},
                        {AdsBehaviour::Normal, false, LocalAdService::kNormalLoad}};
  for (const Case& c : cases) {
    // A service of its own, apart from the fixture's, stepped by hand with Update. The loop below
    // allows 300 steps, or 5 s, and stops on either callback.
    LocalAdService svc;
    svc.Configure(c.behaviour, "", "");
    ASSERT_TRUE(svc.Initialize(c.free, "id"));
    bool loaded = false, failed = false;
    AdListener l;
    l.loaded = [&] { loaded = true; };
    l.failedToLoad = [&](const std::string&) { failed = true; };
    // Create returns 0 for a format the edition does not have; the rewarded video exists in both.
    const AdId banner = svc.Create(AdFormat::Banner, "b", {});
    const AdId inter = svc.Create(AdFormat::Interstitial, "i", {});
    EXPECT_EQ(banner != 0, c.free);
    EXPECT_EQ(inter != 0, c.free) << "the paid edition never creates an interstitial";
    const AdId video = svc.Create(AdFormat::Rewarded, "r", l);
    ASSERT_NE(video, 0u);
    svc.Load(video, false);
    for (int f = 0; f < 60 * 5 && !loaded && !failed; ++f) svc.Update(engine(), 1.0 / 60);
    if (c.loadSeconds < 0) {
      EXPECT_TRUE(failed);
      EXPECT_FALSE(svc.IsLoaded(video));
      EXPECT_FALSE(svc.Show(video)) << "a failed video never shows, so it never pays";
    } else {
      EXPECT_TRUE(loaded);
      EXPECT_TRUE(svc.CanShow(video));
    }
  }
  // Switched off, the service refuses Initialize, and Create hands out 0 even for the rewarded
  // format.
  LocalAdService off;
  off.Configure(AdsBehaviour::Off, "", "");
  EXPECT_FALSE(off.Initialize(true, "id"));
  EXPECT_EQ(off.Create(AdFormat::Rewarded, "r", {}), 0u);
}

TEST_F(AdsSceneTest, NothingIsAskedForBeforeTheConsentAnswerAndARetryAskedThenIsForgotten) {
  Start();
  ads_.Configure(AdsBehaviour::Normal, "", "");
  AdManager& m = *AdManager::Instance();
  m.Initialize();
  Frames(2);
  ASSERT_TRUE(ads_.ConsentAsked());
  EXPECT_TRUE(m.Object().FindChild("Consent")->ActiveInScene()) << "the question is on the screen";
  EXPECT_EQ(m.Object().FindChild("Consent/Text")->Get<Label>()->Key(),
            kPaid ? "Ads_ConsentTextPaid" : "Ads_ConsentText")
      << "the paid edition speaks only of its reward videos";
  EXPECT_FALSE(m.IsModuleAvailable);
  // Three requests with no answer given yet. They must be dropped, not queued: no object is
  // created and the retry's show-when-loaded flag stays unset.
  m.ShowRetryInterstitialAd();
  m.ShowBannerAd();
  m.RequestRewardedAd();
  EXPECT_EQ(m.m_RetryInterstitialAd, 0u);
  EXPECT_FALSE(m.ShowRetryInterstitialOnLoaded);
  EXPECT_EQ(ads_.Objects(), 0);
  // The player answers with a tap; nothing asked before comes up afterwards.
  Tap(*m.Object().FindChild("Consent/NonPersonalized"));
  Frames(2);
  EXPECT_TRUE(m.IsModuleAvailable);
  EXPECT_EQ(ads_.Consent(), AdConsent::NonPersonalized);
  EXPECT_FALSE(m.Object().FindChild("Consent")->ActiveInScene());
  // Two seconds are time enough for an ad to load and come up, had one of the early requests been
  // kept.
  Seconds(2);
  EXPECT_EQ(ads_.FullScreen(), nullptr);
  EXPECT_EQ(m.m_RetryInterstitialAd, 0u);
  EXPECT_EQ(m.m_BannerAd, 0u);
}

// Keys (and so a controller, whose commands are the same) answer the question and close the cards; while
// either covers the game, its keys are not the game's.
TEST_F(AdsSceneTest, KeysAnswerTheQuestionAndCloseACardAndStayAwayFromTheGameMeanwhile) {
  GameManager& gm = Start();
  Seconds(4);  // past the stage title, when Escape would pause
  ads_.Configure(AdsBehaviour::Normal, "", "");
  AdManager& m = *AdManager::Instance();
  m.Initialize();
  Frames(2);
  ASSERT_TRUE(ads_.ConsentAsked());
  Input& input = engine().GetInput();
  // The key is down for one frame and up for the next, so two presses in a row are seen as two.
  auto press = [&](Key k) {
    input.SetKey(k, true);
    Frames(1);
    input.SetKey(k, false);
    Frames(1);
  };
  press(Key::Escape);
  EXPECT_TRUE(ads_.ConsentAsked()) << "the question must be answered";
  EXPECT_EQ(gm.gameState, GameState::PLAY) << "Escape did not pause the game behind it";
  // Left moves the highlight to the personalized answer and Return confirms it.
  press(Key::Left);
  press(Key::Return);
  EXPECT_FALSE(ads_.ConsentAsked());
  EXPECT_EQ(ads_.Consent(), AdConsent::Personalized) << "the highlighted answer";

  Seconds(1);  // the video requested at the answer has loaded
  gm.ShowVideoAds(1);
  Frames(2);
  ASSERT_NE(ads_.FullScreen(), nullptr);
  press(Key::Escape);
  EXPECT_NE(ads_.FullScreen(), nullptr) << "no close before its button shows";
  // Waits past the reward time, when the close button is out; only then does the same key close
  // the card.
  Seconds(LocalAdService::kRewardSeconds + 0.5);
  press(Key::Escape);
  EXPECT_EQ(ads_.FullScreen(), nullptr);
}

TEST_F(AdsSceneTest, TheTitleAskedForTwiceWhileLoadingShowsOnceAndLoadsNoNextOne) {
  Start();
  AdManager& m = Ready();
  // The shown counts are static and can hold earlier shows, so the checks compare with the value
  // read now.
  const int before = AdManager::Shown().title;
  const int objects = ads_.Objects();
  // No frame runs between the two asks. The first creates the object and leaves the show pending;
  // the second finds it loading and must not create another.
  m.ShowTitleInterstitialAd();
  m.ShowTitleInterstitialAd();
  if (kPaid) {
    EXPECT_EQ(m.m_TitleInterstitialAd, 0u) << "the paid edition shows no interstitial";
    return;
  }
  EXPECT_TRUE(m.ShowTitleInterstitialOnLoaded);
  EXPECT_EQ(ads_.Objects(), objects + 1) << "one object for the two asks";
  Seconds(1);
  ASSERT_NE(ads_.FullScreen(), nullptr);
  EXPECT_EQ(AdManager::Shown().title, before + 1);
  EXPECT_FALSE(m.ShowTitleInterstitialOnLoaded);
  EXPECT_TRUE(engine().App().Paused()) << "a full-screen ad sends the game to the background";
  EXPECT_TRUE(Card().ActiveInScene());
  EXPECT_FALSE(Card("/CloseButton").ActiveInScene()) << "no close button in the first seconds";
  Seconds(LocalAdService::kCloseAfter);
  ASSERT_TRUE(Card("/CloseButton").ActiveInScene());
  Tap(Card("/CloseButton"));
  Frames(1);
  EXPECT_EQ(ads_.FullScreen(), nullptr);
  EXPECT_FALSE(engine().App().Paused());
  EXPECT_EQ(m.m_TitleInterstitialAd, 0u) << "the title placement loads its next one only when asked";
  EXPECT_EQ(AdManager::Shown().title, before + 1);
}

TEST_F(AdsSceneTest, AfterARetryInterstitialClosesTheNextOneIsLoading) {
  Start();
  AdManager& m = Ready();
  m.ShowRetryInterstitialAd();
  Seconds(1);
  if (kPaid) {
    EXPECT_EQ(ads_.FullScreen(), nullptr);
    return;
  }
  ASSERT_NE(ads_.FullScreen(), nullptr);
  // Kept to tell the old object from the one requested on close: an old id left in the field would
  // be caught.
  const AdId shown = m.m_RetryInterstitialAd;
  // A click on the card opens the store page; the card stays.
  const int clicks = ads_.Clicks();
  Tap(Card("/Frame"));
  EXPECT_EQ(ads_.Clicks(), clicks + 1);
  EXPECT_NE(ads_.FullScreen(), nullptr);
  Seconds(LocalAdService::kCloseAfter);
  // The two frames of the tap are far shorter than a load, so right after it the new object exists
  // but is not loaded.
  Tap(Card("/CloseButton"));
  EXPECT_NE(m.m_RetryInterstitialAd, 0u);
  EXPECT_NE(m.m_RetryInterstitialAd, shown) << "a fresh one";
  EXPECT_FALSE(ads_.IsLoaded(m.m_RetryInterstitialAd)) << "loading";
  Seconds(1);
  EXPECT_TRUE(ads_.IsLoaded(m.m_RetryInterstitialAd));
  EXPECT_EQ(ads_.FullScreen(), nullptr) << "not shown until asked for";
}

TEST_F(AdsSceneTest, TheBannerShowsInThePauseAndGoesWithIt) {
  // Consent is settled before the scene starts, so the pause can ask for its banner at once.
  Ready();
  GameManager& gm = Start();
  PastTitle();
  gm.windows->ActivePause();
  Seconds(1);
  SceneObject* banner = AdManager::Instance()->Object().FindChild("Banner");
  EXPECT_EQ(banner->ActiveInScene(), !kPaid);
  gm.windows->DisablePause();
  Frames(1);
  EXPECT_FALSE(banner->ActiveInScene());
}

TEST_F(AdsSceneTest, AVideoWatchedToItsEndPaysHalfTheRunsGoldOnceOnTheReturn) {
  Ready();
  // The run earns 1501 - 1000 = 501 gold. Half of it, cut to a whole number, is 250: the label
  // offers that much and the total ends at 1501 + 250 = 1751.
  GameManager& gm = GameOverWith(1000, 1501);
  SceneObject* watch = gm.windows->objGameover->FindChild("WatchButton2");
  ASSERT_TRUE(watch->ActiveInScene()) << "a loaded video offers the gold";
  EXPECT_EQ(watch->FindChild("Label")->Get<Label>()->Text(), "+250 G");
  Tap(*watch);
  Frames(2);
  ASSERT_NE(ads_.FullScreen(), nullptr);
  EXPECT_FALSE(watch->ActiveSelf()) << "each reward once per game over";
  Seconds(LocalAdService::kRewardSeconds + 0.5);
  // The end of the video only sets the flag. The gold is paid when the card is closed and the game
  // returns to the foreground, which is why the total is still 1501 here.
  EXPECT_TRUE(gm._isRewardVideoRewarded) << "earned";
  EXPECT_EQ(gm.GetHaveGold(), 1501) << "paid only when the game comes back";
  EXPECT_EQ(Card("/Countdown").Get<Label>()->Text(), TextTable::Instance().Get("Ads_RewardEarned"));
  const int paid = GameManager::RewardsPaid();
  Tap(Card("/CloseButton"));
  Frames(2);
  EXPECT_EQ(gm.GetHaveGold(), 1751);
  EXPECT_EQ(LastMessage(), TextTable::Instance().Get("GetGold"));
  EXPECT_EQ(SecurePrefs::GetLong(prefkeys::SlotKey(0, prefkeys::slot::kGold)), 1751) << "saved";
  // Back and forth twice more: nothing more.
  for (int i = 0; i < 2; ++i) {
    // Each pair imitates a trip to the background and back. One earned video must pay on one
    // return only, or each trip would add another 250.
    engine().NotifyAppPause(true);
    engine().NotifyAppPause(false);
  }
  EXPECT_EQ(gm.GetHaveGold(), 1751);
  EXPECT_EQ(GameManager::RewardsPaid(), paid + 1);
  Seconds(1);
  EXPECT_TRUE(AdManager::Instance()->IsRewardedAdReady()) << "the next video loaded after the close";
}

TEST_F(AdsSceneTest, AVideoClosedEarlyPaysNothingAndTheGemsStayAsSaved) {
  Ready();
  GameManager& gm = GameOverWith(0, 10);
  const int gems = Hero().GetGem();
  SceneObject* watch = gm.windows->objGameover->FindChild("WatchButton");
  ASSERT_TRUE(watch->ActiveInScene());
  Tap(*watch);
  Seconds(LocalAdService::kCloseAfter + 1);
  ASSERT_TRUE(Card("/CloseButton").ActiveInScene()) << "a video can be left before its end";
  EXPECT_NE(Card("/Countdown").Get<Label>()->Text().find("11"), std::string::npos) << "the seconds left show";
  Tap(Card("/CloseButton"));
  Frames(2);
  EXPECT_EQ(ads_.FullScreen(), nullptr);
  EXPECT_FALSE(engine().App().Paused());
  EXPECT_EQ(Hero().GetGem(), gems);
  EXPECT_FALSE(gm._isRewardVideoRewarded);
  // Watched to the end the gems come, and are saved.
  Seconds(1);
  // Called directly with 1, the gem reward, without going through the watch button, which was
  // already used in this game over.
  gm.ShowVideoAds(1);
  Seconds(LocalAdService::kRewardSeconds + 0.5);
  // The default is the old count, so a key not yet written also reads as unpaid. After the payment
  // the default is -1, so there the key must really have been saved.
  EXPECT_EQ(SecurePrefs::GetInt(prefkeys::SlotKey(0, prefkeys::slot::kGem), gems), gems)
      << "a kill while the video plays finds the old count";
  Tap(Card("/CloseButton"));
  Frames(2);
  EXPECT_EQ(Hero().GetGem(), gems + 6);
  EXPECT_EQ(SecurePrefs::GetInt(prefkeys::SlotKey(0, prefkeys::slot::kGem), -1), gems + 6);
  EXPECT_EQ(LastMessage(), TextTable::Instance().Get("GetGems"));
}

TEST_F(AdsSceneTest, WithAdsThatFailTheWatchButtonsStayAwayAndTheGameGoesOn) {
  Ready(AdsBehaviour::Fail);
  GameManager& gm = GameOverWith(1000, 3000);
  EXPECT_FALSE(gm.windows->objGameover->FindChild("WatchButton")->ActiveInScene());
  EXPECT_FALSE(gm.windows->objGameover->FindChild("WatchButton2")->ActiveInScene());
  // With the button hidden the request is made directly; with no video loaded it ends in a
  // message, not in a card or a payment.
  gm.ShowVideoAds(2);
  Frames(2);
  EXPECT_EQ(LastMessage(), TextTable::Instance().Get("LoadingVideo"));
  EXPECT_EQ(ads_.FullScreen(), nullptr);
  EXPECT_EQ(gm.GetHaveGold(), 3000);
  // A retry goes on without waiting for an interstitial that cannot load.
  gm.finish->RetryButton();
  Seconds(2);
  // A different GameManager is the sign that the retry began a new scene.
  EXPECT_NE(GameManager::Instance(), &gm);
  EXPECT_EQ(ads_.FullScreen(), nullptr);
  EXPECT_FALSE(engine().App().Paused());
}

}  // namespace
}  // namespace pellmoor::testing
