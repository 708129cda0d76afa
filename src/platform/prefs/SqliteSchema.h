// The database layout of the preference store, shared by the store and the dump.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/prefs/PrefStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace pellmoor::prefsdb {

// Marks a database as this game's preference store ("PMPF").
inline constexpr std::int32_t kApplicationId = 0x504D5046;
inline constexpr int kSchemaVersion = 1;

inline constexpr const char* kCreateSchema =
    "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value) WITHOUT ROWID;"
    "PRAGMA application_id = 1347244102;"
    "PRAGMA user_version = 1;";
inline constexpr const char* kSelectAll = "SELECT key, kind, value FROM entries";
inline constexpr const char* kSelectAllSorted = "SELECT key, kind, value FROM entries ORDER BY key";
inline constexpr const char* kUpsert = "INSERT OR REPLACE INTO entries(key, kind, value) VALUES(?1, ?2, ?3)";
inline constexpr const char* kDelete = "DELETE FROM entries WHERE key = ?1";
inline constexpr const char* kDeleteAll = "DELETE FROM entries";

enum class FileState {
  Good,         // passes the integrity check and holds our table
  Empty,        // a database with nothing in it yet (a new file)
  Damaged,      // not a database, or fails the integrity check
  Foreign,      // a sound database that is not ours (or of a newer layout)
  Unavailable,  // cannot be read just now (locked by another process, an I/O error): says nothing of the file
};

// Runs the integrity check and looks at the layout; `why` explains anything but Good and Empty.
FileState Inspect(sqlite3* db, std::string& why);

// What the connection's last error says of the file: Damaged, or Unavailable for any other failure.
FileState FailureState(sqlite3* db);

// Reads one row of kSelectAll. False for a row that does not hold a valid entry (the `why` says how).
bool DecodeRow(sqlite3_stmt* row, std::string_view& key, PrefEntry& entry, std::string& why);

// Binds key, kind and value to kUpsert; the texts are bound without copying and must outlive the step.
void BindEntry(sqlite3_stmt* upsert, std::string_view key, const PrefEntry& entry);

// The database's last error as text.
std::string ErrorText(sqlite3* db);

}  // namespace pellmoor::prefsdb
