/*
 * Judges whether an open SQLite database is the game's preference store, and converts entries to
 * and from its rows. Inspect runs the integrity check first, then reads the marks in the header
 * and tries the table, so each answer rests on the one before. Failed calls are sorted by
 * FailureState, which reads the connection's last error and so has to run before another call
 * replaces it. DecodeRow and BindEntry are the two directions of one mapping: a kind name, and a
 * value whose SQLite type must fit that kind.
 */
#include "platform/prefs/SqliteSchema.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>

namespace pellmoor::prefsdb {
namespace {

// The single integer a pragma or query answers; false when it cannot be run, with what that says of the
// file.
bool QueryInt(sqlite3* db, const char* sql, std::int64_t& out, std::string& why, FileState& failure) {
  // Starts as null because finalizing a null statement does nothing, so the one finalize below
  // also serves a failed prepare.
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    out = sqlite3_column_int64(stmt, 0);
  } else {
    // Both read the connection's last error, so they come before the finalize, which can set it
    // anew.
    why = ErrorText(db);
    failure = FailureState(db);
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_ROW;
}

}  // namespace

FileState FailureState(sqlite3* db) {
  // The low byte is the primary code. An extended code such as 267 (a corrupt virtual table)
  // becomes 11, SQLITE_CORRUPT, and is still recognised.
  int code = sqlite3_errcode(db) & 0xff;
  return code == SQLITE_CORRUPT || code == SQLITE_NOTADB || code == SQLITE_FORMAT ? FileState::Damaged
                                                                                  : FileState::Unavailable;
}

// SQLite leaves the handle null when it cannot allocate the connection, hence the fixed text.
std::string ErrorText(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

FileState Inspect(sqlite3* db, std::string& why) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) != SQLITE_OK) {
    why = ErrorText(db);
    return FailureState(db);
  }
  int rc = sqlite3_step(stmt);
  std::string verdict;
  FileState failure = FileState::Damaged;
  if (rc == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(stmt, 0);
    verdict = text ? reinterpret_cast<const char*>(text) : "";
  } else {
    why = ErrorText(db);
    failure = FailureState(db);
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_ROW) return failure;
  // A sound file answers with the single row "ok"; otherwise the first row names a problem, and
  // that one goes into the message.
  if (verdict != "ok") {
    why = "integrity check: " + verdict;
    return FileState::Damaged;
  }

  std::int64_t applicationId = 0, objects = 0, version = 0;
  // The chain stops at the first query that fails, so why and failure describe that one.
  if (!QueryInt(db, "PRAGMA application_id", applicationId, why, failure) ||
      !QueryInt(db, "SELECT count(*) FROM sqlite_schema", objects, why, failure) ||
      !QueryInt(db, "PRAGMA user_version", version, why, failure)) {
    return failure;
  }
  // Zero is SQLite's default application id, so it takes an empty schema as well to call the file
  // new. Id 0 with tables in it falls through to Foreign.
  if (applicationId == 0 && objects == 0) return FileState::Empty;
  if (applicationId != kApplicationId) {
    why = "not a saved state of this game";
    return FileState::Foreign;
  }
  if (version > kSchemaVersion) {
    why = "saved by a newer version of the game (layout " + std::to_string(version) + ")";
    return FileState::Foreign;
  }
  // Compiling the query is enough to prove that the table and its three columns exist; no row is
  // read.
  if (sqlite3_prepare_v2(db, kSelectAll, -1, &stmt, nullptr) != SQLITE_OK) {
    why = "entry table missing or malformed: " + ErrorText(db);
    return FileState::Damaged;
  }
  sqlite3_finalize(stmt);
  return FileState::Good;
}

bool DecodeRow(sqlite3_stmt* row, std::string_view& key, PrefEntry& entry, std::string& why) {
  if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
    why = "a key that is not text";
    return false;
  }
  // The key points into SQLite's own memory and holds only until the statement is stepped, reset
  // or finalized. A caller that keeps it longer must copy it.
  key = std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)),
                         static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
  const unsigned char* kindText = sqlite3_column_text(row, 1);
  std::string_view kind = kindText ? reinterpret_cast<const char*>(kindText) : "";
  int type = sqlite3_column_type(row, 2);
  if (kind == "int") {
    // SQLite converts other types to a number here without complaint, so the type is tested too.
    // The range test refuses 2147483648, which the cast below would otherwise change.
    std::int64_t v = sqlite3_column_int64(row, 2);
    if (type != SQLITE_INTEGER || v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max()) {
      why = "an int entry that does not hold a 32-bit integer";
      return false;
    }
    entry.kind = PrefKind::Int;
    entry.intValue = static_cast<std::int32_t>(v);
    return true;
  }
  if (kind == "float") {
    // SQLite keeps no NaN: it is written as NULL.
    if (type != SQLITE_FLOAT && type != SQLITE_INTEGER && type != SQLITE_NULL) {
      why = "a float entry that does not hold a number";
      return false;
    }
    entry.kind = PrefKind::Float;
    entry.floatValue = type == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                           : static_cast<float>(sqlite3_column_double(row, 2));
    return true;
  }
  if (kind == "text") {
    if (type != SQLITE_TEXT) {
      why = "a text entry that does not hold text";
      return false;
    }
    entry.kind = PrefKind::Text;
    // The text is copied, with its length taken from SQLite, so it outlives the row and may
    // contain zero bytes.
    entry.text.assign(reinterpret_cast<const char*>(sqlite3_column_text(row, 2)),
                      static_cast<std::size_t>(sqlite3_column_bytes(row, 2)));
    return true;
  }
  why = "an entry of unknown kind";
  return false;
}

void BindEntry(sqlite3_stmt* upsert, std::string_view key, const PrefEntry& entry) {
  sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  std::string_view kind = PrefKindName(entry.kind);
  sqlite3_bind_text(upsert, 2, kind.data(), static_cast<int>(kind.size()), SQLITE_STATIC);
  switch (entry.kind) {
    case PrefKind::Int:
      sqlite3_bind_int(upsert, 3, entry.intValue);
      break;
    case PrefKind::Float:
      if (std::isnan(entry.floatValue)) {
        sqlite3_bind_null(upsert, 3);
      } else {
        // Every float is exact as a double, so DecodeRow's cast back gives the same value.
        sqlite3_bind_double(upsert, 3, static_cast<double>(entry.floatValue));
      }
      break;
    case PrefKind::Text:
      sqlite3_bind_text(upsert, 3, entry.text.data(), static_cast<int>(entry.text.size()), SQLITE_STATIC);
      break;
  }
}

}  // namespace pellmoor::prefsdb
