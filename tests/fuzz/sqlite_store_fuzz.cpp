// The preference store opened on arbitrary bytes written as prefs.sqlite: a damaged, truncated or foreign
// file is moved aside or read, never a crash, and the store then takes and keeps a write.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "FuzzSupport.h"
#include "platform/prefs/SqlitePrefStore.h"

using namespace pellmoor;
namespace fs = std::filesystem;

namespace {
fs::path g_dir;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceLog();
  g_dir = fs::temp_directory_path() / ("pellmoor_fuzz_store_" + std::to_string(::getpid()));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::error_code ec;
  fs::remove_all(g_dir, ec);
  fs::create_directories(g_dir);
  const fs::path file = g_dir / "prefs.sqlite";
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  bool committed = false;
  {
    SqlitePrefStore store(file.string());
    std::size_t entries = 0;
    store.ForEach([&](std::string_view, const PrefEntry&) { ++entries; });
    (void)store.GetInt("SlotPos");
    (void)store.GetString("Slot0_GameState");
    store.SetInt("FuzzWrite", 42);
    store.Commit();
    if (store.GetInt("FuzzWrite") != 42) __builtin_trap();
    // A store that cannot write says so (CommitFailing) and keeps the write pending; one that says it
    // wrote must have it on disk.
    committed = store.IsPersistent() && !store.CommitFailing();
  }
  {
    SqlitePrefStore again(file.string());
    if (committed && again.GetInt("FuzzWrite") != 42) __builtin_trap();
  }
  fs::remove_all(g_dir, ec);
  return 0;
}
