#include "platform/prefs/SqlitePrefStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <thread>

#include "platform/engine/Log.h"
#include "platform/prefs/SqliteMemory.h"
#include "platform/prefs/SqliteSchema.h"

namespace pellmoor {
namespace fs = std::filesystem;
namespace {

constexpr int kOpenFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
// Where the restore and the backup write their copy before it is renamed into place.
constexpr const char* kRestoreSuffix = ".restoring";
constexpr const char* kBackupTempSuffix = ".new";
constexpr const char* kJournalSuffixes[] = {"-wal", "-journal", "-shm"};

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

// The size of a regular file; 0 for one that is missing.
std::uintmax_t SizeOf(const std::string& path) {
  std::error_code ec;
  std::uintmax_t size = fs::file_size(path, ec);
  return ec ? 0 : size;
}

void RemoveWithJournals(const std::string& path) {
  std::error_code ec;
  fs::remove(path, ec);
  for (const char* suffix : kJournalSuffixes) fs::remove(path + suffix, ec);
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

// Opens one side of a copy; the handle is returned even on failure, to be closed.
bool OpenFile(const std::string& path, int flags, sqlite3*& db, std::string& why) {
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, SqlitePrefStore::kLockWaitMs);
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

// Puts a file's bytes, or a folder's list of names, on stable storage.
bool SyncPath(const std::string& path, bool folder, std::string& why) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
  bool ok = fd >= 0 && ::fsync(fd) == 0;
  if (!ok) why = path + ": " + std::strerror(errno);
  if (fd >= 0) ::close(fd);
  return ok;
}

// Renames a finished copy into place and makes the new name survive a power cut.
bool RenameIntoPlace(const std::string& from, const std::string& to, std::string& why) {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (ec) {
    why = ec.message();
    return false;
  }
  std::string folder = fs::path(to).parent_path().string();
  return SyncPath(folder.empty() ? "." : folder, true, why);
}

// Writes a whole copy of `from` to `target`, in the rollback mode and on stable storage. The backup API
// copies the source's header, journal mode included; a copy in the rollback mode is one file that reads
// alone, without a journal beside it.
// The copy is not synced page by page: a copy cut short is never renamed into place, and one fsync at the
// end puts the finished file on stable storage.
bool WriteCopy(sqlite3* from, const std::string& target, std::string& why) {
  RemoveWithJournals(target);
  sqlite3* to = nullptr;
  bool ok = OpenFile(target, kOpenFlags | SQLITE_OPEN_CREATE, to, why) &&
            sqlite3_exec(to, "PRAGMA synchronous=OFF; PRAGMA journal_mode=MEMORY", nullptr, nullptr,
                         nullptr) == SQLITE_OK &&
            CopyDatabase(from, to, why);
  CloseDb(to);
  if (ok && (ok = OpenFile(target, kOpenFlags, to, why))) {
    sqlite3_exec(to, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    sqlite3_stmt* mode = nullptr;
    const unsigned char* text = nullptr;
    ok = sqlite3_prepare_v2(to, "PRAGMA journal_mode=DELETE", -1, &mode, nullptr) == SQLITE_OK &&
         sqlite3_step(mode) == SQLITE_ROW && (text = sqlite3_column_text(mode, 0)) != nullptr &&
         std::string_view(reinterpret_cast<const char*>(text)) == "delete";
    if (!ok) why = "cannot leave the write-ahead journal: " + prefsdb::ErrorText(to);
    sqlite3_finalize(mode);
  }
  CloseDb(to);
  if (ok) ok = SyncPath(target, false, why);
  if (!ok) RemoveWithJournals(target);
  return ok;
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
  auto taken = [](const std::string& n) { return Exists(n) || Exists(n + "-wal") || Exists(n + "-journal"); };
  for (int n = 1; taken(name); ++n) name = base + "-" + std::to_string(n);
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

// Journals left beside a file that is gone would be read with the file that takes its name: kept aside
// under a name of their own, with the index removed.
void ClearOrphanJournals(const std::string& path) {
  std::error_code ec;
  std::string target;
  for (const char* suffix : {"-wal", "-journal"}) {
    if (!Exists(path + suffix)) continue;
    if (SizeOf(path + suffix) == 0) {
      fs::remove(path + suffix, ec);
      continue;
    }
    if (target.empty()) target = AsideName(path);
    fs::rename(path + suffix, target + suffix, ec);
    if (ec) fs::remove(path + suffix, ec);
    log::Warning("A journal without its saved state was kept as " + target + suffix + ".");
  }
  fs::remove(path + "-shm", ec);
}

// Whether the database at `path` holds at least one entry (false also when it cannot be read).
bool HoldsEntries(const std::string& path) {
  sqlite3* db = nullptr;
  std::string why;
  bool holds = false;
  if (Exists(path) && OpenFile(path, SQLITE_OPEN_READONLY, db, why)) {
    sqlite3_stmt* stmt = nullptr;
    holds = sqlite3_prepare_v2(db, "SELECT 1 FROM entries LIMIT 1", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW;
    sqlite3_finalize(stmt);
  }
  CloseDb(db);
  return holds;
}

// Whether a file is a database in the rollback mode (bytes 18 and 19 of the header are 1; 2 is the
// write-ahead journal).
bool InRollbackMode(const std::string& path) {
  char header[20] = {};
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool whole = ::read(fd, header, sizeof header) == static_cast<ssize_t>(sizeof header);
  ::close(fd);
  return whole && std::memcmp(header, "SQLite format 3", 16) == 0 && header[18] == 1 && header[19] == 1;
}

std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

std::string SqlitePrefStore::BackupPath(const std::string& path) { return path + ".bak"; }

SqlitePrefStore::SqlitePrefStore(std::string path) : path_(std::move(path)) {
  sqlitememory::Install();
  OpenAtStart();
}

SqlitePrefStore::~SqlitePrefStore() {
  Commit();
  CloseMain();
}

StoreStart SqlitePrefStore::Start() const {
  switch (outcome_) {
    case OpenOutcome::Opened:
    case OpenOutcome::Created:
      return StoreStart::Normal;
    case OpenOutcome::RestoredFromBackup:
      return StoreStart::RestoredFromBackup;
    case OpenOutcome::StartedEmpty:
      return StoreStart::StartedFromDefaults;
    case OpenOutcome::MemoryOnly:
      return StoreStart::NotSaved;
  }
  return StoreStart::Normal;
}

int SqlitePrefStore::OnBusy(void* self, int /*attempts*/) {
  auto& store = *static_cast<SqlitePrefStore*>(self);
  // Once a commit has failed on the lock, the next ones only try: a frame never waits twice in a row.
  const int budgetMs = store.flushWaitMs_ > 0 ? store.flushWaitMs_ : store.commitFailing_ ? 0 : kLockWaitMs;
  if (budgetMs <= 0) return 0;
  const std::int64_t now = NowNs();
  if (!store.waiting_) {
    store.waiting_ = true;
    store.waitStartNs_ = now;
    ++store.lockWaits_;
  }
  if (now - store.waitStartNs_ >= std::int64_t{budgetMs} * 1'000'000) return 0;
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return 1;
}

void SqlitePrefStore::OpenAtStart() {
  std::error_code ec;
  fs::path parent = fs::path(path_).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  // Copies a kill interrupted: never renamed into place, so no one's data.
  RemoveWithJournals(path_ + kRestoreSuffix);
  RemoveWithJournals(BackupPath(path_) + kBackupTempSuffix);

  std::string why;
  const bool existed = Exists(path_);
  const bool hasBackup = Exists(BackupPath(path_));
  if (existed) {
    bool created = false;
    Access access;
    if (SizeOf(path_) == 0 && (hasBackup || SizeOf(path_ + "-wal") > 0)) {
      // SQLite would take it for a new database and delete the journal beside it.
      why = "the file is empty";
      access = Access::Unusable;
    } else {
      access = OpenMain(false, hasBackup, created, why);
      // A file that cannot be opened or read for any reason but another process's lock is damaged as far
      // as the player is concerned, when there is a backup to go on with; it is kept aside all the same.
      const int code = db_ ? sqlite3_errcode(db_) & 0xff : SQLITE_CANTOPEN;
      if (access == Access::Unavailable && hasBackup && code != SQLITE_BUSY && code != SQLITE_LOCKED) {
        access = Access::Unusable;
      }
    }
    if (access == Access::Ready) {
      outcome_ = created ? OpenOutcome::Created : OpenOutcome::Opened;
      if (!created) MakeBackup();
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
    damagedAside_ = aside;
    log::Warning("The saved state " + path_ + " cannot be used (" + why + "); it was moved to " + aside +
                 ".");
  } else {
    ClearOrphanJournals(path_);
  }

  bool badBackup = false;
  switch (RestoreBackup(badBackup)) {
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
  bool created = false;
  if (OpenMain(true, false, created, why) == Access::Ready) {
    const bool lost = existed || badBackup;
    outcome_ = lost ? OpenOutcome::StartedEmpty : OpenOutcome::Created;
    if (lost) log::Warning("No usable backup of the saved state: starting from the defaults.");
    return;
  }
  CloseMain();
  log::Warning("The saved state " + path_ + " cannot be created (" + why +
               "); this session will not be saved.");
  outcome_ = OpenOutcome::MemoryOnly;
}

SqlitePrefStore::Access SqlitePrefStore::OpenMain(bool create, bool emptyIsDamaged, bool& created,
                                                  std::string& why) {
  created = false;
  if (!OpenFile(path_, kOpenFlags | (create ? SQLITE_OPEN_CREATE : 0), db_, why)) return Access::Unavailable;
  sqlite3_busy_handler(db_, &SqlitePrefStore::OnBusy, this);
  switch (prefsdb::Inspect(db_, why)) {
    case prefsdb::FileState::Good:
      break;
    case prefsdb::FileState::Empty: {
      if (emptyIsDamaged) {
        why = "the file holds no saved state";
        return Access::Unusable;
      }
      created = true;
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
  const std::string backupPath = BackupPath(path_);
  if (Size() == 0 && HoldsEntries(backupPath)) {
    log::Info("The saved state holds nothing: the backup " + backupPath + " keeps the earlier one.");
    return;
  }
  const std::string temp = backupPath + kBackupTempSuffix;
  std::string why;
  bool done = WriteCopy(db_, temp, why);
  if (done) {
    // Journals of the old backup would be read with the new one.
    std::error_code ec;
    for (const char* suffix : kJournalSuffixes) fs::remove(backupPath + suffix, ec);
    done = RenameIntoPlace(temp, backupPath, why);
    if (!done) RemoveWithJournals(temp);
  }
  if (!done) log::Warning("The saved state could not be backed up to " + backupPath + " (" + why + ").");
}

SqlitePrefStore::Access SqlitePrefStore::RestoreBackup(bool& badBackup) {
  const std::string backupPath = BackupPath(path_);
  if (!Exists(backupPath)) return Access::Unusable;
  // SQLite reads a write-ahead journal beside any file, whatever its header says; the backups are written
  // in the rollback mode, so one beside them is left from an older file.
  if (InRollbackMode(backupPath)) {
    std::error_code ec;
    fs::remove(backupPath + "-wal", ec);
    fs::remove(backupPath + "-shm", ec);
  }
  std::string why;
  sqlite3* backup = nullptr;
  // Read-write, so that SQLite can settle a journal an older version of the game left beside it.
  prefsdb::FileState state = OpenFile(backupPath, kOpenFlags, backup, why) ? prefsdb::Inspect(backup, why)
                                                                           : prefsdb::FileState::Unavailable;
  if (state == prefsdb::FileState::Unavailable) {
    CloseDb(backup);
    log::Warning("The backup " + backupPath + " cannot be read (" + why + ").");
    return Access::Unavailable;
  }
  if (state != prefsdb::FileState::Good) {
    CloseDb(backup);
    badBackup = true;
    std::string aside = MoveAside(backupPath);
    if (damagedAside_.empty()) damagedAside_ = aside;
    log::Warning("The backup " + backupPath + " cannot be used either (" + why + ")" +
                 (aside.empty() ? std::string() : "; it was moved to " + aside) + ".");
    return Access::Unusable;
  }
  // The copy goes to a file of its own and takes the store's name only when it is whole: a kill during the
  // restore leaves no file at all, and the next start restores again.
  const std::string temp = path_ + kRestoreSuffix;
  bool copied = WriteCopy(backup, temp, why);
  CloseDb(backup);
  if (copied) {
    ClearOrphanJournals(path_);
    copied = RenameIntoPlace(temp, path_, why);
  }
  bool created = false;
  if (copied && OpenMain(false, true, created, why) == Access::Ready) {
    log::Warning("The saved state was restored from the backup " + backupPath + ".");
    return Access::Ready;
  }
  // The copy is no one's data; the backup stays for the next start.
  CloseMain();
  log::Warning("The backup " + backupPath + " could not be restored (" + why + ").");
  RemoveWithJournals(temp);
  if (copied) RemoveWithJournals(path_);
  return Access::Unavailable;
}

bool SqlitePrefStore::WriteBatch(std::string* why) {
  // One budget for the whole commit, however often SQLite asks.
  waiting_ = false;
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
    const int code = sqlite3_errcode(db_);
    failingHeld_ = code == SQLITE_BUSY || code == SQLITE_LOCKED;
    if (why) *why = prefsdb::ErrorText(db_);
    if (!sqlite3_get_autocommit(db_)) Step(rollback_);
  }
  return ok;
}

void SqlitePrefStore::Commit() {
  if (!HasPendingChanges()) return;
  if (db_) {
    std::string why;
    // The reason is taken once, when the failing starts: a frame that fails again allocates nothing.
    if (!WriteBatch(commitFailing_ ? nullptr : &why)) {
      if (!commitFailing_) {
        log::Warning("The game state could not be saved to " + path_ + " (" + why + "); trying again.");
        saveError_ = why;
      }
      commitFailing_ = true;
      return;
    }
    if (commitFailing_) {
      log::Info("The game state is being saved again.");
      saveError_.clear();
    }
    commitFailing_ = false;
  }
  FinishCommit();
}

void SqlitePrefStore::Sync() {
  Commit();
  if (db_) sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

bool SqlitePrefStore::Flush(int waitMs) {
  if (!db_) return false;
  flushWaitMs_ = waitMs > 0 ? waitMs : 0;
  Sync();
  flushWaitMs_ = 0;
  return !HasPendingChanges();
}

}  // namespace pellmoor
