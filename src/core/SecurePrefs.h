// The one way the game reads and writes its saved state. Every value goes into the preference store with
// two companion entries: key + "_encryption_check", an MD5 digest over the value, a private text and one
// of five key texts, and key + "_used_key", the index of that key text. A read whose digest does not match
// (a value changed outside the game, a missing or damaged companion) gives the caller's default, silently.
//
// Digest text: type tag ("int", "long", "float", "string"), private text, key text and value text joined
// by "_". The value text is the decimal form of an int or long, the text itself, or for a float
// floor(v * 1000) in whole digits ("2500" for 2.5).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace pellmoor {

class PrefStore;

class SecurePrefs {
 public:
  SecurePrefs() = delete;

  // The store every operation works on; null falls back to an in-memory store (nothing saved). Store() is
  // also the way to the one direct write the game makes: the menu's wipe, Store().DeleteAll().
  static void SetStore(PrefStore* store);
  static PrefStore& Store();

  // The five key texts. Scenes install the build's table before their first read; reads and writes that
  // come before any install use the build's table too (with a warning), so no value is lost.
  static void InstallKeys();
  static void InstallKeys(const std::array<std::string, 5>& keys);
  static bool KeysInstalled();
  // Back to the empty table (tests).
  static void ClearKeys();
  // Makes the choice of key text repeatable (tests).
  static void SeedKeyChoice(std::uint32_t seed);

  static void SetInt(std::string_view key, std::int32_t value);
  static void SetLong(std::string_view key, std::int64_t value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);

  static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
  static std::int64_t GetLong(std::string_view key, std::int64_t defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});

  // Whether the value entry exists; the companions are not consulted.
  static bool HasKey(std::string_view key);
  // Removes the value entry and both companions.
  static void DeleteKey(std::string_view key);

  // Writes the two companion entries for a value (the setters use it).
  static void SaveEncryption(std::string_view key, std::string_view typeTag, std::string_view valueText);
  // Whether the stored digest matches the value (the getters use it).
  static bool CheckEncryption(std::string_view key, std::string_view typeTag, std::string_view valueText);

  // 32 lowercase hexadecimal characters: the MD5 digest of the text's bytes.
  static std::string Md5(std::string_view text);
};

}  // namespace pellmoor
