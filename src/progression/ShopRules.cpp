/*
 * Prices potions, writes a price as text and steps the gamepad between tabs and item slots. No
 * state is kept, so each result follows from the arguments alone. PotionBasePrice yields a base
 * that the two potion prices then scale by the number held.
 */
#include "progression/ShopRules.h"

#include <algorithm>
#include <cmath>

namespace pellmoor {

std::int64_t PotionBasePrice(int n) {
  const float exponent = static_cast<float>(10 * n) / 1.16f;
  const float power = std::pow(1.16f, exponent);
  // The power outgrows 64 bits, and even float's range, for large n; the cap keeps the cast
  // defined.
  std::int64_t base = static_cast<std::int64_t>(std::min(power, 9.0e15f)) + std::int64_t{20} * n;
  const int digits = static_cast<int>(std::to_string(base).size());
  if (digits >= 4) {
    std::int64_t cut = 1;
    // For n = 6, 2157 + 120 = 2277 has four digits, so cut becomes 100 and the price 2200.
    for (int i = 0; i < digits / 2; ++i) cut *= 10;
    base = base / cut * cut;
  }
  return base;
}

std::int64_t HpPotionPrice(std::int64_t base, int held) {
  return base * (std::int64_t{std::max(0, held)} + 1);
}

std::int64_t ManaPotionPrice(std::int64_t base, int held) {
  // Dividing last truncates only once: base 2200 with 1 held gives 35200 / 10 = 3520.
  return 8 * (std::int64_t{std::max(0, held)} + 1) * base / 10;
}

std::string GoldText(std::int64_t price) {
  std::string digits = std::to_string(price < 0 ? -price : price);
  std::string out;
  const int n = static_cast<int>(digits.size());
  for (int i = 0; i < n; ++i) {
    // n - i digits are still to come: 12500 gets its comma at i = 2, where three remain.
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += digits[static_cast<std::size_t>(i)];
  }
  return (price < 0 ? "-" : "") + out + " G";
}

int LeftTabOf(int tabType, int* newTabType) {
  const int t = tabType - 1;
  *newTabType = t >= 0 ? t : 0;
  return t >= 0 ? t : -1;
}

int RightTabOf(int tabType, int* newTabType) {
  const int t = tabType + 1;
  *newTabType = t < 3 ? t : 2;
  return t < 3 ? t : -1;
}

std::string_view ItemTabMove(std::string_view slot, PadMove move, bool isEndlessMode) {
  const std::string_view leg = isEndlessMode ? "gloves" : "pants";
  const bool onLeg = slot == leg;
  switch (move) {
    case PadMove::UP:
      if (slot == "shoes") return leg;
      if (onLeg) return "armor";
      return "helmet";
    case PadMove::DOWN:
      if (slot == "helmet") return "armor";
      if (onLeg || slot == "shoes") return "shoes";
      // Armor, weapon and shield all drop to the leg slot.
      return leg;
    case PadMove::LEFT:
      return slot == "shield" ? "armor" : "weapon";
    case PadMove::RIGHT:
      return slot == "weapon" ? "armor" : "shield";
  }
  return slot;
}

}  // namespace pellmoor
