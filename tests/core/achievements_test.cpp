// The achievement rules: which count unlocks which achievement (exact thresholds against "at least"), the
// kill latches that last as long as the application runs, the counters the slot keeps across sessions,
// and nothing recorded while signed out. Each case runs against the local platform on an in-memory store
// and the play scene's counter object.
#include "core/Achievements.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/AchievementsManager.h"
#include "core/PrefKeys.h"
#include "core/SecurePrefs.h"
#include "core/SocialManager.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/services/GameServices.h"
#include "support/EngineFixture.h"

namespace pellmoor::testing {
namespace {

namespace keys = prefkeys;

// The scene holds one object with the counter component and names its type by string, which is why
// the fixture registers the type before the first load.
constexpr const char* kScene = R"({"objects": [{"name": "AchievementsManager",
                                               "components": [{"type": "AchievementsManager"}]}]})";

// Every test gets its own store, platform and signed-in manager. The store and the platform are
// members, while the code under test reaches them through global pointers, so the constructor
// installs those pointers and the destructor takes them back.
class AchievementsTest : public EngineFixture {
 protected:
  // The order matters: the store is set before anything reads or writes preferences, the platform
  // before a SocialManager can be created, and the slot before the scene that counts for it.
  AchievementsTest() : services_(&store_, TempDir() + "/cloud", {{"high", BoardOrder::HigherFirst}}) {
    SecurePrefs::SetStore(&store_);
    SecurePrefs::InstallKeys();
    SecurePrefs::SeedKeyChoice(7);
    // A fixed clock lets a test compare the unlock date as text. The last field, 4, does not
    // appear in that text, which ends at the seconds.
    services_.SetClock([] { return LocalDateTime{2026, 12, 24, 21, 5, 9, 4}; });
    GameServices::Install(&services_);
    // The manager is a singleton that outlives a test, and the kill latches live in it. Dropping a
    // leftover one lets each test begin with open latches.
    SocialManager::DestroyInstance();
    AchievementsManager::RegisterType();
    // Record() reads slot 1 by number, so the chosen slot has to be the same one.
    SecurePrefs::SetInt(keys::kSlotPos, 1);
    StartScene();
  }
  // This body runs before the members are destroyed, so the manager is gone and both global
  // pointers are cleared while store_ and services_ still exist.
  ~AchievementsTest() override {
    SocialManager::DestroyInstance();
    GameServices::Install(nullptr);
    SecurePrefs::SetStore(nullptr);
  }

  // Calling this again within a test stands for entering play anew: the saved counters come back
  // from the slot and the unsaved ones start from none. The SocialManager and its latches are not
  // touched.
  void StartScene() {
    Load(kScene);
    Frames(1);
  }
  // Instance() is dereferenced unchecked, so a scene with the component must be loaded. Social()
  // has no such need: it makes a new manager on the first call after DestroyInstance().
  AchievementsManager& Counters() { return *AchievementsManager::Instance(); }
  SocialManager& Social() { return SocialManager::Instance(); }

  // Reads the stored text itself rather than asking the manager, so a test sees what was really
  // saved. A slot without a record reads as the default one.
  std::string Record() {
    return SecurePrefs::GetString(keys::SlotKey(1, keys::slot::kAchievements), keys::kDefaultAchievements);
  }
  // The record positions marked unlocked.
  std::set<int> Unlocked() {
    // The index of a character is the achievement's position, so a record with '1' at indexes 4
    // and 22 gives {4, 22}.
    std::set<int> out;
    const std::string r = Record();
    for (std::size_t i = 0; i < r.size(); ++i)
      if (r[i] == '1') out.insert(static_cast<int>(i));
    return out;
  }
  // The platform's unlocked records, by record position.
  std::set<int> OnPlatform() {
    // The platform knows achievements by key, so each id is led back through FindByKey to its
    // position, which makes the result comparable with Unlocked(). Ids the table doesn't know are
    // passed over.
    std::set<int> out;
    for (const AchievementRecord& r : services_.Achievements())
      if (const AchievementInfo* info = FindByKey(r.id); info && r.Unlocked()) out.insert(info->position);
    return out;
  }

  // Declared before services_, which is given its address: members are built in this order and
  // destroyed in reverse, so the store outlives the platform.
  MemoryPrefStore store_;
  LocalGameServices services_;
};

// --- Thresholds ---------------------------------------------------------------------------------------

struct ThresholdCase {
  const char* what;
  // Makes a single report with the final count, not the steps leading up to it.
  std::function<void(SocialManager&)> report;
  std::set<int> unlocked;  // record positions
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter; without
// it a failing case would show the raw bytes of the struct.
void PrintTo(const ThresholdCase& c, std::ostream* os) { *os << c.what; }

class Thresholds : public AchievementsTest, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(Thresholds, UnlockExactlyWhatTheCountReaches) {
  // Each case runs in a fresh fixture, so the expected set is what this one call unlocks, with
  // nothing carried over from the rows before it.
  GetParam().report(Social());
  EXPECT_EQ(Unlocked(), GetParam().unlocked);
  // The slot's record and the platform are written separately, so both are compared with the same
  // set.
  EXPECT_EQ(OnPlatform(), GetParam().unlocked);
}

// The set comes last and variadic because the preprocessor splits {5, 23, 8} at its commas;
// __VA_ARGS__ joins the pieces again into std::set<int> {5, 23, 8}.
#define CASE(what, call, ...)                                         \
  ThresholdCase {                                                     \
    what, [](SocialManager& s) { s.call; }, std::set<int> __VA_ARGS__ \
  }

// The rows around a threshold tell the two rules apart. An exact rule gives nothing one past its
// number, as with 101 options, while an "at least" rule still gives everything below, as with 5000
// kills. A count that jumps over an exact threshold therefore misses it.
INSTANTIATE_TEST_SUITE_P(
    EveryTable, Thresholds,
    ::testing::Values(
        // Dragons: exact counts 1, 5, 10 at positions 4, 22, 7.
        CASE("first dragon", UnlockProgressDragonAchievements(1), {4}),
        CASE("fifth dragon", UnlockProgressDragonAchievements(5), {22}),
        CASE("tenth dragon", UnlockProgressDragonAchievements(10), {7}),
        CASE("sixth dragon", UnlockProgressDragonAchievements(6), {}),
        CASE("eleventh dragon", UnlockProgressDragonAchievements(11), {}),
        // Options: exact 10, 50, 100 at 13, 16, 2.
        CASE("ninth option", UnlockProgressOptionAchievements(9), {}),
        CASE("tenth option", UnlockProgressOptionAchievements(10), {13}),
        CASE("fiftieth option", UnlockProgressOptionAchievements(50), {16}),
        CASE("hundredth option", UnlockProgressOptionAchievements(100), {2}),
        CASE("option count jumped past 100", UnlockProgressOptionAchievements(101), {}),
        // Air combos: exact 5, 20, 30 at 9, 19, 0.
        CASE("air combo 4", UnlockProgressAirAchievements(4), {}),
        CASE("air combo 5", UnlockProgressAirAchievements(5), {9}),
        CASE("air combo 20", UnlockProgressAirAchievements(20), {19}),
        CASE("air combo 30", UnlockProgressAirAchievements(30), {0}),
        CASE("air combo 31", UnlockProgressAirAchievements(31), {}),
        // Angel: exact 5, 7, 10 at 3, 10, 21.
        CASE("angel 5", UnlockProgressAngelAchievements(5), {3}),
        CASE("angel 6", UnlockProgressAngelAchievements(6), {}),
        CASE("angel 7", UnlockProgressAngelAchievements(7), {10}),
        CASE("angel 10", UnlockProgressAngelAchievements(10), {21}),
        // Candle: exact 3 at 24.
        CASE("two danger heals", UnlockProgressCandleAchievements(2), {}),
        CASE("three danger heals", UnlockProgressCandleAchievements(3), {24}),
        CASE("four danger heals", UnlockProgressCandleAchievements(4), {}),
        // Artifacts: at least 10 and 20 at 1 and 17.
        CASE("nine artifacts", UnlockProgressArtifactAchievements(9), {}),
        CASE("ten artifacts", UnlockProgressArtifactAchievements(10), {1}),
        CASE("fifteen artifacts", UnlockProgressArtifactAchievements(15), {1}),
        CASE("twenty artifacts", UnlockProgressArtifactAchievements(20), {1, 17}),
        // Kills: at least 100, 500, 1000 at 5, 23, 8; a larger count takes the smaller ones along.
        CASE("99 kills", UnlockProgressMonsterKillAchievements(99), {}),
        CASE("100 kills", UnlockProgressMonsterKillAchievements(100), {5}),
        CASE("999 kills", UnlockProgressMonsterKillAchievements(999), {5, 23}),
        CASE("1000 kills in one stroke", UnlockProgressMonsterKillAchievements(1000), {5, 23, 8}),
        CASE("5000 kills", UnlockProgressMonsterKillAchievements(5000), {5, 23, 8}),
        // The single ones.
        CASE("stage 1 cleared", UnlockProgressNewbiegAchievement(), {15}),
        CASE("real ending", UnlockProgressPrincessAchievement(), {12}),
        CASE("either ending", UnlockProgressWelldoneAchievement(), {18}),
        CASE("a hundred deaths", UnlockProgressNotAfraidAchievement(), {6}),
        CASE("a billion gold", UnlockProgressRichAchievement(), {14}),
        CASE("a million gold", UnlockProgressMilionAchievement(), {20})));

#undef CASE

// 25 distinct positions with 0 as the smallest and 24 as the largest leave no gap, so each
// character of the record belongs to exactly one achievement.
TEST_F(AchievementsTest, TheTableGivesEveryPositionToOneAchievement) {
  std::set<int> positions;
  for (const AchievementInfo& info : kAchievementTable) {
    EXPECT_TRUE(positions.insert(info.position).second) << info.name;
    // Addresses are compared, so both lookups must return the table's own entry and not an equal
    // copy.
    EXPECT_EQ(FindByKey(AchievementKey(info.position)), &info) << info.name;
    EXPECT_EQ(&InfoOf(info.value), &info);
  }
  EXPECT_EQ(positions.size(), 25u);
  EXPECT_EQ(*positions.begin(), 0);
  EXPECT_EQ(*positions.rbegin(), 24);
  EXPECT_EQ(FindByKey("another.game.ACH_Newbie"), nullptr);
}

// --- Latches, sign-in and what the slot keeps ------------------------------------------------------------

TEST_F(AchievementsTest, EachKillAchievementIsReportedOncePerRunOfTheApplication) {
  Social().UnlockProgressMonsterKillAchievements(100);
  EXPECT_EQ(Unlocked(), (std::set<int>{5}));
  // Wiped from the record (another slot, say): the latch keeps it from being reported again in this run.
  SecurePrefs::SetString(keys::SlotKey(1, keys::slot::kAchievements), keys::kDefaultAchievements);
  // The record was changed directly in the store, so the scene is loaded again before the next
  // report.
  StartScene();
  // 101 reaches only the threshold of 100, whose latch is closed. 600 reaches 100 and 500, and
  // only the second is still open, which leaves position 23 alone.
  Social().UnlockProgressMonsterKillAchievements(101);
  Social().UnlockProgressMonsterKillAchievements(600);
  EXPECT_EQ(Unlocked(), (std::set<int>{23}));
  EXPECT_TRUE(Social().bkillMonsterLock1);
  EXPECT_TRUE(Social().bkillMonsterLock2);
  EXPECT_FALSE(Social().bkillMonsterLock3);
  // The next run of the application starts with open latches.
  SocialManager::DestroyInstance();
  // The new manager reports 100 again although the count is already past it, and 23 is still there
  // from the record.
  Social().UnlockProgressMonsterKillAchievements(101);
  EXPECT_EQ(Unlocked(), (std::set<int>{5, 23}));
}

TEST_F(AchievementsTest, SignedOutNothingIsRecordedAndTheNextChanceCountsAgain) {
  // The first call creates the manager, which signs in on its own. The sign-out thus meets a
  // manager that was already signed in.
  Social();
  services_.SignOut();
  Social().UnlockProgressDragonAchievements(1);
  Social().UnlockProgressMonsterKillAchievements(1000);
  Social().UnlockProgressWelldoneAchievement();
  EXPECT_EQ(Record(), keys::kDefaultAchievements);
  EXPECT_TRUE(services_.Achievements().empty());
  // The local profile stays signed out in the next run, until the player signs in.
  SocialManager::DestroyInstance();
  EXPECT_FALSE(Social().Authenticated());
  services_.SignInByPlayer({});
  Social().UnlockProgressWelldoneAchievement();
  // Only 18 appears: the dragon and kill reports made while signed out were not queued for later
  // delivery.
  EXPECT_EQ(Unlocked(), (std::set<int>{18}));
}

TEST_F(AchievementsTest, ARepeatedSignInOnlyWarns) {
  // Creating the manager is enough to sign in; the explicit call below is already the second one.
  Social();
  EXPECT_TRUE(Logged("Login successful!"));
  Social().Authenticate();
  EXPECT_TRUE(Logged("Ignoring repeated call to Authenticate()."));
  EXPECT_TRUE(Social().Authenticated());
  // The ignored call must not leave a sign-in marked as under way.
  EXPECT_FALSE(Social().mAuthenticating);
}

TEST_F(AchievementsTest, TheSixthDragonDoesNothingAndTheCountIsSaved) {
  // AddKillDragon reports by itself. The counts run from 1 to 6: 1 unlocks position 4, 5 unlocks
  // 22, and 6 matches nothing.
  for (int i = 0; i < 6; ++i) Counters().AddKillDragon();
  EXPECT_EQ(Unlocked(), (std::set<int>{4, 22}));
  EXPECT_EQ(SecurePrefs::GetInt(keys::SlotKey(1, keys::slot::kCountKillDragon)), 6);
  // The next play scene goes on from the saved count.
  StartScene();
  // These are dragons 7 to 10, and 10 unlocks position 7. Had the count started over, they would
  // be 1 to 4 and unlock nothing new.
  for (int i = 0; i < 4; ++i) Counters().AddKillDragon();
  EXPECT_EQ(Unlocked(), (std::set<int>{4, 22, 7}));
}

TEST_F(AchievementsTest, OptionsCountAcrossSessions) {
  for (int i = 0; i < 10; ++i) {
    Counters().AddEnchantCount();
    // The report is made here with the count just raised, so every value from 1 upwards is passed
    // on and no exact threshold is skipped.
    Social().UnlockProgressOptionAchievements(Counters().countAddOption);
  }
  EXPECT_EQ(Unlocked(), (std::set<int>{13}));
  // The game closes and comes back: a new run of the application and a new play scene.
  SocialManager::DestroyInstance();
  StartScene();
  EXPECT_EQ(Counters().countAddOption, 10);
  // The count goes from 11 to 50 and unlocks 16 on the last step; 13 is kept from the first
  // session.
  for (int i = 0; i < 40; ++i) {
    Counters().AddEnchantCount();
    Social().UnlockProgressOptionAchievements(Counters().countAddOption);
  }
  EXPECT_EQ(Unlocked(), (std::set<int>{13, 16}));
  EXPECT_EQ(SecurePrefs::GetInt(keys::SlotKey(1, keys::slot::kCountAddOption)), 50);
}

TEST_F(AchievementsTest, AngelTouchesCountPerAppearance) {
  // Without the reset, the two rounds of four would add up to 8 and pass the thresholds of 5 and
  // 7.
  for (int i = 0; i < 4; ++i) Counters().AddTouchAngel();
  Counters().InitTouchAngel();  // the angel leaves
  for (int i = 0; i < 4; ++i) Counters().AddTouchAngel();
  EXPECT_TRUE(Unlocked().empty());
  Counters().AddTouchAngel();
  EXPECT_EQ(Unlocked(), (std::set<int>{3}));
  // Not saved: a new play scene starts from none.
  StartScene();
  EXPECT_EQ(Counters().countTouchAngel, 0);
}

TEST_F(AchievementsTest, DangerHealsCountPerPlayScene) {
  // Two heals in each of two scenes would make four and pass the threshold of 3 if the count were
  // carried over. The fifth heal overall is the third of its scene and unlocks 24.
  Counters().AddDangerHeal();
  Counters().AddDangerHeal();
  StartScene();
  Counters().AddDangerHeal();
  Counters().AddDangerHeal();
  EXPECT_TRUE(Unlocked().empty());
  Counters().AddDangerHeal();
  EXPECT_EQ(Unlocked(), (std::set<int>{24}));
}

TEST_F(AchievementsTest, TheArtifactMasterWantsEveryArtifactAtLevelTen) {
  for (std::string_view level : keys::slot::kArtifactLevels) SecurePrefs::SetInt(keys::SlotKey(1, level), 10);
  // A single artifact at 9 is enough to withhold the achievement. The levels are read from the
  // slot at the time of the report, so raising it to 10 needs no new scene.
  SecurePrefs::SetInt(keys::SlotKey(1, keys::slot::kArtifactLevels[19]), 9);
  Social().UnlockProgressArtifactMasterAchievement();
  EXPECT_TRUE(Unlocked().empty());
  SecurePrefs::SetInt(keys::SlotKey(1, keys::slot::kArtifactLevels[19]), 10);
  Social().UnlockProgressArtifactMasterAchievement();
  EXPECT_EQ(Unlocked(), (std::set<int>{11}));
}

TEST_F(AchievementsTest, TheBeginningWantsASavedKingdom) {
  Social().UnlockProgressBeginningAchievement();
  EXPECT_TRUE(Unlocked().empty());
  // The first, refused report must not block the second. The position is 15, the same one that
  // clearing stage 1 unlocks.
  SecurePrefs::SetInt(keys::SlotKey(1, keys::slot::kSaveKingdom), 1);
  Social().UnlockProgressBeginningAchievement();
  EXPECT_EQ(Unlocked(), (std::set<int>{15}));
}

TEST_F(AchievementsTest, TheRecordOfTheSlotIsKeptAndAnUnlockCarriesItsDate) {
  SecurePrefs::SetString(keys::SlotKey(1, keys::slot::kAchievements), "1000000000000000000000000");
  StartScene();
  Social().UnlockProgressAirAchievements(5);
  EXPECT_EQ(Unlocked(), (std::set<int>{0, 9}));
  // Another slot's record is its own.
  EXPECT_EQ(SecurePrefs::GetString(keys::SlotKey(0, keys::slot::kAchievements), "none"), "none");
  const std::vector<AchievementRecord> records = services_.Achievements();
  // Position 0 came from the stored text and was never reported, so the platform holds only the
  // new unlock, position 9.
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].id, AchievementKey(9));
  EXPECT_EQ(records[0].unlockedAt, "2026-12-24 21:05:09");
  // Reported again later: the first date stays and no second notice comes.
  EXPECT_EQ(services_.TakeUnlockNotices().size(), 1u);
  // With the clock moved on, a second report that wrote its date again would show up as 2027.
  services_.SetClock([] { return LocalDateTime{2027, 1, 2, 3, 4, 5, 6}; });
  Social().UnlockProgressAirAchievements(5);
  EXPECT_EQ(services_.Achievements()[0].unlockedAt, "2026-12-24 21:05:09");
  // Taking the notices above emptied the list, so anything found here would come from the second
  // report.
  EXPECT_TRUE(services_.TakeUnlockNotices().empty());
}

}  // namespace
}  // namespace pellmoor::testing
