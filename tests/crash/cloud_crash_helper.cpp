// What scripts/crash-test kills for the cloud folder: a loop of cloud saves, and the check of what a kill
// left behind.
//
//   cloud_crash_helper save DIR COUNT   commits the saved game COUNT times into the cloud folder DIR,
//                                       alternating two large texts, as fast as it can
//   cloud_crash_helper check DIR        exits 0 when the folder holds a whole copy of one of the two texts
//                                       (and its backup, when there is one, is whole too); prints why not
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/services/GameServices.h"

namespace {

using namespace pellmoor;
namespace fs = std::filesystem;

// Two texts of a few hundred kilobytes, so that a write takes long enough to be cut.
std::string Text(char mark) {
  std::string t = "GPv2";
  for (int i = 0; i < 60000; ++i) t += std::string(":") + mark + std::to_string(i % 10);
  return t;
}

int Usage() {
  std::fprintf(stderr, "usage: cloud_crash_helper save DIR COUNT | check DIR\n");
  return 2;
}

int Check(const fs::path& dir) {
  const std::string a = Text('a'), b = Text('b');
  const auto whole = [&](const fs::path& file, bool needed) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      if (needed) std::printf("%s is missing\n", file.c_str());
      return !needed;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string why;
    const auto c = savedgames::Decode(bytes, &why);
    if (!c) {
      std::printf("%s is broken: %s\n", file.c_str(), why.c_str());
      return false;
    }
    const std::string data(c->data.begin(), c->data.end());
    if (data != a && data != b) {
      std::printf("%s holds neither text\n", file.c_str());
      return false;
    }
    return true;
  };
  const bool ok = whole(dir / "PellmoorSav.pmsave", true) & whole(dir / "PellmoorSav.pmsave.bak", false);
  return ok ? 0 : 1;
}

int Save(const fs::path& dir, int count) {
  MemoryPrefStore store;
  LocalGameServices services(&store, dir, {});
  services.SignIn({});
  const std::string texts[2] = {Text('a'), Text('b')};
  for (int i = 0; i < count; ++i) {
    const std::string& t = texts[i % 2];
    SavedGameInfo game;
    game.name = "PellmoorSav";
    SavedGameUpdate update;
    update.description = "crash test";
    ServiceStatus status = ServiceStatus::Unavailable;
    services.CommitSavedGame(game, std::vector<std::uint8_t>(t.begin(), t.end()), update,
                             [&](ServiceStatus s, const SavedGameInfo&) { status = s; });
    if (status != ServiceStatus::Success) return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  log::SetSink([](LogLevel, std::string_view) {});
  if (argc < 3) return Usage();
  const std::string mode = argv[1];
  if (mode == "check") return Check(argv[2]);
  if (mode == "save" && argc == 4) return Save(argv[2], std::atoi(argv[3]));
  return Usage();
}
