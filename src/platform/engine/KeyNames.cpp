/*
 * Translates keys to names and back through a single table indexed by the enum's value. Both
 * directions read that table and its names are all different, so a name from KeyName turns back
 * into the same key.
 */
#include <array>

#include "platform/engine/Input.h"

namespace pellmoor {
namespace {

constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);

// In the order of the enum; the static_assert below keeps the two together.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "Escape", "Return", "Space", "V", "S", "Z", "J", "K", "Q", "E", "Left", "Right", "Up", "Down", "F11",
    "F12", "Backspace", "Tab",
    // letters
    "A", "B", "C", "D", "F", "G", "H", "I", "L", "M", "N", "O", "P", "R", "T", "U", "W", "X", "Y",
    // digits
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    // function keys
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10",
    // modifiers
    "Left Shift", "Right Shift", "Left Ctrl", "Right Ctrl", "Left Alt", "Right Alt",
    // navigation
    "Insert", "Delete", "Home", "End", "Page Up", "Page Down",
    // punctuation
    "-", "=", "[", "]", ";", "'", ",", ".", "/", "\\", "`",
    // keypad
    "Keypad 0", "Keypad 1", "Keypad 2", "Keypad 3", "Keypad 4", "Keypad 5", "Keypad 6", "Keypad 7",
    "Keypad 8", "Keypad 9", "Keypad +", "Keypad -", "Keypad *", "Keypad /", "Keypad ."};
// With a name too few, the array's last entry would be an empty view and this fails; a name too
// many does not compile.
static_assert(kNames.back() == "Keypad .", "every key has a name, in the enum's order");

}  // namespace

std::string_view KeyName(Key k) {
  const auto i = static_cast<std::size_t>(k);
  // Key::Count, or a value cast from beyond it, gives an empty view rather than a read past the
  // table.
  return i < kKeyCount ? kNames[i] : std::string_view();
}

std::optional<Key> KeyFromName(std::string_view name) {
  // The match is exact, including case: "space" finds nothing, "Space" does.
  for (std::size_t i = 0; i < kKeyCount; ++i)
    if (kNames[i] == name) return static_cast<Key>(i);
  return std::nullopt;
}

}  // namespace pellmoor
