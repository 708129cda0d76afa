// The tamper-checked reader over a store filled from the input: entries are key, kind and value read from
// the bytes, as a hand-edited or damaged store would hold them. Every read of the game's keys gives a value
// or the default; then a write and a read back must agree.
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "core/PrefKeys.h"
#include "core/SecurePrefs.h"
#include "platform/prefs/MemoryPrefStore.h"

using namespace pellmoor;

namespace {

// Reads a length-prefixed piece of the input.
std::string_view Piece(std::string_view& in) {
  if (in.empty()) return {};
  const std::size_t n = std::min<std::size_t>(static_cast<unsigned char>(in[0]), in.size() - 1);
  const std::string_view out = in.substr(1, n);
  in.remove_prefix(1 + n);
  return out;
}

// Keys the reader is asked for: fixed game keys, their slot forms, and keys named by the input.
constexpr std::string_view kKeys[] = {
    "SlotPos",         "StagePos",  "GameMode",           "Slot0_Gold", "Slot0_Score",
    "Slot1_HighScore", "Slot2_Gem", "Slot0_MonsterLevel", "BGM",        "SFX"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceLog();
  SecurePrefs::InstallKeys();
  SecurePrefs::SeedKeyChoice(1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  MemoryPrefStore store;
  SecurePrefs::SetStore(&store);
  std::string_view in = fuzz::Text(data, size);
  std::vector<std::string> named;
  while (!in.empty()) {
    const char kind = in[0];
    in.remove_prefix(1);
    std::string key(Piece(in));
    // Companions of the fixed keys are likely targets of damage: let one byte pick them.
    if (!key.empty() && static_cast<unsigned char>(key[0]) < std::size(kKeys)) {
      const std::string_view base = kKeys[static_cast<unsigned char>(key[0])];
      key = std::string(base) + (key.size() > 1 && key[1] & 1 ? "_encryption_check"
                                 : key.size() > 1             ? "_used_key"
                                                              : "");
    }
    const std::string_view value = Piece(in);
    switch (kind % 3) {
      case 0: {
        std::int32_t v = 0;
        if (!value.empty()) std::memcpy(&v, value.data(), std::min(value.size(), sizeof v));
        store.SetInt(key, v);
        break;
      }
      case 1: {
        float v = 0;
        if (!value.empty()) std::memcpy(&v, value.data(), std::min(value.size(), sizeof v));
        store.SetFloat(key, v);
        break;
      }
      default:
        store.SetString(key, value);
    }
    named.push_back(std::move(key));
  }
  auto readAll = [](std::string_view key) {
    (void)SecurePrefs::GetInt(key, -1);
    (void)SecurePrefs::GetLong(key, -1);
    (void)SecurePrefs::GetFloat(key, -1);
    (void)SecurePrefs::GetString(key, "none");
    (void)SecurePrefs::HasKey(key);
  };
  for (std::string_view key : kKeys) readAll(key);
  for (const std::string& key : named) readAll(key);
  // Whatever was there, a write through the reader reads back.
  for (const std::string& key : named) {
    SecurePrefs::SetInt(key, 12345);
    if (SecurePrefs::GetInt(key, -1) != 12345) __builtin_trap();
    SecurePrefs::SetString(key, "back");
    if (SecurePrefs::GetString(key) != "back") __builtin_trap();
  }
  SecurePrefs::SetStore(nullptr);
  return 0;
}
