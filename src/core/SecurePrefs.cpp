/*
 * Stores each value together with an MD5 digest and the index of the key text used in it, and
 * hands a value back only if the digest can be reproduced. Setters turn the value into text, have
 * SaveEncryption write the companions and then store the value; getters fetch the value, rebuild
 * the same text and ask CheckEncryption. Both sides must therefore form the text and the type tag
 * alike. The store pointer, the key table, the random choice and two reused buffers are shared in
 * one State object, and the buffers are overwritten from call to call without a lock.
 */
#include "core/SecurePrefs.h"

// The plain MD5 calls work on a context of our own, where this crypto library's digest contexts allocate
// on every use; a digest is made for every saved value, several times a frame.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/md5.h>

#include <charconv>
#include <cmath>
#include <random>

#include "pellmoor/Settings.h"
#include "platform/engine/Log.h"
#include "platform/prefs/MemoryPrefStore.h"

namespace pellmoor {
namespace {

constexpr std::string_view kCheckSuffix = "_encryption_check";
constexpr std::string_view kUsedKeySuffix = "_used_key";
constexpr std::size_t kKeyCount = 5;

// Room for any value text: a 64-bit integer, or floor(v * 1000) of the largest float (39 digits).
using NumberText = std::array<char, 64>;

struct State {
  PrefStore* store = nullptr;
  MemoryPrefStore fallback;
  bool warnedNoStore = false;
  std::array<std::string, kKeyCount> keys;
  bool keysInstalled = false;
  std::minstd_rand keyChoice{std::random_device{}()};
  // Reused buffers: a read or write allocates nothing once they have grown.
  std::string companionKey;
  std::string digestInput;
};

// The state is built on first use, so it is ready even for a caller that runs during static
// initialisation.
State& S() {
  static State state;
  return state;
}

PrefStore& CurrentStore() {
  State& s = S();
  if (s.store) return *s.store;
  if (!s.warnedNoStore) {
    log::Warning("Saved state used before a preference store was set: nothing will be saved.");
    s.warnedNoStore = true;
  }
  // Values written here stay in memory; they are not carried over to a store that is set later.
  return s.fallback;
}

const std::array<std::string, kKeyCount>& Keys() {
  State& s = S();
  if (!s.keysInstalled) {
    log::Warning("Saved state used before its key table was installed: installing the build's table.");
    // InstallKeys() fills this same state, so s.keys holds the table by the time it is returned.
    SecurePrefs::InstallKeys();
  }
  return s.keys;
}

// The view points into a shared buffer and is good only until the next call, so a caller must
// finish with one companion key before asking for another.
std::string_view CompanionKey(std::string_view key, std::string_view suffix) {
  std::string& buffer = S().companionKey;
  buffer.assign(key);
  buffer.append(suffix);
  return buffer;
}

// Writes the hexadecimal MD5 digest of text into out; false when the digest cannot be computed.
bool Md5Hex(std::string_view text, char (&out)[32]) {
  MD5_CTX context;
  unsigned char digest[MD5_DIGEST_LENGTH];
  if (MD5_Init(&context) != 1 || MD5_Update(&context, text.data(), text.size()) != 1 ||
      MD5_Final(digest, &context) != 1) {
    // The error is logged once per run, since a failing library would otherwise log it for every
    // value read or written.
    static bool warned = false;
    if (!warned) log::Error("MD5 is not available from the crypto library: saved values cannot be verified.");
    warned = true;
    return false;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  for (std::size_t i = 0; i < 16; ++i) {
    // The high half of the byte comes first: 0xa7 becomes "a7".
    out[2 * i] = kHex[digest[i] >> 4];
    out[2 * i + 1] = kHex[digest[i] & 15];
  }
  return true;
}

// The digest of typeTag_privateKey_keys[index]_valueText.
bool Digest(std::string_view typeTag, std::size_t index, std::string_view valueText, char (&out)[32]) {
  std::string& input = S().digestInput;
  input.assign(typeTag);
  input.push_back('_');
  input.append(settings::kPrefsPrivateKey);
  input.push_back('_');
  // Keys() may install the build's table at this point, which leaves the half-built input
  // untouched.
  input.append(Keys()[index]);
  input.push_back('_');
  input.append(valueText);
  return Md5Hex(input, out);
}

// The returned view points into the caller's buffer, so the buffer must outlive it.
template <typename Int>
std::string_view IntText(Int value, NumberText& buffer) {
  auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
  return {buffer.data(), static_cast<std::size_t>(end - buffer.data())};
}

// floor(v * 1000) in whole digits. The product is a float product, as the value is a float; a negative
// zero is written "0", and the values that have no digits "nan", "inf" and "-inf".
std::string_view FloatText(float value, NumberText& buffer) {
  // Floor rounds towards minus infinity, so 0.0004 gives "0" but -0.0004 gives "-1".
  float scaled = std::floor(value * 1000.0f);
  if (std::isnan(scaled)) return "nan";
  // A large finite value can get here too: 1e36 times 1000 is beyond the range of a float and
  // becomes infinite.
  if (std::isinf(scaled)) return scaled > 0 ? "inf" : "-inf";
  if (scaled == 0) return "0";
  // Widening to double is exact, and fixed notation with precision 0 writes neither a point nor an
  // exponent, whatever the size.
  auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), static_cast<double>(scaled),
                           std::chars_format::fixed, 0)
                 .ptr;
  return {buffer.data(), static_cast<std::size_t>(end - buffer.data())};
}

// A whole decimal 64-bit integer and nothing else: no sign but "-", no spaces.
bool ParseLong(std::string_view text, std::int64_t& out) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  // Parsing must use up the whole text: "12x" stops after 12 and is refused, as are an empty text
  // and a number beyond 64 bits.
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

void SecurePrefs::SetStore(PrefStore* store) {
  // Only the pointer is kept, so the store must stay alive until another one or null is set.
  // Resetting the flag lets the warning appear again after each change.
  S().store = store;
  S().warnedNoStore = false;
}

PrefStore& SecurePrefs::Store() { return CurrentStore(); }

void SecurePrefs::InstallKeys() {
  std::array<std::string, kKeyCount> keys;
  for (std::size_t i = 0; i < kKeyCount; ++i) keys[i] = settings::kPrefsKeys[i];
  InstallKeys(keys);
}

void SecurePrefs::InstallKeys(const std::array<std::string, 5>& keys) {
  S().keys = keys;
  S().keysInstalled = true;
}

bool SecurePrefs::KeysInstalled() { return S().keysInstalled; }

void SecurePrefs::ClearKeys() {
  // The next digest finds no table installed and brings the build's table back, with a warning.
  for (std::string& key : S().keys) key.clear();
  S().keysInstalled = false;
}

void SecurePrefs::SeedKeyChoice(std::uint32_t seed) { S().keyChoice.seed(seed); }

void SecurePrefs::SaveEncryption(std::string_view key, std::string_view typeTag, std::string_view valueText) {
  // Both bounds are inclusive, so the index runs from 0 to 4.
  std::uniform_int_distribution<int> pick(0, static_cast<int>(kKeyCount) - 1);
  int index = pick(S().keyChoice);
  char digest[32];
  // Without a digest neither companion is written, so a new index never ends up beside an old
  // digest.
  if (!Digest(typeTag, static_cast<std::size_t>(index), valueText, digest)) return;
  PrefStore& store = CurrentStore();
  store.SetString(CompanionKey(key, kCheckSuffix), std::string_view(digest, sizeof digest));
  store.SetInt(CompanionKey(key, kUsedKeySuffix), index);
}

bool SecurePrefs::CheckEncryption(std::string_view key, std::string_view typeTag,
                                  std::string_view valueText) {
  PrefStore& store = CurrentStore();
  std::int32_t index = store.GetInt(CompanionKey(key, kUsedKeySuffix));
  // The index comes from the store and may hold any number, so it must be checked before it picks
  // an element of the key table.
  if (index < 0 || index >= static_cast<std::int32_t>(kKeyCount)) return false;
  // This view stays good through Digest(), which builds its text in the other shared buffer.
  std::string_view checkKey = CompanionKey(key, kCheckSuffix);
  if (!store.HasKey(checkKey)) return false;
  char digest[32];
  if (!Digest(typeTag, static_cast<std::size_t>(index), valueText, digest)) return false;
  return store.GetString(checkKey) == std::string_view(digest, sizeof digest);
}

void SecurePrefs::SetInt(std::string_view key, std::int32_t value) {
  NumberText text;
  SaveEncryption(key, "int", IntText(value, text));
  CurrentStore().SetInt(key, value);
}

void SecurePrefs::SetLong(std::string_view key, std::int64_t value) {
  NumberText text;
  std::string_view valueText = IntText(value, text);
  SaveEncryption(key, "long", valueText);
  // The preference store is given the long as decimal text, the same text that went into the
  // digest.
  CurrentStore().SetString(key, valueText);
}

void SecurePrefs::SetFloat(std::string_view key, float value) {
  NumberText text;
  SaveEncryption(key, "float", FloatText(value, text));
  CurrentStore().SetFloat(key, value);
}

void SecurePrefs::SetString(std::string_view key, std::string_view value) {
  // The digest is taken before the value is stored, in case the text is a view into the store itself.
  SaveEncryption(key, "string", value);
  CurrentStore().SetString(key, value);
}

std::int32_t SecurePrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
  std::int32_t value = CurrentStore().GetInt(key);
  NumberText text;
  return CheckEncryption(key, "int", IntText(value, text)) ? value : defaultValue;
}

std::int64_t SecurePrefs::GetLong(std::string_view key, std::int64_t defaultValue) {
  PrefStore& store = CurrentStore();
  std::string_view stored = store.GetString(key);
  std::int64_t value = 0;
  if (stored.empty()) {
    // With no text under the key, its int is taken instead. The digest is still checked with the
    // tag "long", so a value saved by SetInt gives the default.
    value = store.GetInt(key);
  } else if (!ParseLong(stored, value)) {
    return defaultValue;
  }
  NumberText text;
  // The digest covers the number written out afresh, not the stored characters: a stored "007" is
  // checked as "7".
  return CheckEncryption(key, "long", IntText(value, text)) ? value : defaultValue;
}

float SecurePrefs::GetFloat(std::string_view key, float defaultValue) {
  float value = CurrentStore().GetFloat(key);
  NumberText text;
  return CheckEncryption(key, "float", FloatText(value, text)) ? value : defaultValue;
}

std::string SecurePrefs::GetString(std::string_view key, std::string_view defaultValue) {
  std::string_view value = CurrentStore().GetString(key);
  // The text is copied on return, so a later write to the store cannot change what the caller
  // holds.
  return std::string(CheckEncryption(key, "string", value) ? value : defaultValue);
}

bool SecurePrefs::HasKey(std::string_view key) { return CurrentStore().HasKey(key); }

void SecurePrefs::DeleteKey(std::string_view key) {
  PrefStore& store = CurrentStore();
  store.DeleteKey(key);
  store.DeleteKey(CompanionKey(key, kCheckSuffix));
  store.DeleteKey(CompanionKey(key, kUsedKeySuffix));
}

std::string SecurePrefs::Md5(std::string_view text) {
  char digest[32];
  // An empty result means that the digest could not be computed, as a real one has 32 characters.
  if (!Md5Hex(text, digest)) return {};
  return std::string(digest, sizeof digest);
}

}  // namespace pellmoor
