/*
 * Works out drops as plain values, without touching the scene. Gold passes through GoldAfterRate
 * and then SplitCoins, which turns it into coin counts by decimal place. The random functions draw
 * from the caller's source in a fixed order, so adding, removing or moving a roll changes
 * everything a seed produces after it. Small lookups turn special item kinds into tip keys and
 * uses, with an empty or None result for unknown kinds.
 */
#include "play/DropRules.h"

#include <algorithm>

#include "platform/engine/Random.h"

namespace pellmoor {
namespace {

constexpr std::array<std::int64_t, kCoinPlaces> kPowers = {1,       10,        100,        1'000,      10'000,
                                                           100'000, 1'000'000, 10'000'000, 100'000'000};

}  // namespace

std::int64_t GoldAfterRate(std::int64_t amount, int goldRate) {
  if (amount <= 0) return 0;
  const std::int64_t factor = static_cast<std::int64_t>(goldRate) + 100;
  // A rate of -100 or lower takes all the gold; without this check the result could be negative.
  if (factor <= 0) return 0;
  // Integers, so a rate of 16 on 100 gold gives 116 and not 115.99... truncated to 115; the cap before
  // the product keeps it from overflowing.
  const std::int64_t capped = std::min(amount, kMaxCoinDrop);
  // Capped again because a positive rate can lift the product above the limit.
  return std::min(capped * factor / 100, kMaxCoinDrop);
}

int CoinSplit::CoinTotal() const {
  int n = 0;
  for (int c : coin_count) n += c;
  return n;
}

CoinSplit SplitCoins(std::int64_t gold) {
  CoinSplit split;
  if (gold <= 0) return split;
  gold = std::min(gold, kMaxCoinDrop);
  split.gold = gold;
  // Takes the lowest digit each time for the eight lower places. What is left goes to the top
  // place undivided: 2,147,483,647 leaves 21 coins there.
  for (int e = 0; e < kCoinPlaces - 1; ++e) {
    split.coin_count[static_cast<std::size_t>(e)] = static_cast<int>(gold % 10);
    gold /= 10;
  }
  split.coin_count[kCoinPlaces - 1] = static_cast<int>(gold);
  return split;
}

CoinSplit DropCoinSplit(std::int64_t amount, int goldRate) {
  return SplitCoins(GoldAfterRate(amount, goldRate));
}

std::string CoinSpriteName(int e) { return "coin_" + std::to_string(std::clamp(e, 0, kCoinPlaces - 1) + 1); }

std::int64_t CoinValue(int e) { return kPowers[static_cast<std::size_t>(std::clamp(e, 0, kCoinPlaces - 1))]; }

Vec3 CoinForce(Random& rng) {
  // Rolled in its own statement before y, so the order of the two draws is plain and stays the
  // same for a seed.
  const float x = rng.Range(-100.0f, 100.0f);
  const float y = rng.Range(100.0f, 300.0f);
  return {x, y, 0};
}

Vec3 GemForce(Random& rng) {
  const float x = rng.Range(-100.0f, 100.0f);
  const float y = rng.Range(100.0f, 250.0f);
  return {x, y, 0};
}

Vec3 SpecialItemForce(Random& rng) {
  const float x = rng.Range(50.0f, 100.0f);
  const float y = rng.Range(200.0f, 250.0f);
  return {x, y, 0};
}

std::int64_t CutToTwoLeadingDigits(std::int64_t g) {
  if (g < 1000) return g;
  std::int64_t unit = 1;
  while (g / unit >= 100) unit *= 10;
  return g / unit * unit;
}

int TreasureBaseGold(int dropMoney) { return static_cast<int>(dropMoney * 1.5) + 1; }

// Levels 0 to 14 give one gem and 15 to 29 give two; a negative level counts as 0.
int TreasureGemCount(int monsterLevel) { return std::max(monsterLevel, 0) / 15 + 1; }

TreasureDrop RollTreasure(int dropMoney, int monsterLevel, int rateTreasureReward, Random& rng) {
  TreasureDrop drop;
  const int base = TreasureBaseGold(dropMoney);
  std::int64_t g = rng.Range(base, 2 * base + 1);
  // The rate is added before the cut: a roll of 2345 with a rate of 10 becomes 2345 + 234 = 2579,
  // which is cut to 2500.
  g += g * rateTreasureReward / 100;
  drop.gold = CutToTwoLeadingDigits(g);
  // The roll runs from 0 to 99, so 40 of its 100 values pass. Each of the three extras has its own
  // roll, so a chest can give all of them or none.
  if (rng.Range(0, 100) < 40) drop.gems = TreasureGemCount(monsterLevel);
  drop.hpPotion = rng.Range(0, 100) <= 9;
  drop.manaPotion = rng.Range(0, 100) <= 9;
  return drop;
}

OpenChestResult OpenChest(bool heroDead, bool bOpened, int keys) {
  // Checked before the keys, so a dead hero or an opened chest never brings up the missing key
  // message.
  if (heroDead || bOpened) return OpenChestResult::Nothing;
  if (keys <= 0) return OpenChestResult::NoKey;
  return OpenChestResult::Open;
}

int SpecialItemKind(std::string_view textureName) {
  if (textureName.size() < 5) return 0;
  const char c = textureName[4];
  if (c < '1' || c > '0' + kSpecialKinds) return 0;
  return c - '0';
}

std::string_view SpecialItemTipKey(int kind) {
  switch (kind) {
    case 1:
      return "MushroomTip";
    case 2:
      return "ScrollTip";
    case 3:
      return "ShoesTip";
    case 4:
      return "SwordTip";
    case 5:
      return "PotionTip";
    case 6:
      return "BombTip";
    default:
      return {};
  }
}

SpecialUse SpecialItemUse(int kind) {
  switch (kind) {
    case 1:
      return SpecialUse::PowerEffect;
    case 2:
      return SpecialUse::Meteor;
    case 3:
      return SpecialUse::RunEffect;
    case 4:
      return SpecialUse::SpeedEffect;
    case 5:
      return SpecialUse::FullRecovery;
    case 6:
      return SpecialUse::ThreeBombs;
    default:
      return SpecialUse::None;
  }
}

int RollSpecialItem(int chance, Random& rng) {
  // A chance of 0 never passes and 100 always does. A failed roll uses one draw and a passed one
  // uses two.
  if (rng.Range(0, 100) >= chance) return -1;
  return rng.Range(0, kSpecialKinds);
}

SpecialUseResult UseSpecialItem(int typeSpecial, bool statePlay, bool heroDead) {
  if (!statePlay || heroDead) return {};
  return {SpecialItemUse(typeSpecial), true};
}

std::string PickupDialogue(Random& rng) { return "Dialogue" + std::to_string(rng.Range(1, 115)); }

}  // namespace pellmoor
