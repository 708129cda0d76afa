// What scripts/crash-test kills besides the game: the store's own start-up, without the game's start-up
// around it, so that the kills land in the middle of a restore or a backup.
//
//   prefs_crash_helper fill DIR COUNT   adds COUNT padding values (with their digests) to the store under
//                                       DIR, so that its copies take long enough to be cut short
//   prefs_crash_helper open DIR         opens the store under DIR as the game does at start (which
//                                       restores a missing or damaged file, or backs up a good one) and
//                                       closes it; prints how it went
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/SecurePrefs.h"
#include "platform/engine/Log.h"
#include "platform/prefs/PrefFiles.h"
#include "platform/prefs/SqlitePrefStore.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: prefs_crash_helper fill DIR COUNT | open DIR\n");
  return 2;
}

const char* OutcomeName(pellmoor::SqlitePrefStore::OpenOutcome outcome) {
  using Outcome = pellmoor::SqlitePrefStore::OpenOutcome;
  switch (outcome) {
    case Outcome::Opened:
      return "opened";
    case Outcome::Created:
      return "created";
    case Outcome::RestoredFromBackup:
      return "restored";
    case Outcome::StartedEmpty:
      return "started-empty";
    case Outcome::MemoryOnly:
      return "memory-only";
  }
  return "?";
}

}  // namespace

int main(int argc, char** argv) {
  using namespace pellmoor;
  if (argc < 3) return Usage();
  const std::string mode = argv[1];
  const std::string db = PrefsDatabasePath(argv[2]);
  log::SetMinimumLevel(LogLevel::Warning);
  if (mode == "open" && argc == 3) {
    SqlitePrefStore store(db);
    std::printf("%s\n", OutcomeName(store.Outcome()));
    return store.IsPersistent() ? 0 : 1;
  }
  if (mode == "fill" && argc == 4) {
    const int count = std::atoi(argv[3]);
    SqlitePrefStore store(db);
    SecurePrefs::SetStore(&store);
    SecurePrefs::InstallKeys();
    for (int i = 0; i < count; ++i) {
      SecurePrefs::SetString("crashPad" + std::to_string(i),
                             std::string(240, static_cast<char>('a' + i % 26)));
    }
    store.Commit();
    const bool saved = !store.CommitFailing();
    SecurePrefs::SetStore(nullptr);
    return saved ? 0 : 1;
  }
  return Usage();
}
