// Achievements reached in the real play scene: the kill that makes a hundred, the million gold, the
// potion drunk near death, the hundredth death and the first stage's clear each unlock theirs in the
// slot's record and on the platform, and the unlock shows as a notice over the play screen.
#include "GameSceneFixture.h"
#include "core/AchievementToast.h"
#include "core/Achievements.h"
#include "core/AchievementsManager.h"
#include "core/SocialManager.h"
#include "platform/services/GameServices.h"
#include "play/RunEconomy.h"
#include "play/RunFinish.h"

namespace pellmoor::testing {
namespace {

namespace keys = prefkeys;

class AchievementsInPlay : public GameSceneFixture {
 protected:
  AchievementsInPlay() : services_(&store_, TempDir() + "/cloud", {}) {
    GameServices::Install(&services_);
    SocialManager::DestroyInstance();
  }
  ~AchievementsInPlay() override {
    engine().Scenes().LoadFromText("Empty", R"({"objects": []})", "empty");
    SocialManager::DestroyInstance();
    GameServices::Install(nullptr);
  }

  bool Unlocked(Achievement a) {
    const std::string record = SecurePrefs::GetString(keys::SlotKey(0, keys::slot::kAchievements));
    const auto position = static_cast<std::size_t>(InfoOf(a).position);
    return record.size() == 25 && record[position] == '1';
  }
  int Reported(Achievement a) {
    int n = 0;
    for (const std::string& id : services_.UnlockedThisRun()) n += id == AchievementKey(InfoOf(a).position);
    return n;
  }
  AchievementToast& Toast() { return *Find("/UIRoot/AchievementToast").Get<AchievementToast>(); }

  // A run in progress, so that the play scene reads the slot's result counters.
  void Continue() {
    SecurePrefs::SetString(keys::SlotKey(0, keys::slot::kGameState), keys::kGameStateContinue);
  }

  LocalGameServices services_;
};

TEST_F(AchievementsInPlay, TheHundredthKillUnlocksAndShowsTheNotice) {
  Hand(0, 0);
  SecurePrefs::SetInt(keys::SlotKey(0, keys::slot::kKillTotal), 99);
  Continue();
  GameManager& gm = Start();
  PastTitle();
  EXPECT_FALSE(Unlocked(Achievement::ACH_Monster_Hunter));
  gm.finish->AddKillMonster();
  EXPECT_TRUE(Unlocked(Achievement::ACH_Monster_Hunter));
  Frames(2);
  EXPECT_EQ(Toast().ShownName(), "Monster Hunter");
  EXPECT_TRUE(Find("/UIRoot/AchievementToast/Box").ActiveInScene());
  // The next kills report nothing more, and the notice goes after its few seconds.
  gm.finish->AddKillMonster();
  EXPECT_EQ(Reported(Achievement::ACH_Monster_Hunter), 1);
  Frames(4 * 60);
  EXPECT_TRUE(Toast().ShownName().empty());
  EXPECT_FALSE(Find("/UIRoot/AchievementToast/Box").ActiveInScene());
}

TEST_F(AchievementsInPlay, AMillionGoldIsReportedOncePerScene) {
  Hand(0, 0);
  SecurePrefs::SetLong(keys::SlotKey(0, keys::slot::kGoldAmount), 999'990);
  Continue();
  GameManager& gm = Start();
  gm.economy->AddGold(5);
  EXPECT_FALSE(Unlocked(Achievement::ACH_Millionaire));
  gm.economy->AddGold(5);
  EXPECT_TRUE(Unlocked(Achievement::ACH_Millionaire));
  gm.economy->AddGold(500);
  EXPECT_EQ(Reported(Achievement::ACH_Millionaire), 1);
  EXPECT_FALSE(Unlocked(Achievement::ACH_The_Rich));
}

TEST_F(AchievementsInPlay, ThreePotionsNearDeathAreACandleInTheWind) {
  Hand(0, 0);
  Start();
  PastTitle();
  Hero().SetHPPotion(5);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(Unlocked(Achievement::ACH_Candle_In_The_Wind)) << i;
    Hero().SetCurHP(1);
    Hero().ClickHPPotion();
  }
  EXPECT_EQ(AchievementsManager::Instance()->countDangerHeal, 3);
  EXPECT_TRUE(Unlocked(Achievement::ACH_Candle_In_The_Wind));
  // A potion drunk in good health does not count.
  Hero().SetCurHP(Hero().GetHPMax() / 2);
  Hero().ClickHPPotion();
  EXPECT_EQ(AchievementsManager::Instance()->countDangerHeal, 3);
}

TEST_F(AchievementsInPlay, TheHundredthDeathAndTheFirstClear) {
  Hand(0, 0);
  SecurePrefs::SetInt(keys::SlotKey(0, keys::slot::kDeathCount), 98);
  Continue();
  GameManager& gm = Start();
  gm.finish->AddDeath();
  EXPECT_FALSE(Unlocked(Achievement::ACH_Death));
  gm.finish->AddDeath();
  EXPECT_TRUE(Unlocked(Achievement::ACH_Death));
  gm.finish->ClearStage();
  EXPECT_TRUE(Unlocked(Achievement::ACH_Newbie));
  EXPECT_FALSE(Unlocked(Achievement::ACH_Well_Done));
}

TEST_F(AchievementsInPlay, ClearingAnotherStageIsNoNewbie) {
  Hand(0, 3);
  GameManager& gm = Start();
  gm.finish->ClearStage();
  EXPECT_FALSE(Unlocked(Achievement::ACH_Newbie));
}

}  // namespace
}  // namespace pellmoor::testing
