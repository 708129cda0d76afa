// The saved state through SecurePrefs on the SQLite store: a process writing it every frame is killed with
// SIGKILL at random moments, over and over. After each kill the file must pass SQLite's integrity check,
// open without any recovery, and hold exactly the state of the last commit the child reported (or of the
// one after, which it made but had no time to report), every value with a valid digest.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "core/SecurePrefs.h"
#include "platform/prefs/PrefFiles.h"
#include "platform/prefs/PrefsTestSupport.h"
#include "platform/prefs/SqlitePrefStore.h"

namespace pellmoor {
namespace {

// Each frame writes every kind of value under rotating keys, deletes a key, and bumps the frame counter.
constexpr std::int64_t kIntKeys = 64;
constexpr std::int64_t kOtherKeys = 16;
constexpr std::int64_t kDeletedKeys = 8;

std::string Key(char kind, std::int64_t n) {
  std::string key = std::to_string(n);
  key.insert(key.begin(), kind);
  return key;
}
std::int64_t LongValue(std::int64_t frame) { return frame * 3'000'000'007LL; }
float FloatValue(std::int64_t frame) { return static_cast<float>(frame) * 0.25f; }
std::string TextValue(std::int64_t frame) {
  return "frame-" + std::to_string(frame) + std::string(static_cast<std::size_t>(frame % 50), 'x');
}

void WriteFrame(std::int64_t f) {
  SecurePrefs::SetInt(Key('i', f % kIntKeys), static_cast<std::int32_t>(f));
  SecurePrefs::SetLong(Key('l', f % kOtherKeys), LongValue(f));
  SecurePrefs::SetFloat(Key('f', f % kOtherKeys), FloatValue(f));
  SecurePrefs::SetString(Key('s', f % kOtherKeys), TextValue(f));
  SecurePrefs::DeleteKey(Key('d', (f + kDeletedKeys / 2) % kDeletedKeys));
  SecurePrefs::SetInt(Key('d', f % kDeletedKeys), static_cast<std::int32_t>(f));
  SecurePrefs::SetInt("counter", static_cast<std::int32_t>(f));
}

// The last frame <= c (frames start at 1) whose number is r modulo m.
std::optional<std::int64_t> LastFrame(std::int64_t c, std::int64_t m, std::int64_t r) {
  std::int64_t f = c - ((c - r) % m + m) % m;
  if (f < 1) return std::nullopt;
  return f;
}

// Checks the store against the state after frames 1..c; returns the number of mismatches.
int CountMismatches(std::int64_t c) {
  int bad = 0;
  auto expect = [&bad](bool ok, const std::string& what) {
    if (!ok) {
      ++bad;
      ADD_FAILURE() << what;
    }
  };
  expect(SecurePrefs::GetInt("counter", -1) == (c == 0 ? -1 : c), "counter");
  for (std::int64_t j = 0; j < kIntKeys; ++j) {
    auto f = LastFrame(c, kIntKeys, j);
    expect(SecurePrefs::GetInt(Key('i', j), -1) == (f ? *f : -1), Key('i', j));
  }
  for (std::int64_t j = 0; j < kOtherKeys; ++j) {
    auto f = LastFrame(c, kOtherKeys, j);
    expect(SecurePrefs::GetLong(Key('l', j), -1) == (f ? LongValue(*f) : -1), Key('l', j));
    expect(SecurePrefs::GetFloat(Key('f', j), -1) == (f ? FloatValue(*f) : -1), Key('f', j));
    expect(SecurePrefs::GetString(Key('s', j), "-") == (f ? TextValue(*f) : "-"), Key('s', j));
  }
  for (std::int64_t j = 0; j < kDeletedKeys; ++j) {
    auto written = LastFrame(c, kDeletedKeys, j);
    auto deleted = LastFrame(c, kDeletedKeys, (j + kDeletedKeys / 2) % kDeletedKeys);
    bool present = written && (!deleted || *written > *deleted);
    expect(SecurePrefs::GetInt(Key('d', j), -1) == (present ? *written : -1), Key('d', j));
    expect(SecurePrefs::HasKey(Key('d', j)) == present, Key('d', j) + " presence");
  }
  return bad;
}

[[noreturn]] void RunChild(const std::string& db, int reportFd) {
  SqlitePrefStore store(db);
  SecurePrefs::SetStore(&store);
  SecurePrefs::InstallKeys();
  std::int64_t frame = SecurePrefs::GetInt("counter", 0);
  for (;;) {
    ++frame;
    WriteFrame(frame);
    store.Commit();
    if (store.CommitFailing()) _exit(3);
    std::int32_t report = static_cast<std::int32_t>(frame);
    if (write(reportFd, &report, sizeof report) != sizeof report) _exit(4);
  }
}

TEST(CrashSafety, KilledWritersLeaveTheLastCommittedState) {
  constexpr int kKills = 150;
  testing::ScratchDir dir;
  std::string db = PrefsDatabasePath(dir.Path());
  std::mt19937 random(20240607);
  std::uniform_int_distribution<int> delayUs(0, 6000);
  std::int64_t previous = 0;
  std::int64_t framesCommitted = 0;

  for (int kill = 0; kill < kKills; ++kill) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::fflush(nullptr);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      RunChild(db, fds[1]);
    }
    close(fds[1]);
    // Every other kill waits for the writer's first commit, so that at least half of them land among the
    // frames; the others may land anywhere, start-up and backup included.
    std::int64_t reported = previous;
    std::int32_t value;
    if (kill % 2 == 0 && read(fds[0], &value, sizeof value) == sizeof value) reported = value;
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
    ::kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer stopped by itself: " << status;
    while (read(fds[0], &value, sizeof value) == sizeof value) reported = value;
    close(fds[0]);

    testing::LogCapture log;
    SqlitePrefStore store(db);
    ASSERT_TRUE(store.Outcome() == SqlitePrefStore::OpenOutcome::Opened ||
                store.Outcome() == SqlitePrefStore::OpenOutcome::Created)
        << log.All();
    ASSERT_EQ(log.Count(LogLevel::Warning), 0) << log.All();
    ASSERT_EQ(testing::QueryText(db, "PRAGMA integrity_check"), "ok");
    SecurePrefs::SetStore(&store);
    SecurePrefs::InstallKeys();
    std::int64_t counter = SecurePrefs::GetInt("counter", 0);
    ASSERT_TRUE(counter == reported || counter == reported + 1)
        << "kill " << kill << ": reported " << reported << ", stored " << counter;
    ASSERT_EQ(CountMismatches(counter), 0) << "kill " << kill << " at frame " << counter;
    SecurePrefs::SetStore(nullptr);
    framesCommitted += counter - previous;
    previous = counter;
  }
  ASSERT_TRUE(dir.FilesWith("damaged").empty());
  std::printf("[ crash    ] %d kills; %lld frames committed in all\n", kKills,
              static_cast<long long>(framesCommitted));
  ::testing::Test::RecordProperty("kills", kKills);
  ::testing::Test::RecordProperty("frames_committed", static_cast<int>(framesCommitted));
}

// A store big enough that its start-up copies take a few milliseconds, so that kills land inside them.
constexpr int kBulkEntries = 4000;
std::string BulkKey(int i) { return "bulk" + std::to_string(i); }
std::string BulkText(int i) { return std::string(200, static_cast<char>('a' + i % 26)); }

// How many entries of the bulk store are missing or wrong.
int CountBulkMismatches(const PrefStore& store) {
  int bad = store.GetInt("counter") == 77 ? 0 : 1;
  for (int i = 0; i < kBulkEntries; ++i) bad += store.GetString(BulkKey(i)) != BulkText(i);
  return bad;
}

double SecondsToOpen(const std::string& db, bool restore) {
  double longest = 0;
  for (int i = 0; i < 3; ++i) {
    if (restore) std::remove(db.c_str());
    auto start = std::chrono::steady_clock::now();
    { SqlitePrefStore store(db); }
    longest =
        std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return longest;
}

// A start-up that restores the backup (the file is gone) or backs up a good file, killed at a random
// moment: the next start must find the whole store, and the backup must stay whole throughout.
TEST(CrashSafety, KillsDuringARestoreOrABackupLoseNothing) {
  constexpr int kKills = 40;
  testing::ScratchDir dir;
  std::string db = PrefsDatabasePath(dir.Path());
  {
    SqlitePrefStore store(db);
    for (int i = 0; i < kBulkEntries; ++i) store.SetString(BulkKey(i), BulkText(i));
    store.SetInt("counter", 77);
  }
  { SqlitePrefStore backedUp(db); }
  const double restoreSeconds = SecondsToOpen(db, true);
  const double backupSeconds = SecondsToOpen(db, false);
  std::mt19937 random(20261224);
  int killedInside = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    const bool restore = kill % 2 == 0;
    if (restore) std::remove(db.c_str());
    std::uniform_real_distribution<double> delay(0, 1.2 * (restore ? restoreSeconds : backupSeconds));
    std::fflush(nullptr);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      { SqlitePrefStore store(db); }
      _exit(0);
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(delay(random)));
    ::kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    killedInside += WIFSIGNALED(status);

    testing::LogCapture log;
    {
      SqlitePrefStore store(db);
      ASSERT_TRUE(store.Outcome() == SqlitePrefStore::OpenOutcome::Opened ||
                  store.Outcome() == SqlitePrefStore::OpenOutcome::RestoredFromBackup)
          << "kill " << kill << ": " << log.All();
      ASSERT_EQ(CountBulkMismatches(store), 0) << "kill " << kill << ": " << log.All();
    }
    std::string backup = SqlitePrefStore::BackupPath(db);
    ASSERT_EQ(testing::QueryText(backup, "PRAGMA integrity_check"), "ok") << "kill " << kill;
    ASSERT_EQ(testing::QueryText(backup, "SELECT count(*) FROM entries"), std::to_string(kBulkEntries + 1))
        << "kill " << kill;
    ASSERT_TRUE(dir.FilesWith("damaged").empty()) << "kill " << kill << ": " << log.All();
  }
  std::printf("[ crash    ] %d kills during restores and backups, %d of them before the start-up ended\n",
              kKills, killedInside);
}

// The game itself, headless for a few frames on a data folder, with its standard error on a pipe.
class GameProcess {
 public:
  GameProcess(const std::string& dataDir, int frames) {
    int fds[2];
    if (pipe(fds) != 0) return;
    std::fflush(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      dup2(fds[1], 2);
      int null = open("/dev/null", O_WRONLY);
      if (null >= 0) dup2(null, 1);
      std::string exe = PELLMOOR_GAME_EXE, frameText = std::to_string(frames);
      // --stage: straight into the play scene, whose start counts the stage's retries.
      execl(exe.c_str(), exe.c_str(), "--headless", "--quiet", "--stage", "1", "--frames", frameText.c_str(),
            "--data-dir", dataDir.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    errors_ = fdopen(fds[0], "r");
  }
  ~GameProcess() { Wait(); }
  // Reads standard error until a line holds `part`; false when the game ends first.
  bool WaitForLine(const std::string& part) {
    char line[4096];
    while (errors_ && std::fgets(line, sizeof line, errors_)) {
      text_ += line;
      if (std::string_view(line).find(part) != std::string_view::npos) return true;
    }
    return false;
  }
  // The exit status (-1 when it did not exit by itself); the rest of standard error goes to Errors().
  int Wait() {
    if (errors_) {
      WaitForLine("\x01never");
      std::fclose(errors_);
      errors_ = nullptr;
    }
    if (pid_ > 0) {
      int status = 0;
      waitpid(pid_, &status, 0);
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      pid_ = -1;
    }
    return status_;
  }
  const std::string& Errors() const { return text_; }

 private:
  pid_t pid_ = -1;
  std::FILE* errors_ = nullptr;
  std::string text_;
  int status_ = -1;
};

// Holds the store's write lock, as a second copy of the game in the middle of a commit would.
class LockHolder {
 public:
  explicit LockHolder(const std::string& db) {
    sqlite3_open(db.c_str(), &db_);
    held_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  ~LockHolder() { Release(); }
  bool Held() const { return held_; }
  void Release() {
    if (held_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    held_ = false;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
  bool held_ = false;
};

// A session that cannot write its saved state ends with an error that names the file; one whose lock is
// released while it waits at the end saves and ends well. The stage's retry count goes up by one a start.
TEST(LockedStore, ASessionThatCannotSaveSaysSoAndExitsWithAnError) {
  testing::ScratchDir dir;
  std::string db = PrefsDatabasePath(dir.Path());
  const std::string retries = "SELECT value FROM entries WHERE key = 'Slot0_0retryCount'";
  {
    GameProcess first(dir.Path(), 5);
    ASSERT_EQ(first.Wait(), 0) << first.Errors();
  }
  ASSERT_EQ(testing::QueryText(db, retries), "1");
  {
    LockHolder lock(db);
    ASSERT_TRUE(lock.Held());
    GameProcess locked(dir.Path(), 30);
    EXPECT_EQ(locked.Wait(), 1) << locked.Errors();
    EXPECT_NE(locked.Errors().find("pellmoor: the saved state " + db + " could not be written"),
              std::string::npos)
        << locked.Errors();
  }
  EXPECT_EQ(testing::QueryText(db, retries), "1");
  {
    LockHolder lock(db);
    GameProcess released(dir.Path(), 30);
    ASSERT_TRUE(released.WaitForLine("waiting up to")) << released.Errors();
    lock.Release();
    EXPECT_EQ(released.Wait(), 0) << released.Errors();
  }
  EXPECT_EQ(testing::QueryText(db, retries), "2");
}

}  // namespace
}  // namespace pellmoor
