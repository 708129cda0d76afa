// The cloud text as a load reads it: whatever the bytes, the load either writes every field or changes
// nothing at all, and what it wrote reads back as the same text.
#include <cstring>
#include <map>
#include <string>
#include <tuple>

#include "FuzzSupport.h"
#include "core/PrefKeys.h"
#include "core/SecurePrefs.h"
#include "frontend/CloudManager.h"
#include "platform/prefs/MemoryPrefStore.h"

using namespace pellmoor;

namespace {

using Snapshot = std::map<std::string, std::tuple<int, std::int32_t, std::uint32_t, std::string>>;

Snapshot Take(const MemoryPrefStore& store) {
  Snapshot out;
  store.ForEach([&](std::string_view key, const PrefEntry& e) {
    std::uint32_t bits = 0;
    static_assert(sizeof bits == sizeof e.floatValue);
    std::memcpy(&bits, &e.floatValue, sizeof bits);
    out[std::string(key)] = {static_cast<int>(e.kind), e.intValue, bits, e.text};
  });
  return out;
}

// A device that has played a little, so that a partial write would show.
void Played(MemoryPrefStore& store) {
  SecurePrefs::SetStore(&store);
  SecurePrefs::SetLong(prefkeys::SlotKey(0, prefkeys::slot::kGold), 4242);
  SecurePrefs::SetString(prefkeys::SlotKey(1, prefkeys::slot::kGameState), "continue");
  SecurePrefs::SetFloat(prefkeys::SlotKey(2, prefkeys::slot::kPlayTime), 12.5f);
  SecurePrefs::SetInt(prefkeys::kTutorialViral4, 1);
  SecurePrefs::SetInt(prefkeys::kOptionBGM, 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceLog();
  SecurePrefs::InstallKeys();
  SecurePrefs::SeedKeyChoice(1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  MemoryPrefStore store;
  Played(store);
  const Snapshot before = Take(store);
  CloudManager& cloud = CloudManager::Instance();
  cloud.bLoadForSave = false;
  const std::string_view text = fuzz::Text(data, size);
  if (!cloud.LoadFromBytes(text)) {
    if (Take(store) != before) __builtin_trap();  // a refused text wrote something
  } else {
    // What was written is a saved state whose own text loads back to the same state.
    const std::string again = CloudManager::ToBytes();
    if (!cloud.LoadFromBytes(again)) __builtin_trap();
    if (CloudManager::ToBytes() != again) __builtin_trap();
    if (SecurePrefs::GetInt(prefkeys::kOptionBGM, 1) != 0) __builtin_trap();  // options are not the cloud's
  }
  SecurePrefs::SetStore(nullptr);
  return 0;
}
