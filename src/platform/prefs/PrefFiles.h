// Where the preference store lives under the game's data folder (--data-dir, by default the platform's
// per-user preference folder).
#pragma once
#include <string>
#include <string_view>

namespace pellmoor {

inline constexpr std::string_view kPrefsDatabaseName = "prefs.sqlite";

// The database file under a data folder; an empty folder means the working folder.
std::string PrefsDatabasePath(const std::string& dataDir);

}  // namespace pellmoor
