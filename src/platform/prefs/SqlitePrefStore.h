// The preference store on disk: one SQLite database with one table of entries.
//
// Durability: the database runs in WAL mode on one connection for the whole process, and each Commit()
// writes every change since the previous one in a single BEGIN IMMEDIATE transaction, so a crash or a kill
// at any moment leaves the file as it was at the last commit. Commits use synchronous=NORMAL, which keeps
// that promise for the process dying; Sync() (on pause and at quit) also makes the commits survive the
// machine losing power.
//
// Start-up: an existing file must pass SQLite's integrity check and hold this game's table; a good file is
// then copied to the backup (through SQLite's backup API, never a file copy). A file that fails, or is not
// ours, is moved aside under a timestamped name with a logged warning and the backup is restored; without
// a usable backup the game starts from an empty store. When no file can be written at all the store keeps
// working in memory. It never refuses to run.
#pragma once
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

  void Commit() override;
  // Commits, then checkpoints the journal so that everything committed so far is on stable storage.
  void Sync();

  OpenOutcome Outcome() const { return outcome_; }
  bool IsPersistent() const { return db_ != nullptr; }
  const std::string& Path() const { return path_; }
  // Where the start-up copy of a good database is kept.
  static std::string BackupPath(const std::string& path);
  // Whether the last commit failed (the changes stay pending and are tried again at the next commit).
  bool CommitFailing() const { return commitFailing_; }

 private:
  // Whether a database could be made ready, and when not, whether the file is bad or just out of reach.
  enum class Access { Ready, Unusable, Unavailable };
  void OpenAtStart();
  Access OpenMain(bool create, std::string& why);
  bool LoadEntries(std::string& why);
  bool Prepare(std::string& why);
  void CloseMain();
  void MakeBackup();
  // Unusable when there is no backup, or a bad one (moved aside).
  Access RestoreBackup();
  bool WriteBatch(std::string& why);

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  sqlite3_stmt* eraseAll_ = nullptr;
  OpenOutcome outcome_ = OpenOutcome::MemoryOnly;
  bool commitFailing_ = false;
};

}  // namespace pellmoor
