/*
 * Reads the saved state without changing it and prints it as text lines. ReadPrefsFile opens the
 * database, lets Inspect judge it, and passes each row to a visitor as it is stepped; DumpPrefs
 * supplies a visitor that writes good rows to the stream and logs bad ones. Rows are handed on
 * before the whole read is known to succeed, so a visitor may have seen some entries when false
 * comes back.
 */
#include "platform/prefs/Dump.h"

#include <sqlite3.h>

#include <charconv>
#include <filesystem>
#include <system_error>

#include "platform/engine/Log.h"
#include "platform/prefs/PrefFiles.h"
#include "platform/prefs/SqliteSchema.h"

namespace pellmoor {
namespace {

void WriteValue(std::ostream& out, const PrefEntry& entry) {
  // The longest int, -2147483648, takes 11 characters, so the result of to_chars is used without
  // an error check.
  char buffer[64];
  switch (entry.kind) {
    case PrefKind::Int: {
      auto end = std::to_chars(buffer, buffer + sizeof buffer, entry.intValue).ptr;
      out.write(buffer, end - buffer);
      break;
    }
    case PrefKind::Float: {
      // The shortest text that reads back as the same float.
      auto end = std::to_chars(buffer, buffer + sizeof buffer, entry.floatValue).ptr;
      out.write(buffer, end - buffer);
      break;
    }
    case PrefKind::Text:
      WriteEscaped(out, entry.text);
      break;
  }
}

}  // namespace

void WriteEscaped(std::ostream& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (char c : text) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and count as control
    // characters; as unsigned they pass through unchanged.
    auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\\':
        out << "\\\\";
        break;
      case '\t':
        out << "\\t";
        break;
      case '\n':
        out << "\\n";
        break;
      case '\r':
        out << "\\r";
        break;
      default:
        if (byte < 0x20 || byte == 0x7f) {
          // High half first: byte 0x1b gives \x1b.
          out << "\\x" << kHex[byte >> 4] << kHex[byte & 15];
        } else {
          out << c;
        }
    }
  }
}

bool ReadPrefsFile(const std::string& dataDir, const PrefRowVisitor& visit, std::string& why) {
  std::string path = PrefsDatabasePath(dataDir);
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    log::Info("No saved state at " + path + ".");
    return true;
  }
  sqlite3* db = nullptr;
  bool ok = false;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    why = prefsdb::ErrorText(db);
  } else {
    switch (prefsdb::Inspect(db, why)) {
      case prefsdb::FileState::Empty:
        ok = true;
        break;
      case prefsdb::FileState::Damaged:
      case prefsdb::FileState::Foreign:
      case prefsdb::FileState::Unavailable:
        break;
      case prefsdb::FileState::Good: {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, prefsdb::kSelectAllSorted, -1, &stmt, nullptr) != SQLITE_OK) {
          why = prefsdb::ErrorText(db);
          break;
        }
        int rc;
        // Reused for every row, so the pointer a visitor gets is good only during its call.
        PrefEntry entry;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
          std::string_view key;
          std::string problem;
          // A bad row neither ends the read nor makes it fail.
          if (prefsdb::DecodeRow(stmt, key, entry, problem)) {
            visit(key, &entry, {});
          } else {
            visit(key, nullptr, problem);
          }
        }
        // The loop also ends on an error; only SQLITE_DONE means that the rows were read to the
        // end.
        ok = rc == SQLITE_DONE;
        if (!ok) why = prefsdb::ErrorText(db);
        sqlite3_finalize(stmt);
        break;
      }
    }
  }
  // A failed open can leave a handle too, so this runs on both outcomes of the open; a null handle
  // is ignored.
  sqlite3_close_v2(db);
  return ok;
}

int DumpPrefs(const std::string& dataDir, std::ostream& out) {
  std::string why;
  bool ok = ReadPrefsFile(
      dataDir,
      [&out](std::string_view key, const PrefEntry* entry, std::string_view problem) {
        if (!entry) {
          log::Warning("Saved state entry '" + std::string(key) + "' is unreadable: " + std::string(problem) +
                       ".");
          return;
        }
        WriteEscaped(out, key);
        out << '\t' << PrefKindName(entry->kind) << '\t';
        WriteValue(out, *entry);
        out << '\n';
      },
      why);
  if (!ok) log::Error("Cannot read the saved state " + PrefsDatabasePath(dataDir) + ": " + why + ".");
  out.flush();
  return ok ? 0 : 1;
}

}  // namespace pellmoor
