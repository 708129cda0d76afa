// The local game-services platform: the profile's sign-in, achievement records, the two kinds of board,
// and the saved games of the cloud folder (atomic writes with a backup, damaged and foreign files, copies
// reconciled by the longest played time).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/prefs/MemoryPrefStore.h"
#include "platform/services/GameServices.h"

namespace pellmoor {
namespace {

namespace fs = std::filesystem;

// Copies each character as a raw byte, so 0x89 at the start of the fake cover stays 0x89. A
// literal passed here ends at its first NUL, as string_view measures it.
std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

// Reads in binary so that the bytes compare exactly. A missing file gives an empty string, which
// Decode rejects, so the backup checks fail when there is no backup.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held. It creates no folder, so the folder has to exist before the
// call.
void WriteAll(const fs::path& p, std::string_view bytes) {
  std::ofstream out(p, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Fixture for a signed-in service with its own folder, preference store and hand-moved clock.
// Calling Make() again stands for the next start of the game, since store_ and the folder outlive
// each service. The service holds a pointer to store_, so store_ has to stay declared before
// services_: members are destroyed in reverse order.
class LocalServicesTest : public ::testing::Test {
 protected:
  LocalServicesTest() {
    // The test name in the path keeps tests that run at the same time out of each other's folders.
    dir_ = fs::temp_directory_path() /
           ("pellmoor-services-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run with the same seed and test name may have left.
    fs::remove_all(dir_);
    services_ = Make();
  }
  ~LocalServicesTest() override { fs::remove_all(dir_); }

  // In "services_ = Make()" the new service is built and signed in before the old one is
  // destroyed, so both exist on the same store for a moment.
  std::unique_ptr<LocalGameServices> Make() {
    auto s = std::make_unique<LocalGameServices>(
        &store_, dir_ / "cloud",
        std::vector<BoardDefinition>{{"high", BoardOrder::HigherFirst}, {"time", BoardOrder::LowerFirst}});
    // The lambda reads minute_ at each call, so a test moves time by changing the field. With
    // minute_ at 1 the records show "2026-12-24 20:01:00".
    s->SetClock([this] { return LocalDateTime{2026, 12, 24, 20, minute_, 0, 4}; });
    // This is the quiet sign-in. Its result is not looked at here, because after a SignOut kept in
    // the store it is expected to fail.
    s->SignIn({});
    return s;
  }

  // Opens, then commits `data` with a played time: what a save does.
  ServiceStatus Save(std::string_view data, double played = 0) {
    // Stays Unavailable if no callback runs. The callbacks write to this local by reference, so
    // they have to run before the service's calls return.
    ServiceStatus result = ServiceStatus::Unavailable;
    services_->OpenSavedGame("PellmoorSav", DataSource::ReadCacheOrNetwork, ConflictStrategy::LongestPlaytime,
                             [&](ServiceStatus s, const SavedGameInfo& game) {
                               // A failed open ends the save with the open's own status, and
                               // nothing is committed.
                               if (s != ServiceStatus::Success) {
                                 result = s;
                                 return;
                               }
                               SavedGameUpdate update;
                               update.playedSeconds = played;
                               update.description = "Saved Game at now";
                               update.coverPng = Bytes("\x89PNG fake");
                               services_->CommitSavedGame(
                                   game, Bytes(data), update,
                                   [&](ServiceStatus c, const SavedGameInfo&) { result = c; });
                             });
    // Moves on after failed saves too, so that consecutive saves get different times: the first is
    // stamped 20:01, the second 20:02.
    ++minute_;
    return result;
  }
  // Opens and reads: what a load does. The status of the first step that failed, and the data.
  std::pair<ServiceStatus, std::string> Load() {
    // The text stays empty when the open fails, so a test can tell from the pair that no data came
    // through.
    std::pair<ServiceStatus, std::string> result{ServiceStatus::Unavailable, ""};
    services_->OpenSavedGame("PellmoorSav", DataSource::ReadCacheOrNetwork, ConflictStrategy::LongestPlaytime,
                             [&](ServiceStatus s, const SavedGameInfo& game) {
                               if (s != ServiceStatus::Success) {
                                 result.first = s;
                                 return;
                               }
                               services_->ReadSavedGame(
                                   game, [&](ServiceStatus r, const std::vector<std::uint8_t>& d) {
                                     result = {r, std::string(d.begin(), d.end())};
                                   });
                             });
    return result;
  }
  // The main file in the default folder. It does not follow SetCloudDir, so the test that changes
  // folders builds its own path.
  fs::path File() const { return dir_ / "cloud" / "PellmoorSav.pmsave"; }

  fs::path dir_;
  int minute_ = 1;
  MemoryPrefStore store_;
  std::unique_ptr<LocalGameServices> services_;
};

TEST_F(LocalServicesTest, TheProfileStaysSignedOutUntilThePlayerSignsIn) {
  EXPECT_TRUE(services_->SignedIn());
  services_->SignOut();
  EXPECT_FALSE(services_->SignedIn());
  // The next run of the game: the quiet sign-in at start fails, the player's own succeeds.
  services_ = Make();
  EXPECT_FALSE(services_->SignedIn());
  // Two flags, because a callback that says no must be told apart from one that never ran.
  bool answered = false, ok = true;
  services_->SignIn([&](bool r) {
    answered = true;
    ok = r;
  });
  EXPECT_TRUE(answered);
  EXPECT_FALSE(ok);
  services_->SignInByPlayer([&](bool r) { ok = r; });
  EXPECT_TRUE(ok);
  services_ = Make();
  EXPECT_TRUE(services_->SignedIn());
}

TEST_F(LocalServicesTest, SignedOutNothingIsReportedOrSaved) {
  services_->SignOut();
  // Starts true, so the first check passes only if the callback ran and answered false.
  bool ok = true;
  services_->ReportProgress("a", 100, [&](bool r) { ok = r; });
  EXPECT_FALSE(ok);
  services_->ReportScore("high", 5, [&](bool r) { ok = r; });
  EXPECT_FALSE(ok);
  EXPECT_EQ(Save("data"), ServiceStatus::NotSignedIn);
  EXPECT_EQ(Load().first, ServiceStatus::NotSignedIn);
  EXPECT_TRUE(services_->Achievements().empty());
  EXPECT_TRUE(services_->TopScores("high", 10).empty());
  EXPECT_EQ(services_->ScoresPosted(), 0);
  EXPECT_FALSE(fs::exists(File()));
  EXPECT_FALSE(services_->ShowAchievementsUI());
}

// Covers three rules: a lower report is ignored (40, then 20, stays 40), a value over 100 is cut
// to 100 (250 becomes 100), and a repeated 100 neither moves the unlock date nor adds a second
// notice.
TEST_F(LocalServicesTest, ProgressOnlyRisesAndAnUnlockKeepsItsFirstDate) {
  services_->ReportProgress("a", 40, {});
  services_->ReportProgress("a", 20, {});
  ASSERT_EQ(services_->Achievements().size(), 1u);
  EXPECT_EQ(services_->Achievements()[0].progress, 40);
  EXPECT_FALSE(services_->Achievements()[0].Unlocked());
  services_->ReportProgress("a", 100, {});
  // The repeat comes at 20:30, so a date that was overwritten would no longer read 20:01.
  minute_ = 30;
  services_->ReportProgress("a", 100, {});
  services_->ReportProgress("b", 250, {});
  const std::vector<AchievementRecord> r = services_->Achievements();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].unlockedAt, "2026-12-24 20:01:00");
  EXPECT_EQ(r[1].progress, 100);
  EXPECT_EQ(services_->TakeUnlockNotices(), (std::vector<std::string>{"a", "b"}));
  // Still two after the notices were taken: taking them does not empty the list for this run.
  EXPECT_EQ(services_->UnlockedThisRun().size(), 2u);
  // Records live in the store: a new platform on it finds them.
  services_ = Make();
  EXPECT_EQ(services_->Achievements().size(), 2u);
}

TEST_F(LocalServicesTest, BoardsKeepTheirBestTenInTheirOrder) {
  // Twelve scores for ten places. On "high" the two lowest, 5 and 1, drop out. The two 700s are
  // posted second and fourth, at 20:02 and 20:04, which lets the test see how ties are ordered.
  const std::vector<std::int64_t> scores = {50, 700, 20, 700, 90, 10, 300, 1, 65, 880, 5, 400};
  for (std::int64_t s : scores) {
    services_->ReportScore("high", s, {});
    services_->ReportScore("time", s, {});
    ++minute_;
  }
  // Twelve posts to each of two boards. Posts that end up outside the best ten count as well.
  EXPECT_EQ(services_->ScoresPosted(), 24);
  const std::vector<ScoreEntry> high = services_->TopScores("high", 10);
  std::vector<std::int64_t> got;
  for (const ScoreEntry& e : high) got.push_back(e.score);
  EXPECT_EQ(got, (std::vector<std::int64_t>{880, 700, 700, 400, 300, 90, 65, 50, 20, 10}));
  // Equal scores: the earlier post ranks first.
  EXPECT_EQ(high[1].postedAt, "2026-12-24 20:02:00");
  EXPECT_EQ(high[2].postedAt, "2026-12-24 20:04:00");
  got.clear();
  for (const ScoreEntry& e : services_->TopScores("time", 3)) got.push_back(e.score);
  EXPECT_EQ(got, (std::vector<std::int64_t>{1, 5, 10}));
  EXPECT_EQ(services_->PlayerBest("time")->score, 1);
  EXPECT_EQ(services_->PlayerBest("high")->player, "Player");
  bool ok = true;
  services_->ReportScore("no such board", 1, [&](bool r) { ok = r; });
  EXPECT_FALSE(ok);
  EXPECT_FALSE(services_->PlayerBest("no such board").has_value());
}

TEST_F(LocalServicesTest, ADamagedBoardLineIsDroppedNotTheBoard) {
  // A line is score, date and player, split by bars. The second line has no bars and the third has
  // an empty score, so both are dropped. The last is kept although "d" is no date, so the date is
  // not checked on reading.
  store_.SetString("GameServices.Board.high",
                   "120|2026-12-24 20:00:00|Player\nnot a line\n|x|y\n90|d|Player");
  std::vector<std::int64_t> got;
  for (const ScoreEntry& e : services_->TopScores("high", 10)) got.push_back(e.score);
  EXPECT_EQ(got, (std::vector<std::int64_t>{120, 90}));
}

TEST_F(LocalServicesTest, ASaveIsReadBackAndTheOldCopyIsKept) {
  // A game that was never saved loads as Success with no data, not as an error.
  EXPECT_EQ(Load(), (std::pair<ServiceStatus, std::string>{ServiceStatus::Success, ""}));  // none yet
  ASSERT_EQ(Save("GPv2:first"), ServiceStatus::Success);
  ASSERT_EQ(Save("GPv2:second"), ServiceStatus::Success);
  EXPECT_EQ(Load(), (std::pair<ServiceStatus, std::string>{ServiceStatus::Success, "GPv2:second"}));
  // The previous copy stays beside it, whole.
  const auto backup = savedgames::Decode(ReadAll(File().string() + ".bak"));
  ASSERT_TRUE(backup.has_value());
  EXPECT_EQ(std::string(backup->data.begin(), backup->data.end()), "GPv2:first");
  EXPECT_EQ(ReadAll(dir_ / "cloud" / "PellmoorSav.cover.png"), "\x89PNG fake");
  const std::vector<SavedGameInfo> games = services_->SavedGames();
  ASSERT_EQ(games.size(), 1u);
  EXPECT_EQ(games[0].description, "Saved Game at now");
  // The time of the second save, made with minute_ at 2.
  EXPECT_EQ(games[0].modifiedAt, "2026-12-24 20:02:00");
  EXPECT_TRUE(games[0].hasCover);
  EXPECT_FALSE(fs::exists(File().string() + ".tmp"));
}

TEST_F(LocalServicesTest, ADamagedOrForeignFileIsAFailureNeverData) {
  ASSERT_EQ(Save("GPv2:good"), ServiceStatus::Success);
  const std::string good = ReadAll(File());
  struct Case {
    const char* what;
    std::string bytes;
    bool wholeFile = false;  // a whole saved game, only not this one
  };
  std::string flipped = good;
  // Picks a replacement that differs from the last byte whatever that byte is. The length stays
  // the same, so the size alone cannot give the change away.
  flipped.back() = flipped.back() == 'd' ? 'e' : 'd';
  std::string renamed = good;
  // Both names have 11 characters, so 16 bytes replace 16 and the file still decodes. Load
  // therefore has to compare the name in the header with the one asked for.
  renamed.replace(renamed.find("name=PellmoorSav"), 16, "name=OtherSave00");
  const std::vector<Case> cases = {
      {"empty", ""},
      {"cut in the header", good.substr(0, 30)},
      {"cut in the data", good.substr(0, good.size() - 2)},
      {"one byte changed", flipped},
      {"longer than it says", good + "x"},
      {"another game's file", "PK\x03\x04 a zip archive, say"},
      {"the text alone, without its header", "GPv2:0:0"},
      {"another saved game's file under this name", renamed, true},
  };
  for (const Case& c : cases) {
    WriteAll(File(), c.bytes);
    const auto [status, data] = Load();
    EXPECT_EQ(status, ServiceStatus::Damaged) << c.what;
    EXPECT_TRUE(data.empty()) << c.what;
    EXPECT_EQ(savedgames::Decode(c.bytes).has_value(), c.wholeFile) << c.what;
  }
  // A good save replaces the damaged file, and the backup of the last good copy stays.
  ASSERT_EQ(Save("GPv2:again"), ServiceStatus::Success);
  EXPECT_EQ(Load().second, "GPv2:again");
  EXPECT_TRUE(savedgames::Decode(ReadAll(File().string() + ".bak")).has_value());
}

TEST_F(LocalServicesTest, CopiesOfOneGameAreReconciledByTheLongestPlayedTime) {
  ASSERT_EQ(Save("GPv2:short", 10), ServiceStatus::Success);
  // A sync tool's copy from another machine that played longer, saved earlier.
  SavedGameInfo other{"PellmoorSav", "other machine", 500, "2026-12-01 08:00:00", false};
  WriteAll(dir_ / "cloud" / "PellmoorSav (conflicted copy).pmsave",
           savedgames::Encode(other, Bytes("GPv2:long")));
  EXPECT_EQ(Load().second, "GPv2:long");
  // With equal played times the later save wins.
  ASSERT_EQ(Save("GPv2:later", 500), ServiceStatus::Success);
  EXPECT_EQ(Load().second, "GPv2:later");
  // The copy is listed once, as one game.
  EXPECT_EQ(services_->SavedGames().size(), 1u);
}

TEST_F(LocalServicesTest, TheFolderComesFromTheStoreOnceNamed) {
  EXPECT_EQ(services_->CloudDir(), dir_ / "cloud");
  std::string why;
  EXPECT_FALSE(LocalGameServices::UsableFolder("relative/folder", &why));
  EXPECT_FALSE(why.empty());
  // WriteAll needs the folder, and no save has created it yet.
  fs::create_directories(dir_);
  WriteAll(dir_ / "a-file", "x");
  EXPECT_FALSE(LocalGameServices::UsableFolder(dir_ / "a-file", &why));
  ASSERT_TRUE(LocalGameServices::UsableFolder(dir_ / "shared", &why)) << why;
  services_->SetCloudDir(dir_ / "shared");
  ASSERT_EQ(Save("GPv2:shared"), ServiceStatus::Success);
  EXPECT_TRUE(fs::exists(dir_ / "shared" / "PellmoorSav.pmsave"));
  // Make() passes dir_ / "cloud" again, yet the folder kept in the store takes precedence.
  services_ = Make();
  EXPECT_EQ(services_->CloudDir(), dir_ / "shared");
  // An empty path goes back to the folder given at construction.
  services_->SetCloudDir({});
  EXPECT_EQ(services_->CloudDir(), dir_ / "cloud");
}

TEST_F(LocalServicesTest, AWriteThatCannotHappenLeavesTheOldCopy) {
  ASSERT_EQ(Save("GPv2:kept"), ServiceStatus::Success);
  std::string why;
  // The missing parent folder is not created; the call returns false and gives a reason.
  EXPECT_FALSE(savedgames::WriteAtomically(dir_ / "no such folder" / "x.pmsave", "data", true, &why));
  EXPECT_FALSE(why.empty());
  // A folder in the place of the temporary file: the write fails and the old copy is untouched.
  fs::create_directories(File().string() + ".tmp");
  const std::string before = ReadAll(File());
  EXPECT_EQ(Save("GPv2:new"), ServiceStatus::WriteFailed);
  // Compares the whole file, header included, so a changed date or played time would show too.
  EXPECT_EQ(ReadAll(File()), before);
  EXPECT_EQ(Load().second, "GPv2:kept");
}

TEST_F(LocalServicesTest, DialogsNeedAScreenHost) {
  // Starts as Success, so the check needs the callback to run even though no dialog can open.
  ServiceStatus status = ServiceStatus::Success;
  services_->ShowSelectSavedGame({"t", 1, true, true},
                                 [&](ServiceStatus s, const SavedGameInfo&) { status = s; });
  EXPECT_EQ(status, ServiceStatus::Unavailable);
  EXPECT_FALSE(services_->ShowLeaderboardUI());
}

// The name becomes part of a file name, so separators and ".." could lead out of the folder. A dot
// is fine inside a name, as in "save-2.v1", but not at its start.
TEST(SavedGameNames, OnlyPlainFileNames) {
  for (const char* good : {"PellmoorSav", "a", "save-2.v1", "A_b"})
    EXPECT_TRUE(savedgames::IsValidName(good)) << good;
  for (const char* bad : {"", ".hidden", "../up", "a/b", "a b", "a\\b", "é"})
    EXPECT_FALSE(savedgames::IsValidName(bad)) << bad;
  EXPECT_FALSE(savedgames::IsValidName(std::string(65, 'a')));
}

}  // namespace
}  // namespace pellmoor
