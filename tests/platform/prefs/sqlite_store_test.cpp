// The SQLite store on disk: persistence, the start-up check and backup, recovery from damaged or foreign
// files, and commits that fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <thread>

#include "PrefsTestSupport.h"
#include "platform/prefs/PrefFiles.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "platform/prefs/SqliteSchema.h"

namespace pellmoor {
namespace {

using Outcome = SqlitePrefStore::OpenOutcome;
using testing::ExecSql;
using testing::QueryText;
using testing::ReadFile;
using testing::WriteFile;

class SqliteStore : public ::testing::Test {
 protected:
  std::string Db() const { return PrefsDatabasePath(dir_.Path()); }
  std::string Backup() const { return SqlitePrefStore::BackupPath(Db()); }
  // A store with a few committed entries, closed again; its start-up made a backup on the second open.
  void WriteGoodStore() {
    {
      SqlitePrefStore store(Db());
      store.SetInt("gold", 1200);
      store.SetString("name", "Knight");
      store.Commit();
    }
    SqlitePrefStore reopened(Db());
    ASSERT_EQ(reopened.Outcome(), Outcome::Opened);
  }
  std::size_t Aside(const std::string& name) const {
    std::size_t n = 0;
    for (const std::string& file : dir_.FilesWith(name + ".damaged-")) n += !file.ends_with("-wal");
    return n;
  }

  testing::ScratchDir dir_;
  testing::LogCapture log_;
};

TEST_F(SqliteStore, CommittedWritesPersistAndUncommittedOnesAreWrittenAtClose) {
  {
    SqlitePrefStore store(Db());
    EXPECT_EQ(store.Outcome(), Outcome::Created);
    EXPECT_TRUE(store.IsPersistent());
    store.SetInt("a", 1);
    store.Commit();
    store.SetFloat("b", 0.5f);  // committed by the destructor, as at quit
  }
  EXPECT_EQ(QueryText(Db(), "PRAGMA application_id"), std::to_string(prefsdb::kApplicationId));
  EXPECT_EQ(QueryText(Db(), "PRAGMA journal_mode"), "wal");
  SqlitePrefStore store(Db());
  EXPECT_EQ(store.Outcome(), Outcome::Opened);
  EXPECT_EQ(store.GetInt("a"), 1);
  EXPECT_EQ(store.GetFloat("b"), 0.5f);
  EXPECT_EQ(log_.Count(LogLevel::Warning), 0) << log_.All();
}

TEST_F(SqliteStore, AGoodStoreIsBackedUpAtStart) {
  WriteGoodStore();
  EXPECT_EQ(QueryText(Backup(), "PRAGMA integrity_check"), "ok");
  EXPECT_EQ(QueryText(Backup(), "SELECT value FROM entries WHERE key = 'gold'"), "1200");
  // Later commits do not touch the backup until the next start.
  {
    SqlitePrefStore store(Db());
    store.SetInt("gold", 5);
  }
  EXPECT_EQ(QueryText(Backup(), "SELECT value FROM entries WHERE key = 'gold'"), "1200");
}

// Damaged and foreign files are moved aside byte for byte, never written over, and the backup comes back.
TEST_F(SqliteStore, AnUnusableFileIsMovedAsideAndTheBackupRestored) {
  struct Case {
    const char* name;
    void (*spoil)(const std::string& db);
  } cases[] = {
      {"garbage", [](const std::string& db) { WriteFile(db, std::string(5000, '\x5a')); }},
      {"foreign database",
       [](const std::string& db) {
         std::remove(db.c_str());
         ExecSql(db, "CREATE TABLE scores(player TEXT, points INT); INSERT INTO scores VALUES('ann', 3);");
       }},
      {"our marker without our table",
       [](const std::string& db) {
         std::remove(db.c_str());
         ExecSql(db, "PRAGMA application_id = " + std::to_string(prefsdb::kApplicationId) +
                         "; CREATE TABLE other(x);");
       }},
      {"newer layout", [](const std::string& db) { ExecSql(db, "PRAGMA user_version = 99"); }},
      // What a full disk or a cut write leaves: nothing, or the first part of the file.
      {"zero bytes", [](const std::string& db) { WriteFile(db, ""); }},
      {"truncated", [](const std::string& db) { WriteFile(db, ReadFile(db).substr(0, 4096 + 1000)); }},
      {"random bytes",
       [](const std::string& db) {
         std::mt19937 random(7);
         std::string bytes(8192, '\0');
         for (char& c : bytes) c = static_cast<char>(random());
         WriteFile(db, bytes);
       }},
      {"a database with nothing in it",
       [](const std::string& db) {
         std::remove(db.c_str());
         ExecSql(db, "PRAGMA user_version = 0; CREATE TABLE t(x); DROP TABLE t;");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ScratchDir dir;
    std::string db = PrefsDatabasePath(dir.Path());
    {
      SqlitePrefStore store(db);
      store.SetInt("gold", 1200);
    }
    { SqlitePrefStore backedUp(db); }
    c.spoil(db);
    std::string spoiled = ReadFile(db);

    testing::LogCapture log;
    SqlitePrefStore store(db);
    EXPECT_EQ(store.Outcome(), Outcome::RestoredFromBackup);
    EXPECT_EQ(store.GetInt("gold"), 1200);
    // The backup is not replaced by what was found, nor by the restored copy in the same start.
    EXPECT_EQ(QueryText(SqlitePrefStore::BackupPath(db), "SELECT value FROM entries WHERE key = 'gold'"),
              "1200");
    // The file keeps its journal beside it, if it had one.
    std::vector<std::string> aside;
    for (const std::string& name : dir.FilesWith("prefs.sqlite.damaged-")) {
      if (!name.ends_with("-wal")) aside.push_back(name);
    }
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(dir.File(aside[0])), spoiled);
    EXPECT_EQ(store.Start(), StoreStart::RestoredFromBackup);
    EXPECT_EQ(store.DamagedFileKeptAs(), dir.File(aside[0]));
    EXPECT_TRUE(log.Has(LogLevel::Warning, {db, "cannot be used", aside[0]})) << log.All();
    EXPECT_TRUE(log.Has(LogLevel::Warning, {"restored from the backup"})) << log.All();
    // The restored store is a working one.
    store.SetInt("gold", 1300);
    store.Commit();
    EXPECT_EQ(QueryText(db, "SELECT value FROM entries WHERE key = 'gold'"), "1300");
  }
}

TEST_F(SqliteStore, ADamagedPageFailsTheIntegrityCheck) {
  {
    SqlitePrefStore store(Db());
    for (int i = 0; i < 2000; ++i) store.SetString("key" + std::to_string(i), std::string(40, 'v'));
  }
  ExecSql(Db(), "PRAGMA journal_mode=DELETE");  // fold the journal in, so the pages are in the file
  std::string bytes = ReadFile(Db());
  ASSERT_GT(bytes.size(), 5u * 4096);
  for (std::size_t i = 3 * 4096 + 100; i < 3 * 4096 + 400; ++i) bytes[i] = static_cast<char>(i * 7);
  WriteFile(Db(), bytes);

  SqlitePrefStore store(Db());
  EXPECT_EQ(store.Outcome(), Outcome::StartedEmpty);
  EXPECT_EQ(store.Size(), 0u);
  EXPECT_EQ(Aside("prefs.sqlite"), 1u);
  EXPECT_TRUE(log_.Has(LogLevel::Warning, {"cannot be used"})) << log_.All();
  EXPECT_TRUE(log_.Has(LogLevel::Warning, {"starting from the defaults"})) << log_.All();
}

TEST_F(SqliteStore, DamagedFileAndDamagedBackupStartEmptyAndKeepBoth) {
  WriteGoodStore();
  WriteFile(Db(), "not a database at all, but long enough to have a header of sorts........");
  WriteFile(Backup(), "neither is this one..........................................................");
  SqlitePrefStore store(Db());
  EXPECT_EQ(store.Outcome(), Outcome::StartedEmpty);
  EXPECT_EQ(store.Start(), StoreStart::StartedFromDefaults);
  EXPECT_EQ(Aside("prefs.sqlite"), 1u);
  EXPECT_EQ(Aside("prefs.sqlite.bak"), 1u);
  EXPECT_TRUE(store.DamagedFileKeptAs().starts_with(Db() + ".damaged-")) << store.DamagedFileKeptAs();
  EXPECT_TRUE(log_.Has(LogLevel::Warning, {"backup", "cannot be used either"})) << log_.All();
  store.SetInt("fresh", 1);
  store.Commit();
  EXPECT_EQ(QueryText(Db(), "SELECT value FROM entries WHERE key = 'fresh'"), "1");
}

TEST_F(SqliteStore, AMissingFileComesBackFromTheBackup) {
  WriteGoodStore();
  std::remove(Db().c_str());
  SqlitePrefStore store(Db());
  EXPECT_EQ(store.Outcome(), Outcome::RestoredFromBackup);
  EXPECT_EQ(store.GetString("name"), "Knight");
}

// SQLite takes a zero-byte file for a new database and drops a journal beside it; the store decides first.
// Without a backup and without a journal there is nothing to lose and the file is simply a new store.
TEST_F(SqliteStore, AZeroByteFileIsNewOnlyWhenNothingCouldBeLost) {
  struct Case {
    const char* name;
    bool backup;
    bool journal;
    Outcome outcome;
  } cases[] = {
      {"alone", false, false, Outcome::Created},
      {"with a journal", false, true, Outcome::StartedEmpty},
      {"with a backup", true, false, Outcome::RestoredFromBackup},
      {"with a journal and a backup", true, true, Outcome::RestoredFromBackup},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ScratchDir dir;
    std::string db = PrefsDatabasePath(dir.Path());
    if (c.backup) {
      {
        SqlitePrefStore store(db);
        store.SetInt("gold", 1200);
      }
      { SqlitePrefStore backedUp(db); }
    }
    const std::string journal = "pages that only this journal holds";
    WriteFile(db, "");
    if (c.journal) WriteFile(db + "-wal", journal);

    testing::LogCapture log;
    SqlitePrefStore store(db);
    EXPECT_EQ(store.Outcome(), c.outcome) << log.All();
    EXPECT_EQ(store.GetInt("gold"), c.backup ? 1200 : 0);
    std::vector<std::string> aside = dir.FilesWith("prefs.sqlite.damaged-");
    if (c.outcome == Outcome::Created) {
      EXPECT_TRUE(aside.empty());
      EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.All();
      continue;
    }
    std::sort(aside.begin(), aside.end());
    ASSERT_EQ(aside.size(), c.journal ? 2u : 1u);
    EXPECT_EQ(ReadFile(dir.File(aside[0])), "");
    if (c.journal) {
      EXPECT_EQ(ReadFile(dir.File(aside[1])), journal);
    }
    EXPECT_TRUE(log.Has(LogLevel::Warning, {"empty", aside[0]})) << log.All();
  }
}

// Anything in the way of reading the file, but another process's lock, counts as damage when there is a
// backup to go on with (here a folder where the file should be); it is moved aside, not removed.
TEST_F(SqliteStore, AFileThatCannotBeOpenedGivesWayToTheBackup) {
  WriteGoodStore();
  std::filesystem::remove(Db());
  std::filesystem::create_directory(Db());
  WriteFile(Db() + "/inside", "kept");
  SqlitePrefStore store(Db());
  EXPECT_EQ(store.Outcome(), Outcome::RestoredFromBackup) << log_.All();
  EXPECT_EQ(store.GetInt("gold"), 1200);
  EXPECT_EQ(ReadFile(std::string(store.DamagedFileKeptAs()) + "/inside"), "kept");
}

// A journal left beside a missing file would be read with the next file of that name.
TEST_F(SqliteStore, AJournalWithoutItsFileIsKeptAsideBeforeARestore) {
  WriteGoodStore();
  {
    SqlitePrefStore store(Db());
    store.SetInt("gold", 5);
  }
  const std::string orphan = "pages of a file that is gone";
  WriteFile(Db() + "-wal", orphan);
  std::filesystem::remove(Db());
  SqlitePrefStore store(Db());
  EXPECT_EQ(store.Outcome(), Outcome::RestoredFromBackup);
  EXPECT_EQ(store.GetInt("gold"), 1200);
  std::vector<std::string> aside = dir_.FilesWith(".damaged-");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(aside[0].ends_with("-wal"));
  EXPECT_EQ(ReadFile(dir_.File(aside[0])), orphan);
  EXPECT_TRUE(log_.Has(LogLevel::Warning, {"journal without its saved state", "-wal"})) << log_.All();
}

// A store that opens well but holds nothing (its rows deleted behind the game's back) is kept, but it does
// not replace a backup that holds more.
TEST_F(SqliteStore, AStoreWithNoEntriesDoesNotReplaceAFullerBackup) {
  WriteGoodStore();
  ASSERT_EQ(ExecSql(Db(), "DELETE FROM entries"), SQLITE_OK);
  {
    SqlitePrefStore store(Db());
    EXPECT_EQ(store.Outcome(), Outcome::Opened);
    EXPECT_EQ(store.Size(), 0u);
  }
  EXPECT_EQ(QueryText(Backup(), "SELECT value FROM entries WHERE key = 'gold'"), "1200");
}

// A journal left beside the backup belongs to an older file: it must never be read with the backup.
TEST_F(SqliteStore, AStaleJournalBesideTheBackupNeverReachesARestore) {
  WriteGoodStore();
  // A journal with committed pages of another copy of the store, as a kill would leave it.
  std::string other = dir_.File("other.sqlite");
  WriteFile(other, ReadFile(Backup()));
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                         "UPDATE entries SET value = 999999 WHERE key = 'gold';",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  std::string staleJournal = ReadFile(other + "-wal");
  sqlite3_close(db);
  ASSERT_FALSE(staleJournal.empty());

  WriteFile(Backup() + "-wal", staleJournal);
  WriteFile(Db(), "damaged");
  SqlitePrefStore store(Db());
  EXPECT_EQ(store.Outcome(), Outcome::RestoredFromBackup);
  EXPECT_EQ(store.GetInt("gold"), 1200);
}

// The backup is one file that reads alone: written whole in the rollback mode, with nothing beside it, so
// a journal left beside it earlier cannot meet the new copy.
TEST_F(SqliteStore, TheBackupStandsAloneAndStaleFilesBesideItAreRemoved) {
  WriteGoodStore();
  for (const char* suffix : {"-wal", "-shm", "-journal"}) WriteFile(Backup() + suffix, "stale");
  {
    SqlitePrefStore store(Db());
    ASSERT_EQ(store.Outcome(), Outcome::Opened);
  }
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    EXPECT_FALSE(std::filesystem::exists(Backup() + suffix)) << suffix;
  }
  // Bytes 18 and 19 of the header: 1 for the rollback journal, 2 for the write-ahead journal.
  std::string header = ReadFile(Backup()).substr(0, 100);
  ASSERT_EQ(header.size(), 100u);
  EXPECT_EQ(header[18], 1);
  EXPECT_EQ(header[19], 1);
  EXPECT_EQ(QueryText(Backup(), "PRAGMA integrity_check"), "ok");
  EXPECT_EQ(QueryText(Backup(), "SELECT value FROM entries WHERE key = 'gold'"), "1200");
}

// A row that does not hold what its kind says reads as absent, is reported, and stays in the file.
TEST_F(SqliteStore, EntriesOfTheWrongKindReadAsAbsentAndAreKept) {
  WriteGoodStore();
  ASSERT_EQ(ExecSql(Db(),
                    "INSERT INTO entries VALUES('badInt', 'int', 'twelve');"
                    "INSERT INTO entries VALUES('wide', 'int', 5000000000);"
                    "INSERT INTO entries VALUES('odd', 'blob', x'00');"),
            SQLITE_OK);
  {
    SqlitePrefStore store(Db());
    EXPECT_EQ(store.Outcome(), Outcome::Opened);
    EXPECT_FALSE(store.HasKey("badInt"));
    EXPECT_EQ(store.GetInt("wide"), 0);
    EXPECT_EQ(store.GetInt("gold"), 1200);
    EXPECT_TRUE(log_.Has(LogLevel::Warning, {"3 unreadable entries"})) << log_.All();
    store.SetInt("gold", 1);
  }
  EXPECT_EQ(QueryText(Db(), "SELECT value FROM entries WHERE key = 'badInt'"), "twelve");
  EXPECT_EQ(QueryText(Db(), "SELECT value FROM entries WHERE key = 'gold'"), "1");
}

// Another process holding the write lock makes a commit fail: the writes stay pending and go in later.
TEST_F(SqliteStore, AFailedCommitKeepsItsWritesForTheNextOne) {
  SqlitePrefStore store(Db());
  store.SetInt("gold", 1);
  store.Commit();

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(Db().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  store.SetInt("gold", 2);
  store.DeleteKey("gold");
  store.SetString("name", "Sorcerer");
  store.Commit();
  EXPECT_TRUE(store.CommitFailing());
  EXPECT_TRUE(store.HasPendingChanges());
  store.Commit();  // still locked: one warning, not one per frame
  EXPECT_EQ(log_.Count(LogLevel::Warning), 1) << log_.All();
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  store.Commit();
  EXPECT_FALSE(store.CommitFailing());
  EXPECT_EQ(QueryText(Db(), "SELECT count(*) FROM entries WHERE key = 'gold'"), "0");
  EXPECT_EQ(QueryText(Db(), "SELECT value FROM entries WHERE key = 'name'"), "Sorcerer");
}

// The first commit that meets another process's lock waits for it; the later ones only try, so that frames
// keep their pace, until one goes through. The last save before quitting waits as long as it is given.
TEST_F(SqliteStore, ALockHeldElsewhereIsWaitedForOnceThenTriedWithoutWaiting) {
  SqlitePrefStore store(Db());
  store.SetInt("frame", 0);
  store.Commit();
  EXPECT_EQ(store.LockWaits(), 0);
  EXPECT_FALSE(store.SavingFails());

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(Db().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  for (int frame = 1; frame <= 100; ++frame) {
    store.SetInt("frame", frame);
    store.Commit();
  }
  EXPECT_TRUE(store.SavingFails());
  EXPECT_TRUE(store.SavingHeldElsewhere());
  EXPECT_EQ(store.LockWaits(), 1);
  EXPECT_FALSE(store.Flush(20));
  EXPECT_EQ(store.LockWaits(), 2);

  std::thread release([other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
  });
  EXPECT_TRUE(store.Flush(60'000));
  EXPECT_EQ(store.LockWaits(), 3);
  release.join();
  EXPECT_FALSE(store.SavingFails());
  EXPECT_EQ(QueryText(Db(), "SELECT value FROM entries WHERE key = 'frame'"), "100");

  // Saving again, so a new lock is waited for once more.
  ASSERT_EQ(sqlite3_open(Db().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  for (int frame = 101; frame <= 110; ++frame) {
    store.SetInt("frame", frame);
    store.Commit();
  }
  EXPECT_EQ(store.LockWaits(), 4);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  store.Commit();
  EXPECT_FALSE(store.SavingFails());
}

// A file of a newer format reads but takes no writes: the game keeps it whole, and says that it is not
// another program's lock, since waiting would not help.
TEST_F(SqliteStore, AFileThatTakesNoWritesIsKeptAndNotMistakenForALock) {
  WriteGoodStore();
  std::string bytes = ReadFile(Db());
  ASSERT_GT(bytes.size(), 100u);
  bytes[18] = 3;  // the write version: higher than this SQLite writes
  WriteFile(Db(), bytes);
  {
    SqlitePrefStore store(Db());
    store.SetInt("gold", 5);
    store.Commit();
    EXPECT_TRUE(store.SavingFails());
    EXPECT_FALSE(store.SavingHeldElsewhere());
    EXPECT_EQ(store.LockWaits(), 0);
    EXPECT_FALSE(store.Flush(0));
  }
  EXPECT_TRUE(dir_.FilesWith("damaged").empty());
  bytes = ReadFile(Db());
  bytes[18] = 1;
  WriteFile(Db(), bytes);
  EXPECT_EQ(QueryText(Db(), "SELECT value FROM entries WHERE key = 'gold'"), "1200");
}

// A file that cannot be read just now (here: locked by another process) is not damaged: it must not be
// moved aside or replaced by the backup.
TEST_F(SqliteStore, ALockedFileIsLeftAloneAndTheSessionRunsInMemory) {
  WriteGoodStore();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(Db().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
            SQLITE_OK);
  {
    SqlitePrefStore store(Db());
    EXPECT_EQ(store.Outcome(), Outcome::MemoryOnly);
    EXPECT_EQ(store.Start(), StoreStart::NotSaved);
    EXPECT_TRUE(store.SavingFails());
    EXPECT_FALSE(store.Flush(0));
    EXPECT_TRUE(log_.Has(LogLevel::Warning, {"cannot be read", "will not be saved"})) << log_.All();
    store.SetInt("gold", 1);
  }
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_TRUE(dir_.FilesWith("damaged").empty());
  SqlitePrefStore store(Db());
  EXPECT_EQ(store.Outcome(), Outcome::Opened);
  EXPECT_EQ(store.GetInt("gold"), 1200);
}

TEST_F(SqliteStore, WithNowhereToWriteTheGameRunsInMemory) {
  WriteFile(dir_.File("file"), "a file where a folder should be");
  SqlitePrefStore store(PrefsDatabasePath(dir_.File("file")));
  EXPECT_EQ(store.Outcome(), Outcome::MemoryOnly);
  EXPECT_FALSE(store.IsPersistent());
  store.SetInt("gold", 3);
  store.Commit();
  EXPECT_EQ(store.GetInt("gold"), 3);
  EXPECT_TRUE(log_.Has(LogLevel::Warning, {"will not be saved"})) << log_.All();
}

TEST(PrefFiles, TheDatabaseLivesInTheDataFolder) {
  EXPECT_EQ(PrefsDatabasePath("/home/ann/.local/share/pellmoor"),
            "/home/ann/.local/share/pellmoor/prefs.sqlite");
  EXPECT_EQ(PrefsDatabasePath("/data/"), "/data/prefs.sqlite");
}

}  // namespace
}  // namespace pellmoor
