/*
 * Loads the saved state into a memory copy and tests each value by reading it back through
 * SecurePrefs, the same path the game uses. Bad rows, companion entries without a value and failed
 * digests gather in one list, which is sorted and printed before the summary. SecurePrefs works on
 * the copy only while the entries are walked, and its store is set back to null afterwards.
 */
#include "core/SavedStateCheck.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <vector>

#include "core/SecurePrefs.h"
#include "platform/engine/Log.h"
#include "platform/prefs/Dump.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/PrefFiles.h"
#include "platform/services/GameServices.h"

namespace pellmoor {
namespace {

constexpr std::string_view kCheckSuffix = "_encryption_check";
constexpr std::string_view kUsedKeySuffix = "_used_key";

bool IsCompanion(std::string_view key) {
  return key.ends_with(kCheckSuffix) || key.ends_with(kUsedKeySuffix);
}

// Whether the stored value reads back through SecurePrefs, which gives the default on a digest mismatch; the
// default is chosen to differ from the value. A text may be a string or a long.
bool DigestMatches(std::string_view key, const PrefEntry& entry) {
  switch (entry.kind) {
    case PrefKind::Int:
      // A stored 0 is read with default 1 and any other value with default 0, so getting the
      // stored value back proves that the digest matched.
      return SecurePrefs::GetInt(key, entry.intValue == 0 ? 1 : 0) == entry.intValue;
    case PrefKind::Float: {
      float read = SecurePrefs::GetFloat(key, entry.floatValue == 0 ? 1.0f : 0.0f);
      // The bits are compared because a NaN is unequal to itself and would be reported even with a
      // matching digest.
      return std::bit_cast<std::uint32_t>(read) == std::bit_cast<std::uint32_t>(entry.floatValue);
    }
    case PrefKind::Text: {
      if (SecurePrefs::GetString(key, entry.text + "?") == entry.text) return true;
      std::int64_t value = 0;
      auto [end, error] = std::from_chars(entry.text.data(), entry.text.data() + entry.text.size(), value);
      // SetLong stores decimal text with a digest tagged "long", so such a value fails the string
      // read above and gets a second try here. Flipping the lowest bit gives a default that
      // differs: 40 for 41.
      return error == std::errc() && end == entry.text.data() + entry.text.size() &&
             SecurePrefs::GetLong(key, value ^ 1) == value;
    }
  }
  return false;
}

}  // namespace

int CheckSavedState(const std::string& dataDir, std::ostream& out) {
  MemoryPrefStore copy;
  std::vector<std::string> problems;
  std::string why;
  const bool readable = ReadPrefsFile(
      dataDir,
      [&](std::string_view key, const PrefEntry* entry, std::string_view problem) {
        if (!entry) {
          // A bad row stays out of the copy, so if it held a value, the companions of that value
          // are reported as well.
          problems.push_back(std::string(key) + ": " + std::string(problem));
          return;
        }
        switch (entry->kind) {
          case PrefKind::Int:
            copy.SetInt(key, entry->intValue);
            break;
          case PrefKind::Float:
            copy.SetFloat(key, entry->floatValue);
            break;
          case PrefKind::Text:
            copy.SetString(key, entry->text);
            break;
        }
      },
      why);
  const std::string path = PrefsDatabasePath(dataDir);
  if (!readable) {
    out << path << ": cannot be read: " << why << "\n";
    return 1;
  }
  copy.Commit();

  SecurePrefs::SetStore(&copy);
  // A table that is already installed is kept, and the digests are then checked against that one.
  if (!SecurePrefs::KeysInstalled()) SecurePrefs::InstallKeys();
  int values = 0;
  copy.ForEach([&](std::string_view key, const PrefEntry& entry) {
    if (IsCompanion(key)) {
      // Cutting the suffix off "hp_used_key" leaves "hp", the key whose value must exist.
      std::string_view value = key.substr(
          0, key.size() - (key.ends_with(kCheckSuffix) ? kCheckSuffix.size() : kUsedKeySuffix.size()));
      if (!copy.HasKey(value)) problems.push_back(std::string(key) + ": a digest entry without its value");
      return;
    }
    // The game-services platform's own records (achievements, boards, the profile) carry no digest.
    if (key.starts_with(LocalGameServices::kKeyPrefix)) return;
    // Counted before the check, so the summary's number includes values that fail it.
    ++values;
    if (!DigestMatches(key, entry))
      problems.push_back(std::string(key) + ": the digest does not match the value");
  });
  // The copy is a local object, so SecurePrefs must let go of it before this function returns.
  SecurePrefs::SetStore(nullptr);

  std::sort(problems.begin(), problems.end());
  for (const std::string& problem : problems) {
    WriteEscaped(out, problem);
    out << "\n";
  }
  out << path << ": " << values << " values, "
      << (problems.empty() ? std::string("every digest matches")
                           : std::to_string(problems.size()) + " problems")
      << "\n";
  return problems.empty() ? 0 : 1;
}

}  // namespace pellmoor
