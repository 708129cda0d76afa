/*
 * Builds the database path with std::filesystem, which supplies the separator where needed.
 */
#include "platform/prefs/PrefFiles.h"

#include <filesystem>

namespace pellmoor {

std::string PrefsDatabasePath(const std::string& dataDir) {
  return (std::filesystem::path(dataDir) / kPrefsDatabaseName).string();
}

}  // namespace pellmoor
