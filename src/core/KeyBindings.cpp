/*
 * Keeps the one or two keys of each play action in memory, and in the secure prefs as text such as
 * "Space|J". Load starts from the defaults and lays over them the stored texts that FromText
 * accepts, while Rebind and ResetToDefaults change the table and write it out through Store. Down,
 * Up and Shown read only the table in memory, so stored keys count once Load has run.
 */
#include "core/KeyBindings.h"

#include "core/PrefKeys.h"
#include "core/SecurePrefs.h"
#include "platform/engine/Log.h"

namespace pellmoor {

namespace {
// Indexed by PlayAction, so the order must match the enum. The names also form the storage keys,
// so changing one orphans the keys a player has stored under it.
constexpr std::array<std::string_view, kPlayActionCount> kActionNames = {"Attack", "Skill", "HPPotion",
                                                                         "ManaPotion", "Special"};

std::string StoredKey(PlayAction a) {
  return std::string(prefkeys::kDeviceKeyPrefix) + std::string(kActionNames[static_cast<std::size_t>(a)]);
}
}  // namespace

KeyBindings& KeyBindings::Get() {
  static KeyBindings bindings;
  return bindings;
}

// A single key is repeated in the second slot, and count tells how many slots are live.
std::array<ActionKeys, kPlayActionCount> KeyBindings::Defaults() {
  return {{
      {{Key::Space, Key::J}, 2},
      {{Key::K, Key::V}, 2},
      {{Key::Q, Key::Q}, 1},
      {{Key::E, Key::E}, 1},
      {{Key::S, Key::S}, 1},
  }};
}

ActionKeys KeyBindings::DefaultKeys(PlayAction a) { return Defaults()[Index(a)]; }

std::string_view KeyBindings::ActionName(PlayAction a) { return kActionNames[Index(a)]; }

bool KeyBindings::IsReserved(Key k) {
  switch (k) {
    case Key::Escape:
    case Key::Return:
    case Key::Z:  // the go button
    case Key::Left:
    case Key::Right:
    case Key::Up:
    case Key::Down:
    case Key::F11:
    case Key::F12:
    case Key::Tab:
    case Key::Backspace:
      return true;
    default:
      return k >= Key::Count;
  }
}

std::string KeyBindings::ToText(const ActionKeys& keys) {
  std::string out;
  for (std::uint8_t i = 0; i < keys.count; ++i) {
    if (i) out += '|';
    out += KeyName(keys.keys[i]);
  }
  return out;
}

// Reads the names between bars: "Space|J" gives Space, then J, and count 2. An unknown or reserved
// name, a repeat, a third key, a trailing bar or an empty text returns false, and `out` is written
// only on success.
bool KeyBindings::FromText(std::string_view text, ActionKeys& out) {
  ActionKeys keys;
  while (!text.empty()) {
    const std::size_t bar = text.find('|');
    const std::string_view name = text.substr(0, bar);
    const std::optional<Key> k = KeyFromName(name);
    if (!k || IsReserved(*k) || keys.count == 2 || keys.Has(*k)) return false;
    keys.keys[keys.count++] = *k;
    if (bar == std::string_view::npos) break;
    text.remove_prefix(bar + 1);
    if (text.empty()) return false;
  }
  if (keys.count == 0) return false;
  if (keys.count == 1) keys.keys[1] = keys.keys[0];
  out = keys;
  return true;
}

void KeyBindings::Load() {
  keys_ = Defaults();
  for (std::size_t i = 0; i < kPlayActionCount; ++i) {
    const auto a = static_cast<PlayAction>(i);
    const std::string key = StoredKey(a);
    if (!SecurePrefs::HasKey(key)) continue;
    const std::string text = SecurePrefs::GetString(key);
    ActionKeys stored;
    if (!FromText(text, stored)) {
      log::Warning("the stored keys of " + std::string(ActionName(a)) + " ('" + text.substr(0, 40) +
                   "') are not keys the game knows; using " + ToText(keys_[i]));
      // Nothing is written back here, so the bad text stays in the prefs until the action is next
      // stored.
      continue;
    }
    keys_[i] = stored;
  }
  // Two actions may not share a key: a later one that repeats an earlier one's key goes back to its default.
  for (std::size_t i = 0; i < kPlayActionCount; ++i)
    for (std::size_t j = 0; j < i; ++j)
      for (std::uint8_t n = 0; n < keys_[i].count; ++n)
        if (keys_[j].Has(keys_[i].keys[n])) {
          log::Warning("the stored keys of " + std::string(kActionNames[i]) + " repeat a key of " +
                       std::string(kActionNames[j]) + "; using its default keys");
          keys_[i] = Defaults()[i];
          // Ends the scan of the replaced keys against this j; the next j tests the defaults just
          // put in.
          n = keys_[i].count;
        }
}

void KeyBindings::ResetToDefaults() {
  keys_ = Defaults();
  for (std::size_t i = 0; i < kPlayActionCount; ++i) Store(static_cast<PlayAction>(i));
}

bool KeyBindings::Down(const Input& input, PlayAction a) const {
  const ActionKeys& k = keys_[Index(a)];
  for (std::uint8_t i = 0; i < k.count; ++i)
    if (input.KeyDown(k.keys[i])) return true;
  return false;
}

bool KeyBindings::Up(const Input& input, PlayAction a) const {
  const ActionKeys& k = keys_[Index(a)];
  for (std::uint8_t i = 0; i < k.count; ++i)
    if (input.KeyUp(k.keys[i])) return true;
  return false;
}

std::string KeyBindings::Shown(PlayAction a) const {
  const ActionKeys& k = keys_[Index(a)];
  std::string out(KeyName(k.keys[0]));
  if (k.count > 1) out += " / " + std::string(KeyName(k.keys[1]));
  return out;
}

// From the defaults, binding Attack to K leaves Skill with V alone and returns Bound. Binding
// Attack to Q instead gives HPPotion, which has no second key, Attack's first key Space, and
// returns Swapped. Either way J is dropped, since the action ends with just the new key.
KeyBindings::Rebound KeyBindings::Rebind(PlayAction a, Key k) {
  if (IsReserved(k)) return Rebound::Reserved;
  ActionKeys& mine = keys_[Index(a)];
  // Taken before `mine` is overwritten, as the loop may hand it to another action.
  const Key old = mine.keys[0];
  Rebound result = Rebound::Bound;
  for (std::size_t i = 0; i < kPlayActionCount; ++i) {
    if (i == Index(a) || !keys_[i].Has(k)) continue;
    ActionKeys& other = keys_[i];
    if (other.count == 2) {
      // It keeps its other key.
      other.keys[0] = other.keys[0] == k ? other.keys[1] : other.keys[0];
      other.keys[1] = other.keys[0];
      other.count = 1;
    } else {
      other.keys = {old, old};
      result = Rebound::Swapped;
    }
    Store(static_cast<PlayAction>(i));
  }
  mine.keys = {k, k};
  mine.count = 1;
  Store(a);
  return result;
}

void KeyBindings::Store(PlayAction a) const { SecurePrefs::SetString(StoredKey(a), ToText(keys_[Index(a)])); }

}  // namespace pellmoor
