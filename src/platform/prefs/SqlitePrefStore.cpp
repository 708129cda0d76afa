#include "platform/prefs/SqlitePrefStore.h"

#include <sqlite3.h>

#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/engine/Log.h"
#include "platform/prefs/SqliteSchema.h"

namespace pellmoor {
namespace fs = std::filesystem;
namespace {

constexpr int kOpenFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
// A second copy of the game holding the write lock is waited for this long before a commit gives up
// (and is tried again next frame).
constexpr int kBusyTimeoutMs = 50;

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

// Runs a statement and resets it for the next use.
bool Step(sqlite3_stmt* stmt) {
  int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

void CloseDb(sqlite3*& db) {
  if (db) sqlite3_close_v2(db);
  db = nullptr;
}

// Opens one side of a backup copy; the handle is returned even on failure, to be closed.
bool OpenFile(const std::string& path, int flags, sqlite3*& db, std::string& why) {
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    return true;
  }
  why = prefsdb::ErrorText(db);
  return false;
}

// Copies a whole database with SQLite's backup API (the copy is transactional, unlike a file copy).
bool CopyDatabase(sqlite3* from, sqlite3* to, std::string& why) {
  sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
  if (!backup) {
    why = prefsdb::ErrorText(to);
    return false;
  }
  int rc = sqlite3_backup_step(backup, -1);
  sqlite3_backup_finish(backup);
  if (rc != SQLITE_DONE) {
    why = prefsdb::ErrorText(to);
    return false;
  }
  return true;
}

// The name a damaged file is kept under: the path, ".damaged-", the local date and time, and a number
// when that name is taken.
std::string AsideName(const std::string& path) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string base = path + ".damaged-" + stamp;
  std::string name = base;
  for (int n = 1; Exists(name) || Exists(name + "-wal"); ++n) name = base + "-" + std::to_string(n);
  return name;
}

// Moves a database and its journal out of the way, keeping them for a look later. Returns the new name,
// or empty when the file could not be moved.
std::string MoveAside(const std::string& path) {
  std::string target = AsideName(path);
  std::error_code ec;
  fs::rename(path, target, ec);
  if (ec) return {};
  for (const char* suffix : {"-wal", "-journal"}) {
    if (Exists(path + suffix)) fs::rename(path + suffix, target + suffix, ec);
  }
  // The shared-memory index is rebuilt from the journal; a stale one must not meet the next file.
  fs::remove(path + "-shm", ec);
  return target;
}

}  // namespace

std::string SqlitePrefStore::BackupPath(const std::string& path) { return path + ".bak"; }

SqlitePrefStore::SqlitePrefStore(std::string path) : path_(std::move(path)) { OpenAtStart(); }

SqlitePrefStore::~SqlitePrefStore() {
  Commit();
  CloseMain();
}

void SqlitePrefStore::OpenAtStart() {
  std::error_code ec;
  fs::path parent = fs::path(path_).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);

  std::string why;
  bool existed = Exists(path_);
  if (existed) {
    Access access = OpenMain(false, why);
    if (access == Access::Ready) {
      outcome_ = OpenOutcome::Opened;
      MakeBackup();
      return;
    }
    // Closing must not fold the journal into a file that is about to be kept aside as it was.
    if (db_) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    CloseMain();
    if (access == Access::Unavailable) {
      // Nothing says the file is bad (it may be locked, or the disk failing): leave it as it is.
      log::Warning("The saved state " + path_ + " cannot be read (" + why +
                   "); this session will not be saved.");
      outcome_ = OpenOutcome::MemoryOnly;
      return;
    }
    std::string aside = MoveAside(path_);
    if (aside.empty()) {
      // Without moving it, the only way on would be to overwrite it: keep it, and keep this session in
      // memory.
      log::Warning("The saved state " + path_ + " cannot be used (" + why +
                   ") nor moved aside; this session will not be saved.");
      outcome_ = OpenOutcome::MemoryOnly;
      return;
    }
    log::Warning("The saved state " + path_ + " cannot be used (" + why + "); it was moved to " + aside +
                 ".");
  }

  switch (RestoreBackup()) {
    case Access::Ready:
      outcome_ = OpenOutcome::RestoredFromBackup;
      return;
    case Access::Unavailable:
      // Starting afresh would replace the backup at the next start: keep it for then.
      outcome_ = OpenOutcome::MemoryOnly;
      log::Warning("The saved state will not be saved this session.");
      return;
    case Access::Unusable:
      break;
  }
  if (OpenMain(true, why) == Access::Ready) {
    outcome_ = existed ? OpenOutcome::StartedEmpty : OpenOutcome::Created;
    if (existed) log::Warning("No usable backup of the saved state: starting from the defaults.");
    return;
  }
  CloseMain();
  log::Warning("The saved state " + path_ + " cannot be created (" + why +
               "); this session will not be saved.");
  outcome_ = OpenOutcome::MemoryOnly;
}

SqlitePrefStore::Access SqlitePrefStore::OpenMain(bool create, std::string& why) {
  if (!OpenFile(path_, kOpenFlags | (create ? SQLITE_OPEN_CREATE : 0), db_, why)) return Access::Unavailable;
  switch (prefsdb::Inspect(db_, why)) {
    case prefsdb::FileState::Good:
      break;
    case prefsdb::FileState::Empty: {
      std::string sql = std::string("BEGIN IMMEDIATE;") + prefsdb::kCreateSchema + "COMMIT;";
      if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        why = prefsdb::ErrorText(db_);
        return Access::Unavailable;
      }
      break;
    }
    case prefsdb::FileState::Damaged:
    case prefsdb::FileState::Foreign:
      return Access::Unusable;
    case prefsdb::FileState::Unavailable:
      return Access::Unavailable;
  }
  sqlite3_stmt* mode = nullptr;
  std::string journal;
  if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &mode, nullptr) == SQLITE_OK &&
      sqlite3_step(mode) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(mode, 0);
    journal = text ? reinterpret_cast<const char*>(text) : "";
  }
  sqlite3_finalize(mode);
  if (journal != "wal") {
    log::Warning("The saved state cannot use a write-ahead journal here (mode '" + journal +
                 "'); commits stay atomic but are slower.");
  }
  sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  Forget();
  if (!LoadEntries(why)) {
    Forget();
    return prefsdb::FailureState(db_) == prefsdb::FileState::Damaged ? Access::Unusable : Access::Unavailable;
  }
  return Prepare(why) ? Access::Ready : Access::Unavailable;
}

bool SqlitePrefStore::LoadEntries(std::string& why) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, prefsdb::kSelectAll, -1, &stmt, nullptr) != SQLITE_OK) {
    why = prefsdb::ErrorText(db_);
    return false;
  }
  int rc;
  int skipped = 0;
  std::string firstProblem;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    std::string_view key;
    PrefEntry entry;
    std::string problem;
    if (prefsdb::DecodeRow(stmt, key, entry, problem)) {
      Load(key, std::move(entry));
    } else if (skipped++ == 0) {
      firstProblem = problem + (key.empty() ? std::string() : " under '" + std::string(key) + "'");
    }
  }
  if (rc != SQLITE_DONE) why = prefsdb::ErrorText(db_);
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) return false;
  if (skipped > 0) {
    // Left in the file untouched: they read as absent until the game writes those keys again.
    log::Warning("The saved state holds " + std::to_string(skipped) + " unreadable entr" +
                 (skipped == 1 ? "y" : "ies") + " (" + firstProblem + "); they read as defaults.");
  }
  return true;
}

bool SqlitePrefStore::Prepare(std::string& why) {
  struct {
    sqlite3_stmt** stmt;
    const char* sql;
  } statements[] = {{&begin_, "BEGIN IMMEDIATE"}, {&commit_, "COMMIT"},
                    {&rollback_, "ROLLBACK"},     {&upsert_, prefsdb::kUpsert},
                    {&erase_, prefsdb::kDelete},  {&eraseAll_, prefsdb::kDeleteAll}};
  for (auto& s : statements) {
    if (sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr) != SQLITE_OK) {
      why = prefsdb::ErrorText(db_);
      return false;
    }
  }
  return true;
}

void SqlitePrefStore::CloseMain() {
  for (sqlite3_stmt** stmt : {&begin_, &commit_, &rollback_, &upsert_, &erase_, &eraseAll_}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  CloseDb(db_);
}

void SqlitePrefStore::MakeBackup() {
  std::string backupPath = BackupPath(path_);
  std::string why;
  for (int attempt = 0; attempt < 2; ++attempt) {
    sqlite3* backup = nullptr;
    bool done =
        OpenFile(backupPath, kOpenFlags | SQLITE_OPEN_CREATE, backup, why) && CopyDatabase(db_, backup, why);
    bool damaged = !done && backup && prefsdb::FailureState(backup) == prefsdb::FileState::Damaged;
    CloseDb(backup);
    if (done) return;
    if (!damaged) break;
    // A damaged old backup blocks the copy; the good database replaces it.
    std::error_code ec;
    fs::remove(backupPath, ec);
    fs::remove(backupPath + "-journal", ec);
  }
  log::Warning("The saved state could not be backed up to " + backupPath + " (" + why + ").");
}

SqlitePrefStore::Access SqlitePrefStore::RestoreBackup() {
  std::string backupPath = BackupPath(path_);
  if (!Exists(backupPath)) return Access::Unusable;
  std::string why;
  sqlite3* backup = nullptr;
  prefsdb::FileState state = OpenFile(backupPath, kOpenFlags, backup, why) ? prefsdb::Inspect(backup, why)
                                                                           : prefsdb::FileState::Unavailable;
  if (state == prefsdb::FileState::Unavailable) {
    CloseDb(backup);
    log::Warning("The backup " + backupPath + " cannot be read (" + why + ").");
    return Access::Unavailable;
  }
  if (state != prefsdb::FileState::Good) {
    CloseDb(backup);
    std::string aside = MoveAside(backupPath);
    log::Warning("The backup " + backupPath + " cannot be used either (" + why + ")" +
                 (aside.empty() ? std::string() : "; it was moved to " + aside) + ".");
    return Access::Unusable;
  }
  bool copied = OpenFile(path_, kOpenFlags | SQLITE_OPEN_CREATE, db_, why) && CopyDatabase(backup, db_, why);
  CloseDb(backup);
  CloseMain();
  if (copied && OpenMain(false, why) == Access::Ready) {
    log::Warning("The saved state was restored from the backup " + backupPath + ".");
    return Access::Ready;
  }
  // The half-made copy is no one's data; the backup stays for the next start.
  CloseMain();
  log::Warning("The backup " + backupPath + " could not be restored (" + why + ").");
  std::error_code ec;
  fs::remove(path_, ec);
  fs::remove(path_ + "-wal", ec);
  fs::remove(path_ + "-shm", ec);
  return Access::Unavailable;
}

bool SqlitePrefStore::WriteBatch(std::string& why) {
  bool ok = Step(begin_);
  if (ok && ClearAllPending()) ok = Step(eraseAll_);
  for (const Node* node : DirtyNodes()) {
    if (!ok) break;
    if (IsPresent(*node)) {
      prefsdb::BindEntry(upsert_, node->first, node->second.entry);
      ok = Step(upsert_);
    } else {
      sqlite3_bind_text(erase_, 1, node->first.data(), static_cast<int>(node->first.size()), SQLITE_STATIC);
      ok = Step(erase_);
    }
  }
  if (ok) ok = Step(commit_);
  if (!ok) {
    why = prefsdb::ErrorText(db_);
    if (!sqlite3_get_autocommit(db_)) Step(rollback_);
  }
  return ok;
}

void SqlitePrefStore::Commit() {
  if (!HasPendingChanges()) return;
  if (db_) {
    std::string why;
    if (!WriteBatch(why)) {
      // Said once, not every frame; the writes stay pending and go in with a later commit.
      if (!commitFailing_) log::Warning("The game state could not be saved (" + why + "); trying again.");
      commitFailing_ = true;
      return;
    }
    if (commitFailing_) log::Info("The game state is being saved again.");
    commitFailing_ = false;
  }
  FinishCommit();
}

void SqlitePrefStore::Sync() {
  Commit();
  if (db_) sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

}  // namespace pellmoor
