// The pools of the play scene. The scene file lists them under the controller's "pools" (name, template,
// batch, parent, and optionally the scale of each copy and a folder of pictures one of which each copy
// shows); the controller makes them in that order, and code reaches them by this enum.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace pellmoor {

enum class PoolId : std::uint8_t {
  Damage,
  Deco,
  Monster,
  Coin,
  Gem,
  Key,
  Potion,
  ManaPotion,
  Treasure,
  UsedKey,
  Special,
  Message,
  Bonfire,
  Fireball,
  Bomb,
  Meteo,
  Hornshot,
  BossFire,
};
inline constexpr std::size_t kPoolCount = 18;

// The names the scene file and the low-pool warning use ("damagePool", ...).
inline constexpr std::array<std::string_view, kPoolCount> kPoolNames = {
    "damagePool",  "decoPool",       "monsterPool",  "coinPool",    "gemPool",     "keyPool",
    "potionPool",  "manaPotionPool", "treasurePool", "usedKeyPool", "specialPool", "messagePool",
    "bonfirePool", "fireballPool",   "bombPool",     "meteoPool",   "hornPool",    "BossfirePool"};

inline constexpr std::size_t PoolIndex(PoolId id) { return static_cast<std::size_t>(id); }

inline std::optional<PoolId> PoolByName(std::string_view name) {
  for (std::size_t i = 0; i < kPoolCount; ++i)
    if (kPoolNames[i] == name) return static_cast<PoolId>(i);
  return std::nullopt;
}

}  // namespace pellmoor
