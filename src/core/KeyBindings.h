// The keyboard keys of the play controls, in one small table that the hero's controls and the play
// controller read: attack (held to charge), the lightning skill, the two potions and the special item.
// Each action has one or two keys; the player binds a new one by pressing it in the options window. The
// bindings are this computer's settings, stored under "deviceKey" + the action's name.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/Input.h"

namespace pellmoor {

enum class PlayAction : std::uint8_t { Attack, Skill, HPPotion, ManaPotion, Special, Count };
inline constexpr std::size_t kPlayActionCount = static_cast<std::size_t>(PlayAction::Count);

struct ActionKeys {
  std::array<Key, 2> keys{};
  std::uint8_t count = 0;
  bool Has(Key k) const { return (count > 0 && keys[0] == k) || (count > 1 && keys[1] == k); }
};

class KeyBindings {
 public:
  enum class Rebound : std::uint8_t {
    Bound,     // the action now answers to the key alone
    Swapped,   // as Bound; the action that had the key took the action's old key
    Reserved,  // a key the game keeps for itself (Escape, Return, Z, arrows, F11, F12...): nothing changed
  };

  // The bindings of the whole game.
  static KeyBindings& Get();

  // The defaults: Space or J, K or V, Q, E, S.
  static ActionKeys DefaultKeys(PlayAction a);
  static std::string_view ActionName(PlayAction a);  // "Attack", "Skill", "HPPotion", "ManaPotion", "Special"
  static bool IsReserved(Key k);

  // From the saved state; a missing entry gives the default, a damaged one the default with a warning.
  void Load();
  void ResetToDefaults();  // and stores them

  bool Down(const Input& input, PlayAction a) const;
  bool Up(const Input& input, PlayAction a) const;
  const ActionKeys& KeysOf(PlayAction a) const { return keys_[Index(a)]; }
  // "Space or J", as the options window and the README show them.
  std::string Shown(PlayAction a) const;

  // Binds `k` to `a` (and stores what changed).
  Rebound Rebind(PlayAction a, Key k);

  // The stored form of an action's keys ("Space|J") and back; false for a text that is not one.
  static std::string ToText(const ActionKeys& keys);
  static bool FromText(std::string_view text, ActionKeys& out);

 private:
  static std::size_t Index(PlayAction a) { return static_cast<std::size_t>(a); }
  void Store(PlayAction a) const;
  std::array<ActionKeys, kPlayActionCount> keys_ = Defaults();
  static std::array<ActionKeys, kPlayActionCount> Defaults();
};

}  // namespace pellmoor
