// The rules of what drops into the world: gold split into coins, gems, keys and potions, the treasure
// chest's gold and extras, the special items and the hero's idle dialogue lines.
//
// Pure functions: the rolls come from the pellmoor::Random passed in (the game's one source, so a seeded
// run stays repeatable), and the results say what GameManager should take from its pools and how to push
// it. The order of the rolls inside each function is fixed, because it decides what a seed produces.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"

namespace pellmoor {

class Random;

// --- Coins ------------------------------------------------------------------------------------------

inline constexpr int kCoinPlaces = 9;  // coin values 1 ... 100,000,000
// Above this a drop would need a tenth coin size; the gold is capped here instead (see SplitCoins).
inline constexpr std::int64_t kMaxCoinDrop = 2'147'483'647;

// The gold a drop of `amount` gives with the gold rate (percent added, from the worn artifacts):
// (rate + 100) × amount / 100, rounded down, in exact integer arithmetic. Never negative; capped at
// kMaxCoinDrop.
std::int64_t GoldAfterRate(std::int64_t amount, int goldRate);

struct CoinSplit {
  // coin_count[e]: how many coins of value 10^e. Below the top place each holds one decimal digit; the
  // top place (e = 8) also takes any gold above 999,999,999, so no value is lost.
  std::array<int, kCoinPlaces> coin_count{};
  std::int64_t gold = 0;  // the value of all the coins

  int CoinTotal() const;
};

// The coins of `gold` (already rated): 345 is 3 coins of 100, 4 of 10 and 5 of 1. Nothing for 0 or less.
CoinSplit SplitCoins(std::int64_t gold);
// DropCoin(amount) with the gold rate: the split of GoldAfterRate(amount, goldRate). The caller makes the
// coins from the most significant place down: PickupCoin(e) coin_count[e] times, for e = 8 ... 0.
CoinSplit DropCoinSplit(std::int64_t amount, int goldRate);

// The sprite and value of a coin of exponent e (0..8): "coin_1" is worth 1, "coin_2" 10 ... "coin_9" 10^8.
std::string CoinSpriteName(int e);
std::int64_t CoinValue(int e);

// Pushes of the dropped objects (x, y, 0). A coin: x in [-100, 100], y in [100, 300]. A gem, key, HP or
// mana potion: x in [-100, 100], y in [100, 250]. A special item: x in [50, 100], y in [200, 250].
Vec3 CoinForce(Random& rng);
Vec3 GemForce(Random& rng);
Vec3 SpecialItemForce(Random& rng);
inline constexpr float kDropZ = -3;
// A used key is pushed up by this, keeping the horizontal push of the previous drop; it goes back to its
// pool after kUsedKeySeconds.
inline constexpr float kUsedKeyForceY = 30;
inline constexpr float kUsedKeySeconds = 0.5f;

// --- Potions and the cleared stage ------------------------------------------------------------------

// PickupPotion and PickupManaPotion make nothing on a stage cleared before (IsClearedStage, RunEnd.h).
inline bool PotionDropAllowed(bool clearedStage) { return !clearedStage; }

// --- Treasure chest ---------------------------------------------------------------------------------

inline constexpr std::string_view kNoKeyKey = "NoKey";

// A chest's gold below 1000 is kept; from 1000 it is cut to its two leading digits (12345 -> 12000,
// 1999 -> 1900).
std::int64_t CutToTwoLeadingDigits(std::int64_t g);
// The smallest roll of a chest at a level whose row has `dropMoney`: (int)(dropMoney × 1.5) + 1.
int TreasureBaseGold(int dropMoney);
// Gems of a chest's gem drop: MonsterLevel / 15 + 1.
int TreasureGemCount(int monsterLevel);

struct TreasureDrop {
  std::int64_t gold = 0;  // the amount for DropCoin, before the gold rate (DropCoin applies it)
  int gems = 0;           // PickupGem this many times
  bool hpPotion = false;  // PickupPotion (it makes nothing on a cleared stage)
  bool manaPotion = false;
};

// DropTreasure's rolls, in order: gold in [base, 2 × base + 1) plus the treasure rate (percent), cut to
// two leading digits; gems with 40 %; an HP potion with 10 %; a mana potion with 10 %. The used key is
// the caller's (PickupUsedKey before the gold).
TreasureDrop RollTreasure(int dropMoney, int monsterLevel, int rateTreasureReward, Random& rng);

enum class OpenChestResult {
  Nothing,  // the hero is dead or the chest is already open
  NoKey,    // show "NoKey" (type 0, 1 s, at the origin); the chest stays closed
  Open,     // one key is used; open texture, sound, DropTreasure, the chest artifact check
};
OpenChestResult OpenChest(bool heroDead, bool bOpened, int keys);

// --- Special items ----------------------------------------------------------------------------------

inline constexpr int kSpecialKinds = 6;
inline constexpr int kSpecialItemDropChance = 10;  // a monster's death

enum class SpecialUse {
  None,          // nothing held
  PowerEffect,   // 1: the hero's power effect
  Meteor,        // 2: a meteor
  RunEffect,     // 3: the hero's run effect
  SpeedEffect,   // 4: the hero's speed effect
  FullRecovery,  // 5: full HP and mana (UseSpecialItem5)
  ThreeBombs,    // 6: PickupBomb three times
};

// The kind (1..6) of a special item from its picture name: the digit at index 4 ("item3_shoes" is 3).
// 0 for a name that is too short or has no digit 1..6 there, which the caller ignores: no kind, no tip
// and no texture index out of range.
int SpecialItemKind(std::string_view textureName);
// The tip key of a kind: "MushroomTip", "ScrollTip", "ShoesTip", "SwordTip", "PotionTip", "BombTip"; empty
// for 0 or another number.
std::string_view SpecialItemTipKey(int kind);
SpecialUse SpecialItemUse(int kind);
// Tips of a newly held item are shown as a warning message for this long.
inline constexpr float kSpecialTipSeconds = 2;

// DropSpecialItem: with `chance` percent, the index 0..5 of the item to drop (specialTexture[t]);
// -1 for none. The chance roll comes first, the kind roll only when it passed.
int RollSpecialItem(int chance, Random& rng);

// UseSpecialItem: the use of the held kind, only while playing (state PLAY) and the hero is alive. A
// refused use (paused, in the shop, dead, ...) keeps the item: `consumed` false. Using consumes it even
// when nothing was held.
struct SpecialUseResult {
  SpecialUse use = SpecialUse::None;
  bool consumed = false;  // clear textureSpecailItem and set typeSpecial to 0
};
SpecialUseResult UseSpecialItem(int typeSpecial, bool statePlay, bool heroDead);

// --- Dialogue ---------------------------------------------------------------------------------------

// The text key of one of the hero's lines: "Dialogue1" ... "Dialogue114".
std::string PickupDialogue(Random& rng);

}  // namespace pellmoor
