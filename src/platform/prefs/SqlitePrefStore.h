// The preference store on disk: one SQLite database with one table of entries.
//
// Durability: the database runs in WAL mode on one connection for the whole process, and each Commit()
// writes every change since the previous one in a single BEGIN IMMEDIATE transaction, so a crash or a kill
// at any moment leaves the file as it was at the last commit. Commits use synchronous=NORMAL, which keeps
// that promise for the process dying; Sync() (on pause and at quit) also makes the commits survive the
// machine losing power.
//
// Start-up: an existing file must pass SQLite's integrity check and hold this game's table. A file that
// fails, is not ours, or is empty while a backup exists (what a full disk or a cut write leaves) is moved
// aside under a timestamped name with a logged warning, and the backup is restored; without a usable
// backup the game starts from an empty store. Only a file that opened cleanly is backed up. The restore and
// the backup both write a whole copy (SQLite's backup API) to a temporary file, put it on stable storage and
// rename it into place, so a kill at any moment leaves either the old file or the new one, never half of
// one; the copies are in the rollback mode so that they read alone, and journals left beside the old file
// are removed first. When no file can be used at all the store keeps working in memory. It never refuses
// to run.
//
// Another process holding the write lock: the first commit that meets it waits kLockWaitMs, later ones
// try without waiting until one goes through, so frames keep their pace; the writes stay pending. Flush()
// is the last save before quitting, with a longer wait.
#pragma once
#include <cstdint>
#include <string>

#include "platform/prefs/PrefStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace pellmoor {

class SqlitePrefStore final : public CachedPrefStore {
 public:
  // How the start went, for the log and for tests.
  enum class OpenOutcome {
    Opened,              // the file was good
    Created,             // there was no file (and no backup): a new empty store
    RestoredFromBackup,  // the file was missing, damaged or foreign: the backup was restored
    StartedEmpty,        // the file was damaged or foreign and there was no usable backup
    MemoryOnly,          // no file could be opened or created: nothing is persisted
  };

  explicit SqlitePrefStore(std::string path);
  // Commits what is pending and closes the database.
  ~SqlitePrefStore() override;
  SqlitePrefStore(const SqlitePrefStore&) = delete;
  SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

  // How long a commit waits for another process's lock before it gives up (and is tried again next frame).
  static constexpr int kLockWaitMs = 50;

  void Commit() override;
  // Commits, then checkpoints the journal so that everything committed so far is on stable storage.
  void Sync();
  // The last save before quitting: commits what is pending, waiting up to waitMs for a lock held by another
  // process, then checkpoints. False when the pending writes could not be written, or there is no file.
  bool Flush(int waitMs);

  StoreStart Start() const override;
  std::string_view DamagedFileKeptAs() const override { return damagedAside_; }
  bool SavingFails() const override { return !db_ || commitFailing_; }
  bool SavingHeldElsewhere() const override { return db_ && commitFailing_ && failingHeld_; }

  OpenOutcome Outcome() const { return outcome_; }
  bool IsPersistent() const { return db_ != nullptr; }
  const std::string& Path() const { return path_; }
  // Where the start-up copy of a good database is kept.
  static std::string BackupPath(const std::string& path);
  // Whether the last commit failed (the changes stay pending and are tried again at the next commit).
  bool CommitFailing() const { return commitFailing_; }
  // Why commits are failing (as the first failure said); empty while they go through.
  const std::string& SaveError() const { return saveError_; }
  // How many commits (or start-up steps) have waited for a lock held by another process.
  int LockWaits() const { return lockWaits_; }

 private:
  // Whether a database could be made ready, and when not, whether the file is bad or just out of reach.
  enum class Access { Ready, Unusable, Unavailable };
  void OpenAtStart();
  // Opens the main file; an empty database gets the schema, unless `emptyIsDamaged` (`created` says which).
  Access OpenMain(bool create, bool emptyIsDamaged, bool& created, std::string& why);
  bool LoadEntries(std::string& why);
  bool Prepare(std::string& why);
  void CloseMain();
  void MakeBackup();
  // Unusable when there is no backup, or a bad one (moved aside; `badBackup` says so).
  Access RestoreBackup(bool& badBackup);
  // One transaction of the pending writes; `why` (when given) gets the reason of a failure.
  bool WriteBatch(std::string* why);
  // SQLite's busy handler: waits for another process's lock while the current budget lasts.
  static int OnBusy(void* store, int attempts);

  std::string path_;
  std::string damagedAside_;
  std::string saveError_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  sqlite3_stmt* eraseAll_ = nullptr;
  OpenOutcome outcome_ = OpenOutcome::MemoryOnly;
  bool commitFailing_ = false;
  bool failingHeld_ = false;  // the failing commit met another process's lock
  int flushWaitMs_ = 0;       // the wait of Flush() while it runs
  int lockWaits_ = 0;
  bool waiting_ = false;  // the current commit has started waiting
  std::int64_t waitStartNs_ = 0;
};

}  // namespace pellmoor
